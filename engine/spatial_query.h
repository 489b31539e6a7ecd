// Visiting the robots near a box through the grid's compact copies.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/spatial.h"
#include "engine/world.h"

namespace engine {

void EnsureSpatialIndex(World& w);

// Calls f(slot, x, y, r) for every indexed robot whose cell meets [x0, x1] x [y0, y1], with
// the copy of its position and |radius|, and for every loose robot with NaN coordinates. A
// box that is not finite visits every slot up to HighestRobotSlot with NaN coordinates.
// Slots come in no particular order and may be dead. A caller's coarse test must reject
// only when it is certain ("reject if far", which NaN never is).
template <class F>
void ForEachNear(World& w, float x0, float y0, float x1, float y1, F&& f) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) {
    const int high = std::min<int>(w.HighestRobotSlot, static_cast<int>(w.RobotArray.size()) - 1);
    for (int i = 1; i <= high; ++i) f(static_cast<int16_t>(i), kNaN, kNaN, kNaN);
    return;
  }
  EnsureSpatialIndex(w);
  const SpatialIndex& s = w.Spatial;
  const float fc = static_cast<float>(s.cols - 1);
  const float fr = static_cast<float>(s.rows - 1);
  const int cx0 = static_cast<int>(std::clamp(std::floor((x0 - s.originX) / kSpatialCell), 0.0f, fc));
  const int cx1 = static_cast<int>(std::clamp(std::floor((x1 - s.originX) / kSpatialCell), 0.0f, fc));
  const int cy0 = static_cast<int>(std::clamp(std::floor((y0 - s.originY) / kSpatialCell), 0.0f, fr));
  const int cy1 = static_cast<int>(std::clamp(std::floor((y1 - s.originY) / kSpatialCell), 0.0f, fr));
  const float* px = s.px.data();
  const float* py = s.py.data();
  const float* pr = s.pr.data();
  for (int cy = cy0; cy <= cy1; ++cy) {
    const size_t row = static_cast<size_t>(cy) * static_cast<size_t>(s.cols);
    for (int cx = cx0; cx <= cx1; ++cx) {
      for (const int16_t n : s.cells[row + static_cast<size_t>(cx)]) f(n, px[n], py[n], pr[n]);
    }
  }
  for (const int16_t n : s.loose) f(n, kNaN, kNaN, kNaN);
}

}  // namespace engine
