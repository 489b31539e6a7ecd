/*
 * Keeps the picker's parts and its composed colour in step: a new colour or a slider move changes
 * the parts first, and ComposeColor then rebuilds color from them.
 */
#include "options/colour.h"

namespace options {

namespace {
constexpr int32_t kWhite = 16777215;
int32_t ClampPart(int32_t v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
}  // namespace

ColourParts SplitColour(int32_t col) {
  if (col < 0) col = 0;
  if (col > kWhite) col = kWhite;
  ColourParts p;
  p.B = col / 65536;
  p.G = (col - p.B * 65536) / 256;
  p.R = col - p.B * 65536 - p.G * 256;
  return p;
}

int32_t ComposeColour(const ColourParts& p) { return p.R + p.G * 256 + p.B * 65536; }

void ColourPicker::setcolor(int32_t col) {
  parts_ = SplitColour(col);
  ComposeColor();
}

void ColourPicker::ComposeColor() { color = ComposeColour(parts_); }

void ColourPicker::Open() {
  // Saved before setcolor, which may clamp color, so Outcome can still give back the caller's own
  // value when it lay outside 0..16777215.
  OldColor = color;
  setcolor(color);
}

void ColourPicker::SliderScrolled(Part part, int32_t value) {
  value = ClampPart(value);
  switch (part) {
    case Red: parts_.R = value; break;
    case Green: parts_.G = value; break;
    case Blue: parts_.B = value; break;
  }
  ComposeColor();
}

void ColourPicker::UseColor_Click() {
  SelectColor = kTrue;
  UseThisColor = kTrue;
}

}  // namespace options
