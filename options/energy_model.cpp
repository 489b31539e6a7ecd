#include "options/energy_model.h"

#include "model/numeric.h"
#include "model/world.h"

namespace options {


EnergyModel::EnergyModel(World& w) : w_(w) {}

TextBox& EnergyModel::BoxOf(Box box) {
  switch (box) {
    case Box::DayPeriod: return dayPeriod;
    case Box::SunDownThreshold: return sunDownThreshold;
    case Box::SunUpThreshold: break;
  }
  return sunUpThreshold;
}

UpDown& EnergyModel::UpDownOf(Box box) {
  switch (box) {
    case Box::DayPeriod: return dayPeriodUpDown;
    case Box::SunDownThreshold: return sunDownUpDown;
    case Box::SunUpThreshold: break;
  }
  return sunUpUpDown;
}

namespace {

// A check box that switches a setting together with the box and up-down of its value; false
// when the tick did not change (the click rule then does not run).
bool Switch(CheckBox& check, Bool16& setting, TextBox& box, UpDown& upDown, bool checked) {
  if (check.checked == checked) return false;
  check.checked = checked;
  setting = checked ? kTrue : kFalse;
  box.enabled = checked;
  upDown.enabled = checked;
  return true;
}

}  // namespace

void EnergyModel::SetDayCycles(bool checked) {
  if (Switch(dayCycles, w_.TmpOtps.DayCycles, dayPeriod, dayPeriodUpDown, checked) && !checked) {
    w_.TmpOtps.Daytime = kTrue;  // no night without day cycles
  }
}

void EnergyModel::SetSunDown(bool checked) {
  Switch(sunDown, w_.TmpOtps.SunDown, sunDownThreshold, sunDownUpDown, checked);
}

void EnergyModel::SetSunUp(bool checked) { Switch(sunUp, w_.TmpOtps.SunUp, sunUpThreshold, sunUpUpDown, checked); }

void EnergyModel::SetBoxText(Box box, const std::string& text) {
  TextBox& b = BoxOf(box);
  if (b.text == text) return;
  b.text = text;
  BoxRule(box);
}

void EnergyModel::BoxRule(Box box) {
  SimOptions& o = w_.TmpOtps;
  switch (box) {
    case Box::DayPeriod:
      // A longer day is cut to the longest; the box shows the cut (its rule runs again then).
      if (TypedNumber(dayPeriod.text) > kLongestDay) SetBoxText(Box::DayPeriod, std::to_string(kLongestDay));
      o.DayPeriod = TypedInt16(dayPeriod.text);
      break;
    case Box::SunDownThreshold: o.SunDownThreshold = TypedInt32(sunDownThreshold.text); break;
    case Box::SunUpThreshold: o.SunUpThreshold = TypedInt32(sunUpThreshold.text); break;
  }
}

void EnergyModel::Step(Box box, int direction) {
  const UpDown& u = UpDownOf(box);
  if (!u.enabled) return;
  SetBoxText(box, u.Stepped(BoxOf(box).text, direction));
}

void EnergyModel::ChooseThresholdMode(int mode) {
  if (mode < 0 || mode > 2) return;
  thresholdMode = mode;
  w_.TmpOtps.ThresholdMode = static_cast<int16_t>(mode);
}

void EnergyModel::Load() {
  const SimOptions& o = w_.TmpOtps;
  const bool day = o.DayCycles != kFalse;
  SetBoxText(Box::DayPeriod, NumberForm(o.DayPeriod));
  dayPeriod.enabled = day;
  dayPeriodUpDown.enabled = day;
  SetDayCycles(day);

  const bool up = o.SunUp != kFalse;
  SetBoxText(Box::SunUpThreshold, NumberForm(o.SunUpThreshold));
  sunUpThreshold.enabled = up;
  sunUpUpDown.enabled = up;
  SetSunUp(up);

  const bool down = o.SunDown != kFalse;
  SetBoxText(Box::SunDownThreshold, NumberForm(o.SunDownThreshold));
  sunDownThreshold.enabled = down;
  sunDownUpDown.enabled = down;
  SetSunDown(down);

  // A mode without a button (a hand-edited settings file) leaves every button clear.
  ChooseThresholdMode(o.ThresholdMode);
}

}  // namespace options
