// The field renderer: draws one frame of the world into a persistent image, in field units
// mapped to pixels by the view (the field window's user scale).
#pragma once

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "model/field_canvas.h"
#include "model/world.h"

namespace ui {

// The part of the field that is shown: left, top, width and height in field units.
struct FieldScale {
  float left = 0.0f;
  float top = 0.0f;
  float width = 16000.0f;
  float height = 12000.0f;
};

// Switches of the main window and the field window that change what is drawn.
struct RenderSwitches {
  bool dispskin = true;     // Form1.dispskin
  bool Smileys = false;     // Form1.Smileys: sprites instead of circles
  bool Flickermode = false; // Form1.Flickermode (drawn the normal way here)
  bool PiccyMode = false;   // Form1.PiccyMode: a background picture is in use
  bool Newpic = false;      // Form1.Newpic: the picture must be reloaded
  QString BackPic;          // Form1.BackPic: the picture file
  bool ZoomLock = false;    // the zoom-lock check box: draw the field border
  bool showVisionGridToggle = true;
  bool displayShotImpactsToggle = true;
  bool displayResourceGuagesToggle = true;
  bool displayMovementVectorsToggle = true;
};

// Pen widths in pixels.
// Robot outlines at a visible width: the integer part of 30 / (visiblew / 120) + 1.
int RobotPenWidth(float visiblew);
// Shots at a scale width: the integer part of 50 / (width / 120) + 1, at most 2.
int ShotPenWidth(float scaleWidth);
// A tie of robot diameter w pixels; birth ties (countdown > 0) are twice as wide.
int TiePenWidth(int w, bool birthTie);
// The sprite frame (0..7) of a heading in radians.
int SpriteFrame(float aim);

// Colours are 24-bit blue-green-red values.
QColor BgrColor(int32_t bgr);
constexpr int32_t kBackColor = 0x400000;
constexpr int32_t kForeColor = 0x511206;

// The canvas the engine draws obstacles and teleporters on.
class FieldRenderer : public model::FieldCanvas {
 public:
  explicit FieldRenderer(model::World& w);

  model::World& world() { return w_; }
  // The image drawn into; its size in pixels is the window's inner area. A frame still due
  // (PrepareFrame) is drawn first.
  QImage& image();
  // The image as it stands, without drawing a frame still due.
  const QImage& shownImage() const { return image_; }
  QSize imageSize() const { return image_.size(); }
  void Resize(int widthPx, int heightPx);

  FieldScale scale;
  RenderSwitches sw;
  float visiblew = 16000.0f;  // Form1.visiblew

  // Refreshed by every robot pass.
  float twipWidth = 0.0f;
  float TwipHeight = 0.0f;
  float FortyEightOverTwipWidth = 0.0f;
  float FortyEightOverTwipHeight = 0.0f;

  // Whether the scale shows some of the field (a view of no size draws nothing).
  bool Drawable() const { return scale.width > 0.0f && scale.height > 0.0f; }
  // The field point drawn at a pixel of the image: the inverse of the drawing's mapping.
  QPointF ToField(QPointF pixel) const;
  // One whole frame: PrepareFrame, then RasterFrame.
  void Redraw();
  // A frame in two steps. PrepareFrame does what drawing the frame does to the state later
  // cycles read: it clears the one-shot flags of the ties drawn (keeping the colours they give
  // this frame) and clamps the last movement commands of the robots in view. The frame's
  // pixels are then due: RasterFrame draws them (keeping the skin caches, which only drawing
  // reads) from the world as it is, and the next look at the image or drawing onto it draws
  // them first. Between the two the world must not be half way through a cycle.
  void PrepareFrame();
  void RasterFrame();
  bool frameDue() const { return frameDue_; }
  // Set while the world may be half way through a cycle (the engine's yields): a frame due is
  // not drawn then, and what is looked at or drawn meets the picture as it stands.
  bool holdDueFrame = false;
  void DrawAllRobs();
  // The window's picture: the file BackPic names, or none when it is empty. A file that cannot
  // be read as a picture leaves no picture and is reported to onBackPictureUnreadable.
  void LoadBackPicture();
  std::function<void(const QString& file)> onBackPictureUnreadable;
  void DrawAllTies();
  void DrawShots();
  void DrawEgrid();
  void DrawFieldEdge();
  void DrawRob(int16_t n);
  void DrawRobSkin(int16_t n);
  void DrawRobAimAndVectors(int16_t n);
  void DrawRobTies(int16_t n, int16_t w);
  float GetTwipWidth() const;
  float GetTwipHeight() const;

  // Drawing for the obstacle and teleporter passes, in field units.
  void FieldRectangle(float x1, float y1, float x2, float y2, int32_t color, bool filled) override;
  // Draws a picture (with its mask) stretched onto a field rectangle by the sprite raster
  // operations; `source` selects the part of the pictures used.
  void MaskedPicture(const QImage& picture, const QImage& mask, const QRect& source, float x,
                     float y, float width, float height);
  // A circle in field units with the current fill (the teleporter highlights).
  void FieldCircle(float cx, float cy, float r, int32_t color) override;
  // A line in field units at the current pen width.
  void FieldLine(float x1, float y1, float x2, float y2, int32_t color) override;
  // Frame 0..15 of the teleporter animation stretched onto a field rectangle.
  void TeleporterFrame(float x, float y, float width, float height, int16_t frame) override;
  // Begins and ends a pass that draws its objects unfilled (obstacles, teleporters); the
  // fill style is solid afterwards.
  void BeginTransparentPass() { fillSolid_ = false; }
  void EndTransparentPass() { fillSolid_ = true; }

  // The surface state that drawing leaves behind (tests look at it).
  bool fillSolid() const { return fillSolid_; }
  int32_t fillColor() const { return fillColor_; }
  int penWidth() const { return penWidth_; }

 private:
  enum class Raster { Copy, InvertedMerge };
  // The image's pixels, size and scale, as the primitives that set pixels directly use them.
  // A pass over many primitives (a frame, the robots) takes them once and holds them: neither
  // the image nor the scale changes meanwhile. Outside such a pass they are taken anew.
  struct Surface {
    QRgb* bits = nullptr;
    qsizetype stride = 0;  // in pixels
    int W = 0, H = 0;
    float pxX = 0.0f, pxY = 0.0f;  // pixels per field unit (GetTwipWidth, GetTwipHeight)
  };
  const Surface& Surf() {
    if (surfaceHeld_ == 0) TakeSurface();
    return surface_;
  }
  void TakeSurface();
  class HeldSurface;
  Surface surface_;
  int surfaceHeld_ = 0;
  QPointF ToPixels(float x, float y);
  QPen Pen(int32_t color) const;
  void Apply(QPainter& p, int32_t color, bool closed);
  void Line(float x1, float y1, float x2, float y2, int32_t color);
  void Point(float x, float y, int32_t color);
  void Circle(float cx, float cy, float r, int32_t color);
  void Arc(float cx, float cy, float r, float from, float to, int32_t color);
  void Pie(float cx, float cy, float r, float from, float to, int32_t color);
  void DrawVisionSectors(int16_t s);
  void DrawSprite(int16_t n);
  void Arrow(float sx, float sy, float tx, float ty, float ax, float ay, float qx, float qy,
             int32_t color);
  bool InView(const model::Robot& r, int left, int right, int top, int bottom) const;
  // The frame's view box in field units, rounded as the passes over robots round it.
  struct ViewBox {
    int left, right, top, bottom;
  };
  ViewBox Box() const;
  // Draws a frame still due before anything else is drawn onto the image.
  void Settle();
  // The colour a tie is drawn in: from its one-shot flags, which it clears, or, while a
  // prepared frame is drawn, the colour PrepareFrame took from them.
  int32_t TieColor(int16_t n, int k, model::Tie& t, int32_t robotColor);
  void UpdateSkinCache(model::Robot& r);
  void ClampLastCommands(model::Robot& r);

  model::World& w_;
  QImage image_;
  QImage backPicture_;
  QPainter painter_;  // open on image_ for the span of a drawing call
  // Surface state kept between frames.
  int penWidth_ = 1;
  Raster raster_ = Raster::Copy;
  bool fillSolid_ = false;
  int32_t fillColor_ = 0xC00000;
  // The painter state Apply last set, while the painter stays open and nothing else set it.
  struct AppliedState {
    bool valid = false;
    bool inverted = false;  // the inverted merge raster operation, else source over
    int32_t pen = 0;        // colour
    int width = 0;
    int32_t brush = -1;     // colour, or -1 for none
  };
  AppliedState applied_;
  // The prepared frame: whether its pixels are still to be drawn, and the ties whose one-shot
  // flags gave them a colour of their own, in the order the frame draws ties.
  bool frameDue_ = false;
  bool rasterPrepared_ = false;  // RasterFrame runs: ties take their colours from flashedTies_
  struct FlashedTie {
    int16_t robot;
    int16_t slot;
    int32_t color;
  };
  std::vector<FlashedTie> flashedTies_;
  size_t flashCursor_ = 0;
  std::vector<QPointF> shotPoints_;  // scratch of DrawShots
  std::vector<QPointF> arcPoints_;   // scratch of Arc
  // A circle's pixels relative to the top left of its whole-pixel rectangle.
  struct StampSpan {
    int y, x0, x1;  // row, and columns x0 to x1 - 1
  };
  struct CircleStamp {
    bool built = false;
    std::vector<QPoint> outline;
    std::vector<StampSpan> fill;
  };
  std::vector<CircleStamp> stamps_;  // by diameter in pixels
  const CircleStamp& StampFor(int d);
  void FillCapsule(QPointF a, QPointF b, double r, QRgb color);
  bool DirectThinLine(QPointF a, QPointF b, QRgb color);
};

}  // namespace ui
