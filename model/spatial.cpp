#include "model/spatial.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "model/spatial_query.h"
#include "model/world.h"

namespace model {

namespace {

// The grid reaches this far beyond the field; robots further out sit in the loose list.
constexpr float kGridMargin = 2048.0f;
constexpr int32_t kOffGrid = -1;
constexpr int32_t kUnindexed = -2;
constexpr int32_t kLooseBase = -3;  // where[n] = kLooseBase - i: entry i of the loose list

bool Finite(float v) { return std::isfinite(v); }

int32_t CellFor(const SpatialIndex& s, float x, float y) {
  if (!Finite(x) || !Finite(y)) return kOffGrid;
  const float fx = (x - s.originX) / s.cell;
  const float fy = (y - s.originY) / s.cell;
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

// Voids the looks worked out ahead of the viewers that may see a robot at (x, y) with radius r.
void VoidLooksNear(World& w, float x, float y, float r) {
  LookWatch& watch = w.Spatial.watch;
  if (!(std::isfinite(x) && std::isfinite(y) && std::isfinite(r))) {
    watch.all = true;
    return;
  }
  // The eyes see a target when its distance is at most their range plus its radius: the square
  // test below keeps a margin of a twip on that.
  const float reach = watch.sight + std::fabs(r) + 1.0f;
  const float reach2 = reach * reach;
  const bool placed = ForEachNearDiscSpan(w, x, y, reach, [&](const SpatialEntry* b, const SpatialEntry* e) {
    for (; b != e; ++b) {
      const float dx = b->x - x;
      const float dy = b->y - y;
      // NaN copies (robots not placed yet) are voided too.
      if (!(dx * dx + dy * dy > reach2) && b->slot > 0 && static_cast<size_t>(b->slot) < watch.voided.size())
        watch.voided[static_cast<size_t>(b->slot)] = 1;
    }
  });
  if (!placed) watch.all = true;
}

// Robot n's copy is about to change to `now`: the looks it may concern are voided.
void WatchChange(World& w, int16_t n, const SpatialEntry& now) {
  const SpatialIndex& s = w.Spatial;
  const int32_t at = s.where[n];
  const SpatialEntry* was = at >= 0 ? &s.entries[static_cast<size_t>(at)]
                            : at <= kLooseBase ? &s.loose[static_cast<size_t>(kLooseBase - at)]
                                               : nullptr;
  if (was == nullptr || std::memcmp(&was->x, &now.x, sizeof(float)) != 0 ||
      std::memcmp(&was->y, &now.y, sizeof(float)) != 0) {
    w.Spatial.watch.all = true;  // not indexed, or moved
    return;
  }
  if (std::memcmp(&was->r, &now.r, sizeof(float)) == 0) return;
  VoidLooksNear(w, now.x, now.y, std::max(std::fabs(was->r), std::fabs(now.r)));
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

// The grid covers the field with a margin, cut down to the live robots' extent with the same
// margin: a small group on a vast field gets fine cells. Cells grow until there are few enough.
void PlaceGrid(World& w, int high) {
  SpatialIndex& s = w.Spatial;
  const double margin = kGridMargin;
  double x0 = -margin, y0 = -margin;
  double x1 = static_cast<double>(std::max<int32_t>(w.SimOpts.FieldWidth, 1)) + margin;
  double y1 = static_cast<double>(std::max<int32_t>(w.SimOpts.FieldHeight, 1)) + margin;
  constexpr double kInfinite = std::numeric_limits<double>::infinity();
  double bx0 = kInfinite, by0 = kInfinite, bx1 = -kInfinite, by1 = -kInfinite;
  for (int i = 1; i <= high; ++i) {
    const Robot& r = w.RobotArray[i];
    if (r.exist == kFalse || !Finite(r.pos.x) || !Finite(r.pos.y)) continue;
    bx0 = std::min(bx0, static_cast<double>(r.pos.x));
    by0 = std::min(by0, static_cast<double>(r.pos.y));
    bx1 = std::max(bx1, static_cast<double>(r.pos.x));
    by1 = std::max(by1, static_cast<double>(r.pos.y));
  }
  if (bx0 <= bx1) {
    x0 = std::max(x0, bx0 - margin);
    y0 = std::max(y0, by0 - margin);
    x1 = std::min(x1, bx1 + margin);
    y1 = std::min(y1, by1 + margin);
  }
  if (!(x0 < x1)) x1 = x0 + 1.0;  // every robot outside the field: an empty grid
  if (!(y0 < y1)) y1 = y0 + 1.0;
  double cell = kSpatialCell;
  double cols = std::ceil((x1 - x0) / cell);
  double rows = std::ceil((y1 - y0) / cell);
  while (cols * rows > static_cast<double>(kMaxSpatialCells)) {
    cell *= 2.0;
    cols = std::ceil((x1 - x0) / cell);
    rows = std::ceil((y1 - y0) / cell);
  }
  s.originX = static_cast<float>(x0);
  s.originY = static_cast<float>(y0);
  s.cell = static_cast<float>(cell);
  s.inverseCell = static_cast<float>(1.0 / cell);
  s.cols = std::max(1, static_cast<int>(cols));
  s.rows = std::max(1, static_cast<int>(rows));
}

void RebuildSpatialIndex(World& w) {
  SpatialIndex& s = w.Spatial;
  if (s.watch.on) s.watch.all = true;
  const int high = std::min<int>(w.HighestRobotSlot, static_cast<int>(w.RobotArray.size()) - 1);
  PlaceGrid(w, high);
  const size_t ncells = static_cast<size_t>(s.cols) * static_cast<size_t>(s.rows);
  s.where.assign(w.RobotArray.size(), kUnindexed);
  s.motion.resize(w.RobotArray.size());
  s.cellOfSlot.assign(w.RobotArray.size(), kOffGrid);
  s.loose.clear();
  s.maxAbsRadius = 0.0f;
  // Counting sort by cell, slots ascending within a cell: cells of a row lie side by side.
  s.cellStart.assign(ncells + 1, 0);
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
    s.motion[static_cast<size_t>(i)] = SpatialMotion{r.vel.x, r.vel.y};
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

void InvalidateSpatialIndex(World& w) {
  w.Spatial.built = false;
  if (w.Spatial.watch.on) w.Spatial.watch.all = true;
}

void SpatialMoved(World& w, int16_t n) {
  SpatialIndex& s = w.Spatial;
  if (!s.built || n < 1 || static_cast<size_t>(n) >= s.where.size()) return;
  const Robot& r = w.RobotArray[n];
  if (s.watch.on && !s.watch.all) WatchChange(w, n, EntryOf(r, n));
  NoteRadius(s, r.radius);
  s.motion[static_cast<size_t>(n)] = SpatialMotion{r.vel.x, r.vel.y};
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
  if (s.watch.on) s.watch.all = true;
  PutLoose(s, n, SpatialEntry{kNaN, kNaN, kNaN, n});
}

void SpatialRemoved(World& w, int16_t n) {
  SpatialIndex& s = w.Spatial;
  if (!s.built || n < 1 || static_cast<size_t>(n) >= s.where.size()) return;
  const int32_t at = s.where[n];
  if (s.watch.on && !s.watch.all) {
    const SpatialEntry* was = at >= 0 ? &s.entries[static_cast<size_t>(at)]
                              : at <= kLooseBase ? &s.loose[static_cast<size_t>(kLooseBase - at)]
                                                 : nullptr;
    if (was != nullptr) VoidLooksNear(w, was->x, was->y, was->r);
  }
  if (at >= 0) s.entries[static_cast<size_t>(at)].x = kInf;
  else if (at <= kLooseBase) s.loose[static_cast<size_t>(kLooseBase - at)].x = kInf;
  s.where[n] = kUnindexed;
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

void InitBuckets(World& w) { InvalidateSpatialIndex(w); }

}  // namespace model
