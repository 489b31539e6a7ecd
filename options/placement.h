// The placement rectangle editor: the rectangle a species' robots start in, shown inside a box
// that stands for the whole field. The rectangle is kept in twips relative to the inside of the
// box (15 twips to a pixel); while the mouse moves or sizes it, its frame follows the cursor in
// whole pixels of the box, and the drop converts it back to twips and to fractions of the box.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace options {

constexpr int32_t kTwipsPerPixel = 15;
// The box of the species tab, in twips.
constexpr int32_t kPlacementBoxWidth = 2775;
constexpr int32_t kPlacementBoxHeight = 1695;

// A rectangle of four 32-bit coordinates.
struct CRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return Right - Left; }
  void SetWidth(int32_t w) { Right = Left + w; }
  int32_t Height() const { return Bottom - Top; }
  void SetHeight(int32_t h) { Bottom = Top + h; }
  // Swaps Left and Right when Right < Left, and Top and Bottom when Bottom < Top.
  void NormalizeRect();
  // Left <= x < Right and Top <= y < Bottom.
  bool PtInRect(float x, float y) const;
  // Pixels to twips (times 15) and back (divided by 15, rounded half to even), corner by corner.
  void ScreenToTwips();
  void TwipsToScreen();
};

// A control's place inside the box, in twips.
struct TwipBox {
  float Left = 0.0f;
  float Top = 0.0f;
  float Width = 0.0f;
  float Height = 0.0f;
};

// A placement as fractions of the field.
struct PlacementFractions {
  float PosLeft = 0.0f;
  float PosTop = 0.0f;
  float PosRight = 1.0f;
  float PosBottom = 1.0f;
};

// Grips that size the rectangle, numbered by the sizing mode they start: the corner handles
// 0 top-left, 2 top-right, 4 bottom-right, 6 bottom-left; the edge bars 9 top, 10 bottom,
// 11 left, 12 right.
enum Grip : int16_t {
  kHandleTopLeft = 0,
  kHandleTopRight = 2,
  kHandleBottomRight = 4,
  kHandleBottomLeft = 6,
  kBarTop = 9,
  kBarBottom = 10,
  kBarLeft = 11,
  kBarRight = 12,
};
constexpr std::array<Grip, 8> kGrips = {kHandleTopLeft, kHandleTopRight, kHandleBottomRight, kHandleBottomLeft,
                                        kBarTop,        kBarBottom,      kBarLeft,           kBarRight};

constexpr int32_t kHandleSize = 8 * kTwipsPerPixel;     // corner handles, 8 pixels square
constexpr int32_t kHandleInset = 2 * kTwipsPerPixel;    // handles sit 2 pixels inside the corners
constexpr int32_t kBarThickness = 60;                   // edge bars
constexpr int32_t kHandlesMinSize = 250;                // smaller rectangles show only the bars

// The rectangle of a placement inside a box of W x H twips: left = PosLeft * W, top = PosTop *
// H, width = W * PosRight - left, height = H * PosBottom - top. A placement whose right edge
// lies left of its left edge (or bottom above top) is shown as the rectangle between them.
TwipBox PlacementBox(const PlacementFractions& f, int32_t boxWidth, int32_t boxHeight);

// The fractions of a rectangle inside a W x H box, each limited to 0..1 (above 1 becomes 1, a
// value that is not at least 0 becomes 0).
PlacementFractions FractionsOf(const TwipBox& r, int32_t boxWidth, int32_t boxHeight);

// The editor's state: the rectangle control, the drag under way, and the grips shown around
// the rectangle after a drop.
class PlacementEditor {
 public:
  enum State : int32_t { kIdle = 0, kMoving = 1, kSizing = 2 };

  explicit PlacementEditor(int32_t boxWidth = kPlacementBoxWidth, int32_t boxHeight = kPlacementBoxHeight);

  int32_t BoxWidth() const { return boxW_; }
  int32_t BoxHeight() const { return boxH_; }

  // The rectangle control, relative to the inside of the box; it may lie partly outside.
  const TwipBox& Control() const { return control_; }
  void PlaceControl(const TwipBox& r) { control_ = r; }
  // The rectangle control in whole pixels of the box (as a drag starts from it).
  CRect ControlPixels() const;

  // Prepares the editor: no drag, nothing dragged, no grips shown.
  void DragInit();
  // A left press on the rectangle or anywhere in the box, at (x, y) pixels: starts moving.
  void DragBegin(int32_t x, int32_t y);
  // A press on a grip: starts sizing by it. Nothing happens (false) when the grip is hidden.
  bool BeginSizing(Grip grip);
  // The cursor at (x, y) pixels: the frame follows it while moving or sizing.
  void Follow(int32_t x, int32_t y);
  // The left button released: the rectangle control takes the frame, normalised, and the grips
  // are shown around it. Returns its fractions of the box, or nothing when no drag was under
  // way.
  std::optional<PlacementFractions> Drop();
  // Forgets the dragged control, hides the grips, no drag.
  void DragEnd();
  // "Reset": the rectangle covers the whole box; returns the fractions of the whole field.
  PlacementFractions Reset();

  State DragState() const { return state_; }
  Grip DragMode() const { return mode_; }
  // The frame being dragged, in pixels of the box while a drag is under way.
  const CRect& DragRect() const { return dragRect_; }
  bool HasDragControl() const { return hasDragControl_; }

  // Whether a grip is shown, and its place in twips relative to the box.
  bool GripVisible(Grip g) const { return grips_[Index(g)].visible; }
  const TwipBox& GripBox(Grip g) const { return grips_[Index(g)].box; }
  // The shown grip under (x, y) pixels, corner handles before edge bars.
  std::optional<Grip> GripAt(int32_t x, int32_t y) const;

 private:
  struct GripState {
    bool visible = false;
    TwipBox box;
  };
  static size_t Index(Grip g);
  void ShowHandles(bool visible);

  int32_t boxW_;
  int32_t boxH_;
  TwipBox control_;
  State state_ = kIdle;
  Grip mode_ = kHandleTopLeft;
  CRect dragRect_;
  int32_t offsetX_ = 0;
  int32_t offsetY_ = 0;
  bool hasDragControl_ = false;
  std::array<GripState, kGrips.size()> grips_{};
};

}  // namespace options
