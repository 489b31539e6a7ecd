// Colours composed from their red, green and blue parts, and the state of the colour picker.
// Colours are 24-bit values in blue-green-red order: red + 256 * green + 65536 * blue.
#pragma once

#include <cstdint>

#include "model/records.h"
#include "options/model_names.h"

namespace options {

struct ColourParts {
  int32_t R = 0;
  int32_t G = 0;
  int32_t B = 0;
};

// The parts of a colour: blue is the colour divided by 65536 rounded down, green the rest
// divided by 256 rounded down, red what is left. A colour outside 0..16777215 is first brought
// into that range, so every part lies in 0..255.
ColourParts SplitColour(int32_t col);
int32_t ComposeColour(const ColourParts& p);

// The colour picker window's values. A caller puts the starting colour into `color` and
// clears `SelectColor`, shows the window, and afterwards takes `color` when `SelectColor` is
// set and `OldColor` otherwise (Outcome).
class ColourPicker {
 public:
  enum Part { Red, Green, Blue };

  int32_t color = 0;                        // the colour being edited
  int32_t OldColor = 0;                     // the colour this opening started from
  Bool16 SelectColor = kFalse;   // set by "Use This Color"
  Bool16 UseThisColor = kFalse;  // set by "Use This Color" as well

  // Takes the parts of col and composes them, so that color = col afterwards.
  void setcolor(int32_t col);
  // color := the composition of the three parts.
  void ComposeColor();
  // What each opening of the window does: remember the starting colour and show it.
  void Open();
  // A slider moved by the user: its part takes the value (0..255) and the colour is composed.
  void SliderScrolled(Part part, int32_t value);
  // "Use This Color".
  void UseColor_Click();

  const ColourParts& Parts() const { return parts_; }
  // The colour the caller takes when the window has closed.
  int32_t Outcome() const { return SelectColor != kFalse ? color : OldColor; }

 private:
  ColourParts parts_;
};

}  // namespace options
