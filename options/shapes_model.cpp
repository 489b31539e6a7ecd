/*
 * Connects the controls of the shapes dialog to the live world. InitShapesDialog copies the
 * world's values into the controls; the other handlers go the opposite way, updating a control and
 * writing its value into SimOpts or shapeDialogs. Some also act at once on existing obstacles,
 * through the engine or by setting velocities directly. Slider values are clamped before they are
 * stored, so the world receives only what the control can show.
 */
#include "options/shapes_model.h"

#include "model/numeric.h"
#include "engine/obstacles.h"
#include "model/random.h"
#include "model/world.h"

namespace options {

namespace {


Bool16 Flag(bool on) { return on ? kTrue : kFalse; }

// A slider's position for a value that may lie beyond its reach: the nearer end then.
int Position(const Slider& s, double v) {
  const double r = RoundHalfEven(v);
  // Written as a negated comparison so that a NaN also lands on the minimum instead of reaching
  // the integer cast. A shape height of 0.0004 becomes 0.4, rounds to 0 and shows as 1.
  if (!(r >= s.min)) return s.min;
  if (r > s.max) return s.max;
  return static_cast<int>(r);
}

}  // namespace

ShapesModel::ShapesModel(World& w) : w_(w) {}

void ShapesModel::InitShapesDialog() {
  const SimOptions& s = w_.SimOpts;
  transparent = s.ShapesTransparent != kFalse;
  randomColor = s.ShapesBlack == kFalse;
  // Sizes are stored as fractions of the field and shown in thousandths: 0.2 appears as 200.
  // WidthChanged and HeightChanged apply the inverse factor 0.001.
  width.value = Position(width, w_.shapeDialogs.NewShapeWidth * 1000.0f);
  height.value = Position(height, w_.shapeDialogs.NewShapeHeight * 1000.0f);
  driftRate.value = Position(driftRate, s.DriftRate);
  horizontalDrift.checked = s.HorizontalDrift != kFalse;
  verticalDrift.checked = s.VerticalDrift != kFalse;
  mazeWidth.value = Position(mazeWidth, w_.shapeDialogs.MazeCorridor);
  wallThickness.value = Position(wallThickness, w_.shapeDialogs.MazeWall);
  shapesSeeThrough.checked = s.ShapesSeeThrough != kFalse;
  shapesAbsorbShots.checked = s.ShapesAbsorbShots != kFalse;
  shapesVisible.checked = s.ShapesVisible != kFalse;
  // Whichever of the two sight boxes is ticked holds the other off; settings that have both
  // leave both usable, so that the user can untangle them.
  const bool both = shapesVisible.checked && shapesSeeThrough.checked;
  shapesSeeThrough.enabled = !shapesVisible.checked || both;
  shapesVisible.enabled = !shapesSeeThrough.checked || both;
}

void ShapesModel::HeightChanged(int value) {
  height.value = height.Clamped(value);
  w_.shapeDialogs.NewShapeHeight = static_cast<float>(height.value) * 0.001f;
}

void ShapesModel::WidthChanged(int value) {
  width.value = width.Clamped(value);
  w_.shapeDialogs.NewShapeWidth = static_cast<float>(width.value) * 0.001f;
}

void ShapesModel::DriftRateChanged(int value) {
  driftRate.value = driftRate.Clamped(value);
  // The slider ends at 1000, so the clamped value fits into 16 bits.
  w_.SimOpts.DriftRate = static_cast<int16_t>(driftRate.value);
  const float speed = static_cast<float>(w_.SimOpts.DriftRate) * 0.1f;
  for (int16_t wall : {w_.CompactorLeft, w_.CompactorRight}) {
    // Obstacle slots count from 1, so an index of 0 or one beyond the count names no wall and is
    // passed over.
    if (wall < 1 || wall > w_.ObstacleCount) continue;
    float& vx = w_.ObstacleArray[static_cast<size_t>(wall)].velocity.x;
    // Each wall keeps its direction; a wall at rest stays at rest.
    vx = vx > 0.0f ? speed : (vx < 0.0f ? -speed : 0.0f);
  }
}

void ShapesModel::VerticalDriftClicked(bool checked) {
  verticalDrift.checked = checked;
  w_.SimOpts.VerticalDrift = Flag(checked);
  // Unticking also calls the engine to stop the vertical drift, whereas ticking only sets the
  // flag.
  if (!checked) engine::StopVerticalDrift(w_);
}

void ShapesModel::HorizontalDriftClicked(bool checked) {
  horizontalDrift.checked = checked;
  w_.SimOpts.HorizontalDrift = Flag(checked);
  if (!checked) engine::StopHorizontalDrift(w_);
}

void ShapesModel::MazeWidthChanged(int value) {
  mazeWidth.value = mazeWidth.Clamped(value);
  w_.shapeDialogs.MazeCorridor = static_cast<int16_t>(mazeWidth.value);
}

void ShapesModel::WallThicknessClicked(int value) {
  wallThickness.value = wallThickness.Clamped(value);
  w_.shapeDialogs.MazeWall = static_cast<int16_t>(wallThickness.value);
}

void ShapesModel::RandomColorClicked() {
  randomColor = true;
  engine::SetObstacleColors(w_, -1);
  w_.SimOpts.ShapesBlack = kFalse;
}

void ShapesModel::BlackColorClicked() {
  w_.SimOpts.ShapesBlack = kTrue;
  engine::SetObstacleColors(w_, 0);
  randomColor = false;
}

void ShapesModel::TransparentClicked() {
  w_.SimOpts.ShapesTransparent = kTrue;
  transparent = true;
}

void ShapesModel::OpaqueClicked() {
  w_.SimOpts.ShapesTransparent = kFalse;
  transparent = false;
}

void ShapesModel::ShapesVisibleClicked(bool checked) {
  shapesVisible.checked = checked;
  w_.SimOpts.ShapesVisible = Flag(checked);
  shapesSeeThrough.enabled = !checked;
  // The other box keeps its tick while disabled; only the stored setting is cleared. If both were
  // ticked, unticking this one therefore stores see-through as on again. ShapesSeeThroughClicked
  // mirrors this.
  w_.SimOpts.ShapesSeeThrough = Flag(!checked && shapesSeeThrough.checked);
}

void ShapesModel::ShapesSeeThroughClicked(bool checked) {
  shapesSeeThrough.checked = checked;
  w_.SimOpts.ShapesSeeThrough = Flag(checked);
  shapesVisible.enabled = !checked;
  w_.SimOpts.ShapesVisible = Flag(!checked && shapesVisible.checked);
}

void ShapesModel::ShapesAbsorbShotsClicked(bool checked) {
  shapesAbsorbShots.checked = checked;
  w_.SimOpts.ShapesAbsorbShots = Flag(checked);
}

int16_t ShapesModel::AddShape() {
  const SimOptions& s = w_.SimOpts;
  const float wd = w_.shapeDialogs.NewShapeWidth * static_cast<float>(s.FieldWidth);
  const float ht = w_.shapeDialogs.NewShapeHeight * static_cast<float>(s.FieldHeight);
  // Draws in this order: x first, then y.
  const float x = static_cast<float>(Random(w_, 0, s.FieldWidth)) - wd / 2.0f;
  const float y = static_cast<float>(Random(w_, 0, s.FieldHeight)) - ht / 2.0f;
  return engine::AddObstacle(w_, x, y, wd, ht);
}

}  // namespace options
