/*
 * Turns DNA text into tokens, definitions and robot fields, and produces the text for a robot
 * together with its checksum line. A load runs in three steps: StartDnaLoad copies the robot's
 * fields into a DnaFileContents, ReadDnaText changes that copy line by line, and ApplyDnaLoad
 * writes it back. While reading, the text seen so far is also collected, so that a hash line can
 * be checked against what came before it. DnaFileText uses the same DnaHash for the line it
 * appends.
 */
#include "dna/dna_file.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "dna/tokenizer.h"
#include "dna/tokens.h"
#include "model/numeric.h"

namespace dna {

namespace {

// Strips spaces only; tabs and line ends stay. The result is a view into the caller's text and
// must not outlive it.
std::string_view TrimBlanks(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  size_t e = s.size();
  while (e > b && s[e - 1] == ' ') --e;
  return s.substr(b, e - b);
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// A number of a directive or info line, rounded half to even and checked against [lo, hi].
bool ReadWholeNumber(std::string_view text, double lo, double hi, int64_t& out) {
  double v = model::RoundHalfEven(model::ReadLenientNumber(text));
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  if (!(v >= lo && v <= hi)) return false;
  out = static_cast<int64_t>(v);
  return true;
}

// Splits at CR LF, and also at a lone CR or LF, so files edited elsewhere read the same.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find_first_of("\r\n", i);
    if (j == std::string_view::npos) {
      f(text.substr(i));
      return;
    }
    // The callback returns false to stop early. Its result is ignored for a last line without a
    // line end, so callers must keep their own record of failure.
    if (!f(text.substr(i, j - i))) return;
    i = j + 1;
    // Takes CR LF as one break; otherwise each such pair would give an extra empty line.
    if (text[j] == '\r' && i < text.size() && text[i] == '\n') ++i;
  }
}

// Scrambles 64 bits with shifts and odd multipliers. Each step can be undone, so different inputs
// never give the same output.
uint64_t Mix64(uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  x ^= x >> 31;
  return x;
}

}  // namespace

std::string DnaHash(std::string& text, int width) {
  // Blanks go first and line ends second, so a blank standing before a final CR LF stays in the
  // text and counts in the checksum.
  std::string_view t = TrimBlanks(text);
  while (t.size() >= 2 && t.substr(t.size() - 2) == "\r\n") t.remove_suffix(2);
  text = std::string(t);

  // Two independent 64-bit running hashes over the bytes and the length.
  uint64_t a = 0xcbf29ce484222325ULL;
  uint64_t b = 0x84222325cbf29ce4ULL;
  for (unsigned char c : text) {
    a = (a ^ c) * 0x100000001b3ULL;
    b = Mix64(b + c + 0x9e3779b97f4a7c15ULL);
  }
  a = Mix64(a ^ text.size());
  b = Mix64(b ^ (static_cast<uint64_t>(text.size()) << 32));

  static constexpr char kAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";
  std::string out;
  // A negative width would turn into a huge size here; with zero or less the result is empty.
  out.reserve(width > 0 ? static_cast<size_t>(width) : 0);
  for (int i = 0; i < width; ++i) {
    // Mixing in the index gives each output character its own value from the same two hashes. The
    // alphabet has 64 characters, so the low six bits select one directly.
    uint64_t x = Mix64(a + static_cast<uint64_t>(i) * 0x9e3779b97f4a7c15ULL) ^ Mix64(b ^ static_cast<uint64_t>(i));
    out += kAlphabet[x & 63u];
  }
  return out;
}

DnaFileContents StartDnaLoad(const model::Robot& robot) {
  DnaFileContents c;
  // The placeholder fills element 0, so the tokens appended later start at position 1.
  c.dna.assign(1, model::DNAToken{});
  for (size_t i = 0; i < c.defs.size() && i < robot.defs.size(); ++i) c.defs[i] = robot.defs[i];
  c.nextDef = robot.nextDef;
  c.shape = robot.shape;
  c.NewMove = robot.NewMove;
  c.FName = robot.FName;
  c.gennum = robot.gennum;
  c.mut = robot.mut;
  c.info.name = robot.FName;
  return c;
}

// The info record is not copied back. Apply only after ReadDnaText succeeds, since a failed read
// can leave changed fields and a DNA without its end token.
void ApplyDnaLoad(const DnaFileContents& c, model::Robot& robot) {
  robot.dna = c.dna;
  for (size_t i = 0; i < c.defs.size() && i < robot.defs.size(); ++i) robot.defs[i] = c.defs[i];
  robot.nextDef = c.nextDef;
  robot.shape = c.shape;
  robot.NewMove = c.NewMove;
  robot.FName = c.FName;
  robot.gennum = c.gennum;
  robot.mut = c.mut;
}

bool DefineVar(DnaFileContents& c, std::string_view line, std::string& error) {
  // Skips the word and its separator: "def foo 12" leaves "foo 12", which splits at the first
  // blank into the name foo and the value 12.
  std::string_view arg = line.size() > 4 ? line.substr(4) : std::string_view();
  size_t blank = arg.find(' ');
  if (blank == std::string_view::npos) {
    error = "A def line needs a name and a value";
    return false;
  }
  int64_t value = 0;
  if (!ReadWholeNumber(arg.substr(blank + 1), -32768.0, 32767.0, value)) {
    error = "Overflow";
    return false;
  }
  if (c.nextDef < 1) c.nextDef = 1;  // entry 0 is never used
  // Definitions beyond the table are ignored.
  if (static_cast<size_t>(c.nextDef) < c.defs.size()) {
    c.defs[c.nextDef].name = std::string(arg.substr(0, blank));
    c.defs[c.nextDef].value = static_cast<int16_t>(value);
    ++c.nextDef;
  }
  return true;
}

bool UseDirective(DnaFileContents& c, std::string_view line, std::string& error) {
  // Also guarantees the four characters that substr(4) needs to avoid throwing. Arguments other
  // than NewMove are accepted without effect.
  if (line.size() <= 3) {
    error = "A use line needs an argument";
    return false;
  }
  if (line.substr(4) == "NewMove") c.NewMove = model::kTrue;
  return true;
}

bool ReadDnaInfoComment(model::World& w, DnaFileContents& c, std::string_view line, std::string& checksumText,
                        std::string& error) {
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) {
    error = "An info line needs a colon";
    return false;
  }
  std::string_view key = TrimBlanks(line.substr(0, colon));
  // Drops the two-character comment mark, so "'#name: Bob" gives the key name and the value Bob.
  key = key.size() > 2 ? key.substr(2) : std::string_view();
  std::string_view value = TrimBlanks(line.substr(colon + 1));
  if (key == "name") {
    c.info.name = std::string(value);
    // The name takes effect at once, whereas generation and mutations wait in info until a hash
    // line matches. They must therefore come before that line.
    c.FName = c.info.name;
  } else if (key == "generation" || key == "mutations") {
    int64_t v = 0;
    if (!ReadWholeNumber(value, -2147483648.0, 2147483647.0, v)) {
      error = "Overflow";
      return false;
    }
    (key == "generation" ? c.info.generation : c.info.mutations) = static_cast<int32_t>(v);
  } else if (key == "hash") {
    // The collected text already includes the hash line itself, which was not part of what was
    // hashed, so it is cut off first.
    size_t cut = checksumText.find("'#hash:");
    if (cut != std::string::npos) checksumText.resize(cut);
    if (DnaHash(checksumText, kDnaHashWidth) == value) {
      // A remembered count of 70000 becomes 4464 here, and 40000 becomes -25536.
      c.FName = c.info.name;
      // The low 16 bits of the remembered counts.
      c.gennum = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(c.info.generation)));
      c.mut = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(c.info.mutations)));
    } else {
      w.Ask().Message(c.info.name + "'s dna hashing incorrect - ignoring parameters");
    }
  }
  return true;
}

bool ReadDnaText(model::World& w, std::string_view text, DnaFileContents& c, std::string& error) {
  std::string checksum;
  bool ok = true;
  const Definitions defs(c.defs);
  ForEachLine(text, [&](std::string_view raw) {
    std::string_view line = raw;
    size_t apostrophe = line.find('\'');
    // An apostrophe further in starts a trailing comment and is cut. One in the first column is
    // kept, because the line may be an info line.
    if (apostrophe != std::string_view::npos && apostrophe >= 1) line = line.substr(0, apostrophe);
    if (!line.empty()) {
      // Comment lines count towards the checksum as well, but empty lines do not. This happens
      // before trimming, so outer blanks are included.
      checksum.append(line);
      checksum += "\r\n";
    }
    line = TrimBlanks(line);
    if (line.empty() || line[0] == '/' || line[0] == '\'') {
      if (StartsWith(line, "'#") || StartsWith(line, "/#")) {
        ok = ReadDnaInfoComment(w, c, line, checksum, error);
      }
      return ok;
    }
    // The first three characters alone choose a directive, before any splitting into words.
    std::string_view head = line.substr(0, 3);
    if (head == "shp") {
      char last = line.back();
      c.shape = (last >= '0' && last <= '9') ? static_cast<int16_t>(last - '0') : 0;
      return true;
    }
    // The result goes into ok as well as being returned: the return stops the line walk, and ok
    // tells the code after it that the read failed.
    if (head == "def") return ok = DefineVar(c, line, error);
    if (head == "use") return ok = UseDirective(c, line, error);
    size_t i = 0;
    while (i < line.size()) {
      size_t j = line.find(' ', i);
      if (j == std::string_view::npos) j = line.size();
      if (j > i) {
        std::string word(line.substr(i, j - i));
        model::DNAToken token;
        try {
          ConvertToken(w, word, token, defs, false);
        } catch (const OverflowError& e) {
          error = e.what();
          return ok = false;
        }
        c.dna.push_back(token);
      }
      i = j + 1;
    }
    return true;
  });
  if (!ok) return false;
  // Added only once every line has been read, so a refused text leaves the DNA unterminated.
  c.dna.push_back(kEndToken);
  return true;
}

std::string DnaInfoHeader(const model::Robot& robot) {
  return "'#generation: " + std::to_string(robot.gennum) + "\r\n'#mutations: " + std::to_string(robot.mut) +
         "\r\n";
}

std::string DnaInfoHeader(const model::World& w, int slot) {
  // Slot 0 and slots beyond the array give an empty header instead of an invalid read.
  if (slot <= 0 || static_cast<size_t>(slot) >= w.RobotArray.size()) return {};
  return DnaInfoHeader(w.RobotArray[slot]);
}

std::string DnaFileText(const model::World& w, int slot) {
  std::string t = DnaInfoHeader(w, slot) + DetokenizeDNA(w, slot, true);
  // Must run before the text is joined below, because DnaHash also trims t and the trimmed form is
  // the one to write.
  std::string h = DnaHash(t, kDnaHashWidth);
  return t + "\r\n\r\n'#hash: " + h + "\r\n";
}

}  // namespace dna
