/*
 * Runs the engine's vegetable code on a small world built by hand and checks light, feeding, day
 * and night, and repopulation. FeedVegs first settles whether it is day and then feeds, so a
 * crossed energy threshold already counts in the same call. The day state is spread over
 * SimOpts.Daytime, SimOpts.DayCounter and SunButtonPressed, and a test that sets one by hand has
 * to keep the others in step. Expected values are mostly exact because the inputs were chosen to
 * give round results.
 */
#include <gtest/gtest.h>

#include "engine/motion.h"
#include "engine/vegetables.h"
#include "model/world.h"

using namespace engine;

namespace {

// Gives each test a fresh world in daylight whose total energy lies between the two sun
// thresholds.
struct VegWorld : ::testing::Test {
  World w;
  // Puts a living vegetable into slot n and returns a reference into the world's table. The y
  // coordinate serves as depth for the pond light.
  Robot& Veg(int16_t n, float nrg = 1000.0f, float body = 1000.0f, float y = 0.0f) {
    Robot& r = w.RobotArray[n];
    r.exist = kTrue;
    r.veg = kTrue;
    r.nrg = nrg;
    r.body = body;
    r.pos = {1000.0f, y, 0.0f};
    // The highest slot is raised but never lowered, so robots can be added in any order and stay
    // within the used part of the table.
    if (n > w.HighestRobotSlot) w.HighestRobotSlot = n;
    return r;
  }
  void SetUp() override {
    w.SimOpts.Daytime = kTrue;
    w.SimOpts.BodyNrgDist = 0.5f;
    w.SimOpts.VegNrgType = VegNrgPerCycle;
    w.SimOpts.SunUpThreshold = 500000;
    w.SimOpts.SunDownThreshold = 1000000;
    // 700000 lies between 500000 and 1000000, so neither threshold is crossed unless a test
    // changes the energy.
    w.LastTotalEnergy = 700000;
  }
};

}  // namespace

TEST_F(VegWorld, FeedingSplitsLightIntoEnergyAndATenthAsBody) {
  Robot& r = Veg(1);
  // With a share of 0.5 a light of 100 gives 100 x 0.5 = 50 energy and 100 x 0.5 / 10 = 5 body.
  // The radius has to follow the new body.
  FeedVegs(w, 100);
  EXPECT_EQ(r.nrg, 1050.0f);
  EXPECT_EQ(r.body, 1005.0f);
  EXPECT_EQ(r.radius, FindRadius(w, 1005.0f));
}

TEST_F(VegWorld, WhoIsFedAndTheCut) {
  // A vegetable with no energy left gains neither energy nor body, so light cannot revive it.
  Robot& starved = Veg(1, 0.0f);
  // Both gains would pass the limit: 31990 + 50 = 32040 and 31999 + 5 = 32004 are cut to 32000.
  Robot& full = Veg(2, 31990.0f, 31999.0f);
  Robot& animal = Veg(3);
  animal.veg = kFalse;
  Robot& dead = Veg(4);
  dead.exist = kFalse;
  FeedVegs(w, 100);
  EXPECT_EQ(starved.nrg, 0.0f);
  EXPECT_EQ(starved.body, 1000.0f);
  EXPECT_EQ(full.nrg, 32000.0f);
  EXPECT_EQ(full.body, 32000.0f);
  EXPECT_EQ(animal.nrg, 1000.0f);
  EXPECT_EQ(dead.nrg, 1000.0f);
}

TEST_F(VegWorld, NothingIsFedWhileTheSunIsDown) {
  Robot& r = Veg(1, 1000.0f, 1000.0f, 0.0f);
  w.SimOpts.PondMode = kTrue;
  w.SimOpts.LightIntensity = 100;
  w.SimOpts.Gradient = 1.0f;
  // Pressing the button makes it night. Pond light at night is still 1, so the unchanged values
  // show that feeding is skipped and not just given no light.
  SetSunButtonPressed(w, true);
  ASSERT_EQ(w.SimOpts.Daytime, kFalse);
  FeedVegs(w, 100);
  EXPECT_EQ(r.nrg, 1000.0f);
  EXPECT_EQ(r.body, 1000.0f);
  EXPECT_EQ(w.SunButtonPressed, kTrue);
}

// Depth is y / 2000 + 1, rounded with halves to even and at least 1; the light is intensity /
// depth ^ gradient + 1. For y = 5000 that is 3.5, rounded to 4, and 100 / 4 + 1 = 26. At night
// just the added 1 remains.
TEST_F(VegWorld, PondLightFallsWithDepth) {
  w.SimOpts.PondMode = kTrue;
  w.SimOpts.LightIntensity = 100;
  w.SimOpts.Gradient = 1.0f;
  struct Case {
    float y;
    bool day;
    float light;
  } cases[] = {
      {0.0f, true, 101.0f},   // d = 1
      {5000.0f, true, 26.0f}, // d = 3.5 rounded to 4
      {3000.0f, true, 51.0f}, // d = 2.5 rounded to 2 (halves to even)
      {1000.0f, true, 51.0f}, // d = 1.5 rounded to 2
      {-9000.0f, true, 101.0f},  // depth at least 1
      {5000.0f, false, 1.0f}, // night in pond mode
  };
  for (const Case& c : cases) {
    w.SimOpts.Daytime = ToBool16(c.day);
    Robot r;
    r.pos.y = c.y;
    // The light passed in, 777, plays no part in pond mode.
    EXPECT_EQ(VegetableLight(w, r, 777), c.light) << "y " << c.y;
  }
  w.SimOpts.Gradient = 2.0f;
  w.SimOpts.Daytime = kTrue;
  Robot deep;
  deep.pos.y = 5000.0f;
  EXPECT_EQ(VegetableLight(w, deep, 0), 100.0f / 16.0f + 1.0f);

  // Outside the pond the depth no longer matters: the light passed in is used as it is, with
  // negative values raised to 0.
  w.SimOpts.PondMode = kFalse;
  EXPECT_EQ(VegetableLight(w, deep, 77), 77.0f);
  EXPECT_EQ(VegetableLight(w, deep, -5), 0.0f);
}

TEST(Vegetables, EnergyFactorOfEachMethod) {
  EXPECT_EQ(VegetableEnergyFactor(VegNrgPerCycle, 5000.0f), 1.0);
  EXPECT_EQ(VegetableEnergyFactor(VegNrgPerKiloBody, 2500.0f), 2.5);
  EXPECT_EQ(VegetableEnergyFactor(VegNrgQuadratic, 1000.0f), 1.0);
  EXPECT_NEAR(VegetableEnergyFactor(VegNrgQuadratic, 32000.0f), 60.94, 0.01);
  // An unknown method gives the factor 0 and no error, so nothing grows.
  EXPECT_EQ(VegetableEnergyFactor(3, 1000.0f), 0.0);
  EXPECT_EQ(VegetableEnergyFactor(-1, 1000.0f), 0.0);
}

TEST_F(VegWorld, QuadraticAndUnknownMethodsWhenFeeding) {
  Robot& r = Veg(1, 1000.0f, 1000.0f);
  w.SimOpts.VegNrgType = VegNrgQuadratic;
  FeedVegs(w, 100);
  EXPECT_EQ(r.nrg, 1050.0f);  // factor exactly 1 at 1000 body points
  EXPECT_EQ(r.body, 1005.0f);
  // The values must stay as the first feeding left them, since method 9 contributes nothing.
  w.SimOpts.VegNrgType = 9;
  FeedVegs(w, 100);
  EXPECT_EQ(r.nrg, 1050.0f);
  EXPECT_EQ(r.body, 1005.0f);
}

// The counter starts at 5 and tells the modes apart when a threshold changes the sun: suspend
// leaves it at 5, toggle counts on to 6, advance starts it over and ends at 1. A threshold acts
// when it is enabled and strictly passed, so 500000 against 500000 changes nothing.
TEST_F(VegWorld, ThresholdModes) {
  struct Case {
    const char* name;
    int16_t mode;
    bool sunUp, sunDown;
    int32_t energy;
    bool dayBefore;
    bool dayAfter;
    int32_t counterAfter;
    bool fed;
  } cases[] = {
      {"suspend, low energy", 0, true, false, 100000, false, true, 5, true},
      {"toggle, low energy", 1, true, false, 100000, false, true, 6, true},
      {"advance, low energy", 2, true, false, 100000, false, true, 1, true},
      {"suspend, high energy", 0, false, true, 2000000, true, false, 5, false},
      {"toggle, high energy", 1, false, true, 2000000, true, false, 6, false},
      {"advance, high energy", 2, false, true, 2000000, true, false, 1, false},
      {"toggle with both set stops the counter", 1, true, true, 700000, true, true, 5, true},
      {"between thresholds", 0, true, true, 700000, true, true, 6, true},
      {"low energy, switch off", 1, false, true, 100000, false, false, 6, false},
      {"exactly at the threshold", 0, true, false, 500000, false, false, 6, false},
  };
  for (const Case& c : cases) {
    World fresh;
    // Replacing the world drops the robots and settings of the last case, so SetUp is run again
    // and the robot is taken afterwards.
    w = fresh;
    SetUp();
    Robot& r = Veg(1);
    w.SimOpts.ThresholdMode = c.mode;
    w.SimOpts.SunUp = ToBool16(c.sunUp);
    w.SimOpts.SunDown = ToBool16(c.sunDown);
    w.LastTotalEnergy = c.energy;
    w.SimOpts.DayCycles = kTrue;
    // The period is far above the counter, so a change of day in these cases comes from a
    // threshold and not from the period.
    w.SimOpts.DayPeriod = 100;
    w.SimOpts.DayCounter = 5;
    w.SimOpts.Daytime = ToBool16(c.dayBefore);
    // The button starts in step with the day, because it acts on a change of its state; if it were
    // already in the wanted position, the switch would do nothing.
    w.SunButtonPressed = ToBool16(!c.dayBefore);
    FeedVegs(w, 100);
    EXPECT_EQ(w.SimOpts.Daytime, ToBool16(c.dayAfter)) << c.name;
    EXPECT_EQ(w.SimOpts.DayCounter, c.counterAfter) << c.name;
    EXPECT_EQ(r.nrg > 1000.0f, c.fed) << c.name;
    EXPECT_EQ(w.SunButtonPressed, ToBool16(!c.fed)) << c.name;
  }
}

TEST_F(VegWorld, DayAndNightChangeAfterThePeriodIsExceeded) {
  w.SimOpts.DayCycles = kTrue;
  w.SimOpts.DayPeriod = 3;
  w.SimOpts.DayCounter = 0;
  std::vector<int> changes;
  Bool16 last = w.SimOpts.Daytime;
  for (int cycle = 1; cycle <= 12; ++cycle) {
    FeedVegs(w, 100);
    if (w.SimOpts.Daytime != last) changes.push_back(cycle);
    last = w.SimOpts.Daytime;
  }
  // The counter has to exceed 3, which happens on the fourth call, and then starts from 0 again,
  // giving a change every four calls.
  EXPECT_EQ(changes, (std::vector<int>{4, 8, 12}));
}

TEST_F(VegWorld, ToggleModeWithBothThresholdsFollowsOnlyTheThresholds) {
  w.SimOpts.DayCycles = kTrue;
  w.SimOpts.DayPeriod = 2;
  w.SimOpts.ThresholdMode = ThresholdToggleSun;
  w.SimOpts.SunUp = kTrue;
  w.SimOpts.SunDown = kTrue;
  // Ten calls would pass a period of 2 several times, yet the day holds and the counter stays at
  // 0.
  for (int i = 0; i < 10; ++i) FeedVegs(w, 100);
  EXPECT_EQ(w.SimOpts.Daytime, kTrue);
  EXPECT_EQ(w.SimOpts.DayCounter, 0);
  w.LastTotalEnergy = 2000000;
  FeedVegs(w, 100);
  EXPECT_EQ(w.SimOpts.Daytime, kFalse);
  // Between the thresholds the last state is kept, so it stays night until the energy falls below
  // the lower one.
  w.LastTotalEnergy = 700000;
  for (int i = 0; i < 10; ++i) FeedVegs(w, 100);
  EXPECT_EQ(w.SimOpts.Daytime, kFalse);
  w.LastTotalEnergy = 100;
  FeedVegs(w, 100);
  EXPECT_EQ(w.SimOpts.Daytime, kTrue);
}

TEST_F(VegWorld, SunButtonRunsItsClickOnlyOnAChange) {
  SetSunButtonPressed(w, true);
  EXPECT_EQ(w.SunButtonPressed, kTrue);
  EXPECT_EQ(w.SimOpts.Daytime, kFalse);
  w.SimOpts.Daytime = kTrue;  // set elsewhere; the button keeps its state
  // The button is already pressed, so this does not run the click and the day set by hand
  // survives.
  SetSunButtonPressed(w, true);
  EXPECT_EQ(w.SimOpts.Daytime, kTrue);
  SetSunButtonPressed(w, false);
  EXPECT_EQ(w.SimOpts.Daytime, kTrue);
  EXPECT_EQ(w.SunButtonPressed, kFalse);
}

TEST_F(VegWorld, RepopulationRoundsComeEveryCooldown) {
  w.SimOpts.RepopCooldown = 10;
  w.SimOpts.RepopAmount = 3;
  // From -10 the counter needs 20 calls to reach the cooldown of 10; it then restarts at 0, so
  // later rounds come after 10 calls.
  w.RepopCounter = -10;
  w.Active = kTrue;
  std::vector<int> rounds;
  for (int call = 1; call <= 40; ++call) {
    const auto before = w.VegCount;
    RepopulateVegs(w);
    if (w.VegCount != before) {
      EXPECT_EQ(w.VegCount - before, 3);
      rounds.push_back(call);
    }
  }
  EXPECT_EQ(rounds, (std::vector<int>{20, 30, 40}));
  EXPECT_EQ(w.RepopCounter, 0);

  // A paused simulation adds nothing but the counter still runs.
  w.Active = kFalse;
  const auto before = w.VegCount;
  // Ten calls reach the cooldown again and reset the counter, so a round that falls in a pause is
  // lost and not made up later.
  for (int call = 1; call <= 10; ++call) RepopulateVegs(w);
  EXPECT_EQ(w.VegCount, before);
  EXPECT_EQ(w.RepopCounter, 0);
}
