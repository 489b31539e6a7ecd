// The costs dialog's rules: the energy cost table of the working settings, each edit written at
// once (there is no cancel). The cost multiplier alone is live: every change of its box also
// goes into the settings in force and into the working copy's SavedCostX, so the running
// simulation uses it at once, whatever the options dialog does afterwards.
#pragma once

#include <array>
#include <string>

#include "options/dialog_controls.h"
#include "options/model_names.h"

namespace options {

// Boxes by cost index 0..33: the visible ones and the hidden ones (8, 10..19, 25), which are
// filled and stored like the rest.
constexpr int kCostBoxes = 34;
bool CostBoxShown(int index);

class CostsModel {
 public:
  // The boxes of the "Cost Overrides" frame, by the entry they edit.
  enum class Box { CostX, BotNoCostThreshold, CostReinstate, TargetPopulation, RangeU, RangeL };

  explicit CostsModel(World& w);

  // Each opening: the controls from TmpOtps.Costs and the live multiplier.
  void Load();

  // A box's text set (by the user or from code): its rule runs when the text changed.
  void SetCostText(int index, const std::string& text);
  void SetBoxText(Box box, const std::string& text);
  // The up-down beside an override box, one step up (+1) or down (-1).
  void Step(Box box, int direction);

  // Check boxes set (by a click or from code): their rule runs when the tick changed.
  void SetAgeCostLog(bool checked);
  void SetLinearAgeCost(bool checked);
  void SetDynamicCosts(bool checked);
  void SetIncludePlants(bool checked);
  void SensitivityChanged(int value);

  // "F1 Default".
  void F1Default();

  TextBox& BoxOf(Box box);
  UpDown& UpDownOf(Box box);

  std::array<TextBox, kCostBoxes> costs;
  CheckBox ageCostLog, linearAgeCost, dynamicCosts, includePlants;
  bool ageIncreaseUnitEnabled = true;  // the "nrg per cycle" label after box 33
  TextBox costX, botNoCostThreshold, costReinstate, targetPopulation, rangeU, rangeL;
  UpDown botNoCostThresholdUpDown{10, 0, 5000}, costReinstateUpDown{10, 0, 5000};
  UpDown targetPopulationUpDown{10, 0, 5000}, rangeUUpDown{1, 1, 100}, rangeLUpDown{1, 1, 100};
  Slider sensitivity{1, 1000, 1, true};

 private:
  void CostRule(int index);
  void BoxRule(Box box);
  void EnableDynamicControls(bool on);

  World& w_;
};

}  // namespace options
