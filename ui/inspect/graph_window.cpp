/*
 * Draws each graph into a backing pixmap and manages the table of windows that show them. Feeding
 * goes through GraphWindows: it updates the table's data first, then repaints the windows that are
 * visible. In a window, layout comes before painting, because the painting uses the frame, row
 * height and column widths that the layout measured; paint events then only copy the finished
 * pixmap. Moves, resizes and closing write the window's place and size back to the graph's data in
 * twips, from which a later window is built.
 */
#include "ui/inspect/graph_window.h"

#include <QCloseEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QToolTip>
#include <algorithm>
#include <exception>

#include "model/numeric.h"
#include "model/world.h"
#include "ui/main/qt_prompt.h"
#include "ui/main/renderer.h"

namespace ui {

namespace {

constexpr double kTwipsPerPixel = 15.0;
// The data mapping keeps these margins inside the plot frame (200 and 50 twips).
constexpr double kFrameInset = 200.0 / kTwipsPerPixel;
constexpr double kBaseInset = 50.0 / kTwipsPerPixel;
constexpr int kMargin = 6;
constexpr int kDot = 9;  // legend circle, 135 twips
// The layout changes only while the window is larger than this (1800 x 800 twips).
constexpr int kMinLayoutWidth = 120;
constexpr int kMinLayoutHeight = 53;

// Truncates, while ToTwips rounds, so a size may shrink once and then holds: 5900 twips become 393
// pixels, which are kept as 5895 twips and give 393 pixels again.
int ToPixels(int32_t twips) { return static_cast<int>(twips / kTwipsPerPixel); }
int32_t ToTwips(int pixels) { return model::RoundToInt32(pixels * kTwipsPerPixel); }

}  // namespace

grafico::grafico(model::World& w, inspect::GraphData& data, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), w_(w), data_(data),
      updateNow_(new QPushButton("Update Now", this)) {
  setWindowTitle(FromBytes(data_.caption));
  // Qt no longer clears the background, so paintEvent has to cover the whole window itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  updateNow_->setToolTip("Updates graph now without waiting for next update interval");
  updateNow_->adjustSize();
  connect(updateNow_, &QPushButton::clicked, this, [this] {
    // The graph number is asked for at each click, not fixed when the window is built.
    if (onUpdateNow) onUpdateNow(data_.GraphKind());
  });
  // The remembered place and size; a new window stands at the top left, 5900 x 4000 twips.
  applyingGeometry_ = true;
  // A stored width or height of 0 means that none has been kept yet, so the default applies; left
  // and top are taken as they are.
  const inspect::GraphData::Geometry& g = data_.geometry;
  const int width = ToPixels(g.width != 0 ? g.width : inspect::GraphData::kDefaultWidth);
  const int height = ToPixels(g.height != 0 ? g.height : inspect::GraphData::kDefaultHeight);
  move(ToPixels(g.left), ToPixels(g.top));
  resize(std::max(width, 1), std::max(height, 1));
  applyingGeometry_ = false;
  Layout();
}

// Measures the legend from the current values and names, so it has to run again whenever the data
// changes. In a very small window it returns early and the previous layout stays in force.
void grafico::Layout() {
  if (width() <= kMinLayoutWidth || height() <= kMinLayoutHeight) return;
  const QFontMetrics fm(font());
  rowHeight_ = std::max(fm.height() + 1, 14);
  // The legend takes the room its values and names need, at most half the window.
  valueWidth_ = fm.horizontalAdvance(" 8888");
  int nameWidth = fm.horizontalAdvance("Mmmmmmm");
  for (int j = 0; j < data_.SeriesCount(); ++j) {
    valueWidth_ = std::max(valueWidth_, fm.horizontalAdvance(QString::fromStdString(data_.ValueText(j))));
    nameWidth = std::max(nameWidth, fm.horizontalAdvance(FromBytes(inspect::SeriesLabel(data_.Name(j)))));
  }
  const int gutter = fm.horizontalAdvance("8888888") + 8;
  // The upper bound is itself at least 100, because std::clamp needs its bounds in order: in a
  // window 130 pixels wide, half the width is only 65.
  const int legendWidth =
      std::clamp(kDot + 2 + valueWidth_ + 6 + nameWidth + kMargin, 100, std::max(width() / 2, 100));
  const int buttonHeight = updateNow_->sizeHint().height();
  const int bottom = buttonHeight + 2 * kMargin;
  const double frameWidth = std::max(width() - gutter - legendWidth - kMargin, 20);
  const double frameHeight = std::max(height() - kMargin - bottom, 20);
  frame_ = QRectF(gutter, kMargin, frameWidth, frameHeight);
  legendLeft_ = static_cast<int>(frame_.right()) + kMargin;
  updateNow_->resize(updateNow_->sizeHint());
  updateNow_->move(width() - kMargin - updateNow_->width(), height() - kMargin - buttonHeight);
}

void grafico::KeepGeometry() {
  // Move and resize events that arrive while the constructor applies the stored geometry must not
  // overwrite it.
  if (applyingGeometry_) return;
  inspect::GraphData::Geometry& g = data_.geometry;
  g.top = ToTwips(y());
  g.left = ToTwips(x());
  g.width = ToTwips(width());
  g.height = ToTwips(height());
}

// Maps 0 to just above the frame's bottom and the drawn scale to 10 pixels below its top. With a
// frame 300 high and a scale of 10, one unit is 28.67 pixels: 0 lies 296.67 below the top, and 10
// lies 10 below it.
double grafico::ValueY(float v) const {
  const double scale = data_.DrawnScale();
  const double yScale = (frame_.height() - kFrameInset) / scale;
  const double base = frame_.top() + frame_.height() - kBaseInset;
  return base - yScale * static_cast<double>(v);
}

double grafico::PointX(int k) const {
  // The right-hand inset is taken off before dividing, so the curve ends short of the frame's
  // right edge.
  const double step = (frame_.width() - kFrameInset) / inspect::kGraphPoints;
  return frame_.left() + k * step;
}

int grafico::LegendRowTop(int i) const { return kMargin / 2 + i * rowHeight_; }

void grafico::RedrawGraph() {
  // The data side goes first, since the layout and the picture both depend on the scale, order and
  // values it leaves.
  data_.RedrawGraph(w_.SimOpts.ChartInterval);
  Repaint();
}

void grafico::Repaint() {
  setWindowTitle(FromBytes(data_.caption));
  Layout();
  PaintSurface();
  update();
}

void grafico::PaintSurface() {
  // The pixmap is sized in device pixels but painted in logical ones: a 400 x 300 window at ratio
  // 1.5 gets 600 x 450 pixels. The ratio is set on every pass because a new pixmap starts at 1.
  const qreal dpr = devicePixelRatioF();
  const QSize pixels = size() * dpr;
  if (surface_.size() != pixels) surface_ = QPixmap(pixels);
  surface_.setDevicePixelRatio(dpr);
  surface_.fill(palette().color(QPalette::Window));
  QPainter p(&surface_);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QFontMetrics fm(font());
  const QColor text = palette().color(QPalette::WindowText);

  // The plot area and its two scale lines, at the frame's half height and top.
  p.setPen(QPen(palette().color(QPalette::Mid), 1));
  p.setBrush(palette().color(QPalette::Base));
  p.drawRect(frame_);
  p.setBrush(Qt::NoBrush);
  const float scale = data_.DrawnScale();
  const double half = frame_.top() + frame_.height() / 2.0;
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(QPointF(frame_.left(), half), QPointF(frame_.right(), half));
  p.drawLine(QPointF(frame_.left(), frame_.top()), QPointF(frame_.right(), frame_.top()));
  p.setPen(text);
  const int labelWidth = static_cast<int>(frame_.left()) - 4;
  const auto yLabel = [&](double y, float v) {
    // The box is centred on its line but kept inside the window: at the frame top of 6, text 16
    // high would start at -2, so it starts at 0.
    const QRect box(0, std::max(static_cast<int>(y) - fm.height() / 2, 0), labelWidth, fm.height());
    p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(inspect::GeneralNumberText(v)));
  };
  yLabel(half, scale / 2.0f);
  yLabel(frame_.top(), scale);

  // The thousand closed points of every series, oldest at the left.
  const int count = data_.SeriesCount();
  const int oldest = data_.OldestPosition();
  const int writing = data_.WritePosition();
  p.save();
  // The clip starts at the window's top, not the frame's, so a curve that rises above the frame
  // remains visible; the extra pixel keeps lines on the right and bottom edges.
  p.setClipRect(QRectF(frame_.left(), 0, frame_.width() + 1, frame_.bottom() + 1));
  QPolygonF line;
  line.reserve(inspect::kGraphPoints);
  for (int j = 0; j < count; ++j) {
    line.clear();
    // The oldest value is placed on the left edge and again at k = 2, which gives a short flat
    // start up to the first point.
    line << QPointF(frame_.left(), ValueY(data_.Value(oldest, j)));
    int k = 2;
    // The points form a ring: after the last slot the walk goes on at 0, and it stops before the
    // slot still being written.
    for (int s = oldest; s != writing; s = s + 1 > inspect::kGraphPoints - 1 ? 0 : s + 1, ++k)
      line << QPointF(PointX(k), ValueY(data_.Value(s, j)));
    QPen pen(BgrColor(data_.Colour(j)), 1.6);
    pen.setCosmetic(true);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.drawPolyline(line);
  }
  p.restore();

  // The legend: one row per series, largest newest value first.
  for (int j = 0; j < count; ++j) {
    const int top = LegendRowTop(j);
    // Rows that would start below the window are skipped; rows follow the series order, which the
    // tooltip code relies on.
    if (top > height()) break;
    const int mid = top + rowHeight_ / 2;
    p.setPen(QPen(text.darker(150), 0.8));
    p.setBrush(BgrColor(data_.Colour(j)));
    p.drawEllipse(QRectF(legendLeft_, mid - kDot / 2.0, kDot, kDot));
    p.setBrush(Qt::NoBrush);
    p.setPen(text);
    const int valueLeft = legendLeft_ + kDot + 2;
    p.drawText(QRect(valueLeft, top, valueWidth_, rowHeight_), Qt::AlignRight | Qt::AlignVCenter,
               QString::fromStdString(data_.ValueText(j)));
    const int nameLeft = valueLeft + valueWidth_ + 6;
    const int nameWidth = std::max(width() - kMargin - nameLeft, 0);
    // Species names are plain text, cut to the room there is.
    const QString name = fm.elidedText(FromBytes(inspect::SeriesLabel(data_.Name(j))), Qt::ElideRight, nameWidth);
    p.drawText(QRect(nameLeft, top, nameWidth, rowHeight_), Qt::AlignLeft | Qt::AlignVCenter, name);
  }

  // The X label under the plot, left of the button.
  const QString xText = QString::fromStdString(data_.XLabel().empty()
                                                    ? inspect::GraphData::FirstXLabel(w_.SimOpts.ChartInterval)
                                                    : data_.XLabel());
  // Clamped at 0 because the button can lie close to the left edge in a narrow window.
  const int xWidth = std::max(updateNow_->x() - kMargin - 4, 0);
  p.drawText(QRect(kMargin, updateNow_->y(), xWidth, updateNow_->height()), Qt::AlignLeft | Qt::AlignVCenter,
             fm.elidedText(xText, Qt::ElideRight, xWidth));
}

void grafico::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Nothing has been painted yet, so the background is filled here in place of the pixmap.
  if (surface_.isNull()) {
    p.fillRect(rect(), palette().color(QPalette::Window));
    return;
  }
  p.drawPixmap(0, 0, surface_);
}

void grafico::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  KeepGeometry();
  // Too small for a new layout: the pixmap is still repainted to match the new size, but the data
  // side is left alone.
  if (width() <= kMinLayoutWidth || height() <= kMinLayoutHeight) {
    PaintSurface();
    return;
  }
  RedrawGraph();
}

void grafico::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  KeepGeometry();
}

void grafico::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Feeding does not repaint hidden windows, so the picture may be out of date by the time the
  // window is shown.
  RedrawGraph();
}

void grafico::closeEvent(QCloseEvent* e) {
  // Only the window goes: the data stays and goes on being fed.
  KeepGeometry();
  // Accepting only hides the window, as it is not set to delete itself on close; NewGraph can show
  // the same object again.
  e->accept();
}

bool grafico::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    // A legend row shows its newest value.
    const auto* help = static_cast<QHelpEvent*>(e);
    const QPoint at = help->pos();
    if (at.x() >= legendLeft_) {
      // Integer division rounds towards zero, so a point just above the first row also gives row
      // 0: with the top at 3 and rows of 14, y = 1 gives -2 / 14 = 0. The check on y below rules
      // that out.
      const int row = (at.y() - LegendRowTop(0)) / std::max(rowHeight_, 1);
      if (at.y() >= LegendRowTop(0) && row < data_.SeriesCount()) {
        QToolTip::showText(help->globalPos(), QString::fromStdString(data_.ValueText(row)), this);
        return true;
      }
    }
  }
  return QWidget::event(e);
}

// ---- the table of graph windows ----

GraphWindows::GraphWindows(model::World& w, QWidget* owner) : w_(w), owner_(owner) {}

GraphWindows::~GraphWindows() {
  // A window already destroyed along with its owner reads as null here, and deleting null does
  // nothing. The others must go now, since their button callback holds this object and they refer
  // to graph data.
  for (QPointer<grafico>& g : windows_) delete g.data();
}

grafico* GraphWindows::Window(int16_t n) const {
  // Graph numbers index the array directly from 1, so slot 0 is never returned.
  if (n < 1 || n > inspect::kGraphCount) return nullptr;
  return windows_[static_cast<size_t>(n)].data();
}

void GraphWindows::NewGraph(int16_t n, const std::string& YLab) {
  inspect::GraphData* data = inspect::OpenGraph(table_, n, YLab);
  if (data == nullptr) return;
  QPointer<grafico>& window = windows_[static_cast<size_t>(n)];
  // A window that was only closed still exists and is used again; one is built only if there was
  // none or it has been destroyed.
  if (window.isNull()) {
    window = new grafico(w_, *data, owner_);
    window->onUpdateNow = [this](int16_t kind) {
      // Nothing thrown may leave a button click into Qt's event dispatch.
      try {
        // A kind of 0, from a caption that matches no graph, feeds every graph.
        FeedGraph(kind);
      } catch (const std::exception& e) {
        w_.Ask().Message(std::string("Error. ") + e.what());
      }
    };
  }
  window->setWindowTitle(FromBytes(YLab));
  window->show();
  window->raise();
  // Comes after show(), because the repaint that follows a feed passes over windows that are not
  // visible.
  FeedGraph(n);
}

void GraphWindows::OpenGraph(int16_t n) {
  // Checked here already, because the caption is looked up before NewGraph sees the number.
  if (n < 1 || n > inspect::kGraphCount) return;
  NewGraph(n, std::string(inspect::GraphCaption(n)));
}

void GraphWindows::CloseGraph(int16_t n) {
  if (grafico* g = Window(n)) g->close();
}

void GraphWindows::ResetGraphs() {
  inspect::ResetGraphs(table_);
  // Repaints without adding a point; ResetGraphsCommand feeds the graphs afterwards.
  Repaint(1, inspect::kGraphCount);
}

void GraphWindows::FeedGraph(int16_t n) {
  if (n < 0 || n > inspect::kGraphCount) return;
  inspect::FeedGraph(w_, table_, n);
  if (n == 0) {
    Repaint(1, inspect::kGraphCount);
  } else {
    Repaint(n, n);
  }
}

void GraphWindows::FeedFilledGraphs() {
  inspect::FeedFilledGraphs(w_, table_);
  Repaint(1, inspect::kGraphCount);
}

void GraphWindows::ResetGraphsCommand() {
  const platform::Answer a =
      w_.Ask().Question("Are you sure you want to reset graphs?", platform::Buttons::OKCancel);
  if (a != platform::Answer::OK) return;
  ResetGraphs();
  // Gives the emptied graphs a first point at once instead of leaving them blank until the next
  // interval.
  FeedGraph(0);
}

void GraphWindows::Repaint(int16_t first, int16_t last) {
  for (int16_t g = first; g <= last; ++g) {
    grafico* window = Window(g);
    // Hidden windows are skipped to save the drawing; showEvent redraws them when they come back.
    if (window != nullptr && window->isVisible()) window->Repaint();
  }
}

}  // namespace ui
