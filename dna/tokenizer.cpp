/*
 * Translates single DNA words to tokens and back, and joins the words of a whole DNA into a
 * listing. ConvertToken serves both directions: it tries the keyword parsers first and leaves to
 * TextToNumber the words they reject, while NumberToText supplies names on the way back.
 * DetokenizeDNA calls it with an empty word for each token. The overloads that take a slot look up
 * the robot's definitions and forward to those that take Definitions.
 */
#include "dna/tokenizer.h"

#include <cmath>

#include "dna/tokens.h"
#include "model/numeric.h"
#include "model/text.h"

namespace dna {

namespace {

// The listing breaks the line after a token of these four families; other tokens share the line
// with what follows.
bool IsLineEndingType(int16_t type) {
  return type == kCondition || type == kLogic || type == kStoreCommand || type == kFlowCommand;
}

// A name with its leading ".", built by appending: g++ 12 at -O3 warns wrongly (-Wrestrict) about
// the overlap of a literal prepended to a string.
std::string DotName(const std::string& name) {
  std::string s(1, '.');
  s += name;
  return s;
}

}  // namespace

// Neither loop stops at a match, so the last matching entry wins and a definition overrides a
// system variable of the same name. Definitions must match in case, system variables need not. An
// unknown name gives 0, not an error.
int16_t TextToNumber(const model::World& w, std::string_view word, Definitions defs) {
  if (!word.empty() && word[0] == '.') {
    std::string_view name = word.substr(1);
    int16_t value = 0;
    const size_t n = w.SysVars.size() < 1001 ? w.SysVars.size() : 1001;
    for (size_t i = 1; i < n; ++i) {
      if (EqualIgnoringCase(w.SysVars[i].name, name)) value = w.SysVars[i].value;
    }
    for (size_t i = 1; i <= defs.last(); ++i) {
      if (defs.entries[i].name == name) value = defs.entries[i].value;
    }
    return value;
  }
  double v = model::RoundHalfEven(model::ReadLenientNumber(word));
  // Tested after rounding: 32767.4 passes as 32767, while 32767.5 rounds to 32768 and throws. The
  // negated form also catches NaN, which fails both comparisons and must not reach the cast.
  if (!(v >= -32768.0 && v <= 32767.0)) throw OverflowError();
  return static_cast<int16_t>(v);
}

std::string NumberToText(const model::World& w, int16_t value, Definitions defs) {
  std::string result = std::to_string(value);
  const int m = w.MaxMem > 0 ? w.MaxMem : 1000;
  // Widening to int lets -32768 become 32768 instead of overflowing. With 1000 cells, both 1005
  // and -1005 give 5 and so get the same name.
  const int c = std::abs(static_cast<int>(value)) % m;
  // The first entry with value 0 ends the table, so entries must be filled without gaps.
  for (size_t i = 1; i < w.SysVars.size() && i <= 1000 && w.SysVars[i].value != 0; ++i) {
    if (w.SysVars[i].value == c) result = DotName(w.SysVars[i].name);
  }
  // A value of 0 stays a plain number, even if some definition holds 0.
  if (value != 0) {
    for (size_t i = 1; i <= defs.last(); ++i) {
      const model::Variable& d = defs.entries[i];
      if (!d.name.empty() && d.value == c) result = DotName(d.name);
    }
  }
  return result;
}

void ConvertToken(const model::World& w, std::string& text, model::DNAToken& token, Definitions defs,
                  bool names) {
  if (!text.empty()) {
    using Parser = model::DNAToken (*)(std::string_view);
    static constexpr Parser kParsers[] = {ParseBasicCommand, ParseAdvancedCommand, ParseBitCommand,
                                          ParseCondition,    ParseLogic,           ParseStoreCommand,
                                          ParseFlowCommand,  ParseEnd};
    // A result value of 0 means the word is not in that family. The parsers must run before the
    // test for a leading '*', because "*" alone is a basic command while "*5" is a memory read of
    // cell 5.
    for (Parser parse : kParsers) {
      model::DNAToken t = parse(text);
      if (t.value != 0) {
        token = t;
        return;
      }
    }
    if (text[0] == '*') {
      token = {kMemoryRead, TextToNumber(w, std::string_view(text).substr(1), defs)};
    } else {
      token = {kNumber, TextToNumber(w, text, defs)};
    }
    return;
  }
  switch (token.type) {
    case kNumber: text = names ? NumberToText(w, token.value, defs) : std::to_string(token.value); break;
    case kMemoryRead:
      text.assign(1, '*');
      text += NumberToText(w, token.value, defs);
      break;
    case kBasicCommand: text = BasicCommandName(token.value); break;
    case kAdvancedCommand: text = AdvancedCommandName(token.value); break;
    case kBitCommand: text = BitCommandName(token.value); break;
    case kCondition: text = ConditionName(token.value); break;
    case kLogic: text = LogicName(token.value); break;
    case kStoreCommand: text = StoreCommandName(token.value); break;
    case kFlowCommand: text = FlowCommandName(token.value); break;
    case kEnd: text = EndName(token.value); break;
    default: text.clear(); break;
  }
}

std::string DetokenizeDNA(const model::World& w, const model::DNAArray& dna, Definitions defs,
                          bool fileForm) {
  std::string listing;
  int conds = 0;
  for (size_t p = 1; p < dna.size() && !IsEndToken(dna[p]); ++p) {
    const model::DNAToken& t = dna[p];
    // A number right before a store command is its address: in "5 10 store" only the 10 may appear
    // as a name.
    const bool names = p + 1 < dna.size() && dna[p + 1].type == kStoreCommand;
    std::string word;
    model::DNAToken copy = t;
    ConvertToken(w, word, copy, defs, names);
    // An unknown type or value yields no word; the placeholder keeps the token visible in the
    // listing.
    if (word.empty()) word = "VOID";
    if (IsLineEndingType(t.type)) {
      word += "\r\n";
      if (t.type == kFlowCommand && t.value == kFlowCond) ++conds;
    }
    // Looks at the text before this stop: the separator is added only if the previous word ended a
    // line. It must run before the word joins the listing.
    if (!fileForm && t.type == kFlowCommand && t.value == kFlowStop && listing.size() >= 2 &&
        listing.compare(listing.size() - 2, 2, "\r\n") == 0) {
      word += "\r\n";
      word += std::string(24, '\'');
      word += "Gene " + model::NumberForm(conds) + ": Last 'stop' at position " +
              model::NumberForm(static_cast<int64_t>(p));
      word += std::string(23, '\'');
      word += ",\r\n\r\n";
    }
    listing += ' ';
    listing += word;
  }
  return listing;
}

// The result only points into the robot's own table, so it must not outlive that robot's place in
// RobotArray.
Definitions DefinitionsOf(const model::World& w, int slot) {
  if (slot <= 0 || static_cast<size_t>(slot) >= w.RobotArray.size()) return {};
  return Definitions(w.RobotArray[slot].defs);
}

int16_t TextToNumber(const model::World& w, std::string_view word, int slot) {
  return TextToNumber(w, word, DefinitionsOf(w, slot));
}

std::string NumberToText(const model::World& w, int16_t value, int slot) {
  return NumberToText(w, value, DefinitionsOf(w, slot));
}

void ConvertToken(const model::World& w, std::string& text, model::DNAToken& token, int slot, bool names) {
  ConvertToken(w, text, token, DefinitionsOf(w, slot), names);
}

std::string DetokenizeDNA(const model::World& w, int slot, bool fileForm) {
  if (slot <= 0 || static_cast<size_t>(slot) >= w.RobotArray.size()) return {};
  return DetokenizeDNA(w, w.RobotArray[slot].dna, fileForm ? Definitions() : DefinitionsOf(w, slot), fileForm);
}

}  // namespace dna
