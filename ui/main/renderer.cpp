#include "ui/main/renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/obstacles.h"
#include "engine/teleporters.h"
#include "model/colors.h"
#include "model/memory_map.h"
#include "model/numeric.h"
#include "storage/binio.h"
#include "ui/main/sprites.h"

namespace ui {

namespace {

using namespace model::colors;
constexpr float kPi = 3.1415927f;

// Pen widths beyond this many pixels are treated as this many (a zero-sized view would
// otherwise ask for an infinite width).
constexpr double kMaxPenWidth = 1000.0;
// Pixel coordinates beyond this are left to the painter's general path (its fast paths take
// only coordinates the raster engine can hold).
constexpr double kWholePixelLimit = 1e6;
// Lines up to this many pixels wide are filled without the painter.
constexpr int kMaxCapsuleWidth = 256;
// Background pictures: far above the largest picture a field is shown with.
constexpr size_t kPictureFileLimit = 256 * storage::kMegabyte;
// Circles up to this many pixels across are stamped from a cache.
constexpr double kMaxStamp = 512;

int IntegerPartWidth(double v) {
  if (!(v < kMaxPenWidth)) return static_cast<int>(kMaxPenWidth);
  return static_cast<int>(std::floor(v));
}

// Keeps one painter open on the image for the span of a drawing call.
// A painter that opens starts from its default state: `applied` is then cleared.
class PainterScope {
 public:
  PainterScope(QPainter& p, QImage& img, bool& applied) : p_(p) {
    if (!p_.isActive()) {
      p_.begin(&img);
      owner_ = true;
      applied = false;
    }
  }
  ~PainterScope() {
    if (owner_) p_.end();
  }

 private:
  QPainter& p_;
  bool owner_ = false;
};
}  // namespace

namespace {
// The opaque pixel value of a blue-green-red colour, for pixels set directly.
inline QRgb BgrPixel(int32_t bgr) {
  return 0xFF000000u | (static_cast<QRgb>(bgr & 0xFF) << 16) | (static_cast<QRgb>(bgr & 0xFF00)) |
         (static_cast<QRgb>(bgr >> 16) & 0xFFu);
}
// The integer part rounded down, for coordinates well inside the int range.
inline int FloorInt(double v) {
  const int t = static_cast<int>(v);
  return t - (static_cast<double>(t) > v ? 1 : 0);
}
}  // namespace

QColor BgrColor(int32_t bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int RobotPenWidth(float visiblew) {
  return IntegerPartWidth(30.0 / (static_cast<double>(visiblew) / 120.0)) + 1;
}

int ShotPenWidth(float scaleWidth) {
  return std::min(IntegerPartWidth(50.0 / (static_cast<double>(scaleWidth) / 120.0)) + 1, 2);
}

int TiePenWidth(int w, bool birthTie) {
  int pen = model::RoundToInt32(w / 4.0);
  if (pen == 0) pen = 1;
  if (w < 2) w = 2;
  if (birthTie) pen = model::RoundToInt32(w / 2.0);
  return pen;
}

int SpriteFrame(float aim) {
  const int32_t k = model::RoundToInt32(static_cast<double>(aim / (kPi / 4.0f) + 5.0f));
  int f = 7 - static_cast<int>(k % 8);
  if (f > 7) f -= 8;
  return f;
}

FieldRenderer::FieldRenderer(model::World& w) : w_(w) { Resize(800, 600); }

void FieldRenderer::Resize(int widthPx, int heightPx) {
  image_ = QImage(std::max(widthPx, 1), std::max(heightPx, 1), QImage::Format_RGB32);
  image_.fill(BgrColor(kBackColor));
}

QImage& FieldRenderer::image() {
  Settle();
  return image_;
}

void FieldRenderer::Settle() {
  if (frameDue_ && !holdDueFrame) RasterFrame();
}

float FieldRenderer::GetTwipWidth() const { return image_.width() / scale.width; }
float FieldRenderer::GetTwipHeight() const { return image_.height() / scale.height; }

void FieldRenderer::TakeSurface() {
  surface_.bits = reinterpret_cast<QRgb*>(image_.bits());
  surface_.stride = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
  surface_.W = image_.width();
  surface_.H = image_.height();
  surface_.pxX = GetTwipWidth();
  surface_.pxY = GetTwipHeight();
}

// Holds the surface for the span of a pass.
class FieldRenderer::HeldSurface {
 public:
  explicit HeldSurface(FieldRenderer& r) : r_(r) {
    if (r_.surfaceHeld_ == 0) r_.TakeSurface();
    ++r_.surfaceHeld_;
  }
  ~HeldSurface() { --r_.surfaceHeld_; }

 private:
  FieldRenderer& r_;
};

QPointF FieldRenderer::ToPixels(float x, float y) {
  const Surface& s = Surf();
  return QPointF((x - scale.left) * s.pxX, (y - scale.top) * s.pxY);
}

QPointF FieldRenderer::ToField(QPointF pixel) const {
  const float px = static_cast<float>(pixel.x());
  const float py = static_cast<float>(pixel.y());
  return QPointF(scale.left + px / GetTwipWidth(), scale.top + py / GetTwipHeight());
}

QPen FieldRenderer::Pen(int32_t color) const {
  QPen pen(BgrColor(color));
  pen.setWidth(std::max(penWidth_, 1));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// Only what differs from the state the painter holds is set: setting the pen, brush or mode
// costs even when it is the same, and robots of one colour come in long runs.
void FieldRenderer::Apply(QPainter& p, int32_t color, bool closed) {
  AppliedState want;
  want.valid = true;
  want.inverted = raster_ == Raster::InvertedMerge;
  want.pen = color;
  want.width = std::max(penWidth_, 1);
  want.brush = closed && fillSolid_ ? fillColor_ : -1;
  const bool all = !applied_.valid;
  if (all) p.setRenderHint(QPainter::Antialiasing, false);
  if (all || want.inverted != applied_.inverted)
    p.setCompositionMode(want.inverted ? QPainter::RasterOp_NotSourceAndNotDestination
                                       : QPainter::CompositionMode_SourceOver);
  if (all || want.pen != applied_.pen || want.width != applied_.width) p.setPen(Pen(color));
  if (all || want.brush != applied_.brush) {
    if (want.brush >= 0)
      p.setBrush(BgrColor(want.brush));
    else
      p.setBrush(Qt::NoBrush);
  }
  applied_ = want;
}

// Sets the pixels whose centres lie inside the capsule of radius r around the segment a-b:
// what a pen of width 2r with round caps covers. Each row's pixels are one span, the union of
// the row's cuts through the two end discs and the band between them.
void FieldRenderer::FillCapsule(QPointF a, QPointF b, double r, QRgb color) {
  const Surface& sf = Surf();
  const int W = sf.W, H = sf.H;
  QRgb* const bits = sf.bits;
  const qsizetype stride = sf.stride;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double len = std::sqrt(dx * dx + dy * dy);
  const double ux = len > 0.0 ? dx / len : 0.0, uy = len > 0.0 ? dy / len : 0.0;
  const int j0 = std::max(FloorInt(std::min(a.y(), b.y()) - r) - 1, 0);
  const int j1 = std::min(FloorInt(std::max(a.y(), b.y()) + r) + 1, H - 1);
  for (int j = j0; j <= j1; ++j) {
    const double y = j + 0.5;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const QPointF& c : {a, b}) {
      const double h = r * r - (y - c.y()) * (y - c.y());
      if (h > 0.0) {
        const double w = std::sqrt(h);
        lo = std::min(lo, c.x() - w);
        hi = std::max(hi, c.x() + w);
      }
    }
    if (len > 0.0) {
      // The band: |(x - ax) uy - (y - ay) ux| < r and 0 < (x - ax) ux + (y - ay) uy < len.
      double blo = -std::numeric_limits<double>::infinity(), bhi = -blo;
      auto cut = [&](double k, double c0, double mn, double mx) {  // mn < k x + c0 < mx
        if (std::fabs(k) < 1e-12) {
          if (!(c0 > mn && c0 < mx)) bhi = blo;
          return;
        }
        double e1 = (mn - c0) / k, e2 = (mx - c0) / k;
        if (e1 > e2) std::swap(e1, e2);
        blo = std::max(blo, e1);
        bhi = std::min(bhi, e2);
      };
      cut(uy, -a.x() * uy - (y - a.y()) * ux, -r, r);
      cut(ux, -a.x() * ux + (y - a.y()) * uy, 0.0, len);
      if (blo < bhi) {
        lo = std::min(lo, blo);
        hi = std::max(hi, bhi);
      }
    }
    if (!(lo < hi)) continue;
    // Pixel centres strictly inside (lo, hi).
    int i0 = FloorInt(lo + 0.5);
    if (i0 + 0.5 <= lo) ++i0;
    int i1 = FloorInt(hi - 0.5);
    if (i1 + 0.5 >= hi) --i1;
    i0 = std::max(i0, 0);
    i1 = std::min(i1, W - 1);
    QRgb* line = bits + j * stride;
    for (int i = i0; i <= i1; ++i) line[i] = color;
  }
}

// A one-pixel line, when both ends lie at least a pixel inside the image, set here pixel by
// pixel as the raster engine's line stroker sets it for a one-pixel pen with round caps: the
// ends in 26.6 fixed point, stepped along the longer axis from half a pixel before the start to
// half a pixel beyond the end, the other coordinate in 16.16 fixed point. The painter's call
// costs many times the pixels of a short line (skins). False, and nothing drawn, otherwise.
bool FieldRenderer::DirectThinLine(QPointF a, QPointF b, QRgb color) {
  const Surface& sf = Surf();
  const int W = sf.W, H = sf.H;
  const auto inside = [&](QPointF q) { return q.x() >= 1.0 && q.x() <= W - 2.0 && q.y() >= 1.0 && q.y() <= H - 2.0; };
  if (a == b || !inside(a) || !inside(b)) return false;
  int x1 = static_cast<int>(a.x() * 64.0), y1 = static_cast<int>(a.y() * 64.0);
  int x2 = static_cast<int>(b.x() * 64.0), y2 = static_cast<int>(b.y() * 64.0);
  if (x1 == x2 && y1 == y2) return false;
  QRgb* const bits = sf.bits;
  const qsizetype stride = sf.stride;
  // The slope in 16.16 fixed point, divided in 32 bits where the numerator allows (as exact,
  // and several times cheaper than in 64).
  const auto slope = [](int num, int den) {
    if (num > -0x8000 && num < 0x8000) return num * 65536 / den;
    return static_cast<int>(static_cast<int64_t>(num) * 65536 / den);
  };
  if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
    if (y1 > y2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const int xinc = slope(x2 - x1, y2 - y1);
    int x = x1 * 1024 - (xinc >> 1);
    y1 -= 32;
    y2 += 32;
    int y = (y1 + 32) >> 6;
    const int ys = (y2 + 32) >> 6;
    x += ((y * 64) + (xinc > 0 ? 32 : 0) - y1) * xinc >> 6;
    for (; y < ys; ++y, x += xinc) bits[y * stride + (x >> 16)] = color;
  } else {
    if (x1 > x2) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    const int yinc = slope(y2 - y1, x2 - x1);
    int y = y1 * 1024 - (yinc >> 1);
    x1 -= 32;
    x2 += 32;
    int x = (x1 + 32) >> 6;
    const int xs = (x2 + 32) >> 6;
    y += ((x * 64) + (yinc > 0 ? 32 : 0) - x1) * yinc >> 6;
    for (; x < xs; ++x, y += yinc) bits[(y >> 16) * stride + x] = color;
  }
  return true;
}

void FieldRenderer::Line(float x1, float y1, float x2, float y2, int32_t color) {
  QPainter& p = painter_;
  PainterScope scope(p, image_, applied_.valid);
  const QPointF a = ToPixels(x1, y1), b = ToPixels(x2, y2);
  if (penWidth_ <= 1 && raster_ == Raster::Copy && DirectThinLine(a, b, BgrPixel(color))) return;
  if (penWidth_ >= 2 && penWidth_ <= kMaxCapsuleWidth && raster_ == Raster::Copy &&
      std::fabs(a.x()) < kWholePixelLimit && std::fabs(a.y()) < kWholePixelLimit &&
      std::fabs(b.x()) < kWholePixelLimit && std::fabs(b.y()) < kWholePixelLimit) {
    // Wide lines (ties, arrows) are filled here: the painter strokes each as a path.
    FillCapsule(a, b, penWidth_ / 2.0, BgrPixel(color));
    return;
  }
  Apply(p, color, false);
  p.drawLine(a, b);
}

void FieldRenderer::Point(float x, float y, int32_t color) {
  QPainter& p = painter_;
  PainterScope scope(p, image_, applied_.valid);
  const QPointF c = ToPixels(x, y);
  if (penWidth_ == 2 && raster_ == Raster::Copy && std::fabs(c.x()) < kWholePixelLimit &&
      std::fabs(c.y()) < kWholePixelLimit) {
    // A two-pixel round dot is the pixels whose centres lie within one pixel of the point,
    // set here directly: the painter strokes it as a path of curves.
    const QRgb rgb = BgrPixel(color);
    const Surface& sf = Surf();
    const int i0 = FloorInt(c.x() - 1.0), j0 = FloorInt(c.y() - 1.0);
    for (int j = std::max(j0, 0); j <= j0 + 2 && j < sf.H; ++j) {
      QRgb* line = sf.bits + j * sf.stride;
      const double dy = j + 0.5 - c.y();
      for (int i = std::max(i0, 0); i <= i0 + 2 && i < sf.W; ++i) {
        const double dx = i + 0.5 - c.x();
        if (dx * dx + dy * dy < 1.0) line[i] = rgb;
      }
    }
    return;
  }
  if (penWidth_ <= 1 && raster_ == Raster::Copy && std::fabs(c.x()) < kWholePixelLimit &&
      std::fabs(c.y()) < kWholePixelLimit) {
    // A one-pixel point is the pixel nearest to it, as the painter sets it.
    const int i = FloorInt(c.x() + 0.5), j = FloorInt(c.y() + 0.5);
    const Surface& sf = Surf();
    if (i >= 0 && i < sf.W && j >= 0 && j < sf.H) sf.bits[j * sf.stride + i] = BgrPixel(color);
    return;
  }
  Apply(p, color, false);
  p.drawPoint(c);
}

// The pixels the raster engine sets for a circle on whole pixels with a one-pixel pen, drawn
// once per diameter into a scratch image: the outline, and the inside the brush fills.
const FieldRenderer::CircleStamp& FieldRenderer::StampFor(int d) {
  if (static_cast<size_t>(d) >= stamps_.size()) stamps_.resize(static_cast<size_t>(d) + 1);
  CircleStamp& st = stamps_[static_cast<size_t>(d)];
  if (st.built) return st;
  constexpr QRgb kNone = 0xFF000000u, kPenMark = 0xFF0000FFu, kFillMark = 0xFF00FF00u;
  QImage scratch(d + 4, d + 4, QImage::Format_RGB32);
  scratch.fill(kNone);
  {
    QPainter sp(&scratch);
    sp.setRenderHint(QPainter::Antialiasing, false);
    QPen pen{QColor::fromRgb(kPenMark)};
    pen.setWidth(1);
    sp.setPen(pen);
    sp.setBrush(QColor::fromRgb(kFillMark));
    sp.drawEllipse(QRectF(1, 1, d, d));
  }
  for (int y = 0; y < scratch.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    for (int x = 0; x < scratch.width(); ++x) {
      if (line[x] == kPenMark) st.outline.push_back({x - 1, y - 1});
      if (line[x] == kFillMark) {
        if (!st.fill.empty() && st.fill.back().y == y - 1 && st.fill.back().x1 == x - 1)
          ++st.fill.back().x1;
        else
          st.fill.push_back({y - 1, x - 1, x});
      }
    }
  }
  st.built = true;
  return st;
}

// Circles keep their shape on the screen: the radius is measured on the horizontal scale.
void FieldRenderer::Circle(float cx, float cy, float r, int32_t color) {
  QPainter& p = painter_;
  PainterScope scope(p, image_, applied_.valid);
  const double rp = r * Surf().pxX;
  const QPointF c = ToPixels(cx, cy);
  // On whole pixels, with a one-pixel pen, the circle is the raster engine's midpoint circle;
  // its pixels are stamped from the cache instead of asking the painter for every robot.
  const double left = std::floor(c.x() - rp), top = std::floor(c.y() - rp);
  const double d = std::floor(2.0 * rp + 0.5);
  const bool whole = d >= 1.0 && std::fabs(left) < kWholePixelLimit &&
                     std::fabs(top) < kWholePixelLimit && d < kWholePixelLimit;
  if (whole && d <= kMaxStamp && raster_ == Raster::Copy && penWidth_ <= 1) {
    const CircleStamp& st = StampFor(static_cast<int>(d));
    const int ox = static_cast<int>(left), oy = static_cast<int>(top);
    const Surface& sf = Surf();
    const int W = sf.W, H = sf.H;
    QRgb* const bits = sf.bits;
    const qsizetype stride = sf.stride;
    const int di = static_cast<int>(d);
    if (ox >= 1 && oy >= 1 && ox + di + 2 < W && oy + di + 2 < H) {
      // The whole stamp (one pixel around the diameter) lies inside the image.
      QRgb* const at = bits + oy * stride + ox;
      if (fillSolid_) {
        const QRgb fill = BgrPixel(fillColor_);
        for (const StampSpan& sp : st.fill) std::fill(at + sp.y * stride + sp.x0, at + sp.y * stride + sp.x1, fill);
      }
      const QRgb pen = BgrPixel(color);
      for (const QPoint& q : st.outline) at[q.y() * stride + q.x()] = pen;
      return;
    }
    if (fillSolid_) {
      const QRgb fill = BgrPixel(fillColor_);
      for (const StampSpan& sp : st.fill) {
        const int y = oy + sp.y;
        if (y < 0 || y >= H) continue;
        const int x0 = std::max(ox + sp.x0, 0), x1 = std::min(ox + sp.x1, W);
        QRgb* line = bits + y * stride;
        for (int x = x0; x < x1; ++x) line[x] = fill;
      }
    }
    const QRgb pen = BgrPixel(color);
    for (const QPoint& q : st.outline) {
      const int x = ox + q.x(), y = oy + q.y();
      if (x >= 0 && x < W && y >= 0 && y < H) bits[y * stride + x] = pen;
    }
    return;
  }
  Apply(p, color, true);
  if (whole)
    p.drawEllipse(QRectF(left, top, d, d));
  else
    p.drawEllipse(c, rp, rp);
}

namespace {
// Qt angles: 1/16 degree, counter-clockwise on the screen, as the arcs here.
int Sixteenths(double radians) {
  return radians == 0.0 ? 0 : static_cast<int>(std::lround(radians * 180.0 / M_PI * 16.0));
}
double Span(float from, float to) {
  double s = static_cast<double>(to) - from;
  if (s < 0) s += 2.0 * M_PI;
  return s;
}
}  // namespace

void FieldRenderer::Arc(float cx, float cy, float r, float from, float to, int32_t color) {
  QPainter& p = painter_;
  PainterScope scope(p, image_, applied_.valid);
  const double rp = r * Surf().pxX;
  const QPointF c = ToPixels(cx, cy);
  const int start = Sixteenths(from), span = Sixteenths(Span(from, to));
  if (!(rp > 0.0) || !(rp < kWholePixelLimit) || std::fabs(c.x()) > kWholePixelLimit ||
      std::fabs(c.y()) > kWholePixelLimit) {
    Apply(p, color, false);
    p.drawArc(QRectF(c.x() - rp, c.y() - rp, 2 * rp, 2 * rp), start, span);
    return;
  }
  const double a0 = start / 16.0 * M_PI / 180.0, sweep = span / 16.0 * M_PI / 180.0;
  if (raster_ == Raster::Copy && penWidth_ <= 1) {
    // A one-pixel arc is the pixels under points at most a pixel apart along it, set here
    // directly: the painter would flatten a path of curves for each.
    const int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) * rp)), 1, 1 << 16);
    const double da = sweep / steps, cd = std::cos(da), sd = std::sin(da);
    // The gauges start at angle 0, whose cosine and sine are exactly 1 and 0.
    double u = start == 0 ? 1.0 : std::cos(a0), v = start == 0 ? 0.0 : std::sin(a0);
    const Surface& sf = Surf();
    const int W = sf.W, H = sf.H;
    QRgb* const bits = sf.bits;
    const qsizetype stride = sf.stride;
    const QRgb pen = BgrPixel(color);
    // Every point lies within rp of the centre (the turns keep u and v on the unit circle to
    // far better than a pixel); inside the image by a pixel more, no point needs a test.
    const bool inside = c.x() - rp >= 1.0 && c.y() - rp >= 1.0 && c.x() + rp + 1.0 < W && c.y() + rp + 1.0 < H;
    for (int k = 0; k <= steps; ++k) {
      const int x = FloorInt(c.x() + rp * u);
      const int y = FloorInt(c.y() - rp * v);
      if (inside || (x >= 0 && x < W && y >= 0 && y < H)) bits[y * stride + x] = pen;
      const double nu = u * cd - v * sd;
      v = u * sd + v * cd;
      u = nu;
    }
    return;
  }
  // Wider arcs as a polyline of chords about two pixels long, turned step by step from the
  // start: a path of curves costs the painter several times more to flatten.
  Apply(p, color, false);
  const int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) * rp / 2.0)), 1, 4096);
  const double da = sweep / steps, cd = std::cos(da), sd = std::sin(da);
  double u = std::cos(a0), v = std::sin(a0);
  std::vector<QPointF>& pts = arcPoints_;
  pts.resize(static_cast<size_t>(steps) + 1);
  for (int k = 0; k <= steps; ++k) {
    pts[static_cast<size_t>(k)] = QPointF(c.x() + rp * u, c.y() - rp * v);
    const double nu = u * cd - v * sd;
    v = u * sd + v * cd;
    u = nu;
  }
  p.drawPolyline(pts.data(), steps + 1);
}

void FieldRenderer::Pie(float cx, float cy, float r, float from, float to, int32_t color) {
  QPainter& p = painter_;
  PainterScope scope(p, image_, applied_.valid);
  Apply(p, color, true);
  const double rp = r * Surf().pxX;
  const QPointF c = ToPixels(cx, cy);
  p.drawPie(QRectF(c.x() - rp, c.y() - rp, 2 * rp, 2 * rp), Sixteenths(from),
            Sixteenths(Span(from, to)));
}

void FieldRenderer::FieldCircle(float cx, float cy, float r, int32_t color) {
  Settle();
  Circle(cx, cy, r, color);
}

void FieldRenderer::FieldLine(float x1, float y1, float x2, float y2, int32_t color) {
  Settle();
  Line(x1, y1, x2, y2, color);
}

void FieldRenderer::TeleporterFrame(float x, float y, float width, float height, int16_t frame) {
  Settle();
  const Sprites& sp = Sprites::Get();
  const int frameWidth = sp.teleporter.height() / 2;
  const int left = static_cast<int>(std::lround((frame & 15) * 1.134 * frameWidth));
  MaskedPicture(sp.teleporter, sp.teleporterMask,
                QRect(left, 0, frameWidth, sp.teleporter.height()), x, y, width, height);
}

void FieldRenderer::FieldRectangle(float x1, float y1, float x2, float y2, int32_t color,
                                   bool filled) {
  Settle();
  QPainter& p = painter_;
  PainterScope scope(p, image_, applied_.valid);
  Apply(p, color, false);
  QPen pen = Pen(color);
  pen.setWidth(1);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  if (filled) p.setBrush(BgrColor(color));
  applied_.valid = false;  // the pen and brush are this rectangle's own
  p.drawRect(QRectF(ToPixels(x1, y1), ToPixels(x2, y2)).normalized());
}

void FieldRenderer::MaskedPicture(const QImage& picture, const QImage& mask, const QRect& source,
                                  float x, float y, float width, float height) {
  Settle();
  if (picture.isNull() || mask.isNull()) return;
  const QPointF tl = ToPixels(x, y);
  const QPointF br = ToPixels(x + width, y + height);
  const QRect target = QRectF(tl, br).normalized().toRect();
  if (target.width() <= 0 || target.height() <= 0) return;
  // Scale first (nearest pixel), so that the raster operations meet pure mask colours.
  const QImage m = mask.copy(source).scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                       .convertToFormat(QImage::Format_RGB32);
  const QImage s = picture.copy(source).scaled(target.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                       .convertToFormat(QImage::Format_RGB32);
  QPainter& p = painter_;
  PainterScope scope(p, image_, applied_.valid);
  applied_.valid = false;  // the raster operations are the picture's own
  p.setCompositionMode(QPainter::RasterOp_NotSourceOrDestination);
  p.drawImage(target.topLeft(), m);
  p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  p.drawImage(target.topLeft(), s);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

namespace {

// The picture in a file: read as every reader reads, so only a regular file no larger than any
// picture is (a pipe or a device would hold the program waiting or reading for good); a null
// picture when it cannot be read or decoded.
QImage ReadPicture(const QString& file) {
  try {
    const std::string bytes = storage::ReadWholeFile(file.toLocal8Bit().toStdString(), kPictureFileLimit);
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
  } catch (const storage::FileError&) {
    return QImage();
  }
}

}  // namespace

void FieldRenderer::LoadBackPicture() {
  backPicture_ = sw.BackPic.isEmpty() ? QImage() : ReadPicture(sw.BackPic);
  if (!sw.BackPic.isEmpty() && backPicture_.isNull() && onBackPictureUnreadable)
    onBackPictureUnreadable(sw.BackPic);
}

void FieldRenderer::Redraw() {
  PrepareFrame();
  RasterFrame();
}

FieldRenderer::ViewBox FieldRenderer::Box() const {
  return {model::RoundToInt32(scale.left), model::RoundToInt32(static_cast<double>(scale.left) + scale.width),
          model::RoundToInt32(scale.top), model::RoundToInt32(static_cast<double>(scale.top) + scale.height)};
}

void FieldRenderer::PrepareFrame() {
  if (!Drawable()) return;
  const ViewBox b = Box();
  // The ties of robots whose centre lies strictly inside the view, as DrawAllTies draws them.
  flashedTies_.clear();
  for (int n = 1; n <= w_.HighestRobotSlot; ++n) {
    model::Robot& r = w_.RobotArray[n];
    if (r.exist == model::kFalse) continue;
    if (!(r.pos.x > b.left && r.pos.x < b.right && r.pos.y > b.top && r.pos.y < b.bottom)) continue;
    for (int k = 1; k < model::kTieSlots && r.ties[k].partner > 0; ++k) {
      model::Tie& t = r.ties[k];
      if (t.passive != model::kFalse) continue;
      const bool flagged =
          t.memoryflag != model::kFalse || t.transferflag != model::kFalse || t.shareflag != model::kFalse;
      const int32_t color = TieColor(static_cast<int16_t>(n), k, t, r.color);
      if (flagged) flashedTies_.push_back({static_cast<int16_t>(n), static_cast<int16_t>(k), color});
    }
  }
  // The robots in view, as DrawAllRobs draws them. (The skin caches, which only drawing reads,
  // are kept when the skins are drawn.)
  twipWidth = GetTwipWidth();
  TwipHeight = GetTwipHeight();
  FortyEightOverTwipWidth = 48.0f / twipWidth;
  FortyEightOverTwipHeight = 48.0f / TwipHeight;
  if (sw.displayMovementVectorsToggle) {
    for (int n = 1; n <= w_.HighestRobotSlot; ++n) {
      model::Robot& r = w_.RobotArray[n];
      if (r.exist != model::kFalse && InView(r, b.left, b.right, b.top, b.bottom)) ClampLastCommands(r);
    }
  }
  frameDue_ = true;
}

void FieldRenderer::RasterFrame() {
  frameDue_ = false;
  if (!Drawable()) return;
  // The ties take the colours PrepareFrame took from their flags.
  struct PreparedTies {
    FieldRenderer& r;
    explicit PreparedTies(FieldRenderer& renderer) : r(renderer) {
      r.rasterPrepared_ = true;
      r.flashCursor_ = 0;
    }
    ~PreparedTies() { r.rasterPrepared_ = false; }
  } preparedTies(*this);
  const HeldSurface held(*this);
  QPainter& p = painter_;
  if (sw.PiccyMode && sw.Newpic) {
    sw.Newpic = false;
    LoadBackPicture();
  }
  {
    PainterScope scope(p, image_, applied_.valid);
    applied_.valid = false;
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(image_.rect(), BgrColor(kBackColor));
    if (!backPicture_.isNull()) p.drawImage(QPoint(0, 0), backPicture_);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Flicker mode draws straight onto the window elsewhere; here the frame is drawn the
    // normal way and shown whole.
    if (w_.ObstacleCount > 0) {
      BeginTransparentPass();
      engine::DrawObstacles(w_, *this);
      EndTransparentPass();
    }
    if (w_.SimOpts.EGridEnabled != model::kFalse) DrawEgrid();
    DrawFieldEdge();
    DrawAllTies();
    DrawAllRobs();
    if (w_.TeleporterCount > 0) {
      BeginTransparentPass();
      engine::DrawTeleporters(w_, *this);
      EndTransparentPass();
    }
    DrawShots();
  }
}

void FieldRenderer::DrawEgrid() {
  Settle();
  const int32_t s = w_.SimOpts.EGridSize;
  if (s <= 0) return;  // a grid without a size has no lines
  const int32_t W = w_.SimOpts.FieldWidth, H = w_.SimOpts.FieldHeight;
  penWidth_ = 1;
  for (int64_t x = 0; x <= W; x += s) Line(x, 0, x, H, kBlack);
  for (int64_t y = 0; y <= H; y += s) Line(0, y, W, y, kBlack);
}

void FieldRenderer::DrawFieldEdge() {
  Settle();
  if (!sw.ZoomLock) return;
  const float W = static_cast<float>(w_.SimOpts.FieldWidth);
  const float H = static_cast<float>(w_.SimOpts.FieldHeight);
  Line(0, 0, 0, H, kWhite);
  Line(0, H, W, H, kWhite);
  Line(W, H, W, 0, kWhite);
  Line(W, 0, 0, 0, kWhite);
}

bool FieldRenderer::InView(const model::Robot& r, int left, int right, int top, int bottom) const {
  return r.pos.x + r.radius > left && r.pos.x - r.radius < right && r.pos.y + r.radius > top &&
         r.pos.y - r.radius < bottom;
}

void FieldRenderer::DrawAllTies() {
  Settle();
  const ViewBox b = Box();
  const int left = b.left, right = b.right, top = b.top, bottom = b.bottom;
  const float p = GetTwipWidth();
  for (int n = 1; n <= w_.HighestRobotSlot; ++n) {
    const model::Robot& r = w_.RobotArray[n];
    if (r.exist == model::kFalse) continue;
    if (r.pos.x > left && r.pos.x < right && r.pos.y > top && r.pos.y < bottom) {
      const int32_t wpx = model::RoundToInt32(static_cast<double>(p * 2.0f * r.radius));
      DrawRobTies(static_cast<int16_t>(n), static_cast<int16_t>(std::clamp(wpx, 0, 32767)));
    }
  }
}

int32_t FieldRenderer::TieColor(int16_t n, int k, model::Tie& t, int32_t robotColor) {
  if (rasterPrepared_) {
    // The prepared ties come in the order drawn: robots by slot, ties by slot.
    const auto before = [&](const FlashedTie& f) { return f.robot < n || (f.robot == n && f.slot < k); };
    while (flashCursor_ < flashedTies_.size() && before(flashedTies_[flashCursor_])) ++flashCursor_;
    if (flashCursor_ < flashedTies_.size() && flashedTies_[flashCursor_].robot == n &&
        flashedTies_[flashCursor_].slot == k)
      return flashedTies_[flashCursor_].color;
    return robotColor;
  }
  int32_t color = robotColor;
  if (t.memoryflag != model::kFalse) {
    t.memoryflag = model::kFalse;
    color = kWhite;
  }
  if (t.transferflag != model::kFalse) {
    t.transferflag = model::kFalse;
    color = kRed;
  }
  if (t.shareflag != model::kFalse) {
    t.shareflag = model::kFalse;
    color = kYellow;
  }
  return color;
}

void FieldRenderer::DrawRobTies(int16_t n, int16_t w) {
  Settle();
  model::Robot& r = w_.RobotArray[n];
  for (int k = 1; k < model::kTieSlots && r.ties[k].partner > 0; ++k) {
    model::Tie& t = r.ties[k];
    if (t.passive != model::kFalse) continue;
    penWidth_ = TiePenWidth(w, t.countdown > 0);
    const int32_t color = TieColor(n, k, t, r.color);
    if (t.partner >= model::kRobotSlots) continue;
    const model::Robot& q = w_.RobotArray[t.partner];
    raster_ = Raster::Copy;
    Line(r.pos.x, r.pos.y, q.pos.x, q.pos.y, color);
  }
}

void FieldRenderer::DrawVisionSectors(int16_t s) {
  const model::Robot& r = w_.RobotArray[s];
  const float a = r.aim;
  const float pi = kPi;
  for (int e = 0; e <= 8; ++e) {
    float h = static_cast<float>(r.mem[model::cells::kEyeWidth0 + 1 + e] % 1256) / 400.0f;
    while (h > pi - pi / 36.0f) h -= pi;
    while (h < -pi / 36.0f) h += pi;
    float A = a + pi / 4.0f - e * pi / 18.0f + static_cast<float>(r.mem[model::cells::kEyeDir0 + 1 + e] % 1256) / 200.0f + h;
    float B = A - pi / 18.0f - 2.0f * h;
    // Headings far outside one turn are not wrapped by these loops in reasonable time.
    if (!std::isfinite(A) || !std::isfinite(B) || std::fabs(A) > 1e4f || std::fabs(B) > 1e4f) continue;
    while (A > 2 * pi) A -= 2 * pi;
    while (B > 2 * pi) B -= 2 * pi;
    while (B < 0) B += 2 * pi;
    while (A < 0) A += 2 * pi;
    const int16_t v = r.mem[model::cells::kEye1 + e];
    float R;
    if (v > 0) {
      raster_ = Raster::InvertedMerge;
      R = std::max(12000.0f / v - 120.0f + 2.0f * r.radius + 1.0f, 0.0f);
    } else {
      raster_ = Raster::Copy;
      R = 1440.0f;
    }
    Pie(r.pos.x, r.pos.y, R, B, A, kCyan);
    if (std::abs(r.mem[model::cells::kFocusEye] + 4) % 9 == e) Arc(r.pos.x, r.pos.y, R, B, A, kRed);
  }
  raster_ = Raster::Copy;
}

void FieldRenderer::DrawAllRobs() {
  Settle();
  if (!Drawable()) return;
  QPainter& p = painter_;
  PainterScope scope(p, image_, applied_.valid);
  const HeldSurface held(*this);
  const ViewBox b = Box();
  const int left = b.left, right = b.right, top = b.top, bottom = b.bottom;
  twipWidth = GetTwipWidth();
  TwipHeight = GetTwipHeight();
  FortyEightOverTwipWidth = 48.0f / twipWidth;
  FortyEightOverTwipHeight = 48.0f / TwipHeight;
  const int d = RobotPenWidth(visiblew);
  raster_ = Raster::Copy;
  penWidth_ = d;
  if (sw.showVisionGridToggle && w_.SelectedRobot > 0 && w_.SelectedRobot < model::kRobotSlots) {
    DrawVisionSectors(w_.SelectedRobot);
  }
  raster_ = Raster::Copy;
  fillColor_ = kBackColor;
  for (int n = 1; n <= w_.HighestRobotSlot; ++n) {
    const model::Robot& r = w_.RobotArray[n];
    if (r.exist != model::kFalse && InView(r, left, right, top, bottom)) DrawRob(static_cast<int16_t>(n));
  }
  if (sw.dispskin) {
    for (int n = 1; n <= w_.HighestRobotSlot; ++n) {
      const model::Robot& r = w_.RobotArray[n];
      if (r.exist != model::kFalse && InView(r, left, right, top, bottom))
        DrawRobSkin(static_cast<int16_t>(n));
    }
  }
  penWidth_ = 2 * d;
  for (int n = 1; n <= w_.HighestRobotSlot; ++n) {
    const model::Robot& r = w_.RobotArray[n];
    if (r.exist != model::kFalse && InView(r, left, right, top, bottom))
      DrawRobAimAndVectors(static_cast<int16_t>(n));
  }
}

void FieldRenderer::DrawSprite(int16_t n) {
  const model::Robot& r = w_.RobotArray[n];
  const float x = static_cast<float>(model::RoundToInt32(r.pos.x));
  const float y = static_cast<float>(model::RoundToInt32(r.pos.y));
  const float rad = r.radius;
  const Sprites& sp = Sprites::Get();
  if (r.veg != model::kFalse) {
    MaskedPicture(sp.plant, sp.plantMask, sp.plant.rect(), x - rad, y - rad, 2 * rad, 2 * rad);
  } else {
    const int f = SpriteFrame(r.aim);
    MaskedPicture(sp.robot, sp.robotMask, QRect(0, f * 48, 48, 48), x - rad, y - rad, 2 * rad, 2 * rad);
  }
}

void FieldRenderer::DrawRob(int16_t n) {
  Settle();
  const model::Robot& r = w_.RobotArray[n];
  const float x = static_cast<float>(model::RoundToInt32(r.pos.x));
  const float y = static_cast<float>(model::RoundToInt32(r.pos.y));
  const float rad = r.radius;
  if (r.highlight != model::kFalse) Circle(x, y, 1.2f * rad, kYellow);
  if (n == w_.SelectedRobot) Circle(x, y, 1.2f * rad, kWhite);
  fillColor_ = kBackColor;
  if (sw.Smileys) {
    DrawSprite(n);
    return;
  }
  Circle(x, y, rad, r.color);
  if (sw.displayResourceGuagesToggle) {
    struct Gauge {
      float q, k;
      int32_t color;
    };
    const Gauge gauges[] = {{r.nrg, 0.95f, kWhite},   {r.body, 0.9f, 0xFF00FF},
                            {r.waste, 0.85f, 0x00FF00}, {r.venom, 0.8f, 0xFF0000},
                            {r.shell, 0.75f, kRed},    {r.slime, 0.7f, kYellow}};
    for (const Gauge& g : gauges) {
      if (!(g.q > 0.0f)) continue;
      float f = g.q >= 32000.0f ? 1.0f : g.q / 32000.0f;
      f = std::min(f, 0.99f);
      Arc(x, y, g.k * rad, 0.0f, 2.0f * kPi * f, g.color);
    }
    if (r.vtimer >= 1) {
      const float f = std::min(static_cast<float>(r.vtimer) / 100.0f, 0.99f);
      Arc(x, y, 0.65f * rad, 0.0f, 2.0f * kPi * f, kCyan);
    }
  }
}

void FieldRenderer::UpdateSkinCache(model::Robot& r) {
  if (r.corpse != model::kFalse || sw.Smileys) return;
  const float a = r.aim;
  const float rad = r.radius;
  if (r.skinCacheAim != a) {
    for (int k = 0; k < 4; ++k) {
      const float ang = r.skin[2 * k + 1] / 100.0f - a;
      const float dist = r.skin[2 * k] * rad / 60.0f;
      r.skinCache[2 * k] = model::RoundToInt16(std::cos(ang) * dist);
      r.skinCache[2 * k + 1] = model::RoundToInt16(std::sin(ang) * dist);
    }
    r.skinCacheAim = a;
  }
}

void FieldRenderer::DrawRobSkin(int16_t n) {
  Settle();
  model::Robot& r = w_.RobotArray[n];
  if (r.corpse != model::kFalse || sw.Smileys) return;
  UpdateSkinCache(r);
  float px = r.pos.x + r.skinCache[0], py = r.pos.y + r.skinCache[1];
  Point(px, py, kForeColor);
  for (int k = 1; k < 4; ++k) {
    const float nx = r.pos.x + r.skinCache[2 * k], ny = r.pos.y + r.skinCache[2 * k + 1];
    Line(px, py, nx, ny, r.color);
    px = nx;
    py = ny;
  }
}

void FieldRenderer::Arrow(float sx, float sy, float tx, float ty, float ax, float ay, float qx,
                          float qy, int32_t color) {
  Line(sx, sy, tx, ty, color);
  const float c1x = tx + 10.0f * qx, c1y = ty + 10.0f * qy;
  const float c2x = tx - 10.0f * qx, c2y = ty - 10.0f * qy;
  Line(c1x, c1y, ax, ay, color);
  Line(c2x, c2y, ax, ay, color);
  Line(c1x, c1y, c2x, c2y, color);
}

void FieldRenderer::ClampLastCommands(model::Robot& r) {
  if (r.corpse != model::kFalse || !sw.displayMovementVectorsToggle) return;
  auto clamp = [](int16_t& v) { v = std::clamp<int16_t>(v, -1000, 1000); };
  clamp(r.lastUp);
  clamp(r.lastDn);
  clamp(r.lastDx);
  clamp(r.lastSx);
}

void FieldRenderer::DrawRobAimAndVectors(int16_t n) {
  Settle();
  model::Robot& r = w_.RobotArray[n];
  if (r.corpse != model::kFalse) return;
  const float cx = r.pos.x, cy = r.pos.y, rad = r.radius;
  float ux = r.aimVector.x, uy = -r.aimVector.y;
  const float len = std::sqrt(ux * ux + uy * uy);
  if (len > 0.0f) {
    ux /= len;
    uy /= len;
  }
  Point(cx + rad * ux, cy + rad * uy, kWhite);
  if (!sw.displayMovementVectorsToggle) return;
  const float a = r.aim;
  const float Rx = std::sin(a), Ry = std::cos(a);
  const float Wx = -Rx, Wy = -Ry;
  ClampLastCommands(r);
  if (r.lastUp != 0) {
    const float L = r.lastUp;
    const float sx = cx + rad * ux, sy = cy + rad * uy;
    const float tx = sx + L * ux, ty = sy + L * uy;
    Arrow(sx, sy, tx, ty, tx + 15 * ux, ty + 15 * uy, Rx, Ry, r.color);
  }
  if (r.lastDn != 0) {
    const float L = r.lastDn;
    const float sx = cx - rad * ux, sy = cy - rad * uy;
    const float tx = sx - L * ux, ty = sy - L * uy;
    Arrow(sx, sy, tx, ty, tx - 15 * ux, ty - 15 * uy, Rx, Ry, r.color);
  }
  if (r.lastDx != 0) {
    const float L = r.lastDx;
    const float sx = cx + rad * Rx, sy = cy + rad * Ry;
    const float tx = sx + L * Rx, ty = sy + L * Ry;
    Arrow(sx, sy, tx, ty, tx + 15 * Rx, ty + 15 * Ry, ux, uy, r.color);
  }
  if (r.lastSx != 0) {
    const float L = r.lastSx;
    const float sx = cx + rad * Wx, sy = cy + rad * Wy;
    const float tx = sx + L * Wx, ty = sy + L * Wy;
    Arrow(sx, sy, tx, ty, tx + 15 * Wx, ty + 15 * Wy, ux, uy, r.color);
  }
}

void FieldRenderer::DrawShots() {
  Settle();
  QPainter& p = painter_;
  PainterScope scope(p, image_, applied_.valid);
  penWidth_ = ShotPenWidth(scale.width);
  fillSolid_ = true;
  raster_ = Raster::Copy;
  const int32_t bound = std::min<int32_t>(w_.ShotArrayBound, static_cast<int32_t>(w_.ShotArray.size()) - 1);
  // Consecutive shots of one colour are drawn as one run of points, in table order.
  std::vector<QPointF>& run = shotPoints_;
  run.clear();
  int32_t runColor = 0;
  // One-pixel shots are set directly, each the pixel nearest to it as the painter sets it.
  const bool direct = penWidth_ <= 1;
  const HeldSurface held(*this);
  const int W = surface_.W, H = surface_.H;
  auto flush = [&] {
    if (run.empty()) return;
    if (direct) {
      QRgb* const bits = surface_.bits;
      const qsizetype stride = surface_.stride;
      const QRgb pen = BgrPixel(runColor);
      for (const QPointF& q : run) {
        if (!(std::fabs(q.x()) < kWholePixelLimit && std::fabs(q.y()) < kWholePixelLimit)) continue;
        const int i = FloorInt(q.x() + 0.5), j = FloorInt(q.y() + 0.5);
        if (i >= 0 && i < W && j >= 0 && j < H) bits[j * stride + i] = pen;
      }
    } else {
      Apply(p, runColor, false);
      p.drawPoints(run.data(), static_cast<int>(run.size()));
    }
    run.clear();
  };
  for (int32_t i = 1; i <= bound; ++i) {
    const model::Shot& s = w_.ShotArray[i];
    if (sw.displayShotImpactsToggle && s.flash != model::kFalse) {
      flush();
      const int32_t color = (s.kind >= -7 && s.kind <= -1) ? w_.ShotColors[s.kind + 10] : kBlack;
      fillColor_ = color;
      Circle(s.prevposition.x, s.prevposition.y, 20.0f, color);
    } else if (s.exists != model::kFalse && s.stored == model::kFalse) {
      if (s.color != runColor) flush();
      runColor = s.color;
      run.push_back(ToPixels(s.position.x, s.position.y));
    }
  }
  flush();
  fillColor_ = kBackColor;
}

}  // namespace ui
