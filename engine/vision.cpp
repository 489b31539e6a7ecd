#include "engine/vision.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "model/memory_map.h"
#include "model/numeric.h"
#include "model/spatial_query.h"
#include "model/world.h"

namespace engine {

namespace {

using namespace cells;  // the memory map (model/memory_map.h)

constexpr float kBaseHalfWidth = kVisionPi / 36.0f;

constexpr float kSightUnit = 120.0f;
constexpr float kEyeNumerator = 12000.0f;
constexpr float kEyeOffset = 120.0f;
constexpr float kEyeCap = 32000.0f;
// Room for radii that grow while the eyes of a pass run (bodies change a little per step).
constexpr float kSightSlack = 64.0f;

// Trigonometry in double, brought back to float, so results do not hang on the accuracy of
// the single-precision library routines.
float Cos(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
float Sin(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float Atan(float a) { return static_cast<float>(std::atan(static_cast<double>(a))); }

// A wild angle (a heading read from a file) is brought near 0..2pi first, so the stepwise
// folding below stays short; headings kept by the motion code are already there.
float PreFold(float a) {
  if (a > 64.0f || a < -64.0f)
    return static_cast<float>(std::fmod(static_cast<double>(a), static_cast<double>(kVisionTwoPi)));
  return a;
}

// 12000 over (gap + 120), capped; a zero gap-plus-offset gives the cap.
float EyeValue(float denominator) {
  if (denominator == 0.0f) return kEyeCap;
  float v = kEyeNumerator / denominator;
  if (v > kEyeCap) v = kEyeCap;
  return v;
}

// Registers value v for eye k (1..9) and object o: only a larger value replaces the eye's own.
void Register(Robot& r, int k, float v, int32_t o, int16_t kind, int focus) {
  if (!(static_cast<float>(r.mem[kEye1 + k - 1]) < v)) return;
  const int16_t cell = RoundToInt16(v);
  if (k == focus) {
    r.lastSeen = o;
    r.lastSeenKind = kind;
    r.mem[kEyeF] = cell;
  }
  r.mem[kEye1 + k - 1] = cell;
}

// The viewer's ref velocity cells for a seen object moving with (vx, vy).
void WriteRefVelocity(Robot& viewer, float vx, float vy) {
  const float a = viewer.aim;
  const float ca = Cos(a);
  const float sa = Sin(a);
  const int16_t up = RoundToInt16((vx * ca - vy * sa) - static_cast<float>(viewer.mem[kVelUp]));
  const int16_t dx = RoundToInt16((vx * sa + vy * ca) - static_cast<float>(viewer.mem[kVelDx]));
  viewer.mem[kRefVelUp] = up;
  viewer.mem[kRefVelDn] = ClampToInt16(-static_cast<int32_t>(up));
  viewer.mem[kRefVelDx] = dx;
  viewer.mem[kRefVelSx] = ClampToInt16(-static_cast<int32_t>(dx));
  const float fu = static_cast<float>(up);
  const float fd = static_cast<float>(dx);
  float scalar = std::sqrt(fu * fu + fd * fd);
  if (scalar > 32000.0f) scalar = 32000.0f;
  viewer.mem[kRefVelScalar] = RoundToInt16(scalar);
}

void WriteOwnStores(Robot& viewer) {
  viewer.mem[kVenom] = RoundToInt16(viewer.venom);
  viewer.mem[kPoison] = RoundToInt16(viewer.poison);
}

// Shape edges: a corner and an edge vector each.
struct Edge {
  Vector c;
  Vector e;
};
enum EdgeName { kTop = 0, kRight = 1, kBottom = 2, kLeft = 3 };

Edge ShapeEdge(const Obstacle& o, int which) {
  const float x = o.position.x;
  const float y = o.position.y;
  Edge ed;
  switch (which) {
    case kTop:
      ed.c = {x, y, 0.0f};
      ed.e = {o.width, 0.0f, 0.0f};
      break;
    case kLeft:
      ed.c = {x, y, 0.0f};
      ed.e = {0.0f, o.height, 0.0f};
      break;
    case kRight:
      ed.c = {x + o.width, y, 0.0f};
      ed.e = {0.0f, o.height, 0.0f};
      break;
    default:  // bottom
      ed.c = {x, y + o.height, 0.0f};
      ed.e = {o.width, 0.0f, 0.0f};
      break;
  }
  return ed;
}

// Whether the target is beyond the viewer's sight: the first test of looking at a robot.
// The target is at (tx, ty) with radius tr.
bool OutOfSightAt(const Robot& v, float tx, float ty, float tr, int16_t sight) {
  const float dx = tx - v.pos.x;
  const float dy = ty - v.pos.y;
  const float range = static_cast<float>(sight) * kSightUnit + tr;
  return range * range < dx * dx + dy * dy;
}

// The value the eyes would register for the target (12000 over the gap plus 120, capped).
float SightValueAt(const Robot& v, float tx, float ty, float tr) {
  const float dx = tx - v.pos.x;
  const float dy = ty - v.pos.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  const float n = len != 0.0f ? 1.0f / len : -1.0f;
  return EyeValue(1.0f / n - v.radius - tr + kEyeOffset);
}

// Whether some eye holds less than `value`: otherwise looking registers nothing.
bool SomeEyeBelow(const Robot& v, float value) {
  for (int k = 0; k < 9; ++k)
    if (static_cast<float>(v.mem[kEye1 + k]) < value) return true;
  return false;
}

// Looking at a target at (tx, ty) with radius tr: the target's record or an exact copy of
// its position and radius, so the arithmetic is the same either way.
// `known`, when given, is SightValueAt for the same target, which the caller has at hand.
void LookAtBotAt(World& w, int16_t viewer, int16_t target, float tx, float ty, float tr, const float* known,
                 int16_t sight, const std::array<EyeArc, 9>& arcs, int focus) {
  Robot& v = w.RobotArray[viewer];
  Vector d{tx - v.pos.x, ty - v.pos.y, 0.0f};
  const float dist2 = d.x * d.x + d.y * d.y;
  if (OutOfSightAt(v, tx, ty, tr, sight)) return;

  if (w.SimOpts.ShapesSeeThrough == kFalse && SightBlocked(w, viewer, target)) return;

  const float len = std::sqrt(dist2);
  const float n = len != 0.0f ? 1.0f / len : -1.0f;
  const float ux = n * d.x;
  const float uy = n * d.y;
  const float e1x = d.x + tr * uy;
  const float e1y = d.y + tr * -ux;
  const float e2x = d.x + tr * -uy;
  const float e2y = d.y + tr * ux;

  const float value = known != nullptr ? *known : SightValueAt(v, tx, ty, tr);

  const float a1 = FieldVectorAngle(e1x, e1y);
  const float a2 = FieldVectorAngle(e2x, e2y);
  const bool spanWraps = a2 > a1;

  for (int k = 1; k <= 9; ++k) {
    // An eye that already holds as much takes nothing: its arc need not be tested.
    if (!(static_cast<float>(v.mem[kEye1 + k - 1]) < value)) continue;
    const EyeArc& arc = arcs[k - 1];
    bool sees = AngleInArc(a1, arc) || AngleInArc(a2, arc);
    if (!sees) {
      const bool arcWraps = arc.hi < arc.lo;
      if (!arcWraps && !spanWraps)
        sees = a2 <= arc.lo && arc.hi <= a1;
      else if (!arcWraps && spanWraps)
        sees = arc.hi <= a1 || arc.lo >= a2;
      else if (arcWraps && spanWraps)
        sees = arc.lo >= a2 && arc.hi <= a1;
    }
    if (sees) Register(v, k, value, target, 0, focus);
  }
}

void LookAtBotWithArcs(World& w, int16_t viewer, int16_t target, int16_t sight,
                       const std::array<EyeArc, 9>& arcs, int focus) {
  const Robot& t = w.RobotArray[target];
  LookAtBotAt(w, viewer, target, t.pos.x, t.pos.y, t.radius, nullptr, sight, arcs, focus);
}

void LookAtObstaclesWithArcs(World& w, int16_t viewer, int16_t sight,
                             const std::array<EyeArc, 9>& arcs, int focus) {
  Robot& r = w.RobotArray[viewer];
  const Vector vc{r.pos.x, r.pos.y, 0.0f};
  const float L = static_cast<float>(sight) * kSightUnit + r.radius;

  // The two boundary rays of every eye; they depend only on the viewer.
  std::array<Vector, 9> ray1{};
  std::array<Vector, 9> ray2{};
  for (int k = 0; k < 9; ++k) {
    ray1[k] = {L * Cos(arcs[k].hi), L * -Sin(arcs[k].hi), 0.0f};
    ray2[k] = {L * Cos(arcs[k].lo), L * -Sin(arcs[k].lo), 0.0f};
  }

  const int count = std::min<int>(w.ObstacleCount, static_cast<int>(w.ObstacleArray.size()) - 1);
  for (int o = 1; o <= count; ++o) {
    const Obstacle& ob = w.ObstacleArray[o];
    if (ob.exists == kFalse) continue;
    const float x = ob.position.x;
    const float y = ob.position.y;
    if (vc.x + L < x || vc.x - L > x + ob.width || vc.y + L < y || vc.y - L > y + ob.height) continue;

    if (x < vc.x && vc.x < x + ob.width && y < vc.y && vc.y < y + ob.height) {
      for (int k = 0; k < 9; ++k) r.mem[kEye1 + k] = 100;
      r.lastSeen = o;
      r.lastSeenKind = 1;
      return;
    }

    // The edges that face the viewer, in the order top, right, bottom, left.
    bool facing[4] = {false, false, false, false};
    if (vc.x < x) {
      facing[kLeft] = true;
      if (vc.y < y) facing[kTop] = true;
      else if (vc.y > y + ob.height) facing[kBottom] = true;
    } else if (vc.x > x + ob.width) {
      facing[kRight] = true;
      if (vc.y < y) facing[kTop] = true;
      else if (vc.y > y + ob.height) facing[kBottom] = true;
    } else if (vc.y < y) {
      facing[kTop] = true;
    } else {
      facing[kBottom] = true;
    }

    for (int k = 1; k <= 9; ++k) {
      float closest = 32000.0f;
      for (int e = 0; e < 4; ++e) {
        if (!facing[e]) continue;
        const Edge ed = ShapeEdge(ob, e);
        const float t1 = RaySegmentHit(vc, ray1[k - 1], ed.c, ed.e);
        const float t2 = RaySegmentHit(vc, ray2[k - 1], ed.c, ed.e);
        bool have = false;
        float dist = 0.0f;
        if (t1 > 0.0f) {
          dist = t1 * L;
          have = true;
        }
        if (t2 > 0.0f) {
          const float d2 = t2 * L;
          if (!have || d2 < dist) dist = d2;
          have = true;
        }
        if (have && dist > 0.0f && dist < closest) closest = dist;
      }
      if (closest < 32000.0f) {
        const float value = EyeValue(closest - r.radius + kEyeOffset);
        Register(r, k, value, o, 1, focus);
      }
    }
  }
}

}  // namespace

EyeArc EyeArcOf(const Robot& r, int k) {
  const int d = r.mem[kEyeDir0 + k] % 1256;
  float centre = PreFold(r.aim) + static_cast<float>(5 - k) * kVisionPi / 18.0f + static_cast<float>(d) / 200.0f;
  if (!std::isfinite(centre)) centre = 0.0f;
  while (centre > kVisionTwoPi) centre -= kVisionTwoPi;
  while (centre < 0.0f) centre += kVisionTwoPi;

  float wd = static_cast<float>(r.mem[kEyeWidth0 + k] % 1256) / 400.0f;
  while (wd > kVisionPi - kBaseHalfWidth) wd -= kVisionPi;
  while (wd < -kBaseHalfWidth) wd += kVisionPi;
  const float half = kBaseHalfWidth + wd;

  EyeArc arc{centre - half, centre + half};
  if (arc.lo < 0.0f) arc.lo += kVisionTwoPi;
  if (arc.hi > kVisionTwoPi) arc.hi -= kVisionTwoPi;
  return arc;
}

std::array<EyeArc, 9> EyeArcs(const Robot& r) {
  std::array<EyeArc, 9> arcs{};
  for (int k = 1; k <= 9; ++k) arcs[k - 1] = EyeArcOf(r, k);
  return arcs;
}

bool AngleInArc(float a, const EyeArc& arc) {
  if (arc.hi < arc.lo) return a >= arc.lo || a <= arc.hi;
  return arc.lo <= a && a <= arc.hi;
}

float FieldVectorAngle(float x, float y) {
  const float yp = -y;
  if (x == 0.0f) return yp > 0.0f ? kVisionPi / 2.0f : 3.0f * kVisionPi / 2.0f;
  float a = Atan(yp / x);
  if (x < 0.0f) a += kVisionPi;
  if (a < 0.0f) a += kVisionTwoPi;
  return a;
}

int FocusEye(const Robot& r) {
  // Computed in 32 bits: the cell plus 4 cannot overflow.
  const int32_t s = static_cast<int32_t>(r.mem[kFocusEye]) + 4;
  return static_cast<int>((s < 0 ? -s : s) % 9) + 1;
}

int16_t UpdateEyes(World& w, int16_t n) {
  {
    Robot& r = w.RobotArray[n];
    r.lastSeen = 0;
    r.lastSeenKind = 0;
    r.mem[kEyeF] = 0;
    for (int k = 0; k < 9; ++k) r.mem[kEye1 + k] = 0;
  }
  // The eye cells cannot change while the eyes run, so the arcs and the focus are taken once.
  const std::array<EyeArc, 9> arcs = EyeArcs(w.RobotArray[n]);
  const int focus = FocusEye(w.RobotArray[n]);

  const int high = std::min<int>(w.HighestRobotSlot, static_cast<int>(w.RobotArray.size()) - 1);
  if (Accelerated(w)) {
    // Only the robots near enough and not certainly outside every eye are looked at, in slot
    // order; looking at the others registers nothing.
    const EyeCull cull = TurnedEyeCull(w, n, arcs);
    const Robot& v = w.RobotArray[n];
    const float vx = v.pos.x;
    const float vy = v.pos.y;
    const float sight = 12.0f * kSightUnit;
    const float box = sight + SpatialMaxRadius(w) + kSightSlack;
    // Gathered without branches: every entry is written, the end advances only for those in
    // sight range by the exact test on the copies (NaN copies always pass it). The buffer
    // only grows, so it is not cleared for every viewer.
    constexpr float kStale = std::numeric_limits<float>::infinity();
    std::vector<SpatialEntry>& near = w.Spatial.gathered;
    size_t gathered = 0;
    const bool grid = ForEachNearSpan(w, vx - box, vy - box, vx + box, vy + box,
                                      [&](const SpatialEntry* b, const SpatialEntry* e) {
      const size_t need = gathered + static_cast<size_t>(e - b);
      if (near.size() < need) near.resize(need + need / 2);
      SpatialEntry* out = near.data() + gathered;
      for (; b != e; ++b) {
        const float dx = b->x - vx;
        const float dy = b->y - vy;
        const float range = sight + b->r;
        *out = *b;
        // Stale entries (x = +infinity) are skipped: the robot is in the loose list as well.
        out += !(range * range < dx * dx + dy * dy) & (b->x != kStale);
      }
      gathered = static_cast<size_t>(out - near.data());
    });
    if (!grid) {
      constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
      if (near.size() < static_cast<size_t>(high)) near.resize(static_cast<size_t>(high));
      for (int i = 1; i <= high; ++i) near[gathered++] = SpatialEntry{kNaN, kNaN, kNaN, static_cast<int16_t>(i)};
    }
    // The grid's copies of position and radius are exact (every move and every change of
    // body goes through the setter), so the exact tests run on them and the targets' records
    // are not read. A copy with a NaN x may be a placeholder: its record is read.
    std::vector<SpatialEntry>& seen = w.Spatial.sighted;
    seen.clear();
    const bool check = w.Spatial.checkCopies;
    for (size_t g = 0; g < gathered; ++g) {
      SpatialEntry c = near[g];
      const int16_t i = c.slot;
      if (i == n || i > high) continue;
      if (std::isnan(c.x)) {
        const Robot& t = w.RobotArray[i];
        if (t.exist == kFalse) continue;
        c = SpatialEntry{t.pos.x, t.pos.y, t.radius, i};
        if (OutOfSightAt(v, c.x, c.y, c.r, 12)) continue;
      } else if (check) {
        const Robot& t = w.RobotArray[i];
        if (t.exist == kFalse || std::memcmp(&t.pos.x, &c.x, sizeof(float)) != 0 ||
            std::memcmp(&t.pos.y, &c.y, sizeof(float)) != 0 || std::memcmp(&t.radius, &c.r, sizeof(float)) != 0)
          ++w.Spatial.copyMismatches;
      }
      if (!cull.MaySee(c.x - vx, c.y - vy, c.r)) continue;
      seen.push_back(c);
    }
    std::sort(seen.begin(), seen.end(),
              [](const SpatialEntry& a, const SpatialEntry& b) { return a.slot < b.slot; });
    for (const SpatialEntry& c : seen) {
      // Eyes only take larger values, so a target no eye would take is passed over.
      const float value = SightValueAt(w.RobotArray[n], c.x, c.y, c.r);
      if (SomeEyeBelow(w.RobotArray[n], value)) LookAtBotAt(w, n, c.slot, c.x, c.y, c.r, &value, 12, arcs, focus);
    }
  } else {
    for (int i = 1; i <= high; ++i) {
      if (i == n || w.RobotArray[i].exist == kFalse) continue;
      LookAtBotWithArcs(w, n, static_cast<int16_t>(i), 12, arcs, focus);
    }
  }
  if (w.SimOpts.ShapesVisible != kFalse) LookAtObstaclesWithArcs(w, n, 12, arcs, focus);
  return static_cast<int16_t>(w.RobotArray[n].lastSeen);
}

void LookAtBot(World& w, int16_t viewer, int16_t target, int16_t sight) {
  const Robot& r = w.RobotArray[viewer];
  LookAtBotWithArcs(w, viewer, target, sight, EyeArcs(r), FocusEye(r));
}

void LookAtObstacles(World& w, int16_t viewer, int16_t sight) {
  const Robot& r = w.RobotArray[viewer];
  LookAtObstaclesWithArcs(w, viewer, sight, EyeArcs(r), FocusEye(r));
}

bool SightBlocked(const World& w, int16_t a, int16_t b) {
  const int count = std::min<int>(w.ObstacleCount, static_cast<int>(w.ObstacleArray.size()) - 1);
  for (int o = 1; o <= count; ++o) {
    if (w.ObstacleArray[o].exists == kFalse) continue;
    if (SegmentCrossesObstacle(w, a, b, static_cast<int16_t>(o))) return true;
  }
  return false;
}

bool SegmentCrossesObstacle(const World& w, int16_t a, int16_t b, int16_t o) {
  const Vector p = w.RobotArray[a].pos;
  const Vector q = w.RobotArray[b].pos;
  const Obstacle& ob = w.ObstacleArray[o];
  const float x = ob.position.x;
  const float y = ob.position.y;
  if (x > std::max(p.x, q.x) || x + ob.width < std::min(p.x, q.x) || y > std::max(p.y, q.y) ||
      y + ob.height < std::min(p.y, q.y))
    return false;

  const float dx = q.x - p.x;
  const float dy = q.y - p.y;
  for (int which : {kTop, kLeft, kRight, kBottom}) {
    const Edge ed = ShapeEdge(ob, which);
    const float den = dx * ed.e.y - dy * ed.e.x;
    if (den == 0.0f) continue;
    const float wx = ed.c.x - p.x;
    const float wy = ed.c.y - p.y;
    const float t = (wx * ed.e.y - wy * ed.e.x) / den;
    const float s = (wx * dy - wy * dx) / den;
    if (t >= 0.0f && t <= 1.0f && s >= 0.0f && s <= 1.0f) return true;
  }
  return false;
}

float RaySegmentHit(const Vector& P, const Vector& R, const Vector& Q, const Vector& S) {
  const float den = R.x * S.y - R.y * S.x;
  if (den == 0.0f) return 0.0f;
  const float wx = Q.x - P.x;
  const float wy = Q.y - P.y;
  const float t = (wx * S.y - wy * S.x) / den;
  const float u = (wx * R.y - wy * R.x) / den;
  if (t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f) return t;
  return 0.0f;
}

void WriteRefVars(World& w, int16_t viewer, int16_t seen) {
  Robot& v = w.RobotArray[viewer];
  if (v.corpse != kFalse) return;
  Robot& s = w.RobotArray[seen];

  v.mem[kRefType] = 0;
  for (int i = 1; i <= 8; ++i) v.mem[kRefUp + i - 1] = s.occurrences[i];
  v.mem[kRefNrg] = s.nrg < 32001.0f ? RoundToInt16(s.nrg) : int16_t{32000};
  v.mem[kRefAge] = s.age < 32001 ? ClampToInt16(s.age) : int16_t{32000};
  for (int i = 0; i < 5; ++i) v.mem[kIn1 + i] = s.mem[kOut1 + i];
  v.mem[kRefAim] = s.mem[kAim];
  v.mem[kRefTie] = s.occurrences[9];
  v.mem[kRefShell] = RoundToInt16(s.shell);
  v.mem[kRefBody] = RoundToInt16(s.body);
  v.mem[kRefYPos] = s.mem[kYPos];
  v.mem[kRefXPos] = s.mem[kXPos];
  WriteRefVelocity(v, s.vel.x, s.vel.y);
  v.mem[kRefPoison] = s.mem[kPoison];
  v.mem[kRefVenom] = s.mem[kVenom];
  v.mem[kRefKills] = ClampToInt16(s.kills);  // a count beyond the cell shows as its largest value
  v.mem[kRefMulti] = s.multibot != kFalse ? 1 : 0;
  const int16_t loc = v.mem[kMemLoc];
  if (loc >= 1 && loc <= 1000) v.mem[kMemVal] = s.mem[loc];
  v.mem[kRefFixed] = s.fixed != kFalse ? 1 : 0;
  WriteOwnStores(v);
  if (loc >= kEye1 && loc <= kEye9) s.eyesRead = kTrue;
}

void WriteShapeRefVars(World& w, int16_t viewer, int16_t shape) {
  Robot& v = w.RobotArray[viewer];
  if (v.corpse != kFalse) return;
  const Obstacle& ob = w.ObstacleArray[shape];

  v.mem[kRefType] = 1;
  for (int i = 0; i < 8; ++i) v.mem[kRefUp + i] = 0;
  for (int cell : {kRefNrg, kRefAge, kRefAim, kRefTie, kRefShell, kRefBody, kRefPoison, kRefVenom,
                   kRefKills, kRefMulti, kMemVal})
    v.mem[cell] = 0;
  for (int i = 0; i < 5; ++i) v.mem[kIn1 + i] = 0;
  v.mem[kRefXPos] = RoundToInt16(std::clamp(ob.position.x, -32000.0f, 32000.0f));
  v.mem[kRefYPos] = RoundToInt16(std::clamp(ob.position.y, -32000.0f, 32000.0f));
  WriteRefVelocity(v, ob.velocity.x, ob.velocity.y);
  v.mem[kRefFixed] = (ob.velocity.x == 0.0f && ob.velocity.y == 0.0f) ? 1 : 0;
  WriteOwnStores(v);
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
    const int d = r.mem[kEyeDir0 + k] % 1256;
    const double centre = static_cast<double>(static_cast<float>(5 - k) * kVisionPi / 18.0f) +
                          static_cast<double>(static_cast<float>(d) / 200.0f);
    float wd = static_cast<float>(r.mem[kEyeWidth0 + k] % 1256) / 400.0f;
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
    cells[static_cast<size_t>(k - 1)] = r.mem[kEyeDir0 + k];
    cells[static_cast<size_t>(k + 8)] = r.mem[kEyeWidth0 + k];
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

}  // namespace engine
