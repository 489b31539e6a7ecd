#include "engine/spatial.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/vision.h"
#include "engine/world.h"

namespace engine {

namespace {

// The grid reaches this far beyond the field; robots further out sit in the loose list.
constexpr float kGridMargin = 2048.0f;
constexpr int32_t kOffGrid = -1;
constexpr int32_t kUnindexed = -2;
constexpr int32_t kLooseBase = -3;  // where[n] = kLooseBase - i: entry i of the loose list

bool Finite(float v) { return std::isfinite(v); }

int32_t CellFor(const SpatialIndex& s, float x, float y) {
  if (!Finite(x) || !Finite(y)) return kOffGrid;
  const float fx = (x - s.originX) / kSpatialCell;
  const float fy = (y - s.originY) / kSpatialCell;
  if (!(fx >= 0.0f) || !(fy >= 0.0f) || fx >= static_cast<float>(s.cols) ||
      fy >= static_cast<float>(s.rows))
    return kOffGrid;
  const int cx = static_cast<int>(fx);
  const int cy = static_cast<int>(fy);
  return cy * s.cols + cx;
}

void NoteRadius(SpatialIndex& s, float r) {
  const float a = std::fabs(r);
  if (a > s.maxAbsRadius || std::isinf(a)) s.maxAbsRadius = std::max(s.maxAbsRadius, a);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

SpatialEntry EntryOf(const Robot& r, int16_t n) { return SpatialEntry{r.pos.x, r.pos.y, r.radius, n}; }

// Puts n into the loose list (or refreshes its entry there) with the given copy.
void PutLoose(SpatialIndex& s, int16_t n, const SpatialEntry& e) {
  int32_t& at = s.where[n];
  if (at <= kLooseBase) {
    s.loose[static_cast<size_t>(kLooseBase - at)] = e;
    return;
  }
  if (at >= 0) s.entries[static_cast<size_t>(at)].x = kInf;  // the old entry goes stale
  at = kLooseBase - static_cast<int32_t>(s.loose.size());
  s.loose.push_back(e);
}

void EnsureBuilt(World& w) {
  if (!w.Spatial.built || w.Spatial.depth == 0) RebuildSpatialIndex(w);
}

}  // namespace

void EnsureSpatialIndex(World& w) { EnsureBuilt(w); }

bool Accelerated(const World& w) { return w.Spatial.enabled; }

void SetAccelerated(World& w, bool on) {
  w.Spatial.enabled = on;
  InvalidateSpatialIndex(w);
}

void RebuildSpatialIndex(World& w) {
  SpatialIndex& s = w.Spatial;
  const float W = static_cast<float>(std::max<int32_t>(w.SimOpts.FieldWidth, 1));
  const float H = static_cast<float>(std::max<int32_t>(w.SimOpts.FieldHeight, 1));
  s.originX = -kGridMargin;
  s.originY = -kGridMargin;
  s.cols = static_cast<int>(std::ceil((W + 2.0f * kGridMargin) / kSpatialCell));
  s.rows = static_cast<int>(std::ceil((H + 2.0f * kGridMargin) / kSpatialCell));
  const size_t ncells = static_cast<size_t>(s.cols) * static_cast<size_t>(s.rows);
  s.where.assign(w.RobotArray.size(), kUnindexed);
  s.cellOfSlot.assign(w.RobotArray.size(), kOffGrid);
  s.loose.clear();
  s.maxAbsRadius = 0.0f;
  // Counting sort by cell, slots ascending within a cell: cells of a row lie side by side.
  s.cellStart.assign(ncells + 1, 0);
  const int high = std::min<int>(w.HighestRobotSlot, static_cast<int>(w.RobotArray.size()) - 1);
  for (int i = 1; i <= high; ++i) {
    const Robot& r = w.RobotArray[i];
    if (r.exist == kFalse) continue;
    const int32_t c = CellFor(s, r.pos.x, r.pos.y);
    s.cellOfSlot[i] = c;
    if (c >= 0) ++s.cellStart[static_cast<size_t>(c) + 1];
    NoteRadius(s, r.radius);
  }
  for (size_t c = 1; c <= ncells; ++c) s.cellStart[c] += s.cellStart[c - 1];
  s.entries.resize(static_cast<size_t>(s.cellStart[ncells]));
  s.fill.assign(s.cellStart.begin(), s.cellStart.end() - 1);
  for (int i = 1; i <= high; ++i) {
    const Robot& r = w.RobotArray[i];
    if (r.exist == kFalse) continue;
    const int16_t n = static_cast<int16_t>(i);
    const int32_t c = s.cellOfSlot[i];
    if (c >= 0) {
      const int32_t at = s.fill[static_cast<size_t>(c)]++;
      s.entries[static_cast<size_t>(at)] = EntryOf(r, n);
      s.where[i] = at;
    } else {
      PutLoose(s, n, EntryOf(r, n));
    }
  }
  s.built = true;
}

void InvalidateSpatialIndex(World& w) { w.Spatial.built = false; }

void SpatialMoved(World& w, int16_t n) {
  SpatialIndex& s = w.Spatial;
  if (!s.built || n < 1 || static_cast<size_t>(n) >= s.where.size()) return;
  const Robot& r = w.RobotArray[n];
  NoteRadius(s, r.radius);
  const int32_t at = s.where[n];
  const int32_t c = CellFor(s, r.pos.x, r.pos.y);
  if (at >= 0 && c == s.cellOfSlot[n]) {
    s.entries[static_cast<size_t>(at)] = EntryOf(r, n);  // same cell: refresh the copy
    return;
  }
  // Another cell: the robot is kept in the loose list until the next rebuild.
  PutLoose(s, n, EntryOf(r, n));
}

void SpatialAdded(World& w, int16_t n) {
  SpatialIndex& s = w.Spatial;
  if (!s.built || n < 1 || static_cast<size_t>(n) >= s.where.size()) return;
  // Where the new robot will be is not known here: it is a candidate everywhere until the
  // setter places it or the next rebuild does.
  PutLoose(s, n, SpatialEntry{kNaN, kNaN, kNaN, n});
}

SpatialPhase::SpatialPhase(World& w) : w_(w) {
  if (w_.Spatial.depth++ == 0 && w_.Spatial.enabled) RebuildSpatialIndex(w_);
}

SpatialPhase::~SpatialPhase() {
  if (--w_.Spatial.depth == 0) InvalidateSpatialIndex(w_);
}

float SpatialMaxRadius(World& w) {
  EnsureBuilt(w);
  return w.Spatial.maxAbsRadius;
}

// ---- eye culling ----

namespace {
// Far more than the rounding of the eyes' own float arithmetic (about 1e-6 radians).
constexpr double kCullMargin = 0.01;
constexpr double kFullTurn = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
}  // namespace

EyeCull MakeEyeCull(const std::array<EyeArc, 9>& arcs) {
  EyeCull c;
  // The eyes' arcs as intervals [lo, hi] with lo in [0, 2pi), merged where they overlap, so
  // that the usual fan of neighbouring eyes costs a single test.
  struct Interval {
    double lo, hi;
  };
  std::array<Interval, 9> iv{};
  int n = 0;
  for (const EyeArc& a : arcs) {
    const double lo = a.lo;
    const double hi = a.hi;
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
      c.all = true;
      return c;
    }
    const double width = hi >= lo ? hi - lo : hi + kFullTurn - lo;
    // The eyes keep their ends within 0..2pi; anything else is brought there.
    double start = lo;
    if (start < 0.0 || start >= kFullTurn) {
      start = std::fmod(start, kFullTurn);
      if (start < 0.0) start += kFullTurn;
    }
    // Insertion in order of start: the eyes come nearly sorted.
    int k = n++;
    while (k > 0 && iv[k - 1].lo > start) {
      iv[k] = iv[k - 1];
      --k;
    }
    iv[k] = {start, start + width};
  }
  std::array<Interval, 9> merged{};
  int m = 0;
  for (int k = 0; k < n; ++k) {
    if (m > 0 && iv[k].lo <= merged[m - 1].hi) {
      merged[m - 1].hi = std::max(merged[m - 1].hi, iv[k].hi);
    } else {
      merged[m++] = iv[k];
    }
  }
  if (m > 1 && merged[m - 1].hi >= merged[0].lo + kFullTurn) {  // the last reaches round to the first
    merged[0].hi = std::max(merged[0].hi, merged[m - 1].hi - kFullTurn);
    merged[0].lo = merged[m - 1].lo - kFullTurn;
    --m;
  }
  for (int k = 0; k < m; ++k) {
    const double width = merged[k].hi - merged[k].lo;
    if (width + 2.0 * kCullMargin >= kFullTurn) {
      c.all = true;
      return c;
    }
    // Pieces a little under a half turn wide, so half width plus margin stays below pi / 2.
    const int pieces = static_cast<int>(std::ceil(width / (0.95 * 2.0 * kHalfPi)));
    const int count = pieces < 1 ? 1 : pieces;
    const double half = width / (2.0 * count);
    for (int p = 0; p < count; ++p) {
      if (c.count >= static_cast<int>(c.cx.size())) {
        c.all = true;
        return c;
      }
      const double centre = merged[k].lo + half * (2.0 * p + 1.0);
      const double h = half + kCullMargin;
      const int e = c.count++;
      // Field angles run counter-clockwise with y pointing down: direction (cos, -sin).
      c.cx[e] = std::cos(centre);
      c.cy[e] = -std::sin(centre);
      c.cosH[e] = std::cos(h);
      c.sinH[e] = std::sin(h);
    }
  }
  return c;
}


void InitBuckets(World& w) { InvalidateSpatialIndex(w); }

}  // namespace engine
