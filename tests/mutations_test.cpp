#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "dna/interpreter.h"
#include "dna/mutation_ops.h"
#include "dna/mutations.h"
#include "dna/sysvars.h"
#include "dna/tokens.h"
#include "model/world.h"

namespace {

using model::DNAToken;
using model::Robot;

class Mutations : public ::testing::Test {
 protected:
  void SetUp() override {
    dna::LoadSysVars(w);
    w.SimOpts.SpeciesCount = 1;
    w.SimOpts.Specie[0].Name = "bot.txt";
    Robot& r = bot();
    r.exist = model::kTrue;
    r.FName = "bot.txt";
    dna::SetDefaultMutationRates(r.Mutables);
    r.Mutables.MutEnabled = model::kTrue;
    r.color = 0x808080;
  }

  Robot& bot() { return w.RobotArray[1]; }

  // The robot's DNA: the tokens given, then the end token.
  void SetDna(std::vector<DNAToken> tokens) {
    Robot& r = bot();
    r.dna.assign(1, DNAToken{});
    r.dna.insert(r.dna.end(), tokens.begin(), tokens.end());
    r.dna.push_back(dna::kEndToken);
    r.DnaLen = static_cast<int16_t>(r.dna.size() - 1);
  }
  void SetNumbers(int count) {
    std::vector<DNAToken> t;
    for (int i = 1; i <= count; ++i) t.push_back({dna::kNumber, static_cast<int16_t>(i)});
    SetDna(t);
  }

  void Pin(std::initializer_list<float> us) { w.rng.scripted.insert(w.rng.scripted.end(), us); }
  // The next Gauss call uses deviate d without drawing.
  void PinDeviate(float d) {
    w.rng.GaussSpareHeld = 1;
    w.rng.GaussSpare = d;
  }

  static std::vector<std::string> Lines(const std::string& log) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < log.size()) {
      size_t e = log.find("\r\n", at);
      if (e == std::string::npos) {
        out.push_back(log.substr(at) + "<no line break>");
        break;
      }
      out.push_back(log.substr(at, e - at));
      at = e + 2;
    }
    return out;
  }

  model::World w;
};

TEST_F(Mutations, DefaultRates) {
  model::MutationRates m;
  m.MutEnabled = model::kTrue;
  m.Probs.fill(-3.0f);
  dna::SetDefaultMutationRates(m);
  EXPECT_EQ(m.MutEnabled, model::kTrue);  // left to the caller
  for (int t = 0; t < model::kMutationTypes; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(m.Probs[t], 5000.0f);
    const bool lengthy = t == model::MutReversal || t == model::MutMajorDeletion;
    if (t == model::MutDelta) {
      EXPECT_EQ(m.Mean[t], 500.0f);
      EXPECT_EQ(m.StdDev[t], 150.0f);
    } else {
      EXPECT_EQ(m.Mean[t], lengthy ? 3.0f : 1.0f);
      EXPECT_EQ(m.StdDev[t], lengthy ? 1.0f : 0.0f);
    }
  }
  EXPECT_EQ(m.PointValuePct, 80);
  EXPECT_EQ(m.CopyErrorValuePct, 80);
}

TEST_F(Mutations, TypeNames) {
  const char* names[] = {"Point Mutation", "Minor Deletion", "Reversal",   "Insertion",
                         "Amplification",  "Major Deletion", "Copy Error", "Delta Mutation"};
  for (int t = 0; t < 8; ++t) EXPECT_EQ(dna::MutationTypeName(t), names[t]);
  for (int t : {8, 9, 20, 21, -1}) EXPECT_EQ(dna::MutationTypeName(t), "") << t;
}

TEST_F(Mutations, ScheduleOfPointMutations) {
  constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
  const struct {
    float u;
    float rate;
    int dnaLen;
    int32_t age;
    int32_t pos, at;  // expected; -1 = left as it was
  } cases[] = {
      {0.0f, 5000.0f, 100, 7, 1, 7},            // no wait: at once, at the first token
      {0.5f, 5000.0f, 100, 0, 44, 35007},       // N = 3465735.5 rounds to the even 3465736
      {0.5f, 5000.0f, 100, 10, 44, 35017},
      {0.5f, 0.001f, 100, 3, 1, 3},             // a chance of 1 per token: no wait
      {0.5f, 0.0005f, 100, 3, 1, 3},            // a chance above 1 too
      {0.5f, 5000.0f, 1, 3, -1, -1},            // only the end token: never planned
      {0.5f, 0.0f, 100, 3, -1, -1},             // rate off
      {0.5f, -5000.0f, 100, 3, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "u " << c.u << " rate " << c.rate << " len " << c.dnaLen);
    SetNumbers(c.dnaLen - 1);
    Robot& r = bot();
    r.Mutables.Probs[model::MutPoint] = c.rate;
    r.age = c.age;
    r.pointMutPos = -1;
    r.pointMutAge = -1;
    dna::SchedulePointMutation(w, c.u, 1);
    EXPECT_EQ(r.pointMutPos, c.pos);
    EXPECT_EQ(r.pointMutAge, c.at);
  }

  // A rate so large that the planned age leaves 32 bits: the age is held at its top.
  for (float rate : {1e30f, std::numeric_limits<float>::max()}) {
    SetNumbers(99);
    bot().Mutables.Probs[model::MutPoint] = rate;
    dna::SchedulePointMutation(w, 0.999f, 1);
    EXPECT_EQ(bot().pointMutAge, kTop) << rate;
    EXPECT_GE(bot().pointMutPos, 1);
    EXPECT_LE(bot().pointMutPos, 99);
  }
}

TEST_F(Mutations, PointMutationAtOnceWithDrawsInOrder) {
  SetDna({{dna::kNumber, 5}, {dna::kNumber, 9}});
  Robot& r = bot();
  r.age = 5;
  r.pointMutAge = 3;  // passed: planned afresh
  w.SimOpts.TotalCycles = 250;
  // plan (u = 0: now, position 1); length Gauss(0, 1) = 1 (polar pair, spare 0 kept);
  // Random(0, 99) = 0 < 80: a value change; Gauss(10, 5) from the spare 0 gives 5 again, so a
  // second polar pair (deviate 0.2 -> 7); then the next plan (u = 0.5).
  const float x2 = std::exp(-0.2f * 0.2f / 4.0f);  // polar pair with x1 = 0 gives deviate ~0.2
  Pin({0.0f, 0.5f, 0.75f, 0.0f, 0.5f, (x2 + 1.0f) / 2.0f, 0.5f});
  dna::PointMutation(w, 1);
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(r.dna[1], (DNAToken{dna::kNumber, 7}));
  EXPECT_EQ(r.dna[2], (DNAToken{dna::kNumber, 9}));
  EXPECT_EQ(r.mutDetails, "Point Mutation changed number from 5 to 7 at position 1 during cycle 250\r\n");
  EXPECT_EQ(r.mut, 1);
  EXPECT_EQ(r.mo, 1);
  // 0.5 gives N = 3465735.5 -> position 3465736 mod 2 + 1 = 1, age 1732868 + 5.
  EXPECT_EQ(r.pointMutPos, 1);
  EXPECT_EQ(r.pointMutAge, 1732873);
}

TEST_F(Mutations, PointMutationPlansOnlyWhenDue) {
  SetNumbers(9);
  Robot& r = bot();
  // Age 0: planned every cycle, no mutation even with a plan for now.
  r.age = 0;
  Pin({0.0f});
  dna::PointMutation(w, 1);
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(r.pointMutAge, 0);
  EXPECT_EQ(r.mo, 0);
  // A plan in the future is left alone and draws nothing.
  r.age = 4;
  r.pointMutAge = 9;
  const uint64_t state = w.rng.state;
  dna::PointMutation(w, 1);
  EXPECT_EQ(w.rng.state, state);
  EXPECT_EQ(r.pointMutAge, 9);
  // Only the end token: a draw is made for the plan, which changes nothing.
  SetDna({});
  r.age = 4;
  r.pointMutAge = 2;
  Pin({0.0f});
  dna::PointMutation(w, 1);
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(r.pointMutAge, 2);
}

TEST_F(Mutations, PointMutationsAtCertainChanceStopAfterOnePerToken) {
  SetNumbers(4);
  Robot& r = bot();
  r.Mutables.Probs[model::MutPoint] = 0.0001f;  // every token every cycle
  r.age = 1;
  dna::PointMutation(w, 1);  // must return
  EXPECT_EQ(r.mo, 4);
  EXPECT_EQ(r.DnaLen, 5);
  EXPECT_EQ(r.dna[5], dna::kEndToken);
}

TEST_F(Mutations, DeltaMutation) {
  SetNumbers(3);
  Robot& r = bot();
  w.SimOpts.TotalCycles = 77;
  r.Mutables.StdDev[model::MutDelta] = 0.0f;  // Mean(7) becomes 50 first

  // Below the threshold 1 - 1/(100 * 5000): one draw, nothing else.
  Pin({0.99999f});
  dna::DeltaMutation(w, 1);
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(r.Mutables.Mean[model::MutDelta], 500.0f);
  EXPECT_EQ(r.mo, 0);

  // Above it: type Random(0, 7) -> 0 (rate 5000); the new rate 5000 + 50 * 0.123.
  Pin({0.9999995f, 0.0f});
  PinDeviate(0.123f);
  dna::DeltaMutation(w, 1);
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(r.Mutables.Mean[model::MutDelta], 50.0f);
  EXPECT_EQ(r.Mutables.Probs[model::MutPoint], 5000.0f + 50.0f * 0.123f);
  EXPECT_EQ(r.mutDetails, "Delta mutations changed Point Mutation from 1 in 5000 to 1 in 5006.15\r\n");
  EXPECT_EQ(r.mut, 1);
  EXPECT_EQ(r.mo, 1);

  // Types whose rate is off are drawn again: 1 (off), then 3.
  r.Mutables.Probs[model::MutMinorDeletion] = -5000.0f;
  Pin({0.9999995f, 1.0f / 8.0f, 3.0f / 8.0f});
  PinDeviate(-2.0f);
  dna::DeltaMutation(w, 1);
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(r.Mutables.Probs[model::MutInsertion], 4900.0f);
  EXPECT_EQ(r.Mutables.Probs[model::MutMinorDeletion], -5000.0f);
  EXPECT_EQ(dna::MutationTypeName(3), "Insertion");
  EXPECT_EQ(r.mutDetails.substr(0, r.mutDetails.find("\r\n")),
            "Delta mutations changed Insertion from 1 in 5000 to 1 in 4900");
}

TEST_F(Mutations, DeltaMutationThatCanOnlyGiveTheOldRateIsGivenUp) {
  SetNumbers(3);
  Robot& r = bot();
  r.Mutables.Probs.fill(-1.0f);
  r.Mutables.Probs[model::MutDelta] = 1.0f;    // threshold 0.99; only type 7 qualifies
  r.Mutables.Mean[model::MutDelta] = -1.0f;    // Gauss answers 1, the old rate, every time
  r.Mutables.StdDev[model::MutDelta] = 150.0f;
  Pin({0.995f, 7.5f / 8.0f});
  dna::DeltaMutation(w, 1);
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(r.Mutables.Probs[model::MutDelta], 1.0f);
  EXPECT_TRUE(r.mutDetails.empty());
  EXPECT_EQ(r.mo, 0);
}

TEST_F(Mutations, CopyErrorDrawsOncePerToken) {
  SetNumbers(3);
  Robot& r = bot();
  r.Mutables.Probs[model::MutCopyError] = 2.0f;
  r.Mutables.CopyErrorValuePct = 100;
  // p = 1: 0.7 misses; p = 2: 0.2 hits (length Gauss(0, 1) = 1 by a polar pair, value change
  // of 2 with the spare 0 (gives 2 again) then deviate 0.5); p = 3 misses.
  const float x2 = std::exp(-0.5f * 0.5f / 4.0f);
  Pin({0.7f, 0.2f, 0.5f, 0.75f, 0.3f, 0.5f, (x2 + 1.0f) / 2.0f, 0.9f});
  dna::CopyError(w, 1);
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(r.dna[1].value, 1);
  EXPECT_EQ(r.dna[2].value, 7);
  EXPECT_EQ(r.dna[3].value, 3);
  EXPECT_EQ(r.mutDetails, "Copy Error changed number from 2 to 7 at position 2 during cycle 0\r\n");
}

TEST_F(Mutations, DisabledMutationsChangeNothing) {
  SetNumbers(20);
  Robot& r = bot();
  r.Mutables.MutEnabled = model::kFalse;
  r.Mutables.Probs.fill(0.001f);
  r.age = 3;
  const Robot before = r;
  const uint64_t state = w.rng.state;
  for (model::Bool16 reproducing : {model::kFalse, model::kTrue}) {
    dna::MutateBot(w, 1, reproducing);
    dna::MutateBotBoosted(w, 1);
  }
  EXPECT_EQ(w.rng.state, state);
  EXPECT_EQ(r.dna, before.dna);
  EXPECT_EQ(r.color, before.color);
  EXPECT_EQ(r.subspecies, before.subspecies);
  EXPECT_EQ(r.mo, 0);
  EXPECT_TRUE(r.mutDetails.empty());
}

// At a birth the operators run in the order copy error, insertion, reversal, major deletion,
// minor deletion; the colour drifts and a new sub-species is taken once for all of them.
TEST_F(Mutations, BirthRunsTheOperatorsInOrder) {
  const std::string order[] = {"Copy Error", "Insertion", "Reversal", "Major Deletion", "Minor Deletion"};
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    model::Reseed(w, seed);
    SetNumbers(60);
    Robot& r = bot();
    r.mutDetails.clear();
    r.mo = 0;
    r.Mutables.Probs.fill(15.0f);
    r.subspecies = 0;
    w.SimOpts.Specie[0].SubSpeciesCounter = 41;
    dna::MutateBot(w, 1, model::kTrue);
    std::vector<std::string> lines = Lines(r.mutDetails);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(static_cast<int>(lines.size()), r.mo);
    int at = 0;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {  // oldest first
      int k = at;
      while (k < 5 && it->rfind(order[k], 0) != 0) ++k;
      ASSERT_LT(k, 5) << *it;
      at = k;
    }
    EXPECT_EQ(r.subspecies, 42);
    EXPECT_EQ(w.SimOpts.Specie[0].SubSpeciesCounter, 42);
    EXPECT_EQ(r.dna[r.DnaLen], dna::kEndToken);
  }
}

// A child of an mrepro parent: rates divided by 10, a rate of 0 at one in 1000, switched-off
// types stay off, and the whole record is put back after (also the mean that insertion set).
TEST_F(Mutations, BoostedBirthPinnedDraws) {
  SetNumbers(2);
  Robot& r = bot();
  r.Mutables.Probs.fill(-50.0f);
  r.Mutables.Probs[model::MutInsertion] = 0.0f;
  r.Mutables.Mean[model::MutInsertion] = 0.0f;
  const model::MutationRates saved = r.Mutables;
  r.color = 0xFFFFFF;
  w.SimOpts.Specie[0].SubSpeciesCounter = 32000;
  // i = 1: 0.0005 < 1/1000; length Gauss(0, 1) = 1 by a polar pair; the new token's value:
  // Random(0, 99), Gauss(500, 0) from the spare 0 -> 0, then the blank ends the pass; type:
  // Random(0, 99) = 30 (not below 0), Random(0, 20) -> 0, a number. i = 2: 0.9 misses.
  // Colour: Random(1, 3) -> blue, Random(0, 1) -> -20.
  Pin({0.0005f, 0.5f, 0.75f, 0.3f, 0.3f, 0.0f, 0.9f, 0.0f, 0.0f});
  dna::MutateBotBoosted(w, 1);
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(r.DnaLen, 4);
  EXPECT_EQ(r.dna.size(), 5u);
  EXPECT_EQ(r.dna[2], (DNAToken{dna::kNumber, 0}));
  EXPECT_EQ(r.dna[3], (DNAToken{dna::kNumber, 2}));
  EXPECT_EQ(r.dna[4], dna::kEndToken);
  EXPECT_EQ(r.mutDetails, "Insertion changed the :  to the number: 0 at position 2 during cycle 0\r\n");
  EXPECT_EQ(r.mo, 1);
  EXPECT_EQ(r.color, 0xEBFFFF);
  EXPECT_EQ(r.subspecies, -32000);
  EXPECT_EQ(w.SimOpts.Specie[0].SubSpeciesCounter, -32000);
  EXPECT_EQ(r.Mutables.Probs, saved.Probs);
  EXPECT_EQ(r.Mutables.Mean, saved.Mean);
}

TEST_F(Mutations, CycleMutationsWithoutChangeKeepColourAndSubSpecies) {
  SetNumbers(5);
  Robot& r = bot();
  r.age = 1;
  r.pointMutAge = 100;
  r.subspecies = 9;
  Pin({0.1f});  // delta: no
  dna::MutateBot(w, 1, model::kFalse);
  EXPECT_TRUE(w.rng.scripted.empty());
  EXPECT_EQ(r.color, 0x808080);
  EXPECT_EQ(r.subspecies, 9);
}

TEST_F(Mutations, NewSubSpeciesCountsInTheRobotsSpecies) {
  w.SimOpts.SpeciesCount = 3;
  w.SimOpts.Specie[1].Name = "other.txt";
  w.SimOpts.Specie[2].Name = "third.txt";
  w.SimOpts.Specie[2].SubSpeciesCounter = 5;
  bot().FName = "third.txt";
  EXPECT_EQ(dna::NewSubSpecies(w, 1), 6);
  EXPECT_EQ(w.SimOpts.Specie[2].SubSpeciesCounter, 6);
  w.SimOpts.Specie[2].SubSpeciesCounter = 32000;
  EXPECT_EQ(dna::NewSubSpecies(w, 1), -32000);
  EXPECT_EQ(dna::NewSubSpecies(w, 1), -31999);

  // A full table without the robot's species: nothing is written beyond it.
  w.SimOpts.SpeciesCount = model::kSpeciesSlots;
  bot().FName = "unknown.txt";
  bot().subspecies = 17;
  const model::SimOptions before = w.SimOpts;
  EXPECT_EQ(dna::NewSubSpecies(w, 1), 17);
  for (int i = 0; i < model::kSpeciesSlots; ++i) {
    EXPECT_EQ(w.SimOpts.Specie[i].SubSpeciesCounter, before.Specie[i].SubSpeciesCounter) << i;
  }
}

TEST_F(Mutations, ARunAfterAMutationRunsTheNewDna) {
  SetDna({{dna::kFlowCommand, dna::kFlowCond}, {dna::kFlowCommand, dna::kFlowStart}, {dna::kNumber, 7},
          {dna::kNumber, 60}, {dna::kStoreCommand, 1}, {dna::kFlowCommand, dna::kFlowStop}});
  Robot& r = bot();
  r.nrg = 1000.0f;
  dna::ExecuteDNADecoded(w, 1);
  EXPECT_EQ(r.mem[60], 7);
  Pin({0.1f});
  PinDeviate(0.2f);  // 7 + 10 * 0.2 = 9
  dna::ChangeDNA(w, 1, 3, 1, 100, model::MutPoint);
  ASSERT_EQ(r.dna[3], (DNAToken{dna::kNumber, 9}));
  dna::ExecuteDNADecoded(w, 1);
  EXPECT_EQ(r.mem[60], 9);
}

}  // namespace
