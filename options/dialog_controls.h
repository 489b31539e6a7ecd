// What the settings dialogs' rules know of their controls: the text, tick or position a control
// shows and whether it can be used. A dialog's model keeps these and its rules read and write
// them; the window only mirrors them, so every rule runs, and is tested, without a window.
//
// Setting a control from code runs the rule of its change or click exactly when the shown
// value changes, as a user's edit does; the models follow that where a rule is attached.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace options {

struct TextBox {
  std::string text;
  bool enabled = true;
};

struct CheckBox {
  bool checked = false;
  bool enabled = true;
};

struct Slider {
  int min = 0;
  int max = 100;
  int value = 0;
  bool enabled = true;

  bool Holds(int v) const { return v >= min && v <= max; }
  int Clamped(int v) const { return v < min ? min : (v > max ? max : v); }
};

// An up-down arrow pair attached to a text box: it steps the box's number by `step` within
// [min, max] and writes the result into the box, whose change rule then stores it.
struct UpDown {
  int64_t step = 1;
  int64_t min = 0;
  int64_t max = 100;
  bool enabled = true;

  // The box's text after one step up (direction +1) or down (-1) from the number it shows.
  std::string Stepped(std::string_view boxText, int direction) const;
};

// Typed numbers: the number at the start of the text (blanks skipped, "." as the decimal point,
// an exponent allowed), 0 when there is none; stored into a field of the given width. Integers
// round half to even and saturate at the ends of their width; singles saturate at the largest
// finite single.
double TypedNumber(std::string_view text);
float TypedSingle(std::string_view text);
int16_t TypedInt16(std::string_view text);
int32_t TypedInt32(std::string_view text);

// A double brought into a single field, saturating at the largest finite single.
float ToSingle(double v);

// A typed number for a double field: as TypedNumber, but one beyond the range of a double
// counts as none (0), so no field is ever made infinite.
double TypedDouble(std::string_view text);
// A number written into a box in the number form. One that is not finite is written as 0, the
// number that reading its box gives, so a box never shows "Inf" for a value stored as 0.
std::string ShownNumber(double v);
// The same for a single, with the fewest digits that read back to it.
std::string ShownSingle(float v);

}  // namespace options
