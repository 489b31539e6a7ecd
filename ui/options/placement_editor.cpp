/*
 * Turns mouse events on a small box into calls on the geometry model and paints what the model
 * then holds. A press starts a drag and grabs the mouse, moves feed the model, and the left
 * release drops the frame, frees the mouse and emits the new fractions. The resting rectangle and
 * its grips are painted here, while the moving frame is drawn by an overlay on the enclosing
 * window. The grab has to match the model's drag state, so the calls that can cut a drag short
 * check that state first.
 */
#include "ui/options/placement_editor.h"

#include <QMouseEvent>
#include <QPainter>

#include "model/numeric.h"
#include "ui/main/renderer.h"

namespace ui {

namespace {

QPoint Cursor(const QMouseEvent* e) {
  const QPointF p = e->position();
  return QPoint(model::FloorToInt32(p.x()), model::FloorToInt32(p.y()));
}

// Opposite grips stretch along the same line and so share a cursor. The arrow answers a value that
// matches no case.
Qt::CursorShape GripCursor(options::Grip g) {
  switch (g) {
    case options::kHandleTopLeft:
    case options::kHandleBottomRight: return Qt::SizeFDiagCursor;
    case options::kHandleTopRight:
    case options::kHandleBottomLeft: return Qt::SizeBDiagCursor;
    case options::kBarTop:
    case options::kBarBottom: return Qt::SizeVerCursor;
    case options::kBarLeft:
    case options::kBarRight: return Qt::SizeHorCursor;
  }
  return Qt::ArrowCursor;
}

// A see-through layer over a whole window that draws one inverting frame, two pixels wide, so
// it shows on any colour; the mouse passes through it.
class DragFrameOverlay : public QWidget {
 public:
  explicit DragFrameOverlay(QWidget* window) : QWidget(window) {
    setObjectName("DragFrame");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
  }
  void SetFrame(const QRect& frame) {
    if (frame == frame_) return;
    // The old place is marked for repainting before frame_ is overwritten; otherwise the old
    // outline would stay on the screen.
    update(frame_.adjusted(-1, -1, 1, 1));
    frame_ = frame;
    update(frame_.adjusted(-1, -1, 1, 1));
  }
  QRect Frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (frame_.isEmpty()) return;
    QPainter p(this);
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.setPen(QPen(Qt::black, 0));
    // Two nested one-pixel outlines, so no pixel is inverted twice.
    const QRect outer = frame_.adjusted(0, 0, -1, -1);
    // A one-pixel outline covers one column and one row more than its rectangle, so a frame 10
    // wide is drawn from a rectangle 9 wide and fills exactly its 10 columns.
    p.drawRect(outer);
    if (outer.width() > 2 && outer.height() > 2) p.drawRect(outer.adjusted(1, 1, -1, -1));
  }

 private:
  QRect frame_;
};

}  // namespace

PlacementEditor::PlacementEditor(QWidget* parent) : QWidget(parent) {
  setObjectName("IPB");
  setFixedSize(PixelOf(static_cast<float>(model_.BoxWidth()), static_cast<float>(model_.BoxHeight())).x(),
               PixelOf(static_cast<float>(model_.BoxWidth()), static_cast<float>(model_.BoxHeight())).y());
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QPoint PlacementEditor::PixelOf(float xTwips, float yTwips) {
  return QPoint(model::RoundToInt32(xTwips / static_cast<float>(options::kTwipsPerPixel)),
                model::RoundToInt32(yTwips / static_cast<float>(options::kTwipsPerPixel)));
}

// Rounds the two corners, not the size, so boxes that touch in twips also touch in pixels. QRect
// counts its second corner as inside, hence the step back: corners at 10 and 20 cover columns 10
// to 19.
QRect PlacementEditor::PixelRect(const options::TwipBox& b) {
  return QRect(PixelOf(b.Left, b.Top), PixelOf(b.Left + b.Width, b.Top + b.Height)).adjusted(0, 0, -1, -1);
}

void PlacementEditor::DragInit() {
  // Checked before the model is told, because its state may no longer show afterwards that the
  // mouse is still grabbed.
  if (model_.DragState() != options::PlacementEditor::kIdle) releaseMouse();
  model_.DragInit();
  ShowDragFrame();
  update();
}

void PlacementEditor::DragEnd() {
  if (model_.DragState() != options::PlacementEditor::kIdle) releaseMouse();
  model_.DragEnd();
  ShowDragFrame();
  update();
}

// Does not emit dropped, so showing a species' placement is not reported as a change by the user.
void PlacementEditor::ShowPlacement(const options::PlacementFractions& f) {
  model_.PlaceControl(options::PlacementBox(f, model_.BoxWidth(), model_.BoxHeight()));
  update();
}

// Also breaks off a drag under way. The caller gets the fractions as the return value, since
// dropped is not emitted here.
options::PlacementFractions PlacementEditor::Reset() {
  if (model_.DragState() != options::PlacementEditor::kIdle) releaseMouse();
  const options::PlacementFractions f = model_.Reset();
  ShowDragFrame();
  update();
  return f;
}

void PlacementEditor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The box is a small picture of the field, in the field's colour.
  p.fillRect(rect(), BgrColor(kBackColor));

  const QRect control = PixelRect(model_.Control());
  p.fillRect(control, QColor(0, 0, 255));

  // Bars are painted first and corner handles second, so a handle stays on top where they overlap.
  // Both loops rely on the handles being numbered below kBarTop.
  for (options::Grip g : options::kGrips) {
    if (!model_.GripVisible(g)) continue;
    const bool bar = g >= options::kBarTop;
    if (bar) p.fillRect(PixelRect(model_.GripBox(g)), Qt::white);
  }
  for (options::Grip g : options::kGrips) {
    if (model_.GripVisible(g) && g < options::kBarTop)
      p.fillRect(PixelRect(model_.GripBox(g)), palette().color(QPalette::Highlight));
  }

  p.setPen(palette().color(QPalette::Mid));
  p.setBrush(Qt::NoBrush);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PlacementEditor::ShowDragFrame() {
  QWidget* win = window();
  // Without a parent this widget is its own window and there is nothing larger to draw the frame
  // over.
  if (model_.DragState() == options::PlacementEditor::kIdle || win == this) {
    if (frameOverlay_) frameOverlay_->hide();
    return;
  }
  if (!frameOverlay_) frameOverlay_ = new DragFrameOverlay(win);
  auto* overlay = static_cast<DragFrameOverlay*>(frameOverlay_.data());
  if (overlay->geometry() != win->rect()) overlay->setGeometry(win->rect());
  // Works on a copy, so the model keeps its own corner order when an edge has been pulled past the
  // opposite one. The rectangle is already in this widget's pixels and only needs moving to the
  // window's origin.
  options::CRect d = model_.DragRect();
  d.NormalizeRect();
  overlay->SetFrame(QRect(mapTo(win, QPoint(d.Left, d.Top)), QSize(d.Width(), d.Height())));
  overlay->raise();
  overlay->show();
}

void PlacementEditor::mousePressEvent(QMouseEvent* e) {
  e->accept();
  // A second button pressed during a drag must not start another one.
  if (model_.DragState() != options::PlacementEditor::kIdle) return;
  const QPoint c = Cursor(e);
  // Grips are tried before the box itself, or a press on one would move the rectangle instead of
  // sizing it. If sizing is refused, the mouse is not grabbed.
  if (const std::optional<options::Grip> g = model_.GripAt(c.x(), c.y())) {
    if (!model_.BeginSizing(*g)) return;
  } else if (e->button() == Qt::LeftButton) {
    model_.DragBegin(c.x(), c.y());
  } else {
    return;
  }
  grabMouse(cursor());
  ShowDragFrame();
  update();
}

void PlacementEditor::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  const QPoint c = Cursor(e);
  // Mouse tracking delivers moves with no button down too; those only choose the cursor.
  if (model_.DragState() == options::PlacementEditor::kIdle) {
    ShowCursorFor(c);
    return;
  }
  model_.Follow(c.x(), c.y());
  ShowDragFrame();
}

void PlacementEditor::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() != Qt::LeftButton) return;
  const std::optional<options::PlacementFractions> f = model_.Drop();
  // No fractions means no drag was under way, so there is no grab to give up.
  if (!f) return;
  releaseMouse();
  ShowCursorFor(Cursor(e));
  ShowDragFrame();
  update();
  // Emitted last, when the grab is gone and the frame is up to date, so a slot may call back into
  // this widget.
  emit dropped(*f);
}

void PlacementEditor::ShowCursorFor(const QPoint& p) {
  const std::optional<options::Grip> g = model_.GripAt(p.x(), p.y());
  if (g)
    setCursor(GripCursor(*g));
  else
    unsetCursor();
}

}  // namespace ui
