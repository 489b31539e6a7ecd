#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/cycle.h"
#include "engine/forces.h"
#include "engine/motion.h"
#include "model/random.h"
#include "engine/robot_table.h"
#include "model/world.h"

namespace {

using namespace engine;

// Controller settings: target 100, bands of 10 %, sensitivity 50.
void SetController(World& w, float target = 100.0f, float upper = 10.0f, float lower = 10.0f) {
  auto& c = w.SimOpts.Costs;
  c[DynamicCosts] = 1.0f;
  c[DynamicCostTargetPopulation] = target;
  c[DynamicCostsRangeU] = upper;
  c[DynamicCostsRangeL] = lower;
  c[DynamicCostSensitivity] = 50.0f;
}

// Runs the controller for `cycles` cycles at population p, counting the changes of CostX.
int RunController(World& w, int16_t p, int cycles) {
  int changes = 0;
  for (int i = 0; i < cycles; ++i) {
    w.SimOpts.TotalCycles += 1;
    const float before = w.SimOpts.Costs[CostX];
    AdjustCosts(w, p);
    if (w.SimOpts.Costs[CostX] != before) ++changes;
  }
  return changes;
}

TEST(CostController, RaisesAndLowersByTheOldestSampleAndTheHold) {
  struct Case {
    int16_t p;
    int16_t oldest;
    int expectedChanges;  // over 30 cycles
    int direction;        // +1 rises, -1 falls
  };
  const Case cases[] = {
      {150, 140, 30, +1},  // above the band and rising: every cycle
      {150, 150, 3, +1},   // above and steady: every tenth cycle
      {150, 160, 0, 0},    // above but falling: no change
      {50, 60, 30, -1},    // mirrored below the band
      {50, 50, 3, -1},
      {50, 40, 0, 0},
      {105, 100, 0, 0},    // rising inside the bands
      {95, 100, 0, 0},     // falling inside the bands
  };
  for (const Case& c : cases) {
    World w;
    SetController(w);
    w.SimOpts.Costs[CostX] = 1.0f;
    w.DynCostHold = 10;
    w.SimOpts.TotalCycles = 1;  // samples shift at multiples of 10
    for (int k = 1; k <= 10; ++k) w.PopSamples[k] = c.oldest;
    if (c.p == c.oldest) {
      for (int k = 1; k <= 10; ++k) w.PopSamples[k] = c.p;
    }
    const int changes = RunController(w, c.p, 30);
    // When the population stays off the oldest sample, the shifts bring p into the samples only
    // after ten shifts, beyond these 30 cycles.
    EXPECT_EQ(changes, c.expectedChanges) << c.p << " vs " << c.oldest;
    if (c.direction > 0) {
      EXPECT_GT(w.SimOpts.Costs[CostX], 1.0f);
    } else if (c.direction < 0) {
      EXPECT_LT(w.SimOpts.Costs[CostX], 1.0f);
    } else {
      EXPECT_EQ(w.SimOpts.Costs[CostX], 1.0f);
    }
  }
}

TEST(CostController, StepSizeOfTheWorkedExample) {
  // T = 100, U = L = 100 %, P = 250: d = 150, excess 50, step 50 * 1e-7 * sensitivity.
  World w;
  SetController(w, 100.0f, 100.0f, 100.0f);
  w.SimOpts.Costs[CostX] = 1.0f;
  w.SimOpts.TotalCycles = 1;
  w.PopSamples[10] = 200;
  AdjustCosts(w, 250);
  EXPECT_FLOAT_EQ(w.SimOpts.Costs[CostX], 1.0f + 50.0f * 0.0000001f * 50.0f);
  EXPECT_EQ(w.DynCostHold, 10);
}

TEST(CostController, MultiplierNeverNegativeAndHoldNeverUnderflows) {
  World w;
  SetController(w);
  w.SimOpts.Costs[CostX] = 0.00001f;
  w.SimOpts.TotalCycles = 1;
  w.PopSamples[10] = 10;
  AdjustCosts(w, 0);  // excess 90: a step far below 0
  EXPECT_EQ(w.SimOpts.Costs[CostX], 0.0f);
  // Held at 0 below the band for a long time: stays 0, and the hold counter stays in range.
  for (int k = 1; k <= 10; ++k) w.PopSamples[k] = 0;
  RunController(w, 0, 70000);
  EXPECT_EQ(w.SimOpts.Costs[CostX], 0.0f);
  EXPECT_GE(w.DynCostHold, 0);
  EXPECT_LE(w.DynCostHold, 10);
  // From 0 only a rise is possible.
  AdjustCosts(w, 200);
  EXPECT_GT(w.SimOpts.Costs[CostX], 0.0f);
}

TEST(CostController, SuspensionParksAndRestoresTheMultiplier) {
  World w;  // the controller itself is off: suspension works on its own
  auto& c = w.SimOpts.Costs;
  c[CostX] = 1.5f;
  c[BotNoCostThreshold] = 10.0f;
  c[CostReinstate] = 20.0f;
  w.SimOpts.TotalCycles = 1;
  AdjustCosts(w, 9);
  EXPECT_EQ(c[CostX], 0.0f);
  EXPECT_EQ(w.CostsSuspended, kTrue);
  EXPECT_EQ(w.SimOpts.SavedCostX, 1.5f);
  AdjustCosts(w, 15);
  AdjustCosts(w, 20);
  EXPECT_EQ(c[CostX], 0.0f);
  AdjustCosts(w, 21);
  EXPECT_EQ(c[CostX], 1.5f);
  EXPECT_EQ(w.CostsSuspended, kFalse);

  // Entry 52 at 0 never suspends.
  World z;
  z.SimOpts.Costs[CostX] = 1.0f;
  AdjustCosts(z, 0);
  EXPECT_EQ(z.SimOpts.Costs[CostX], 1.0f);
  EXPECT_EQ(z.CostsSuspended, kFalse);
}

TEST(CostController, PopulationSamplesShiftEveryTenthCycle) {
  World w;
  for (int k = 1; k <= 10; ++k) w.PopSamples[k] = static_cast<int16_t>(k);
  w.SimOpts.TotalCycles = 11;
  AdjustCosts(w, 77);
  EXPECT_EQ(w.PopSamples[1], 1);
  w.SimOpts.TotalCycles = 20;
  AdjustCosts(w, 77);
  EXPECT_EQ(w.PopSamples[1], 77);
  EXPECT_EQ(w.PopSamples[2], 1);
  EXPECT_EQ(w.PopSamples[10], 9);
  EXPECT_EQ(w.PopSamples[0], 0);
}

TEST(SimCycle, VegetablesCountOnlyWithEntry61) {
  for (float include : {0.0f, 1.0f}) {
    World w;
    w.SimOpts.Costs[CostX] = 1.0f;
    w.SimOpts.Costs[BotNoCostThreshold] = 10.0f;
    w.SimOpts.TotalCycles = 9;  // the cycle is 10: P is also sampled
    w.SimOpts.Costs[DynamicCostsIncludePlants] = include;
    w.LastBotCount = 5;
    w.LastVegCount = 100;
    SimCycle(w);
    EXPECT_EQ(w.PopSamples[1], include != 0.0f ? 105 : 5);
    EXPECT_EQ(w.SimOpts.Costs[CostX], include != 0.0f ? 1.0f : 0.0f);
  }
}

TEST(SimCycle, EnergyRingAroundCycle100) {
  World w;
  w.SimOpts.TotalCycles = 98;
  int16_t n = AllocateRobot(w);
  Robot& r = w.RobotArray[n];
  r.exist = kTrue;
  r.nrg = 100.0f;
  r.body = 10.0f;
  r.mass = 1.0f;
  w.EnergyHistory[98] = 1234;
  w.EnergyHistoryIndex = 98;

  SimCycle(w);  // cycle 99
  EXPECT_EQ(w.SimOpts.TotalCycles, 99);
  EXPECT_EQ(w.MutCyc, 1);
  EXPECT_EQ(w.EnergyHistoryIndex, 99);
  EXPECT_EQ(w.LastTotalEnergy, 1234);
  EXPECT_EQ(w.EnergyHistory[99], 200);

  SimCycle(w);  // cycle 100: slot 0, and the total of slot 99
  EXPECT_EQ(w.EnergyHistoryIndex, 0);
  EXPECT_EQ(w.LastTotalEnergy, 200);
  EXPECT_EQ(w.EnergyHistory[0], 200);
  EXPECT_EQ(w.EnergyHistory[100], 0);

  // A new simulation starts at -1: its first cycle is cycle 0.
  w.SimOpts.TotalCycles = -1;
  SimCycle(w);
  EXPECT_EQ(w.SimOpts.TotalCycles, 0);
  EXPECT_EQ(w.EnergyHistoryIndex, 0);
}

TEST(EnergyHistory, SumsWithoutOverflowAndSaturates) {
  World w;
  w.EnergyHistoryIndex = 3;
  AddToEnergyHistory(w, 2.5);
  EXPECT_EQ(w.EnergyHistory[3], 2);  // halves to even
  AddToEnergyHistory(w, 3.0e9);
  EXPECT_EQ(w.EnergyHistory[3], std::numeric_limits<int32_t>::max());
  AddToEnergyHistory(w, 1.0e6);
  EXPECT_EQ(w.EnergyHistory[3], std::numeric_limits<int32_t>::max());
  AddToEnergyHistory(w, -1.0e10);
  EXPECT_EQ(w.EnergyHistory[3], std::numeric_limits<int32_t>::min());
  w.EnergyHistory[3] = 10;
  AddToEnergyHistory(w, std::nan(""));
  EXPECT_EQ(w.EnergyHistory[3], 10);
}

class YieldCounter : public EngineHooks {
 public:
  int yields = 0;
  void Yield() override { ++yields; }
};

TEST(SimCycle, YieldsOfTheRobotPassesThroughTheHooks) {
  struct Case { int robots; int yields; };
  // The DNA pass yields every 250 robots too.
  for (const Case& c : {Case{0, 3}, Case{249, 3}, Case{250, 7}, Case{600, 11}}) {
    World w;
    YieldCounter hooks;
    w.hooks = &hooks;
    for (int i = 0; i < c.robots; ++i) {
      int16_t n = AllocateRobot(w);
      w.RobotArray[n].exist = kTrue;
      w.RobotArray[n].body = 1000.0f;
    }
    SimCycle(w);
    EXPECT_EQ(hooks.yields, c.yields) << c.robots;
  }
}

// A world built in code: robots spread over the field with thrust, under Brownian kicks,
// friction, gravity, a thin fluid and the environment grid.
void BuildMovingWorld(World& w, double seed) {
  SimOptions& o = w.SimOpts;
  o.FieldWidth = 16000;
  o.FieldHeight = 12000;
  o.MaxVel = 60.0f;
  o.Brownian = 0.5f;
  o.BangEfficiency = 0.66f;
  o.ZGravity = 0.2f;
  o.StaticCoef = 0.6f;
  o.KineticCoef = 0.05f;
  o.YGravity = 0.01f;
  o.Density = 1e-7;
  o.Viscosity = 1e-4;
  o.EGridEnabled = kTrue;
  o.EGridSize = 2000;
  o.Costs[CostX] = 1.0f;
  o.Costs[MovementCost] = 0.01f;
  o.Costs[RotationCost] = 0.01f;
  o.TotalCycles = -1;
  Reseed(w, seed);
  InitEGrid(w);
  for (int i = 0; i < 60; ++i) {
    int16_t n = AllocateRobot(w);
    Robot& r = w.RobotArray[n];
    r.exist = kTrue;
    r.body = static_cast<float>(Random(w, 500, 3000));
    r.radius = FindRadius(w, r.body);
    r.nrg = 3000.0f;
    r.pos = VectorSet(static_cast<float>(Random(w, 0, 16000)), static_cast<float>(Random(w, 0, 12000)));
    r.aim = NextUniform(w) * 6.0f;
    r.spin = (NextUniform(w) - 0.5f) * 0.2f;
    r.NewMove = (i % 3 == 0) ? kTrue : kFalse;
    r.fixed = (i == 7) ? kTrue : kFalse;
  }
}

std::vector<float> StateOf(const World& w) {
  std::vector<float> s;
  for (int t = 1; t <= w.HighestRobotSlot; ++t) {
    const Robot& r = w.RobotArray[t];
    for (float v : {r.pos.x, r.pos.y, r.vel.x, r.vel.y, r.aim, r.spin, r.nrg, r.mass}) s.push_back(v);
    for (int c = 1; c <= 1000; ++c) s.push_back(r.mem[c]);
  }
  s.push_back(w.SimOpts.Costs[CostX]);
  s.push_back(static_cast<float>(w.SimOpts.TotalCycles));
  s.push_back(static_cast<float>(w.rng.state & 0xffffff));
  for (int32_t e : w.EnergyHistory) s.push_back(static_cast<float>(e));
  return s;
}

TEST(SimCycle, SameSeedSameWorldOverThousandsOfCycles) {
  auto run = [](double seed) {
    World w;
    BuildMovingWorld(w, seed);
    for (int c = 0; c < 3000; ++c) {
      if (c % 50 == 0) {
        for (int t = 1; t <= w.HighestRobotSlot; ++t) {
          w.RobotArray[t].mem[1] = static_cast<int16_t>(Random(w, 0, 20));
          w.RobotArray[t].mem[5] = static_cast<int16_t>(Random(w, 0, 30));
        }
      }
      SimCycle(w);
    }
    return StateOf(w);
  };
  const std::vector<float> a = run(7.0);
  const std::vector<float> b = run(7.0);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  const std::vector<float> c = run(8.0);
  EXPECT_NE(std::memcmp(a.data(), c.data(), a.size() * sizeof(float)), 0);
  for (float v : a) ASSERT_TRUE(std::isfinite(v));
}

}  // namespace
