/*
 * Converts a placement between fractions of the field, twips and whole pixels, and runs the mouse
 * drag that edits it. DragBegin or BeginSizing copies control_ into dragRect_ in pixels, Follow
 * changes only dragRect_, and Drop writes the result back to control_ and returns its fractions.
 * dragRect_ therefore holds pixels during a drag but twips after a drop, and ShowHandles relies on
 * the twips.
 */
#include "options/placement.h"

#include <utility>

#include "model/numeric.h"
#include "options/model_names.h"

namespace options {

namespace {

int32_t PixelsOf(double twips) { return RoundToInt32(twips / kTwipsPerPixel); }

// The negated test also sends NaN to 0, as from 0 / 0 in a box of zero width.
float Limit01(float v) {
  if (v > 1.0f) return 1.0f;
  if (!(v >= 0.0f)) return 0.0f;
  return v;
}

}  // namespace

void CRect::NormalizeRect() {
  if (Right < Left) std::swap(Left, Right);
  if (Bottom < Top) std::swap(Top, Bottom);
}

bool CRect::PtInRect(float x, float y) const {
  return static_cast<float>(Left) <= x && x < static_cast<float>(Right) && static_cast<float>(Top) <= y &&
         y < static_cast<float>(Bottom);
}

void CRect::ScreenToTwips() {
  Left *= kTwipsPerPixel;
  Top *= kTwipsPerPixel;
  Right *= kTwipsPerPixel;
  Bottom *= kTwipsPerPixel;
}

// Each edge is rounded by itself, so the size can shift by a pixel: edges 7 and 23 are 16 twips
// apart but become pixels 0 and 2.
void CRect::TwipsToScreen() {
  Left = PixelsOf(Left);
  Top = PixelsOf(Top);
  Right = PixelsOf(Right);
  Bottom = PixelsOf(Bottom);
}

TwipBox PlacementBox(const PlacementFractions& f, int32_t boxWidth, int32_t boxHeight) {
  const float w = static_cast<float>(boxWidth);
  const float h = static_cast<float>(boxHeight);
  TwipBox r;
  r.Left = f.PosLeft * w;
  r.Top = f.PosTop * h;
  r.Width = w * f.PosRight - r.Left;
  r.Height = h * f.PosBottom - r.Top;
  // Left takes the negative width before the sign changes. In a box 1000 wide, PosLeft 0.75 and
  // PosRight 0.25 give Left 750 and Width -500, which become 250 and 500.
  if (r.Width < 0.0f) {
    r.Left += r.Width;
    r.Width = -r.Width;
  }
  if (r.Height < 0.0f) {
    r.Top += r.Height;
    r.Height = -r.Height;
  }
  return r;
}

PlacementFractions FractionsOf(const TwipBox& r, int32_t boxWidth, int32_t boxHeight) {
  const float w = static_cast<float>(boxWidth);
  const float h = static_cast<float>(boxHeight);
  PlacementFractions f;
  // Edges are limited one by one, so an overhanging rectangle is cut off, not shifted: Left -555
  // and Width 1110 in a 2775 box give 0 to 0.2.
  f.PosRight = Limit01((r.Width + r.Left) / w);
  f.PosBottom = Limit01((r.Height + r.Top) / h);
  f.PosLeft = Limit01(r.Left / w);
  f.PosTop = Limit01(r.Top / h);
  return f;
}

PlacementEditor::PlacementEditor(int32_t boxWidth, int32_t boxHeight) : boxW_(boxWidth), boxH_(boxHeight) {
  // The rectangle's place as the tab is laid out, before any species is shown.
  control_ = TwipBox{120.0f, 120.0f, 2535.0f, 1455.0f};
}

// Grip values have gaps (0, 2, 4, 6, 9 to 12), so grips_ is indexed by position in kGrips instead.
// A value not in the list falls back to slot 0, the top-left handle.
size_t PlacementEditor::Index(Grip g) {
  for (size_t i = 0; i < kGrips.size(); ++i)
    if (kGrips[i] == g) return i;
  return 0;
}

CRect PlacementEditor::ControlPixels() const {
  CRect r;
  r.Left = RoundToInt32(control_.Left);
  r.Top = RoundToInt32(control_.Top);
  // SetWidth and SetHeight count from Left and Top, so those must be set first.
  r.SetWidth(RoundToInt32(control_.Width));
  r.SetHeight(RoundToInt32(control_.Height));
  r.TwipsToScreen();
  return r;
}

void PlacementEditor::DragInit() {
  state_ = kIdle;
  hasDragControl_ = false;
  ShowHandles(false);
}

void PlacementEditor::DragBegin(int32_t x, int32_t y) {
  ShowHandles(false);
  hasDragControl_ = true;
  dragRect_ = ControlPixels();
  // Keeping the cursor's distance from the corner stops the frame from jumping: a press at 20 with
  // Left 8 stores 12, and moving to 30 puts Left at 18.
  offsetX_ = x - dragRect_.Left;
  offsetY_ = y - dragRect_.Top;
  state_ = kMoving;
}

bool PlacementEditor::BeginSizing(Grip grip) {
  // This must come before ShowHandles(false), which would hide the grip being tested.
  if (!GripVisible(grip)) return false;
  dragRect_ = ControlPixels();
  mode_ = grip;
  ShowHandles(false);
  state_ = kSizing;
  return true;
}

void PlacementEditor::Follow(int32_t x, int32_t y) {
  CRect& r = dragRect_;
  if (state_ == kMoving) {
    const int32_t w = r.Right - r.Left;
    const int32_t h = r.Bottom - r.Top;
    r.Left = x - offsetX_;
    r.Top = y - offsetY_;
    r.Right = r.Left + w;
    r.Bottom = r.Top + h;
  } else if (state_ == kSizing) {
    // Only the gripped edges move, and they may cross the opposite ones; the frame then stays
    // inverted until Drop normalises it.
    switch (mode_) {
      case kHandleTopLeft: r.Left = x; r.Top = y; break;
      case kHandleTopRight: r.Right = x; r.Top = y; break;
      case kHandleBottomRight: r.Right = x; r.Bottom = y; break;
      case kHandleBottomLeft: r.Left = x; r.Bottom = y; break;
      case kBarTop: r.Top = y; break;
      case kBarBottom: r.Bottom = y; break;
      case kBarLeft: r.Left = x; break;
      case kBarRight: r.Right = x; break;
    }
  }
}

std::optional<PlacementFractions> PlacementEditor::Drop() {
  if (state_ == kIdle) return std::nullopt;
  // The frame must be in twips and normalised before control_ and ShowHandles read it.
  dragRect_.ScreenToTwips();
  dragRect_.NormalizeRect();
  control_ = TwipBox{static_cast<float>(dragRect_.Left), static_cast<float>(dragRect_.Top),
                     static_cast<float>(dragRect_.Width()), static_cast<float>(dragRect_.Height())};
  ShowHandles(true);
  state_ = kIdle;
  return FractionsOf(control_, boxW_, boxH_);
}

void PlacementEditor::DragEnd() {
  hasDragControl_ = false;
  ShowHandles(false);
  state_ = kIdle;
}

PlacementFractions PlacementEditor::Reset() {
  DragEnd();
  control_ = TwipBox{0.0f, 0.0f, static_cast<float>(boxW_), static_cast<float>(boxH_)};
  return PlacementFractions{0.0f, 0.0f, 1.0f, 1.0f};
}

void PlacementEditor::ShowHandles(bool visible) {
  for (GripState& g : grips_) g.visible = false;
  if (!visible || !hasDragControl_) return;
  // The frame of the last drop, in twips relative to the box.
  const float l = static_cast<float>(dragRect_.Left);
  const float t = static_cast<float>(dragRect_.Top);
  const float w = static_cast<float>(dragRect_.Width());
  const float h = static_cast<float>(dragRect_.Height());
  // The frame comes from whole pixels, so corner handles need at least 17 pixels (255 twips) each
  // way; 16 pixels make only 240.
  if (dragRect_.Width() >= kHandlesMinSize && dragRect_.Height() >= kHandlesMinSize) {
    const float hs = static_cast<float>(kHandleSize);
    const float d = static_cast<float>(kHandleInset);
    grips_[Index(kHandleTopLeft)] = {true, {l + d, t + d, hs, hs}};
    grips_[Index(kHandleTopRight)] = {true, {l + w - hs - d, t + d, hs, hs}};
    grips_[Index(kHandleBottomLeft)] = {true, {l + d, t + h - hs - d, hs, hs}};
    grips_[Index(kHandleBottomRight)] = {true, {l + w - hs - d, t + h - hs - d, hs, hs}};
  }
  const float bar = static_cast<float>(kBarThickness);
  grips_[Index(kBarTop)] = {true, {l, t, w, bar}};
  grips_[Index(kBarBottom)] = {true, {l, t + h - bar, w, bar}};
  grips_[Index(kBarLeft)] = {true, {l, t, bar, h}};
  grips_[Index(kBarRight)] = {true, {l + w - bar, t, bar, h}};
}

std::optional<Grip> PlacementEditor::GripAt(int32_t x, int32_t y) const {
  // Pixel (x, y) covers twips 15x .. 15x + 14; a grip is hit where its area covers the
  // pixel's top-left twip.
  const float tx = static_cast<float>(x * kTwipsPerPixel);
  const float ty = static_cast<float>(y * kTwipsPerPixel);
  // Corners come first in kGrips, so they win where they overlap a bar: a handle starts 30 twips
  // in, while the bar is 60 thick.
  for (Grip g : kGrips) {
    const GripState& s = grips_[Index(g)];
    if (!s.visible) continue;
    if (tx >= s.box.Left && tx < s.box.Left + s.box.Width && ty >= s.box.Top && ty < s.box.Top + s.box.Height)
      return g;
  }
  return std::nullopt;
}

}  // namespace options
