// The mutation rates dialog's rules: one MutationRates record of the working settings (a species
// slot, or slot 50 lent to a robot) edited in place, one mutation type at a time. Every edit is
// written into the record at once; there is no cancel.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "model/records.h"
#include "options/dialog_controls.h"
#include "options/model_names.h"

namespace options {

// The type buttons the dialog shows, top to bottom. Amplification (4) and Translocation (8)
// have none, so they cannot be edited here.
inline constexpr std::array<int, 7> kShownMutationTypes = {0, 6, 3, 2, 1, 5, 7};
// The button caption of a shown type ("Point", ...); "" for the others.
std::string MutationTypeCaption(int type);

// A rate's chance of not acting on one base pair: 1 - 1/X for X > 0, else 1 (single floats).
float RateToNoMutationChance(float rate);
// "Mutation Sumations": for the copy-time types (Minor Deletion, Reversal, Insertion, Major
// Deletion, Copy Error), 1 / (1 - product of their chances of not acting), in single precision,
// rounded half to even and in the number form; "Inf" when none of them acts.
std::string MutationSumationsText(const MutationRates& rates);

class MutationRatesModel {
 public:
  // Edits TmpOtps.Specie(slot).Mutables of `w`; the slot must be 0..76 while the model lives.
  MutationRatesModel(World& w, int16_t slot);

  // Opening: shows Point with the figure computed.
  void Open();
  // A click on a type button: shows that type's values and panel; stores nothing.
  void ShowType(int type);

  // The user's edits of the rate box, of the length boxes and of the enabled button.
  void RateEdited(const std::string& text);
  void EnabledClicked(bool checked);
  void MeanEdited(const std::string& text);
  void StdDevEdited(const std::string& text);
  void LowerEdited(const std::string& text) { lower.text = text; }
  void UpperEdited(const std::string& text) { upper.text = text; }
  // Lower or Upper losing the focus: mean and deviation follow the range.
  void RangeLeft();
  // The slider losing the focus, at `value`.
  void SliderLeft(int value);
  // "Default Rates".
  void DefaultRates();

  MutationRates& Rates();
  int type() const { return type_; }

  // The controls as the window shows them.
  TextBox rate;
  CheckBox enabled;
  std::string enabledCaption;
  std::string helpText;
  std::string frameCaption;  // the normal curve's frame
  std::string unitsCaption;  // "1 chance in  XXXXXXX ...": the rate box stands over the Xs
  Slider slider{0, 100, 0, true};
  bool sliderVisible = false;
  TextBox mean, stdDev, lower, upper;
  std::string figure;

 private:
  void RecomputeFigure();
  // The StdDev box's rule, with the deviation now in its box.
  void ApplyStdDev();

  World& w_;
  int16_t slot_;
  int type_ = 0;
};

// The main window's per-robot mutation rates command: the robot's rates are lent to working
// species slot 50 (the options dialog's current species set to 50) while `editSlot50` runs,
// then copied back into the robot; slot 50 and the current species are put back as they were.
// Nothing happens when `robot` is not a live robot's slot.
void EditRobotMutationRates(World& w, int16_t robot, const std::function<void()>& editSlot50);

inline constexpr int16_t kRobotRatesSlot = 50;

}  // namespace options
