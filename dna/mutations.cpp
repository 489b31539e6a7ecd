/*
 * Decides when mutations happen and how the rates move. MutateBot is the driver: between births it
 * runs point mutations, which follow a planned age and position, and then the drift of the rates;
 * at a birth it runs copy errors, insertion, reversal and the two deletions. The operators report
 * through Robot.mo, and MutateBot turns the growth of that counter into colour steps and a new
 * sub-species number. An operator that skipped CountMutation would therefore leave both as they
 * were.
 */
#include "dna/mutations.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "dna/dna_counts.h"
#include "dna/mutation_ops.h"
#include "model/numeric.h"
#include "model/random.h"
#include "model/world.h"

namespace dna {

namespace {

// A rate as the log shows it: at most seven significant digits, no trailing zeros, a leading
// blank when not negative. Independent of the locale.
std::string RateText(float v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
  // to_chars writes no terminating null, so the text ends at res.ptr. The blank added next parts
  // the number from the words before it, as in "1 in 5000".
  std::string s(buf, res.ptr);
  if (!(v < 0.0f)) s.insert(s.begin(), ' ');
  return s;
}

bool ValidSlot(const World& w, int16_t n) {
  return n > 0 && static_cast<size_t>(n) < w.RobotArray.size();
}

}  // namespace

void SetDefaultMutationRates(MutationRates& rates) {
  for (int t = 0; t < model::kMutationTypes; ++t) {
    // For the operators that walk the DNA a rate means one in so many tokens: 5000 is a chance of
    // 0.0002, and a smaller number means more mutations. A rate of 0 switches a type off.
    rates.Probs[t] = 5000.0f;
    rates.Mean[t] = 1.0f;
    rates.StdDev[t] = 0.0f;
  }
  rates.Mean[model::MutReversal] = 3.0f;
  rates.StdDev[model::MutReversal] = 1.0f;
  rates.Mean[model::MutMajorDeletion] = 3.0f;
  rates.StdDev[model::MutMajorDeletion] = 1.0f;
  // This type has no run length; DeltaMutation takes the mean as the spread of the new rate around
  // the old one.
  rates.Mean[model::MutDelta] = 500.0f;
  rates.StdDev[model::MutDelta] = 150.0f;
  rates.PointValuePct = 80;
  rates.CopyErrorValuePct = 80;
}

std::string MutationTypeName(int32_t type) {
  switch (type) {
    case model::MutPoint: return "Point Mutation";
    case model::MutMinorDeletion: return "Minor Deletion";
    case model::MutReversal: return "Reversal";
    case model::MutInsertion: return "Insertion";
    case model::MutAmplification: return "Amplification";
    case model::MutMajorDeletion: return "Major Deletion";
    case model::MutCopyError: return "Copy Error";
    case model::MutDelta: return "Delta Mutation";
    default: return {};
  }
}

void CountMutation(Robot& r) {
  if (r.mut < 32767) ++r.mut;
  if (r.mo < 32767) ++r.mo;
}

// The length is written only on success, so callers must test the result before using it.
bool DrawPositiveLength(World& w, float sd, float mean, int32_t& length) {
  for (int k = 0; k < kRedrawLimit; ++k) {
    const int32_t v = model::RoundToInt32(model::Gauss(w, sd, mean));
    if (v > 0) {
      length = v;
      return true;
    }
  }
  return false;
}

int16_t NewSubSpecies(World& w, int16_t robot) {
  const int16_t s = dna::SpeciesIndex(w, robot);
  if (s < 0 || s >= model::kSpeciesSlots) return w.RobotArray[robot].subspecies;
  int16_t& counter = w.SimOpts.Specie[s].SubSpeciesCounter;
  const int32_t next = counter + 1;
  counter = static_cast<int16_t>(next > 32000 ? -32000 : next);
  return counter;
}

void MutateBot(World& w, int16_t n, model::Bool16 reproducing) {
  if (!ValidSlot(w, n)) return;
  Robot& r = w.RobotArray[n];
  const int32_t before = r.mo;
  if (r.Mutables.MutEnabled == model::kFalse) return;
  const auto& probs = r.Mutables.Probs;
  if (reproducing == model::kFalse) {
    if (probs[model::MutPoint] > 0.0f) PointMutation(w, n);
    if (probs[model::MutDelta] > 0.0f) DeltaMutation(w, n);
  } else {
    if (probs[model::MutCopyError] > 0.0f) CopyError(w, n);
    if (probs[model::MutInsertion] > 0.0f) Insertion(w, n);
    if (probs[model::MutReversal] > 0.0f) Reversal(w, n);
    if (probs[model::MutMajorDeletion] > 0.0f) MajorDeletion(w, n);
    if (probs[model::MutMinorDeletion] > 0.0f) MinorDeletion(w, n);
  }
  const int32_t count = r.mo - before;
  if (count > 0) {
    MutateColour(w, n, count);
    r.subspecies = NewSubSpecies(w, n);
  }
}

void MutateBotBoosted(World& w, int16_t child) {
  if (!ValidSlot(w, child)) return;
  // The whole record is saved, not just the rates, because the operators also correct means in
  // place, such as a reversal mean below 2.
  const MutationRates saved = w.RobotArray[child].Mutables;
  for (float& prob : w.RobotArray[child].Mutables.Probs) {
    prob /= 10.0f;
    if (prob == 0.0f) prob = 1000.0f;
  }
  MutateBot(w, child, model::kTrue);
  w.RobotArray[child].Mutables = saved;
}

void PointMutation(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  // Plans afresh when there is no usable plan: at age 0, or when the planned age has gone by. At
  // age 0 no token changes yet, because the loop below asks for an age above 0.
  if (r.age == 0 || r.pointMutAge < r.age) SchedulePointMutation(w, model::NextUniform(w), n);
  // At a chance near one per token and cycle the plan keeps landing on this cycle; one
  // mutation per token is the most a cycle can mean, so the loop stops there.
  int32_t left = r.DnaLen > 2 ? r.DnaLen - 1 : 1;
  while (r.age == r.pointMutAge && r.age > 0 && left-- > 0) {
    const int32_t length =
        model::RoundToInt32(model::Gauss(w, r.Mutables.StdDev[model::MutPoint], r.Mutables.Mean[model::MutPoint]));
    ChangeDNA(w, n, r.pointMutPos, length, r.Mutables.PointValuePct, model::MutPoint);
    SchedulePointMutation(w, model::NextUniform(w), n);
  }
}

void SchedulePointMutation(World& w, float u, int16_t n) {
  Robot& r = w.RobotArray[n];
  const float x = r.Mutables.Probs[model::MutPoint];
  if (!(x > 0.0f) || r.DnaLen < 2) return;
  // Waiting time in token-cycles for an event of chance 1/(1000 X) per token and cycle.
  const double chance = 1.0 / (1000.0 * static_cast<double>(x));
  constexpr double kTop = std::numeric_limits<float>::max();
  double waiting = 0.0;
  if (chance < 1.0) {
    // Inverts the geometric distribution: with X = 5 the chance is 1/5000, and u = 0.5 gives ln
    // 0.5 / ln(1 - 0.0002), about 3465 token-cycles.
    const double num = std::log(1.0 - static_cast<double>(u));
    // log1p stays precise for tiny chances, where 1 - chance would round to 1 and its logarithm to
    // 0.
    const double den = std::log1p(-chance);
    if (num == 0.0) {
      waiting = 0.0;
    } else if (den == 0.0) {
      waiting = kTop;  // a chance too small to tell from 0 in double
    } else {
      waiting = std::min(num / den, kTop);
    }
  }
  const float big_n = static_cast<float>(waiting);
  const int32_t tokens = r.DnaLen - 1;
  const double rounded = std::nearbyint(static_cast<double>(big_n));
  // Spreads the wait over the tokens: 3465 token-cycles with 100 tokens before the end token give
  // position 66 and an age about 35 cycles on. The remainder plus 1 stays in 1..tokens, so the end
  // token is never chosen.
  r.pointMutPos = static_cast<int32_t>(std::fmod(rounded, tokens)) + 1;
  r.pointMutAge = model::RoundToInt32(static_cast<double>(big_n) / tokens + r.age);
}

void DeltaMutation(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  MutationRates& m = r.Mutables;
  const float x7 = m.Probs[model::MutDelta];
  const float u = model::NextUniform(w);
  // Fires at a chance of 1 / (100 * x7) per call; the default rate of 5000 makes that one in
  // 500000.
  if (!(u > 1.0f - 1.0f / (100.0f * x7))) return;
  if (m.StdDev[model::MutDelta] == 0.0f) m.Mean[model::MutDelta] = 50.0f;
  if (m.Mean[model::MutDelta] == 0.0f) m.Mean[model::MutDelta] = 25.0f;

  int32_t k = -1;
  for (int i = 0; i < kRedrawLimit && k < 0; ++i) {
    const int32_t t = model::Random(w, 0, 7);
    // Only types that are switched on can drift, so a rate of 0 stays 0. The delta type's own rate
    // may be picked too.
    if (m.Probs[t] > 0.0f) k = t;
  }
  if (k < 0) return;

  const float old = m.Probs[k];
  float rate = 0.0f;
  bool found = false;
  for (int i = 0; i < kRedrawLimit && !found; ++i) {
    rate = model::Gauss(w, m.Mean[model::MutDelta], old);
    // A draw of 0 or less is rejected because it would switch the type off.
    found = rate != old && rate > 0.0f;
  }
  if (!found) return;  // Gauss could only give the old rate back

  PrependLogLine(w, n, "Delta mutations changed " + MutationTypeName(k) + " from 1 in" + RateText(old) +
                           " to 1 in" + RateText(rate));
  CountMutation(r);
  m.Probs[k] = rate;
}

void CopyError(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  if (!(r.Mutables.Probs[model::MutCopyError] > 0.0f)) return;
  // ChangeDNA alters tokens but not the length, so this bound holds for the whole walk. Runs
  // started at nearby positions may overlap and change a token twice.
  const int32_t last = r.DnaLen - 1;
  for (int32_t p = 1; p <= last; ++p) {
    const float u = model::NextUniform(w);
    if (!(u < 1.0f / r.Mutables.Probs[model::MutCopyError])) continue;
    const int32_t length = model::RoundToInt32(
        model::Gauss(w, r.Mutables.StdDev[model::MutCopyError], r.Mutables.Mean[model::MutCopyError]));
    ChangeDNA(w, n, p, length, r.Mutables.CopyErrorValuePct, model::MutCopyError);
  }
}

}  // namespace dna
