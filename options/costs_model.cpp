/*
 * Keeps the dialog's controls and the cost table they edit, TmpOtps.Costs, in step. The text and
 * tick setters return at once when nothing changes; otherwise they update the control first and
 * then store the value, since the box rules parse the text just kept. Load goes through the same
 * setters, so a text it changes is parsed back into the table, and it sets some enabled states
 * itself because a setter that finds no change leaves them alone.
 */
#include "options/costs_model.h"

#include "model/numeric.h"
#include "model/settings.h"
#include "model/world.h"

namespace options {

namespace {


bool Valid(int index) { return index >= 0 && index < kCostBoxes; }

}  // namespace

bool CostBoxShown(int index) {
  if (!Valid(index)) return false;
  return index != 8 && !(index >= 10 && index <= 19) && index != 25;
}

CostsModel::CostsModel(World& w) : w_(w) {}

TextBox& CostsModel::BoxOf(Box box) {
  switch (box) {
    case Box::CostX: return costX;
    case Box::BotNoCostThreshold: return botNoCostThreshold;
    case Box::CostReinstate: return costReinstate;
    case Box::TargetPopulation: return targetPopulation;
    case Box::RangeU: return rangeU;
    case Box::RangeL: break;
  }
  return rangeL;
}

UpDown& CostsModel::UpDownOf(Box box) {
  switch (box) {
    case Box::CostX:  // no up-down of its own; never stepped
    case Box::BotNoCostThreshold: return botNoCostThresholdUpDown;
    case Box::CostReinstate: return costReinstateUpDown;
    case Box::TargetPopulation: return targetPopulationUpDown;
    case Box::RangeU: return rangeUUpDown;
    case Box::RangeL: break;
  }
  return rangeLUpDown;
}

void CostsModel::SetCostText(int index, const std::string& text) {
  // Writing is tied to a changed text: filling a box with what it already shows leaves the stored
  // entry as it is. An index outside 0..33 stops here, which CostRule relies on for its unchecked
  // access.
  if (!Valid(index) || costs[static_cast<size_t>(index)].text == text) return;
  costs[static_cast<size_t>(index)].text = text;
  CostRule(index);
}

void CostsModel::CostRule(int index) {
  w_.TmpOtps.Costs[static_cast<size_t>(index)] = TypedSingle(costs[static_cast<size_t>(index)].text);
}

void CostsModel::SetBoxText(Box box, const std::string& text) {
  TextBox& b = BoxOf(box);
  if (b.text == text) return;
  b.text = text;
  BoxRule(box);
}

// Reads the box's own text, so SetBoxText must store it before calling. A text without a number
// gives 0.
void CostsModel::BoxRule(Box box) {
  auto& costs = w_.TmpOtps.Costs;
  const float v = TypedSingle(BoxOf(box).text);
  switch (box) {
    case Box::CostX:
      costs[CostX] = v;
      w_.SimOpts.Costs[CostX] = v;
      w_.TmpOtps.SavedCostX = v;
      break;
    case Box::BotNoCostThreshold: costs[BotNoCostThreshold] = v; break;
    case Box::CostReinstate: costs[CostReinstate] = v; break;
    case Box::TargetPopulation: costs[DynamicCostTargetPopulation] = v; break;
    case Box::RangeU: costs[DynamicCostsRangeU] = v; break;
    case Box::RangeL: costs[DynamicCostsRangeL] = v; break;
  }
}

// Stepping goes through SetBoxText, so the result is stored as a typed one is. A step against a
// limit, such as up from "5000", changes no text and stores nothing.
void CostsModel::Step(Box box, int direction) {
  if (box == Box::CostX) return;
  const UpDown& u = UpDownOf(box);
  if (!u.enabled) return;
  SetBoxText(box, u.Stepped(BoxOf(box).text, direction));
}

// The log tick shuts out the linear tick and the increase box with its unit; SetLinearAgeCost
// shuts out only the log tick, so the increase box stays usable.
void CostsModel::SetAgeCostLog(bool checked) {
  if (ageCostLog.checked == checked) return;
  ageCostLog.checked = checked;
  w_.TmpOtps.Costs[AgeCostLog] = checked ? 1.0f : 0.0f;
  linearAgeCost.enabled = !checked;
  costs[AgeCostIncrease].enabled = !checked;
  ageIncreaseUnitEnabled = !checked;
}

void CostsModel::SetLinearAgeCost(bool checked) {
  if (linearAgeCost.checked == checked) return;
  linearAgeCost.checked = checked;
  w_.TmpOtps.Costs[LinearAgeCost] = checked ? 1.0f : 0.0f;
  ageCostLog.enabled = !checked;
}

void CostsModel::EnableDynamicControls(bool on) {
  targetPopulation.enabled = on;
  targetPopulationUpDown.enabled = on;
  sensitivity.enabled = on;
  rangeU.enabled = on;
  rangeL.enabled = on;
}

void CostsModel::SetDynamicCosts(bool checked) {
  if (dynamicCosts.checked == checked) return;
  dynamicCosts.checked = checked;
  // Stored as -1, not 1 like the other ticks; Load tests for exactly -1.
  w_.TmpOtps.Costs[DynamicCosts] = checked ? -1.0f : 0.0f;
  EnableDynamicControls(checked);
}

void CostsModel::SetIncludePlants(bool checked) {
  if (includePlants.checked == checked) return;
  includePlants.checked = checked;
  w_.TmpOtps.Costs[DynamicCostsIncludePlants] = checked ? 1.0f : 0.0f;
}

void CostsModel::SensitivityChanged(int value) {
  sensitivity.value = sensitivity.Clamped(value);
  w_.TmpOtps.Costs[DynamicCostSensitivity] = static_cast<float>(sensitivity.value);
}

void CostsModel::Load() {
  auto& c = w_.TmpOtps.Costs;
  for (int k = 0; k < kCostBoxes; ++k) SetCostText(k, NumberFormSingle(c[static_cast<size_t>(k)]));

  SetAgeCostLog(c[AgeCostLog] == 1.0f);
  const bool logOn = ageCostLog.checked;
  // Repeated here because SetAgeCostLog leaves at once when the tick already matches, as on a
  // first opening with log off.
  linearAgeCost.enabled = !logOn;
  costs[AgeCostIncrease].enabled = !logOn;
  ageIncreaseUnitEnabled = !logOn;
  SetLinearAgeCost(c[LinearAgeCost] == 1.0f);
  // Log and linear growth of the age cost never load together.
  if (c[AgeCostLog] == 1.0f && c[LinearAgeCost] == 1.0f) {
    // Both ticks are on here, so each call finds a change, stores 0 and enables the other's check
    // box.
    SetAgeCostLog(false);
    SetLinearAgeCost(false);
  }

  // The multiplier in force replaces the working copy's before the box is filled; filled from the
  // old entry, the box's rule would push that value into the running simulation.
  c[CostX] = w_.SimOpts.Costs[CostX];
  SetBoxText(Box::CostX, NumberFormSingle(c[CostX]));
  SetBoxText(Box::BotNoCostThreshold, NumberFormSingle(c[BotNoCostThreshold]));
  SetBoxText(Box::CostReinstate, NumberFormSingle(c[CostReinstate]));

  SetDynamicCosts(c[DynamicCosts] == -1.0f);
  SetBoxText(Box::TargetPopulation, NumberFormSingle(c[DynamicCostTargetPopulation]));
  // A stored 2.5 stands at 2, and when the slider has to move there, 2 replaces 2.5 in the table.
  const double position = RoundHalfEven(c[DynamicCostSensitivity]);
  if (position >= sensitivity.min && position <= sensitivity.max) {
    const int p = static_cast<int>(position);
    if (sensitivity.value != p) SensitivityChanged(p);
  } else {
    // Beyond the slider's reach (the presets store 0): it stands at its nearer end and the
    // setting is kept.
    sensitivity.value = position < sensitivity.min ? sensitivity.min : sensitivity.max;
  }
  SetBoxText(Box::RangeU, NumberFormSingle(c[DynamicCostsRangeU]));
  SetBoxText(Box::RangeL, NumberFormSingle(c[DynamicCostsRangeL]));
  EnableDynamicControls(dynamicCosts.checked);
  rangeUUpDown.enabled = true;
  rangeLUpDown.enabled = true;

  SetIncludePlants(c[DynamicCostsIncludePlants] != 0.0f);
}

void CostsModel::F1Default() {
  struct Entry {
    int index;
    const char* text;
  };
  const Entry entries[] = {{0, "0"},     {1, "0"},     {2, "0"},    {3, "0"},    {4, "0"},
                           {5, ".004"},  {6, "0"},     {7, ".04"},  {8, "0"},    {9, "0"},
                           {20, ".05"},  {21, "0"},    {22, "2"},   {23, "2"},   {24, "0"},
                           {25, "0"},    {26, "0.01"}, {27, "0.01"}, {28, "0.1"}, {29, "0.1"},
                           {32, "0"}};
  // Entries 10..19 and 33 are not in the list and keep their values; 30 and 31 follow below.
  for (const Entry& e : entries) SetCostText(e.index, e.text);
  SetAgeCostLog(false);
  SetBoxText(Box::BotNoCostThreshold, "0");
  SetBoxText(Box::CostReinstate, "0");
  // The dynamic cost entries keep their values; their switch stays off until the next opening.
  targetPopulation.enabled = false;
  dynamicCosts.enabled = false;
  SetBoxText(Box::CostX, "1");
  SetCostText(30, "0.00001");
  SetCostText(31, "0.01");
}

}  // namespace options
