/*
 * Computes wall and block rectangles from the field size, and for the mazes also from the dialog's
 * corridor width, then hands them to AddObstacle. The two door mazes and the spiral count how many
 * corridor-plus-wall pitches fit, and build nothing when the pitch is not positive. The compactor
 * is the only layout with state of its own: its two slots are stored in the world, and
 * MoveTrashCompactor uses them to steer the walls.
 */
#include "engine/layouts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/obstacles.h"
#include "model/numeric.h"
#include "model/random.h"
#include "model/world.h"

namespace engine {

namespace {

// Corridor plus wall, as the 16-bit sum the layouts use.
int32_t Pitch(const World& w) {
  // Wall 20000 and corridor 20000 wrap to -25536, which the callers treat as no room for walls.
  return static_cast<int16_t>(static_cast<int32_t>(w.shapeDialogs.MazeWall) + w.shapeDialogs.MazeCorridor);
}

// Number of pitches across a length, rounded half to even; 0 for a pitch that is not positive.
int32_t Pitches(int32_t length, int32_t pitch) {
  if (pitch <= 0) return 0;
  return RoundToInt32(static_cast<double>(length) / pitch);
}

float F(int64_t v) { return static_cast<float>(v); }

}  // namespace

void MakeHorizontalMaze(World& w) {
  const int32_t W = w.SimOpts.FieldWidth, H = w.SimOpts.FieldHeight;
  const int32_t t = w.shapeDialogs.MazeWall, g = w.shapeDialogs.MazeCorridor, p = Pitch(w);
  const int32_t n = Pitches(W, p);
  // Stopping at n - 1 keeps a wall off the far edge: width 10000 and pitch 2000 give n = 5 and
  // walls at 2000, 4000, 6000 and 8000.
  for (int32_t i = 1; i <= n - 1; ++i) {
    const int64_t x = static_cast<int64_t>(p) * i;
    const int64_t d = Random(w, 0, static_cast<double>(H) - g);
    // With H 8000, g 1500 and d 3000, this piece spans -100 to 2900 and the next one 4500 to 8100,
    // leaving a door of 1600. The outer ends reach past the field edge.
    AddObstacle(w, F(x), -100.0f, F(t), F(d));
    if (d + g < static_cast<int64_t>(H) + 100) AddObstacle(w, F(x), F(d + g), F(t), F(H + 100 - d - g));
  }
}

void MakeVerticalMaze(World& w) {
  const int32_t W = w.SimOpts.FieldWidth, H = w.SimOpts.FieldHeight;
  const int32_t t = w.shapeDialogs.MazeWall, g = w.shapeDialogs.MazeCorridor, p = Pitch(w);
  const int32_t n = Pitches(H, p);
  for (int32_t i = 1; i <= n - 1; ++i) {
    const int64_t y = static_cast<int64_t>(p) * i;
    const int64_t d = Random(w, 0, static_cast<double>(W) - g);
    AddObstacle(w, -100.0f, F(y), F(d), F(t));
    if (d + g < static_cast<int64_t>(W) + 100) AddObstacle(w, F(d + g), F(y), F(W + 100 - d - g), F(t));
  }
}

void MakeCheckerMaze(World& w) {
  const float W = static_cast<float>(w.SimOpts.FieldWidth);
  const float H = static_cast<float>(w.SimOpts.FieldHeight);
  const float g = static_cast<float>(w.shapeDialogs.MazeCorridor);
  const float s = std::min(5000.0f, W / 10.0f);
  const float step = g + s;
  if (!(step > 0.0f)) return;
  const float nx = std::floor(W / step);
  const float ny = std::floor(H / step);
  // Half of what the blocks and their surrounding gaps exceed the field by. Width 16000 and
  // corridor 400 give blocks of 1600, a step of 2000, nx 8 and ox 200, so 200 stays free at both
  // sides.
  const float ox = (step * nx + g - W) / 2.0f;
  const float oy = (step * ny + g - H) / 2.0f;
  const int32_t lastI = RoundToInt32(nx - 1.0f);
  const int32_t lastJ = RoundToInt32(ny - 1.0f);
  for (int32_t i = 0; i <= lastI; ++i) {
    for (int32_t j = 0; j <= lastJ; ++j) {
      const float fi = static_cast<float>(i), fj = static_cast<float>(j);
      AddObstacle(w, (fi + 1.0f) * g + fi * s - ox, (fj + 1.0f) * g + fj * s - oy, s, s);
    }
  }
}

void MakeSpiral(World& w) {
  const int64_t W = w.SimOpts.FieldWidth, H = w.SimOpts.FieldHeight;
  const int64_t t = w.shapeDialogs.MazeWall, g = w.shapeDialogs.MazeCorridor;
  const int32_t p = Pitch(w);
  if (p <= 0) return;
  const int64_t f = std::min(Pitches(static_cast<int32_t>(H), p) - 1, Pitches(static_cast<int32_t>(W), p) - 1);
  // Each turn uses up two pitches of the shorter side, one at either end. With 4 and 5 pitches f
  // is 3, which gives one turn.
  const int64_t k = (f - (f % 2)) / 2;
  for (int64_t i = 1; i <= k; ++i) {
    AddObstacle(w, F((i - 1) * g), F(i * g), F(W - (2 * i - 1) * g), F(t));      // top
    AddObstacle(w, F(i * g), F(H - i * g), F(W - (2 * i * g - t)), F(t));        // bottom
    AddObstacle(w, F(W - i * g), F(i * g), F(t), F(H - 2 * i * g));              // right
    // Starts one corridor below the top wall, and that gap is the way into the next turn.
    AddObstacle(w, F(i * g), F((i + 1) * g), F(t), F(H - (2 * i + 1) * g));      // left
  }
}

void MakePolarIce(World& w) {
  const float W = static_cast<float>(w.SimOpts.FieldWidth);
  const float H = static_cast<float>(w.SimOpts.FieldHeight);
  for (int i = 0; i < 9; ++i) AddObstacle(w, W / 4.0f, H / 4.0f, W / 2.0f, H / 2.0f);
  // The compactor derives its speed from this same setting; 20 gives its walls a speed of 2.
  w.SimOpts.DriftRate = 20;
  w.SimOpts.HorizontalDrift = kTrue;
  w.SimOpts.VerticalDrift = kTrue;
}

void MakeTrashCompactor(World& w) {
  const float W = static_cast<float>(w.SimOpts.FieldWidth);
  const float H = static_cast<float>(w.SimOpts.FieldHeight);
  const int16_t left = AddObstacle(w, -999.0f, -0.1f * H, 1000.0f, 1.2f * H);
  if (left < 0) return;  // table full: no compactor, the old slots (if any) stay
  const int16_t right = AddObstacle(w, W - 1.0f, -0.1f * H, 1000.0f, 1.2f * H);
  if (right < 0) {
    // Only one wall fits: take it back rather than leave a compactor without its twin.
    DeleteObstacle(w, left);
    return;
  }
  // Stored only once both walls exist, so MoveTrashCompactor is not handed half a pair.
  w.CompactorLeft = left;
  w.CompactorRight = right;
  const float v = 0.1f * static_cast<float>(w.SimOpts.DriftRate);
  w.ObstacleArray[left].velocity.x = v;
  w.ObstacleArray[right].velocity.x = -v;
}

void MoveTrashCompactor(World& w) {
  const int16_t l = w.CompactorLeft, r = w.CompactorRight;
  // Slots count from 1 and 0 means no compactor. The check comes before the references below
  // because deleting obstacles can leave the stored slots stale.
  if (l < 1 || l > w.ObstacleCount || r < 1 || r > w.ObstacleCount || l == r) {
    w.CompactorLeft = 0;
    w.CompactorRight = 0;
    return;
  }
  Obstacle& L = w.ObstacleArray[l];
  Obstacle& R = w.ObstacleArray[r];
  if (L.position.x > R.position.x + 400.0f) {  // passed through each other by 400: part
    L.velocity.x = -L.velocity.x;
    R.velocity.x = -R.velocity.x;
  }
  // Only the left wall is tested, as the two move in mirror image. It starts at -999 with width
  // 1000, just short of this limit. A changed DriftRate reaches the walls here, since the reversal
  // above keeps the old speed.
  if (L.position.x <= -L.width) {  // back outside the field: close in again
    const float v = 0.1f * static_cast<float>(w.SimOpts.DriftRate);
    L.velocity.x = v;
    R.velocity.x = -v;
  }
}

}  // namespace engine
