/*
 * Checks the cost dialog's model against the two option sets of a World: TmpOtps, the working copy
 * that edits go to, and SimOpts, the live one. A test prepares the entries first and then calls
 * Load, which fills the controls from them and already normalises some entries. Edits made through
 * the model are then read back from the world. The multiplier CostX is the exception to the split,
 * since it is taken from SimOpts and written to both sets.
 */
#include <gtest/gtest.h>

#include <array>

#include "model/settings.h"
#include "model/world.h"
#include "options/costs_model.h"

namespace {

using namespace model;
using options::CostsModel;
using Box = options::CostsModel::Box;

struct CostsDialog : ::testing::Test {
  World w;
  // Must stay declared after w: members are initialised in declaration order, and m is built from
  // w.
  CostsModel m{w};
  void SetUp() override {
    // A distinct value per entry shows which one was touched: entry 9 holds 109, entry 29 holds
    // 129.
    for (int k = 0; k < kCostEntries; ++k) w.TmpOtps.Costs[static_cast<size_t>(k)] = 100.0f + static_cast<float>(k);
    w.TmpOtps.Costs[AgeCostLog] = 0.0f;
    w.TmpOtps.Costs[LinearAgeCost] = 0.0f;
    w.TmpOtps.Costs[DynamicCosts] = 0.0f;
    w.TmpOtps.Costs[DynamicCostSensitivity] = 50.0f;
    // Copied last so both sets start equal; a later difference then shows which side an edit
    // reached.
    w.SimOpts = w.TmpOtps;
  }
};

TEST_F(CostsDialog, BoxesEditTheEntryOfTheirIndex) {
  m.Load();
  EXPECT_EQ(m.costs[FlowCommandCost].text, " 109");
  EXPECT_TRUE(options::CostBoxShown(9));
  for (int hidden : {8, 10, 19, 25}) EXPECT_FALSE(options::CostBoxShown(hidden)) << hidden;
  m.SetCostText(FlowCommandCost, ".25");
  EXPECT_EQ(w.TmpOtps.Costs[FlowCommandCost], 0.25f);
  // The neighbouring entry keeps 100 + 8, which rules out an index shifted by one.
  EXPECT_EQ(w.TmpOtps.Costs[8], 108.0f);
  // The number is read from the front of the text and the rest ignored; a negative cost is
  // accepted.
  m.SetCostText(ShellCost, "-3 nrg");
  EXPECT_EQ(w.TmpOtps.Costs[ShellCost], -3.0f);
  EXPECT_EQ(w.SimOpts.Costs[ShellCost], 129.0f);  // only the working copy
}

TEST_F(CostsDialog, TheMultiplierIsLiveAtOnce) {
  w.SimOpts.Costs[CostX] = 0.5f;  // the dynamic controller moved it
  m.Load();
  EXPECT_EQ(m.costX.text, " .5");
  EXPECT_EQ(w.TmpOtps.Costs[CostX], 0.5f);
  EXPECT_EQ(w.TmpOtps.SavedCostX, 0.5f);

  m.SetBoxText(Box::CostX, "2");
  EXPECT_EQ(w.SimOpts.Costs[CostX], 2.0f);
  EXPECT_EQ(w.TmpOtps.Costs[CostX], 2.0f);
  EXPECT_EQ(w.TmpOtps.SavedCostX, 2.0f);
  // The saved multiplier is updated in the working copy only, so the live set still has its
  // initial 0.
  EXPECT_EQ(w.SimOpts.SavedCostX, 0.0f);
}

TEST_F(CostsDialog, LogAndLinearAgeCostsExcludeEachOther) {
  // With both flags set at loading neither wins: Load clears the two entries and leaves all the
  // controls enabled.
  w.TmpOtps.Costs[AgeCostLog] = 1.0f;
  w.TmpOtps.Costs[LinearAgeCost] = 1.0f;
  m.Load();
  EXPECT_FALSE(m.ageCostLog.checked);
  EXPECT_FALSE(m.linearAgeCost.checked);
  EXPECT_EQ(w.TmpOtps.Costs[AgeCostLog], 0.0f);
  EXPECT_EQ(w.TmpOtps.Costs[LinearAgeCost], 0.0f);
  EXPECT_TRUE(m.ageCostLog.enabled && m.linearAgeCost.enabled && m.costs[AgeCostIncrease].enabled);

  m.SetAgeCostLog(true);
  EXPECT_EQ(w.TmpOtps.Costs[AgeCostLog], 1.0f);
  EXPECT_FALSE(m.linearAgeCost.enabled);
  EXPECT_FALSE(m.costs[AgeCostIncrease].enabled);
  EXPECT_FALSE(m.ageIncreaseUnitEnabled);
  m.SetAgeCostLog(false);
  EXPECT_TRUE(m.linearAgeCost.enabled);
  m.SetLinearAgeCost(true);
  EXPECT_EQ(w.TmpOtps.Costs[LinearAgeCost], 1.0f);
  EXPECT_FALSE(m.ageCostLog.enabled);
  m.SetLinearAgeCost(false);
  EXPECT_TRUE(m.ageCostLog.enabled);
}

TEST_F(CostsDialog, DynamicCostControlsFollowTheirSwitch) {
  // Any nonzero entry counts as checked, be it -1 or 5; the plants entry is also rewritten to 1.
  w.TmpOtps.Costs[DynamicCosts] = -1.0f;
  w.TmpOtps.Costs[DynamicCostsIncludePlants] = 5.0f;
  m.Load();
  EXPECT_TRUE(m.dynamicCosts.checked);
  EXPECT_TRUE(m.includePlants.checked);
  EXPECT_EQ(w.TmpOtps.Costs[DynamicCostsIncludePlants], 1.0f);
  EXPECT_EQ(m.sensitivity.value, 50);
  m.SetDynamicCosts(false);
  EXPECT_EQ(w.TmpOtps.Costs[DynamicCosts], 0.0f);
  EXPECT_FALSE(m.targetPopulation.enabled || m.targetPopulationUpDown.enabled || m.sensitivity.enabled ||
               m.rangeU.enabled || m.rangeL.enabled);
  // Switching off disables the range boxes but not their up-down buttons.
  EXPECT_TRUE(m.rangeUUpDown.enabled && m.rangeLUpDown.enabled);
  m.SensitivityChanged(700);
  EXPECT_EQ(w.TmpOtps.Costs[DynamicCostSensitivity], 700.0f);
}

TEST_F(CostsDialog, ASensitivityBeyondTheSliderIsKept) {
  w.TmpOtps.Costs[DynamicCostSensitivity] = 0.0f;  // what the presets store
  m.Load();
  // The slider shows its lowest position, 1, while the entry stays 0, so merely opening the dialog
  // does not alter a preset.
  EXPECT_EQ(m.sensitivity.value, 1);
  EXPECT_EQ(w.TmpOtps.Costs[DynamicCostSensitivity], 0.0f);
}

TEST_F(CostsDialog, UpDownsStepWithinTheirRange) {
  w.TmpOtps.Costs[BotNoCostThreshold] = 4995.0f;
  w.TmpOtps.Costs[DynamicCostsRangeL] = 1.0f;
  m.Load();
  // The step stops at the upper limit of 5000.
  m.Step(Box::BotNoCostThreshold, +1);
  EXPECT_EQ(m.botNoCostThreshold.text, "5000");
  EXPECT_EQ(w.TmpOtps.Costs[BotNoCostThreshold], 5000.0f);
  m.Step(Box::RangeL, -1);
  EXPECT_EQ(w.TmpOtps.Costs[DynamicCostsRangeL], 1.0f);
  m.Step(Box::CostReinstate, -1);
  EXPECT_EQ(w.TmpOtps.Costs[CostReinstate], 149.0f);
  m.SetBoxText(Box::CostReinstate, "9000");  // typed beyond the range: stored as typed
  EXPECT_EQ(w.TmpOtps.Costs[CostReinstate], 9000.0f);
}

TEST_F(CostsDialog, F1DefaultSetsItsEntriesAndLeavesTheRest) {
  // Set to nonzero because the fixture leaves 0 here, and the 0 expected below would otherwise
  // prove nothing.
  w.TmpOtps.Costs[AgeCostLog] = 1.0f;
  w.TmpOtps.Costs[DynamicCosts] = -1.0f;
  m.Load();
  // Taken after Load, so entries that Load itself rewrites are not mistaken for changes by
  // F1Default.
  const auto before = w.TmpOtps.Costs;
  m.F1Default();
  const auto& c = w.TmpOtps.Costs;
  struct Expected {
    int index;
    float value;
  } expected[] = {{0, 0.0f},      {4, 0.0f},     {5, 0.004f},  {6, 0.0f},      {7, 0.04f},
                  {8, 0.0f},      {9, 0.0f},     {20, 0.05f},  {21, 0.0f},     {22, 2.0f},
                  {23, 2.0f},     {24, 0.0f},    {25, 0.0f},   {26, 0.01f},    {27, 0.01f},
                  {28, 0.1f},     {29, 0.1f},    {30, 0.00001f}, {31, 0.01f},  {32, 0.0f},
                  {AgeCostLog, 0.0f}, {BotNoCostThreshold, 0.0f}, {CostReinstate, 0.0f}, {CostX, 1.0f}};
  for (const Expected& e : expected) EXPECT_EQ(c[static_cast<size_t>(e.index)], e.value) << e.index;
  for (int k : {10, 15, 19, 33, 53, 55, 56, 57, 58, 60, 61})
    EXPECT_EQ(c[static_cast<size_t>(k)], before[static_cast<size_t>(k)]) << k;
  EXPECT_EQ(w.SimOpts.Costs[CostX], 1.0f);
  EXPECT_EQ(w.TmpOtps.SavedCostX, 1.0f);
  // The dynamic controls are disabled without being unchecked. That state belongs to this model
  // object alone, so a fresh one enables the switch again on Load.
  EXPECT_FALSE(m.dynamicCosts.enabled);
  EXPECT_FALSE(m.targetPopulation.enabled);
  EXPECT_TRUE(m.dynamicCosts.checked);

  CostsModel reopened(w);
  reopened.Load();
  EXPECT_TRUE(reopened.dynamicCosts.enabled);
}

}  // namespace
