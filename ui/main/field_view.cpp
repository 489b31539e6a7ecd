/*
 * Keeps the view as a size (visiblew, visibleh) and a placement (the Scale fields), both held in
 * the world, and changes them by zoom steps and pans. A zoom step takes its centre first, then
 * resizes, then places the scale about that centre, because the centre is computed from the old
 * size. The remaining functions find the robot under a point, clear highlights, move objects to
 * the pointer and choose a species slot. World tables are indexed from 1 here, with 0 meaning no
 * robot, whereas species count from 0.
 */
#include "ui/main/field_view.h"

#include "model/numeric.h"
#include "model/spatial.h"

namespace ui {

namespace {

// The scale follows the visible size; the view's top left is placed about (xc, yc).
void PlaceAbout(model::World& w, float xc, float yc) {
  // The sizes come first because the top and left below are computed from them.
  w.ScaleHeight = static_cast<float>(w.visibleh);
  w.ScaleWidth = w.visiblew;
  w.ScaleTop = yc - w.ScaleHeight / 2.0f;
  w.ScaleLeft = xc - w.ScaleWidth / 2.0f;
}

// The view's centre, rounded to whole units.
ZoomCentre ViewCentre(const model::World& w) {
  return {model::RoundToInt32(w.visiblew / 2.0f + w.ScaleLeft),
          model::RoundToInt32(static_cast<float>(w.visibleh) / 2.0f + w.ScaleTop)};
}

// The range test must stay in front: it short-circuits, so the table is never indexed with a bad
// slot. Slot 0 is refused too.
bool LiveRobot(const model::World& w, int n) {
  return n >= 1 && n < static_cast<int>(w.RobotArray.size()) &&
         w.RobotArray[static_cast<size_t>(n)].exist != model::kFalse;
}

}  // namespace

bool ZoomInStep(model::World& w, ZoomCentre& c) {
  // The limit is tested before the step, so the last step may end below it: 481 becomes about 458.
  // The negated form also refuses a NaN width.
  if (!(w.visiblew > kMinZoomWidth)) return false;
  const int16_t s = w.SelectedRobot;
  // A selection of 0 or past the table's end falls back to the view's centre.
  if (s >= 1 && s < static_cast<int>(w.RobotArray.size())) {
    const model::Robot& r = w.RobotArray[static_cast<size_t>(s)];
    c = {model::RoundToInt32(r.pos.x), model::RoundToInt32(r.pos.y)};
  } else {
    c = ViewCentre(w);
  }
  w.visiblew = w.visiblew / 1.05f;
  w.visibleh = model::RoundToInt32(static_cast<float>(w.visibleh) / 1.05f);
  PlaceAbout(w, static_cast<float>(c.xc), static_cast<float>(c.yc));
  return true;
}

bool ZoomOutStep(model::World& w, bool zoomLock, ZoomCentre& c) {
  if (!(w.visiblew < kMaxZoomSize && static_cast<float>(w.visibleh) < kMaxZoomSize)) return false;
  c = ViewCentre(w);
  w.visiblew = w.visiblew / 0.95f;
  w.visibleh = model::RoundToInt32(static_cast<float>(w.visibleh) / 0.95f);
  const float fieldW = static_cast<float>(w.SimOpts.FieldWidth);
  const float fieldH = static_cast<float>(w.SimOpts.FieldHeight);
  // If either side outgrows the field, both take the field's size, so the view regains the field's
  // proportions.
  if (!zoomLock && (w.visiblew > fieldW || w.visibleh > w.SimOpts.FieldHeight)) {
    w.visiblew = fieldW;
    w.visibleh = w.SimOpts.FieldHeight;
  }
  w.ScaleTop = static_cast<float>(c.yc) - static_cast<float>(w.visibleh) / 2.0f;
  w.ScaleLeft = static_cast<float>(c.xc) - w.visiblew / 2.0f;
  if (!zoomLock) {
    // With a field 16000 wide, a view of 9500 at left 6500 has its centre at 11250. It grows to
    // about 10000, would start at 6250 and end at 16250, and so is moved back to 6000. The centre
    // in c keeps its value from before this shift.
    if (w.ScaleLeft + w.visiblew > fieldW) w.ScaleLeft = fieldW - w.visiblew;
    if (w.ScaleTop + static_cast<float>(w.visibleh) > fieldH) w.ScaleTop = fieldH - static_cast<float>(w.visibleh);
    if (w.ScaleLeft < 0.0f) w.ScaleLeft = 0.0f;
    if (w.ScaleTop < 0.0f) w.ScaleTop = 0.0f;
  }
  w.ScaleHeight = static_cast<float>(w.visibleh);
  w.ScaleWidth = w.visiblew;
  return true;
}

bool MiddleZoomStep(model::World& w, float x, float y) {
  if (!(w.visiblew > kMinZoomWidth)) return false;
  w.visiblew = w.visiblew / 1.05f;
  w.visibleh = model::RoundToInt32(static_cast<float>(w.visibleh) / 1.05f);
  PlaceAbout(w, x, y);
  return true;
}

void FitVisibleWidth(model::World& w) {
  if (w.SimOpts.FieldHeight <= 0 || w.SimOpts.FieldWidth <= 0) return;
  // Working in double avoids integer overflow and truncation. A field of 16000 by 12000 with a
  // visible height of 6000 gives a width of 8000.
  w.visiblew = static_cast<float>(static_cast<double>(w.visibleh) * w.SimOpts.FieldWidth / w.SimOpts.FieldHeight);
}

void PanView(model::World& w, bool zoomLock, int32_t& lastX, int32_t& lastY, float x, float y) {
  // With the top at 1000, the grabbed point at 1500 and the pointer at 1700, the new top is 800.
  // The pointer, still 700 below the top, is then over 1500 again.
  int32_t top = model::RoundToInt32(static_cast<float>(lastY) + w.ScaleTop - y);
  int32_t left = model::RoundToInt32(static_cast<float>(lastX) + w.ScaleLeft - x);
  if (!zoomLock) {
    // Stopped at the top or left edge, the view shows the field from 0: the point under the
    // pointer there becomes the grabbed one, so the view follows the pointer at once when it
    // turns back and never jumps.
    if (top < 0) {
      top = 0;
      // This needs the old ScaleTop, which is why the scale is written only at the end.
      lastY = model::RoundToInt32(y - w.ScaleTop);
    }
    if (left < 0) {
      left = 0;
      lastX = model::RoundToInt32(x - w.ScaleLeft);
    }
    // The subtraction is done in 64 bits so that it cannot overflow.
    const int64_t maxTop = static_cast<int64_t>(w.SimOpts.FieldHeight) - w.visibleh;
    if (top > maxTop) top = model::ClampToInt32(maxTop);
    const float maxLeft = static_cast<float>(w.SimOpts.FieldWidth) - w.visiblew;
    if (static_cast<float>(left) > maxLeft) left = model::RoundToInt32(maxLeft);
  }
  w.ScaleTop = static_cast<float>(top);
  w.ScaleLeft = static_cast<float>(left);
}

int16_t RobotAtPoint(const model::World& w, float x, float y) {
  // Only a candidate nearer than 100 units (a squared distance below 10000) is taken; the
  // strict comparison leaves ties with the lowest slot.
  float best = 10000.0f;
  int16_t found = 0;
  // The loop's bound never passes the table's end; an empty table gives -1 and the loop does not
  // run.
  const int high = w.HighestRobotSlot < static_cast<int>(w.RobotArray.size())
                       ? w.HighestRobotSlot
                       : static_cast<int>(w.RobotArray.size()) - 1;
  for (int n = 1; n <= high; ++n) {
    const model::Robot& r = w.RobotArray[static_cast<size_t>(n)];
    if (r.exist == model::kFalse) continue;
    const float dx = x - r.pos.x;
    const float dy = y - r.pos.y;
    if (!(dx < r.radius && -dx < r.radius && dy < r.radius && -dy < r.radius)) continue;
    // The square test alone is not enough: a robot of radius 150 hit 120 units from its centre
    // gives 14400 and is not taken.
    const float d = dx * dx + dy * dy;
    if (d < best) {
      best = d;
      found = static_cast<int16_t>(n);
    }
  }
  return found;
}

void ClearHighlights(model::World& w) {
  const int high = w.HighestRobotSlot < static_cast<int>(w.RobotArray.size())
                       ? w.HighestRobotSlot
                       : static_cast<int>(w.RobotArray.size()) - 1;
  for (int n = 1; n <= high; ++n) w.RobotArray[static_cast<size_t>(n)].highlight = model::kFalse;
}

void unfocus(model::World& w) {
  // Unlike ClearHighlights, this also reaches slots above HighestRobotSlot.
  for (size_t n = 1; n < w.RobotArray.size(); ++n) w.RobotArray[n].highlight = model::kFalse;
}

void DragRobotTo(model::World& w, int16_t n, float x, float y) {
  if (!LiveRobot(w, n)) return;
  model::Robot& r = w.RobotArray[static_cast<size_t>(n)];
  r.pos.x = x;
  r.pos.y = y;
  r.vel.x = 0.0f;
  r.vel.y = 0.0f;
  // The position was written directly, so the index must be told, and only once both coordinates
  // are set.
  model::SpatialMoved(w, n);
}

void DragObstacleTo(model::World& w, int16_t n, float x, float y) {
  if (n < 1 || n >= static_cast<int>(w.ObstacleArray.size())) return;
  model::Obstacle& o = w.ObstacleArray[static_cast<size_t>(n)];
  // The position is a corner, so half the size is taken off: a width of 400 dragged to x 1000
  // starts at 800.
  o.position.x = x - o.width / 2.0f;
  o.position.y = y - o.height / 2.0f;
}

void DragTeleporterTo(model::World& w, int16_t n, float x, float y) {
  if (n < 1 || n >= static_cast<int>(w.TeleporterArray.size())) return;
  model::Teleporter& t = w.TeleporterArray[static_cast<size_t>(n)];
  t.position.x = x - t.width / 2.0f;
  t.position.y = y - t.height / 2.0f;
}

int FindInsertionSpecies(const model::World& w, const std::string& speciesBoxText) {
  for (size_t k = 0; k < w.SimOpts.Specie.size(); ++k) {
    const std::string& name = w.SimOpts.Specie[k].Name;
    // The first empty name ends the search, so a matching name after it is never found, and the
    // slot returned may be an unnamed one.
    if (name.empty() || name == speciesBoxText) return static_cast<int>(k);
  }
  return -1;
}

}  // namespace ui
