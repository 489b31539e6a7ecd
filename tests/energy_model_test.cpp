/*
 * Drives the energy settings model without a window: each test fills the temporary options of a
 * world, calls Load to bring them into the boxes, then edits through the setters and checks both
 * the boxes and the options. Every edit reaches TmpOtps at once, with no separate apply step.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/settings.h"
#include "model/world.h"
#include "options/energy_model.h"

namespace {

using model::kFalse;
using model::kTrue;
using model::World;
using options::EnergyModel;
using Box = options::EnergyModel::Box;

struct EnergyDialog : ::testing::Test {
  World w;
  EnergyModel m{w};
  void SetUp() override {
    model::SetStartupDefaults(w.TmpOtps);
    w.TmpOtps.DayCycles = kTrue;
    w.TmpOtps.DayPeriod = 1000;
  }
};

TEST_F(EnergyDialog, LoadsTheSettingsWithTheirEnabling) {
  w.TmpOtps.SunUp = kTrue;
  w.TmpOtps.ThresholdMode = 2;
  m.Load();
  EXPECT_TRUE(m.dayCycles.checked);
  EXPECT_EQ(m.dayPeriod.text, " 1000");
  EXPECT_TRUE(m.dayPeriod.enabled && m.dayPeriodUpDown.enabled);
  EXPECT_TRUE(m.sunUp.checked && m.sunUpThreshold.enabled);
  EXPECT_FALSE(m.sunDown.checked || m.sunDownThreshold.enabled || m.sunDownUpDown.enabled);
  EXPECT_EQ(m.sunDownThreshold.text, " 1000000");
  EXPECT_EQ(m.thresholdMode, 2);
}

TEST_F(EnergyDialog, ThePeriodIsCutAt32000) {
  m.Load();
  m.SetBoxText(Box::DayPeriod, "40000");
  EXPECT_EQ(m.dayPeriod.text, "32000");
  EXPECT_EQ(w.TmpOtps.DayPeriod, 32000);
  m.SetBoxText(Box::DayPeriod, "250.5");
  EXPECT_EQ(w.TmpOtps.DayPeriod, 250);  // half to even
  // The two ends differ: the top is cut at 32000, while below zero only the 16-bit minimum stops
  // the value.
  m.SetBoxText(Box::DayPeriod, "-40000");
  EXPECT_EQ(w.TmpOtps.DayPeriod, -32768);
  // Starts less than one step from the top, so the step must stop at 32000 instead of passing it.
  m.SetBoxText(Box::DayPeriod, "31950");
  m.Step(Box::DayPeriod, +1);
  EXPECT_EQ(w.TmpOtps.DayPeriod, 32000);
}

TEST_F(EnergyDialog, DayCyclesOffMeansDaylight) {
  w.TmpOtps.Daytime = kFalse;
  m.Load();
  m.SetDayCycles(false);
  EXPECT_EQ(w.TmpOtps.DayCycles, kFalse);
  EXPECT_EQ(w.TmpOtps.Daytime, kTrue);
  EXPECT_FALSE(m.dayPeriod.enabled || m.dayPeriodUpDown.enabled);
  // Cleared by hand to show that only switching the cycles off forces daylight; switching them on
  // leaves Daytime alone.
  w.TmpOtps.Daytime = kFalse;
  m.SetDayCycles(true);
  EXPECT_EQ(w.TmpOtps.DayCycles, kTrue);
  EXPECT_EQ(w.TmpOtps.Daytime, kFalse);
  EXPECT_TRUE(m.dayPeriod.enabled);
}

TEST_F(EnergyDialog, ThresholdsRoundAndKeepTheirValuesWhileOff) {
  m.Load();
  m.SetSunDown(true);
  m.SetBoxText(Box::SunDownThreshold, "1500000.6");
  EXPECT_EQ(w.TmpOtps.SunDownThreshold, 1500001);
  m.SetSunDown(false);
  EXPECT_EQ(w.TmpOtps.SunDown, kFalse);
  EXPECT_EQ(w.TmpOtps.SunDownThreshold, 1500001);
  EXPECT_FALSE(m.sunDownThreshold.enabled);
  m.SetSunUp(true);
  // Typed text is held only by the 32-bit range, so 9e12 becomes 2147483647, well above the
  // 100000000 at which a step stops.
  m.SetBoxText(Box::SunUpThreshold, "9e12");
  EXPECT_EQ(w.TmpOtps.SunUpThreshold, std::numeric_limits<int32_t>::max());
  m.SetBoxText(Box::SunUpThreshold, "99995000");
  m.Step(Box::SunUpThreshold, +1);
  EXPECT_EQ(w.TmpOtps.SunUpThreshold, 100000000);  // ten times the sun-down range
}

TEST_F(EnergyDialog, ModeButtonsCarryModesZeroTwoOne) {
  m.Load();
  EXPECT_EQ(EnergyModel::kModesTopToBottom[1], 2);
  m.ChooseThresholdMode(EnergyModel::kModesTopToBottom[1]);
  EXPECT_EQ(w.TmpOtps.ThresholdMode, 2);
  m.ChooseThresholdMode(EnergyModel::kModesTopToBottom[2]);
  EXPECT_EQ(w.TmpOtps.ThresholdMode, 1);

  // Load must select no button for such a mode and keep the 7, so that merely loading the settings
  // changes nothing.
  w.TmpOtps.ThresholdMode = 7;  // no button of its own
  EnergyModel other(w);
  other.Load();
  EXPECT_EQ(other.thresholdMode, -1);
  EXPECT_EQ(w.TmpOtps.ThresholdMode, 7);
}

}  // namespace
