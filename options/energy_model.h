// The energy management dialog's rules: day and night cycles and the sun thresholds of the
// working settings, each change written at once (there is no cancel).
#pragma once

#include <string>

#include "options/dialog_controls.h"
#include "options/model_names.h"

namespace options {

class EnergyModel {
 public:
  enum class Box { DayPeriod, SunDownThreshold, SunUpThreshold };
  // The threshold mode buttons from top to bottom carry the modes 0, 2 and 1.
  static constexpr int kModesTopToBottom[3] = {0, 2, 1};
  static constexpr int kLongestDay = 32000;

  explicit EnergyModel(World& w);

  // Each opening: the controls from TmpOtps.
  void Load();

  // Check boxes set (by a click or from code): their rule runs when the tick changed.
  void SetDayCycles(bool checked);
  void SetSunDown(bool checked);
  void SetSunUp(bool checked);
  // A box's text set: its rule runs when the text changed.
  void SetBoxText(Box box, const std::string& text);
  // The box's up-down, one step up (+1) or down (-1).
  void Step(Box box, int direction);
  // A threshold mode button clicked (0..2).
  void ChooseThresholdMode(int mode);

  TextBox& BoxOf(Box box);
  UpDown& UpDownOf(Box box);

  CheckBox dayCycles, sunDown, sunUp;
  TextBox dayPeriod, sunDownThreshold, sunUpThreshold;
  UpDown dayPeriodUpDown{100, 0, kLongestDay};
  UpDown sunDownUpDown{10000, 0, 10000000};
  UpDown sunUpUpDown{10000, 0, 100000000};
  int thresholdMode = -1;  // the button chosen; -1 none

 private:
  void BoxRule(Box box);

  World& w_;
};

}  // namespace options
