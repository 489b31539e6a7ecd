// Visiting the robots near a box through the grid's compact copies.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/spatial.h"
#include "model/world.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace model {

void EnsureSpatialIndex(World& w);

#if defined(__SSE2__)
// Four entries b[0..3] as columns, one entry in each lane: their copies and their slots.
struct FourEntries {
  __m128 x, y, r;
  __m128i slot;
};

inline FourEntries LoadFourEntries(const SpatialEntry* b) {
  __m128 x = _mm_loadu_ps(&b[0].x), y = _mm_loadu_ps(&b[1].x), r = _mm_loadu_ps(&b[2].x), q = _mm_loadu_ps(&b[3].x);
  _MM_TRANSPOSE4_PS(x, y, r, q);
  // The fourth row holds the slots in its low 16 bits.
  return FourEntries{x, y, r, _mm_srai_epi32(_mm_slli_epi32(_mm_castps_si128(q), 16), 16)};
}
#endif

// The column (or row) of the cell that holds coordinate v, clamped into 0..last: the same as
// clamping floor((v - origin) / cell), without the division (a cell's side is a power of two,
// so its inverse is exact and so is the product) and without the floor (after the clamp the
// value is not negative, where truncation is the floor).
inline int ClampedCell(float v, float origin, float inverseCell, float last) {
  return static_cast<int>(std::clamp((v - origin) * inverseCell, 0.0f, last));
}

// Calls f(begin, end) for the entries of the cells that meet [x0, x1] x [y0, y1], a row at a
// time, and for the loose entries. Stale entries (x = +infinity) are among them: a coarse
// distance test rejects them. A box that is not finite gives false and calls nothing:
// the caller then scans the table.
template <class F>
bool ForEachNearSpan(World& w, float x0, float y0, float x1, float y1, F&& f) {
  if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1))) return false;
  EnsureSpatialIndex(w);
  const SpatialIndex& s = w.Spatial;
  const float fc = static_cast<float>(s.cols - 1);
  const float fr = static_cast<float>(s.rows - 1);
  const int cx0 = ClampedCell(x0, s.originX, s.inverseCell, fc);
  const int cx1 = ClampedCell(x1, s.originX, s.inverseCell, fc);
  const int cy0 = ClampedCell(y0, s.originY, s.inverseCell, fr);
  const int cy1 = ClampedCell(y1, s.originY, s.inverseCell, fr);
  for (int cy = cy0; cy <= cy1; ++cy) {
    // The cells cx0..cx1 of a row are one run of entries.
    const size_t row = static_cast<size_t>(cy) * static_cast<size_t>(s.cols);
    const int32_t b = s.cellStart[row + static_cast<size_t>(cx0)];
    const int32_t e = s.cellStart[row + static_cast<size_t>(cx1) + 1];
    if (b < e) f(s.entries.data() + b, s.entries.data() + e);
  }
  if (!s.loose.empty()) f(s.loose.data(), s.loose.data() + s.loose.size());
  return true;
}

// As ForEachNearSpan for the box around the disc of radius R about (x, y), but each row of
// cells only as far as the disc reaches into it. Entries beyond R of the centre may come too.
// This one reads a built index and changes nothing, so threads may run it side by side.
template <class F>
bool ForEachNearDiscSpanOf(const SpatialIndex& s, float x, float y, float R, F&& f) {
  if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(R))) return false;
  const float fc = static_cast<float>(s.cols - 1);
  const float fr = static_cast<float>(s.rows - 1);
  const int cy0 = ClampedCell(y - R, s.originY, s.inverseCell, fr);
  const int cy1 = ClampedCell(y + R, s.originY, s.inverseCell, fr);
  // Rounding of the cells' edges is covered by a margin of a thousandth of a cell.
  const float margin = s.cell * 1e-3f;
  for (int cy = cy0; cy <= cy1; ++cy) {
    const float top = s.originY + static_cast<float>(cy) * s.cell;
    const float gap = std::max(0.0f, std::max(top - y, y - (top + s.cell)) - margin);
    const float reach = std::sqrt(std::max(0.0f, R * R - gap * gap)) + margin;
    const int cx0 = ClampedCell(x - reach, s.originX, s.inverseCell, fc);
    const int cx1 = ClampedCell(x + reach, s.originX, s.inverseCell, fc);
    const size_t row = static_cast<size_t>(cy) * static_cast<size_t>(s.cols);
    const int32_t b = s.cellStart[row + static_cast<size_t>(cx0)];
    const int32_t e = s.cellStart[row + static_cast<size_t>(cx1) + 1];
    if (b < e) f(s.entries.data() + b, s.entries.data() + e);
  }
  if (!s.loose.empty()) f(s.loose.data(), s.loose.data() + s.loose.size());
  return true;
}

// The same on the world's index, built first when it is not.
template <class F>
bool ForEachNearDiscSpan(World& w, float x, float y, float R, F&& f) {
  if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(R))) return false;
  EnsureSpatialIndex(w);
  return ForEachNearDiscSpanOf(w.Spatial, x, y, R, f);
}

// Calls f(slot, x, y, r) for every entry ForEachNearSpan gives, or for every slot up to
// HighestRobotSlot with NaN coordinates when the box is not finite. Slots come in no
// particular order and may be dead. A caller's coarse test must reject only when it is
// certain ("reject if far", which NaN never is).
template <class F>
void ForEachNear(World& w, float x0, float y0, float x1, float y1, F&& f) {
  const bool grid = ForEachNearSpan(w, x0, y0, x1, y1, [&](const SpatialEntry* b, const SpatialEntry* e) {
    for (; b != e; ++b)
      if (b->x != std::numeric_limits<float>::infinity()) f(b->slot, b->x, b->y, b->r);
  });
  if (grid) return;
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const int high = std::min<int>(w.HighestRobotSlot, static_cast<int>(w.RobotArray.size()) - 1);
  for (int i = 1; i <= high; ++i) f(static_cast<int16_t>(i), kNaN, kNaN, kNaN);
}

}  // namespace model
