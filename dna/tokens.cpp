/*
 * Holds the keywords of each token family in fixed arrays and translates between a keyword and its
 * number. A word's position plus one is its token value, so reordering or inserting words changes
 * what existing DNA means. The public functions merely bind an array, and for parsing a token
 * type, to the two templates NameOf and ParseWith.
 */
#include "dna/tokens.h"

#include <array>

namespace dna {

namespace {

template <size_t N>
using Words = std::array<const char*, N>;

// Keywords by value; element 0 is value 1.
constexpr Words<10> kBasicWords = {"add", "sub", "mult", "div", "rnd", "*", "mod", "sgn", "abs", "dup"};
constexpr Words<7> kAdvancedWords = {"angle", "dist", "ceil", "floor", "sqr", "pow", "pyth"};
constexpr Words<9> kBitWords = {"~", "&", "|", "^", "++", "--", "-", "<<", ">>"};
constexpr Words<10> kConditionWords = {"<", ">", "=", "!=", "%=", "!%=", "~=", "!~=", ">=", "<="};
constexpr Words<6> kLogicWords = {"and", "or", "xor", "not", "true", "false"};
constexpr Words<3> kStoreWords = {"store", "inc", "dec"};
// The order must agree with FlowValue: "cond" is 1 and "stop" is 4.
constexpr Words<4> kFlowWords = {"cond", "start", "else", "stop"};
// "end" gets value 1, the value IsEndToken tests for.
constexpr Words<1> kEndWords = {"end"};

template <size_t N>
std::string NameOf(const Words<N>& words, int16_t value) {
  // With the three store words, 1 to 3 give a keyword, while 0 and 4 give "", which DetokenizeDNA
  // lists as VOID.
  if (value < 1 || value > static_cast<int>(N)) return {};
  return words[value - 1];
}

template <size_t N>
model::DNAToken ParseWith(const Words<N>& words, int16_t type, std::string_view word) {
  // The comparison is exact, case included. "mod" stands at index 6 of the basic words and so
  // becomes value 7.
  for (size_t i = 0; i < N; ++i) {
    if (word == words[i]) return {type, static_cast<int16_t>(i + 1)};
  }
  // No keyword has value 0, so ConvertToken can take it as a signal to try the next family.
  return {type, 0};
}

}  // namespace

std::string BasicCommandName(int16_t v) { return NameOf(kBasicWords, v); }
std::string AdvancedCommandName(int16_t v) { return NameOf(kAdvancedWords, v); }
std::string BitCommandName(int16_t v) { return NameOf(kBitWords, v); }
std::string ConditionName(int16_t v) { return NameOf(kConditionWords, v); }
std::string LogicName(int16_t v) { return NameOf(kLogicWords, v); }
std::string StoreCommandName(int16_t v) { return NameOf(kStoreWords, v); }
std::string FlowCommandName(int16_t v) { return NameOf(kFlowWords, v); }
std::string EndName(int16_t v) { return NameOf(kEndWords, v); }

// No keyword occurs in two arrays, so at most one of these parsers accepts a given word. A new
// keyword must keep that, or the order in ConvertToken would decide its family.
model::DNAToken ParseBasicCommand(std::string_view w) { return ParseWith(kBasicWords, kBasicCommand, w); }
model::DNAToken ParseAdvancedCommand(std::string_view w) { return ParseWith(kAdvancedWords, kAdvancedCommand, w); }
model::DNAToken ParseBitCommand(std::string_view w) { return ParseWith(kBitWords, kBitCommand, w); }
model::DNAToken ParseCondition(std::string_view w) { return ParseWith(kConditionWords, kCondition, w); }
model::DNAToken ParseLogic(std::string_view w) { return ParseWith(kLogicWords, kLogic, w); }
model::DNAToken ParseStoreCommand(std::string_view w) { return ParseWith(kStoreWords, kStoreCommand, w); }
model::DNAToken ParseFlowCommand(std::string_view w) { return ParseWith(kFlowWords, kFlowCommand, w); }
model::DNAToken ParseEnd(std::string_view w) { return ParseWith(kEndWords, kEnd, w); }

std::string TokenTypeName(int16_t type) {
  switch (type) {
    case kNumber: return "number";
    case kMemoryRead: return "*number";
    case kBasicCommand: return "basic command";
    case kAdvancedCommand: return "advanced command";
    case kBitCommand: return "bit command";
    case kCondition: return "condition";
    case kLogic: return "logic operator";
    case kStoreCommand: return "store command";
    case kFlowCommand: return "flow command";
    default: return {};
  }
}

}  // namespace dna
