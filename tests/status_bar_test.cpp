// The status bar's thirteen panels as texts of the world: counters in number form, the time
// run, the mutation multiplier, the energy delta and the cost multiplier.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "control/status_bar.h"
#include "model/settings.h"
#include "model/world.h"

using model::World;

namespace {

std::unique_ptr<World> CountedWorld() {
  auto w = std::make_unique<World>();
  w->LastTotalRobots = 120;
  w->LastBotCount = 80;
  w->LastVegCount = 40;
  w->SimOpts.TotalBorn = 4321;
  w->SimOpts.TotalCycles = 98765;
  w->SimOpts.TimeRunning = 3725;
  w->SimOpts.MutMultiplier = 0.0625f;
  w->restarts.RestartCount = 3;
  w->LastShotCount = 17;
  w->LastTotalEnergy = 250000;
  w->SimOpts.Costs[model::CostX] = 1.2345678f;
  return w;
}

}  // namespace

TEST(StatusBar, PanelsOfACountedWorld) {
  auto w = CountedWorld();
  // Ten history entries before slot 5 (slots 4..0 and 99..95) hold 200000 each: the average
  // is 200000 and the delta 50000.
  w->EnergyHistoryIndex = 5;
  for (int k = 90; k <= 99; ++k) w->EnergyHistory[(k + 5) % 100] = 200000;
  const auto p = control::infos(*w, control::CycCaptionCounts(*w, 45.67891f));
  ASSERT_TRUE(p.has_value());
  const char* texts[control::kStatusPanels] = {
      "Cycles/sec. 45.679 ", "Tot  120 ",      "Riru  80 ",     "Vegs  40 ",
      "Born 4321 ",          "Cycles 98765 ",  " 1h 2m 5s  ",   "Mut  .0625x ",
      "Restarts  3 ",        "Shots  17 ",     "Nrg  250000 ",  "Delta  50000 ",
      "CostX  1.23457 "};
  for (int i = 0; i < control::kStatusPanels; ++i) EXPECT_EQ((*p)[i].text, texts[i]) << "panel " << i + 1;
  for (int i = 0; i < 9; ++i) EXPECT_EQ((*p)[i].tooltip, "") << "panel " << i + 1;
  EXPECT_EQ((*p)[9].tooltip, "The number of shots in the sim this cycle");
  EXPECT_EQ((*p)[10].tooltip, "The total energy present in the simulation");
  EXPECT_EQ((*p)[11].tooltip, "The ratio of the energy this cycle to the average");
  EXPECT_EQ((*p)[12].tooltip, "The multiple by which costs are multipled when using autocosting");
}

TEST(StatusBar, NothingWhileNoRobotIsCounted) {
  auto w = CountedWorld();
  w->LastTotalRobots = 0;
  EXPECT_FALSE(control::infos(*w, control::CycCaptionCounts(*w, 10.0f)).has_value());
}

TEST(StatusBar, NumberForms) {
  struct Case {
    float mut;
    float cyc;
    const char* mutText;
    const char* cycText;
  };
  // Singles show their own shortest text (0.1 stays .1); the speed is rounded to three
  // decimals, halves to even.
  const Case cases[] = {
      {0.1f, 0.0f, "Mut  .1x ", "Cycles/sec. 0 "},
      {16.0f, 12.5f, "Mut  16x ", "Cycles/sec. 12.5 "},
      {1.0f, 0.0625f, "Mut  1x ", "Cycles/sec. .062 "},
      {-2.5f, 90.0f, "Mut -2.5x ", "Cycles/sec. 90 "},
  };
  for (const Case& c : cases) {
    auto w = CountedWorld();
    w->SimOpts.MutMultiplier = c.mut;
    const auto p = control::infos(*w, control::CycCaptionCounts(*w, c.cyc));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ((*p)[7].text, c.mutText);
    EXPECT_EQ((*p)[0].text, c.cycText);
  }
}

TEST(StatusBar, TimeRun) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, " 0h 0m 0s  "}, {59, " 0h 0m 59s  "}, {3725, " 1h 2m 5s  "}, {90061, " 25h 1m 1s  "}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(control::TimeRunningText(seconds), text);
}

TEST(StatusBar, DeltaRoundsAfterEachTenth) {
  World w;
  // Slot 3: the ten entries before it are slots 2, 1, 0 and 99..93. Each tenth is 1.5 and the
  // sum is rounded after every addition, halves to even: 2, 4, 6, ..., 20 (not 15).
  w.EnergyHistoryIndex = 3;
  for (int s : {2, 1, 0, 99, 98, 97, 96, 95, 94, 93}) w.EnergyHistory[s] = 15;
  w.EnergyHistory[3] = 1000;  // the slot itself and the older ones take no part
  w.EnergyHistory[92] = 1000;
  w.LastTotalEnergy = 100;
  EXPECT_EQ(control::EnergyDelta(w), 80);
  // An average of 0 gives a delta of 0, whatever the energy.
  for (int s : {2, 1, 0, 99, 98, 97, 96, 95, 94, 93}) w.EnergyHistory[s] = 0;
  EXPECT_EQ(control::EnergyDelta(w), 0);
  // A negative delta keeps its sign.
  for (int s : {2, 1, 0, 99, 98, 97, 96, 95, 94, 93}) w.EnergyHistory[s] = 500;
  w.LastTotalEnergy = 100;
  EXPECT_EQ(control::EnergyDelta(w), -400);
}
