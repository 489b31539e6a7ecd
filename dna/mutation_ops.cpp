/*
 * Rewrites a robot's DNA in place by opening and closing gaps in the token array, reversing runs
 * and redrawing the value or type of tokens. The walking operators draw once per position, fire at
 * a chance of one in the type's rate, draw a length and then call the array routines or ChangeDNA.
 * What they change is counted and put in front of the log, and MutateBot reads that count
 * afterwards. DnaLen has to follow the end token before the next step, because later bounds checks
 * read it.
 */
#include "dna/mutation_ops.h"

#include <algorithm>
#include <cstdlib>

#include "dna/dna_counts.h"
#include "dna/mutations.h"
#include "dna/robot_dna.h"
#include "dna/tokenizer.h"
#include "dna/tokens.h"
#include "model/numeric.h"
#include "model/random.h"
#include "model/world.h"

namespace dna {

namespace {

constexpr int32_t kMaxDnaTokens = 32000;

// A token's text for the log: system-variable names for numbers, no robot definitions.
std::string TokenText(const World& w, DNAToken t) {
  std::string text;
  ConvertToken(w, text, t, Definitions(), true);
  return text;
}

std::string CycleText(const World& w) { return " during cycle" + NumberForm(w.SimOpts.TotalCycles); }

int16_t MeasuredLength(const DNAArray& dna) { return model::ClampToInt16(DnaLength(dna)); }

// Value change of a number or memory read: a Gauss draw around the old value until it differs.
// False when no different value came within the redraw bound.
bool NewNumberValue(World& w, int32_t v, int32_t& out) {
  // The spread takes the sign of v, or a random sign for 0. Its size is 10 below a magnitude of
  // 100 and a tenth of the value from there on: 40 gives 10, 250 gives 25, -300 gives -30.
  int32_t s = v > 0 ? 1 : (v < 0 ? -1 : model::Random(w, 0, 1) * 2 - 1);
  const float spread = std::abs(v) < 100 ? 10.0f * static_cast<float>(s) : static_cast<float>(v) / 10.0f;
  for (int k = 0; k < kRedrawLimit; ++k) {
    const int32_t nv = model::RoundToInt32(model::Gauss(w, spread, static_cast<float>(v)));
    if (nv != v) {
      out = nv;
      return true;
    }
  }
  return false;
}

}  // namespace

void BlankToken(DNAToken& token) { token = kBlankToken; }

int32_t TokenFamilySize(int16_t type) {
  std::string (*name)(int16_t) = nullptr;
  switch (type) {
    case kBasicCommand: name = BasicCommandName; break;
    case kAdvancedCommand: name = AdvancedCommandName; break;
    case kBitCommand: name = BitCommandName; break;
    case kCondition: name = ConditionName; break;
    case kLogic: name = LogicName; break;
    case kStoreCommand: name = StoreCommandName; break;
    case kFlowCommand: name = FlowCommandName; break;
    case kEnd: name = EndName; break;
    default: return 0;
  }
  // Counts from value 1 to the first empty name, so a family must be numbered without gaps. The
  // bound keeps n + 1 inside int16_t.
  int32_t n = 0;
  while (n < 32767 && !name(static_cast<int16_t>(n + 1)).empty()) ++n;
  return n;
}

void PrependLogLine(World& w, int16_t robot, const std::string& line) {
  std::string& log = w.RobotArray[robot].mutDetails;
  log.insert(0, line + "\r\n");
}

bool MakeDnaGap(DNAArray& dna, int32_t pos, int32_t n, int16_t& length) {
  if (length < 0) length = MeasuredLength(dna);
  const int32_t len = length;
  if (pos < 0 || pos > len - 1 || n < 1 || static_cast<int64_t>(len) + n > kMaxDnaTokens) return false;
  // Positions 1 .. len + n; an array shorter than its length is padded first.
  dna.resize(static_cast<size_t>(len + n + 1));
  // Runs from the end down so that no token is overwritten before it has moved: with len 5, pos 2
  // and n 3, positions 5, 4, 3 go to 8, 7, 6 and blanks fill 3..5.
  for (int32_t k = len; k >= pos + 1; --k) dna[static_cast<size_t>(k + n)] = dna[static_cast<size_t>(k)];
  for (int32_t k = pos + 1; k <= pos + n; ++k) BlankToken(dna[static_cast<size_t>(k)]);
  return true;
}

void DeleteDnaRange(DNAArray& dna, int32_t pos, int32_t n, int16_t& length) {
  if (length < 0) length = MeasuredLength(dna);
  const int32_t len = length;
  if (n < 1 || pos < 1 || pos > len - 1) return;
  if (static_cast<int64_t>(pos) + n > len) return;  // the run would reach the end token
  if (dna.size() < static_cast<size_t>(len) + 1) dna.resize(static_cast<size_t>(len) + 1);
  // Closing up needs ascending order: with len 8, pos 3 and n 2, positions 5..8 move to 3..6, the
  // end token lands on 6 and the array keeps 7 elements.
  for (int32_t k = pos + n; k <= len; ++k) dna[static_cast<size_t>(k - n)] = dna[static_cast<size_t>(k)];
  length = static_cast<int16_t>(len - n);
  dna.resize(static_cast<size_t>(length) + 1);
}

void ChangeDNA(World& w, int16_t robot, int32_t start, int32_t length, int32_t valuePct, int32_t type) {
  Robot& r = w.RobotArray[robot];
  const std::string typeName = MutationTypeName(type);
  // A length of 0 or less puts last before start, so the loop does nothing; 64 bits keep the sum
  // from overflowing.
  const int64_t last = static_cast<int64_t>(start) + length - 1;
  for (int64_t p = start; p <= last; ++p) {
    if (p < 1 || p >= r.DnaLen || p >= static_cast<int64_t>(r.dna.size())) return;
    DNAToken& t = r.dna[static_cast<size_t>(p)];
    if (t.type == kEnd) return;

    std::string line;
    // With draws from 0 to 99, a valuePct of 100 always takes the value branch and 0 always the
    // type branch; Insertion uses this to run two separate passes.
    if (model::Random(w, 0, 99) < valuePct) {
      if (type == model::MutInsertion && t.value != 0) {
        t.value = model::RoundToInt16(model::Gauss(w, 500.0f, 0.0f));
      }
      if (t.type == kNumber || t.type == kMemoryRead) {
        const int32_t v = t.value;
        int32_t nv = 0;
        if (!NewNumberValue(w, v, nv)) continue;  // given up: no change at this position
        t.value = static_cast<int16_t>(nv);  // Gauss keeps it within -32000..32000
        line = typeName + " changed " + TokenTypeName(t.type) + " from" + NumberForm(v) + " to" +
               NumberForm(nv);
      } else {
        const int32_t n = TokenFamilySize(t.type);
        if (n <= 1) return;  // a token without a family (a blank) ends the whole call
        const DNAToken old = t;
        bool found = false;
        for (int k = 0; k < kRedrawLimit && !found; ++k) {
          const int32_t nv = model::Random(w, 1, n);
          if (nv != old.value) {
            t.value = static_cast<int16_t>(nv);
            found = true;
          }
        }
        if (!found) continue;
        line = typeName + " changed value of " + TokenTypeName(t.type) + " from " + TokenText(w, old) +
               " to " + TokenText(w, t);
      }
    } else {
      const DNAToken old = t;
      int32_t nt = old.type;
      bool found = false;
      for (int k = 0; k < kRedrawLimit && !found; ++k) {
        nt = model::Random(w, 0, 20);
        found = nt != old.type && !TokenTypeName(static_cast<int16_t>(nt)).empty();
      }
      if (!found) continue;
      t.type = static_cast<int16_t>(nt);
      // Types 0 and 1 keep the old value; the others fold it into their family. In a family of 13,
      // 250 gives 3, while 13 gives 0 and a blank's -1 stays -1, and both of these become 1. The
      // family size is the divisor, so a named type from 2 up must have keywords.
      if (nt >= 2) {
        const int32_t v = old.value % TokenFamilySize(t.type);
        t.value = static_cast<int16_t>(v <= 0 ? 1 : v);
      }
      line = typeName + " changed the " + TokenTypeName(old.type) + ": " + TokenText(w, old) + " to the " +
             TokenTypeName(t.type) + ": " + TokenText(w, t);
    }
    CountMutation(r);
    PrependLogLine(w, robot, line + " at position" + NumberForm(p) + CycleText(w));
  }
}

void Insertion(World& w, int16_t robot) {
  Robot& r = w.RobotArray[robot];
  if (!(r.Mutables.Probs[model::MutInsertion] > 0.0f)) return;
  const int32_t L0 = r.DnaLen;
  // Counts the tokens this walk has inserted so far. Token i of the starting DNA sits at i + s:
  // once 3 blanks are opened behind token 2, token 3 is at 6. Inserted tokens are therefore not
  // walked over again.
  int32_t s = 0;
  for (int32_t i = 1; i <= L0 - 1; ++i) {
    const float u = model::NextUniform(w);
    if (!(u < 1.0f / r.Mutables.Probs[model::MutInsertion])) continue;
    if (r.Mutables.Mean[model::MutInsertion] == 0.0f) r.Mutables.Mean[model::MutInsertion] = 1.0f;
    int32_t b = 0;
    if (!DrawPositiveLength(w, r.Mutables.StdDev[model::MutInsertion], r.Mutables.Mean[model::MutInsertion], b)) {
      continue;
    }
    if (!MakeDnaGap(r.dna, i + s, b, r.DnaLen)) continue;
    // ChangeDNA stops at DnaLen, so the length must grow first; otherwise a gap near the end would
    // keep some of its blanks.
    r.DnaLen = static_cast<int16_t>(r.DnaLen + b);  // the gap check keeps it within 32000
    ChangeDNA(w, robot, i + s + 1, b, 100, model::MutInsertion);
    ChangeDNA(w, robot, i + s + 1, b, 0, model::MutInsertion);
    s += b;
  }
}

void Reversal(World& w, int16_t robot) {
  Robot& r = w.RobotArray[robot];
  if (!(r.Mutables.Probs[model::MutReversal] > 0.0f)) return;
  const int32_t L0 = r.DnaLen;
  for (int32_t c = 1; c <= L0 - 1; ++c) {
    const float u = model::NextUniform(w);
    if (!(u < 1.0f / r.Mutables.Probs[model::MutReversal])) continue;
    // A length of 1 halves to 0 and reverses nothing, so the mean is held at 2 or more. The
    // correction stays in the robot's rates.
    if (r.Mutables.Mean[model::MutReversal] < 2.0f) r.Mutables.Mean[model::MutReversal] = 2.0f;
    int32_t d = 0;
    if (!DrawPositiveLength(w, r.Mutables.StdDev[model::MutReversal], r.Mutables.Mean[model::MutReversal], d)) {
      continue;
    }
    // Half-width around c, cut below so that the run stays between position 1 and the last token
    // before the end token. In a long DNA, a draw of 9 at c = 3 gives h = 4, cut to 2, and
    // positions 1..5 are reversed.
    int32_t h = d / 2;
    if (c - h < 1) h = c - 1;
    if (c + h > r.DnaLen - 1) h = r.DnaLen - 1 - c;
    if (h <= 0) continue;
    if (static_cast<size_t>(c + h) >= r.dna.size()) continue;  // an array shorter than its length
    std::reverse(r.dna.begin() + (c - h), r.dna.begin() + (c + h + 1));
    CountMutation(r);
    PrependLogLine(w, robot,
                   "Reversal of" + NumberForm(2 * h + 1) + "bps centered at " + NumberForm(c) + CycleText(w));
  }
}

namespace {

// Minor and major deletions: the same walk on their own type's rate and lengths.
void Deletion(World& w, int16_t robot, int type) {
  Robot& r = w.RobotArray[robot];
  if (!(r.Mutables.Probs[type] > 0.0f)) return;
  const int32_t L0 = r.DnaLen;
  for (int32_t i = 1; i <= L0 - 1; ++i) {
    const float u = model::NextUniform(w);
    if (!(u < 1.0f / r.Mutables.Probs[type])) continue;
    if (r.Mutables.Mean[type] < 1.0f) r.Mutables.Mean[type] = 1.0f;
    int32_t n = 0;
    if (!DrawPositiveLength(w, r.Mutables.StdDev[type], r.Mutables.Mean[type], n)) continue;
    // Cuts the run short of the end token, since DeleteDnaRange refuses a run that reaches it:
    // with DnaLen 10, i = 8 and n = 5, n becomes 2 and positions 8 and 9 go.
    if (static_cast<int64_t>(i) + n - 1 > r.DnaLen - 1) n = r.DnaLen - i;
    if (n <= 0) continue;  // earlier deletions moved the end token to i or before
    DeleteDnaRange(r.dna, i, n, r.DnaLen);
    r.DnaLen = MeasuredLength(r.dna);
    CountMutation(r);
    PrependLogLine(w, robot,
                   MutationTypeName(type) + " deleted a run of" + NumberForm(n) + " bps at position" +
                       NumberForm(i) + CycleText(w));
  }
}

}  // namespace

void MinorDeletion(World& w, int16_t robot) { Deletion(w, robot, model::MutMinorDeletion); }

void MajorDeletion(World& w, int16_t robot) { Deletion(w, robot, model::MutMajorDeletion); }

void MutateColour(World& w, int16_t robot, int32_t n) {
  Robot& r = w.RobotArray[robot];
  const int64_t colour = r.color;
  // The colour packs red + 256 * green + 65536 * blue: 1315870 splits into blue 20, green 20 and
  // red 30.
  int64_t blue = colour / 65536;
  int64_t green = colour / 256 - blue * 256;
  int64_t red = colour % 256;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t k = model::Random(w, 1, 3);
    const int64_t step = model::Random(w, 0, 1) * 40 - 20;
    if (k == 1) blue += step;
    if (k == 2) green += step;
    if (k == 3) red += step;
    // Clamping after each step makes the order of steps matter: 250 raised by 20 gives 255, and a
    // step down from there gives 235.
    blue = std::clamp<int64_t>(blue, 0, 255);
    green = std::clamp<int64_t>(green, 0, 255);
    red = std::clamp<int64_t>(red, 0, 255);
  }
  r.color = model::ClampToInt32(red + green * 256 + blue * 65536);
}

void RemoveGene(DNAArray& dna, int32_t n) {
  const int32_t p = GenePosition(dna, n);
  if (p < 1) return;
  // GeneEnd may also give the end token's position or 32001. In both cases the run does not stop
  // before the end token, and DeleteDnaRange leaves the DNA alone.
  const int32_t e = GeneEnd(dna, p);
  // A negative length makes DeleteDnaRange measure the DNA itself. The new length is dropped here,
  // so the caller must refresh DnaLen, as DeleteGene does.
  int16_t length = -1;
  DeleteDnaRange(dna, p, e - p + 1, length);
}

bool DeleteGene(World& w, int16_t robot, int16_t n) {
  bool deleted = false;
  if (n > 0 && n <= GeneCount(w.RobotArray[robot].dna)) {
    RemoveGene(w.RobotArray[robot].dna, n);
    dna::CountDnaCommands(w, robot);
    deleted = true;
  }
  Robot& r = w.RobotArray[robot];
  r.DnaLen = MeasuredLength(r.dna);
  return deleted;
}

}  // namespace dna
