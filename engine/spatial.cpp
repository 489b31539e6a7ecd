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
  s.cols = std::max(1, static_cast<int>(cols));
  s.rows = std::max(1, static_cast<int>(rows));
}

void RebuildSpatialIndex(World& w) {
  SpatialIndex& s = w.Spatial;
  const int high = std::min<int>(w.HighestRobotSlot, static_cast<int>(w.RobotArray.size()) - 1);
  PlaceGrid(w, high);
  const size_t ncells = static_cast<size_t>(s.cols) * static_cast<size_t>(s.rows);
  s.where.assign(w.RobotArray.size(), kUnindexed);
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

void SpatialRemoved(World& w, int16_t n) {
  SpatialIndex& s = w.Spatial;
  if (!s.built || n < 1 || static_cast<size_t>(n) >= s.where.size()) return;
  const int32_t at = s.where[n];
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

// ---- eye culling ----

namespace {
// Far more than the rounding of the eyes' own float arithmetic (about 1e-6 radians).
constexpr double kCullMargin = 0.01;
constexpr double kFullTurn = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
}  // namespace

namespace {

// An arc as a start angle and a width, both in double.
struct ArcSpan {
  double start, width;
};

// The merged pieces of a set of arcs: centre angles and half widths (margin included).
struct CullPieces {
  std::array<double, 16> centre{}, half{};
  int count = 0;
  bool all = false;
};

CullPieces MergeArcs(const std::array<ArcSpan, 9>& spans, double margin) {
  CullPieces c;
  // The arcs as intervals [lo, hi] with lo in [0, 2pi), merged where they overlap, so that
  // the usual fan of neighbouring eyes costs a single test.
  struct Interval {
    double lo, hi;
  };
  std::array<Interval, 9> iv{};
  int n = 0;
  for (const ArcSpan& a : spans) {
    if (!std::isfinite(a.start) || !std::isfinite(a.width)) {
      c.all = true;
      return c;
    }
    double start = a.start;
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
    iv[k] = {start, start + a.width};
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
    if (width + 2.0 * margin >= kFullTurn) {
      c.all = true;
      return c;
    }
    // Pieces a little under a half turn wide, so half width plus margin stays below pi / 2.
    const int pieces = static_cast<int>(std::ceil(width / (0.95 * 2.0 * kHalfPi)));
    const int count = pieces < 1 ? 1 : pieces;
    const double half = width / (2.0 * count);
    for (int p = 0; p < count; ++p) {
      if (c.count >= static_cast<int>(c.centre.size())) {
        c.all = true;
        return c;
      }
      const int e = c.count++;
      c.centre[e] = merged[k].lo + half * (2.0 * p + 1.0);
      c.half[e] = half + margin;
    }
  }
  return c;
}

}  // namespace

EyeCull MakeEyeCull(const std::array<EyeArc, 9>& arcs) {
  std::array<ArcSpan, 9> spans{};
  for (size_t k = 0; k < arcs.size(); ++k) {
    const double lo = arcs[k].lo;
    const double hi = arcs[k].hi;
    spans[k] = {lo, hi >= lo ? hi - lo : hi + kFullTurn - lo};
  }
  const CullPieces p = MergeArcs(spans, kCullMargin);
  EyeCull c;
  c.all = p.all;
  if (c.all) return c;
  c.count = p.count;
  for (int e = 0; e < p.count; ++e) {
    // Field angles run counter-clockwise with y pointing down: direction (cos, -sin).
    c.cx[e] = std::cos(p.centre[e]);
    c.cy[e] = -std::sin(p.centre[e]);
    c.cosH[e] = std::cos(p.half[e]);
    c.sinH[e] = std::sin(p.half[e]);
  }
  return c;
}

namespace {

// The eye direction and width cells, the heading cell and the base half width, as the eyes
// read them.
constexpr int kEyeDirCell0 = 520;
constexpr int kEyeWidthCell0 = 530;
// The eyes' own float arithmetic puts an arc within about 1e-5 radians of the exact angle
// (the float heading plus offsets, and folding by the float 2pi); this covers it with room.
constexpr double kTurnMargin = 1e-4;
// Headings beyond this are folded by the eyes with fmod first: culled from the arcs instead.
constexpr float kTameHeading = 64.0f;

// The merged pieces at heading 0 from the eye cells alone, in the field's direction form.
void MakeUnturned(const Robot& r, EyeCullCache& cache) {
  const float baseHalf = kVisionPi / 36.0f;
  std::array<ArcSpan, 9> spans{};
  for (int k = 1; k <= 9; ++k) {
    // As the eyes compute them, but with the heading left out (it only turns the arcs).
    const int d = r.mem[kEyeDirCell0 + k] % 1256;
    const double centre = static_cast<double>(static_cast<float>(5 - k) * kVisionPi / 18.0f) +
                          static_cast<double>(static_cast<float>(d) / 200.0f);
    float wd = static_cast<float>(r.mem[kEyeWidthCell0 + k] % 1256) / 400.0f;
    while (wd > kVisionPi - baseHalf) wd -= kVisionPi;
    while (wd < -baseHalf) wd += kVisionPi;
    const double half = static_cast<double>(baseHalf + wd);
    spans[static_cast<size_t>(k - 1)] = {centre - half, 2.0 * half};
  }
  const CullPieces p = MergeArcs(spans, kCullMargin + kTurnMargin);
  cache.all = p.all;
  cache.count = p.all ? 0 : p.count;
  for (int e = 0; e < cache.count; ++e) {
    cache.cosC[e] = std::cos(p.centre[e]);
    cache.sinC[e] = std::sin(p.centre[e]);
    cache.cosH[e] = std::cos(p.half[e]);
    cache.sinH[e] = std::sin(p.half[e]);
  }
}

}  // namespace

EyeCull TurnedEyeCull(World& w, int16_t n, const std::array<EyeArc, 9>& arcs) {
  const Robot& r = w.RobotArray[n];
  const float aim = r.aim;
  if (!(aim >= -kTameHeading && aim <= kTameHeading)) return MakeEyeCull(arcs);
  std::vector<EyeCullCache>& caches = w.Spatial.eyeCulls;
  if (caches.size() < w.RobotArray.size()) caches.resize(w.RobotArray.size());
  EyeCullCache& cache = caches[static_cast<size_t>(n)];
  std::array<int16_t, 18> cells;
  for (int k = 1; k <= 9; ++k) {
    cells[static_cast<size_t>(k - 1)] = r.mem[kEyeDirCell0 + k];
    cells[static_cast<size_t>(k + 8)] = r.mem[kEyeWidthCell0 + k];
  }
  if (!cache.valid || cache.cells != cells) {
    MakeUnturned(r, cache);
    cache.cells = cells;
    cache.valid = true;
  }
  EyeCull c;
  c.all = cache.all;
  if (c.all) return c;
  c.count = cache.count;
  // Turned by the heading: the direction of angle (centre + aim) is (cos, -sin).
  const double ca = std::cos(static_cast<double>(aim));
  const double sa = std::sin(static_cast<double>(aim));
  for (int e = 0; e < c.count; ++e) {
    c.cx[e] = cache.cosC[e] * ca - cache.sinC[e] * sa;
    c.cy[e] = -(cache.sinC[e] * ca + cache.cosC[e] * sa);
    c.cosH[e] = cache.cosH[e];
    c.sinH[e] = cache.sinH[e];
  }
  return c;
}

void InitBuckets(World& w) { InvalidateSpatialIndex(w); }

}  // namespace engine
