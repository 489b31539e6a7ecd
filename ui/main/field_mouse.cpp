// The field window under the mouse: pressing, moving, releasing, clicking and double-clicking
// on robots, obstacles, teleporters and empty field; the middle button's zoom; the window's
// resize; and the main window's zoom commands. The view's arithmetic is in field_view.cpp.
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <cstdlib>
#include <exception>

#include "engine/obstacles.h"
#include "engine/reproduction.h"
#include "engine/teleporters.h"
#include "model/numeric.h"
#include "ui/main/field_view.h"
#include "ui/main/field_window.h"
#include "ui/main/main_window.h"

namespace ui {

namespace {

// The Part's button numbers.
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kMiddle = 4;

int ButtonCode(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return kLeft;
    case Qt::RightButton: return kRight;
    case Qt::MiddleButton: return kMiddle;
    default: return 0;
  }
}

int ButtonsHeld(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? kLeft : 0) | (b & Qt::RightButton ? kRight : 0) |
         (b & Qt::MiddleButton ? kMiddle : 0);
}

int ShiftCode(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// A press and a release at most this many pixels apart are a click.
constexpr int kClickSlop = 2;

// Nothing thrown by a handler may leave into Qt's event dispatch.
template <class F>
void Guarded(model::World& w, F&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    w.Ask().Message(std::string("Error. ") + e.what());
  }
}

}  // namespace

// ---- picking ----

int16_t Form1::RobotAtPoint(float x, float y) const { return ui::RobotAtPoint(w_, x, y); }

void Form1::ClearHighlights() { ui::ClearHighlights(w_); }

void Form1::unfocus() { ui::unfocus(w_); }

QPointF Form1::FieldPoint(QPointF windowPos) const {
  return renderer.ToField(windowPos - QPointF(area_.topLeft()));
}

// ---- the window's events ----

bool Form1::InDrawnField(QPointF windowPos) const { return area_.contains(windowPos.toPoint()); }

void Form1::mousePressEvent(QMouseEvent* e) {
  const int button = ButtonCode(e->button());
  if (button == 0) return;
  const QPoint at = e->position().toPoint();
  const bool onlyThis = e->buttons() == e->button();
  // The margins around the drawn field are no field: a press there does nothing, nor does the
  // drag it starts.
  if (!InDrawnField(e->position())) {
    if (onlyThis) marginPress_ = true;
    clickArmed_ = false;
    return;
  }
  const QPointF f = FieldPoint(e->position());
  const int shift = ShiftCode(e->modifiers());
  Guarded(w_, [&] {
    // Qt may leave out the move to the pressed point; clicks act where the pointer was last
    // seen with no button held.
    if (onlyThis && (!hadMove_ || lastMovePos_ != at)) Form_MouseMove(0, shift, float(f.x()), float(f.y()));
    clickArmed_ = onlyThis && (button == kLeft || button == kRight);
    pressPos_ = at;
    pressButton_ = button;
    pressGlobal_ = mapToGlobal(at);
    Form_MouseDown(button, shift, float(f.x()), float(f.y()));
  });
}

void Form1::mouseMoveEvent(QMouseEvent* e) {
  lastMovePos_ = e->position().toPoint();
  hadMove_ = true;
  if (marginPress_) {
    if (e->buttons() != Qt::NoButton) return;
    marginPress_ = false;  // its release went elsewhere
  }
  const QPointF f = FieldPoint(e->position());
  Guarded(w_, [&] { Form_MouseMove(ButtonsHeld(e->buttons()), ShiftCode(e->modifiers()), float(f.x()), float(f.y())); });
}

void Form1::mouseReleaseEvent(QMouseEvent* e) {
  if (marginPress_) {
    if (e->buttons() == Qt::NoButton) marginPress_ = false;
    return;
  }
  const QPoint moved = e->position().toPoint() - pressPos_;
  const bool click = clickArmed_ && ButtonCode(e->button()) == pressButton_ &&
                     std::abs(moved.x()) <= kClickSlop && std::abs(moved.y()) <= kClickSlop;
  clickArmed_ = false;
  Guarded(w_, [&] {
    Form_MouseUp();
    if (click) Form_Click();
  });
}

void Form1::mouseDoubleClickEvent(QMouseEvent* e) {
  // Qt's double click takes the place of the second press; only the left button's is one.
  if (e->button() != Qt::LeftButton) {
    mousePressEvent(e);
    return;
  }
  clickArmed_ = false;
  if (!InDrawnField(e->position())) {
    marginPress_ = true;  // as a press: its drag and release do nothing
    return;
  }
  Guarded(w_, [&] { Form_DblClick(); });
}

// ---- the handlers ----

void Form1::ZoomYield() {
  if (zoomPauseMs <= 0) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return;
  }
  QEventLoop pause;
  QTimer::singleShot(zoomPauseMs, &pause, &QEventLoop::quit);
  pause.exec();
}

void Form1::Form_MouseDown(int button, int /*shift*/, float x, float y) {
  if (button == kMiddle) {
    // Zoom in about the pressed point while the button is held; the release ends it.
    middleZoomHeld_ = true;
    while (middleZoomHeld_ && !quitRequested_) {
      if (MiddleZoomStep(w_, x, y)) Redraw();
      ZoomYield();
    }
  }
  const int16_t a = RobotAtPoint(x, y);
  draggingRobot_ = a != 0;
  int16_t teleporter = 0;
  if (a == 0) {
    teleporter = engine::TeleporterAt(w_, x, y);
    w_.SelectedTeleporter = teleporter;
  }
  if (a == 0 && teleporter == 0) {
    w_.SelectedObstacle = engine::ObstacleAt(w_, x, y);
    host_.EnableDeleteShapeMenu(w_.SelectedObstacle > 0);
  }
  if (button == kRight) {
    w_.SelectedRobot = a;
    if (a > 0) {
      host_.EnableRobotsMenu();
      host_.PopupRobotsMenu(pressGlobal_);
    }
  }
  if (a > 0) {
    w_.SelectedRobot = a;
    host_.EnableRobotsMenu();
    if (w_.RobotArray[static_cast<size_t>(a)].highlight == model::kFalse) ClearHighlights();
  }
  const bool inserting = host_.InsertionMode();
  // Robots are placed inside the field only (a view past it shows more than the field).
  const bool inField = x >= 0.0f && y >= 0.0f && x <= static_cast<float>(w_.SimOpts.FieldWidth) &&
                       y <= static_cast<float>(w_.SimOpts.FieldHeight);
  if (button == kLeft && a == 0 && inserting && inField) {
    const int k = FindInsertionSpecies(w_, host_.InsertionSpecies());
    if (k >= 0) {
      if (w_.SimOpts.Specie[static_cast<size_t>(k)].Path != kInvalidPath) {
        float ix = x;
        float iy = y;
        engine::AddRobotOfSpecies(w_, static_cast<int16_t>(k), ix, iy);
      } else {
        w_.Ask().Message("The path for this robot is invalid.");
      }
    }
  }
  if (button == kLeft && !inserting && a == 0) panning_ = true;
  Redraw();
}

void Form1::Form_MouseMove(int button, int /*shift*/, float x, float y) {
  w_.visibleh = model::FloorToInt32(w_.ScaleHeight);
  if (button == 0) {
    lastMouseX_ = model::RoundToInt32(x);
    lastMouseY_ = model::RoundToInt32(y);
  }
  const bool left = (button & kLeft) != 0;
  if (left && !host_.InsertionMode() && w_.SelectedObstacle == 0 && w_.SelectedTeleporter == 0 && panning_) {
    PanView(w_, renderer.sw.ZoomLock, lastMouseX_, lastMouseY_, x, y);
    Redraw();
  }
  const bool paused = w_.Active == model::kFalse;
  if (left && w_.SelectedRobot > 0 && draggingRobot_) {
    DragRobotTo(w_, w_.SelectedRobot, x, y);
    if (paused) Redraw();
  }
  if (left && w_.SelectedObstacle > 0) {
    DragObstacleTo(w_, w_.SelectedObstacle, x, y);
    if (paused) Redraw();
  }
  if (left && w_.SelectedTeleporter > 0) {
    DragTeleporterTo(w_, w_.SelectedTeleporter, x, y);
    if (paused) Redraw();
  }
}

void Form1::Form_MouseUp() {
  panning_ = false;
  middleZoomHeld_ = false;
  draggingRobot_ = false;
  while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
}

void Form1::Deselect() {
  host_.HideInfoWindow();
  w_.SelectedRobot = 0;
  host_.DisableRobotsMenu();
  if (host_.GeneActivationWindowVisible()) host_.ClearGeneActivations();
}

void Form1::Form_Click() {
  const float x = static_cast<float>(lastMouseX_);
  const float y = static_cast<float>(lastMouseY_);
  const int16_t a = RobotAtPoint(x, y);
  int16_t b = 0;
  if (a == 0) {
    b = engine::TeleporterAt(w_, x, y);
    if (b > 0) w_.SelectedTeleporter = b;
  }
  if (a == 0 && b == 0) {
    b = engine::ObstacleAt(w_, x, y);
    if (b > 0) {
      w_.SelectedObstacle = b;
      host_.EnableDeleteShapeMenu(true);
    }
  }
  if (a == 0 && b == 0) Deselect();
  // While paused no frame would show the change of selection.
  if (w_.Active == model::kFalse) Redraw();
}

void Form1::Form_DblClick() {
  const float x = static_cast<float>(lastMouseX_);
  const float y = static_cast<float>(lastMouseY_);
  const int16_t n = RobotAtPoint(x, y);
  if (n > 0) {
    w_.SelectedRobot = n;
    host_.EnableRobotsMenu();
    if (w_.RobotArray[static_cast<size_t>(n)].highlight == model::kFalse) ClearHighlights();
    // The information window shows the robot with its DNA, recounts its genes and refreshes.
    host_.ShowRobotOnDoubleClick();
  } else if (engine::TeleporterAt(w_, x, y) > 0) {
    // The dialog on the teleporter's properties: the click before picked it.
    host_.ShowTeleporterDialog(true);
  } else {
    Deselect();
  }
  if (w_.Active == model::kFalse) Redraw();
}

void Form1::Form_Resize() {
  // The field keeps its size: only the picture is fitted to the window anew.
  SyncView();
  if (w_.visualize != model::kFalse && !inCycle_) renderer.Redraw();
  update();
}

// ---- the main window's zoom commands ----

void MDIForm1::ZoomIn() {
  if (ZoomInStep(world_, zoomCentre)) form1_->Redraw();
}

void MDIForm1::ZoomOut() {
  if (ZoomOutStep(world_, zoomLocked(), zoomCentre)) form1_->Redraw();
}

void MDIForm1::czin_MouseDown() {
  zoomButtonHeld_ = true;
  ZoomInWhilePressed();
}

void MDIForm1::czin_MouseUp() { zoomButtonHeld_ = false; }

void MDIForm1::czo_MouseDown() {
  zoomButtonHeld_ = true;
  ZoomOutWhilePressed();
}

void MDIForm1::czo_MouseUp() { zoomButtonHeld_ = false; }

void MDIForm1::ZoomInWhilePressed() {
  while (zoomButtonHeld_ && !form1_->quitRequested()) {
    ZoomIn();
    form1_->ZoomYield();
  }
}

void MDIForm1::ZoomOutWhilePressed() {
  while (zoomButtonHeld_ && !form1_->quitRequested()) {
    ZoomOut();
    form1_->ZoomYield();
  }
}

void MDIForm1::ZoomLock_Click(bool checked) {
  form1_->renderer.sw.ZoomLock = checked;
  FitVisibleWidth(world_);
  // The field's border comes or goes; a running simulation shows it at its next frame.
  if (world_.Active == model::kFalse) form1_->Redraw();
}

bool MDIForm1::zoomLocked() const { return form1_->renderer.sw.ZoomLock; }

}  // namespace ui
