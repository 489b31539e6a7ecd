#include "engine/vision.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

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

// The viewer's ref velocity cells for a seen object moving with (vx, vy); ca and sa are the
// Cos and Sin of the viewer's heading.
void WriteRefVelocity(Robot& viewer, float vx, float vy, float ca, float sa) {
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

// Whether an eye's arc meets the span of a target whose edges lie at angles a1 and a2 (the span
// runs counter-clockwise from a2 to a1, through 0 when a2 > a1).
bool ArcMeetsSpan(const EyeArc& arc, float a1, float a2) {
  if (AngleInArc(a1, arc) || AngleInArc(a2, arc)) return true;
  const bool spanWraps = a2 > a1;
  const bool arcWraps = arc.hi < arc.lo;
  if (!arcWraps && !spanWraps) return a2 <= arc.lo && arc.hi <= a1;
  if (!arcWraps && spanWraps) return arc.hi <= a1 || arc.lo >= a2;
  if (arcWraps && spanWraps) return arc.lo >= a2 && arc.hi <= a1;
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

  for (int k = 1; k <= 9; ++k) {
    // An eye that already holds as much takes nothing: its arc need not be tested.
    if (!(static_cast<float>(v.mem[kEye1 + k - 1]) < value)) continue;
    if (ArcMeetsSpan(arcs[k - 1], a1, a2)) Register(v, k, value, target, 0, focus);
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

namespace {

// ---- looking without angles ----
//
// An eye sees a target when the eye's arc and the target's span of directions meet. Today's
// angle path works with the float angles of the arc's ends (lo, hi) and of the target's two
// edges (a1, a2). Those are angles of directions the eyes also know as vectors: the arc's ends
// are the cached edges turned by the heading, and the target's edges are the vectors e1 and e2
// the angles are taken of. Two arcs of a circle meet exactly when the start of one lies in the
// other, and "direction e lies within a cone" is a sign test of cross products. Every such
// test whose cross product is further from zero than a margin gives the result the angles
// give; the margin covers the rounding of the float angles (a few float ulps of 2 pi) and of
// the turned edges. A test within the margin, an edge near angle 0 (where the float angles
// jump between 0 and 2 pi) or an arc so close to a full turn that the float ends decide
// whether it is nearly empty or nearly full, falls back to the angles themselves.

// Margin of the sign tests, as the sine of an angle; far above the rounding of headings
// within kTameAim.
constexpr float kExactMargin = 2e-5f;
// Headings within this are turned exactly enough for the margin; others take the angles.
constexpr float kTameAim = 8.0f;

// The eye edges of one viewer at its heading (y upward), in float, eye k in lane k - 1 (three
// lanes to spare); per lane whether the eye spans more than a half turn and whether only its
// angles can tell what it covers.
struct TurnedEyes {
  static constexpr int kLanes = 12;
  alignas(16) std::array<float, kLanes> lx{}, ly{}, hx{}, hy{};
  alignas(16) std::array<int32_t, kLanes> wide{};    // -1 wide, 0 not
  alignas(16) std::array<int32_t, kLanes> unsure{};  // -1 unsure, 0 not
};

// Per eye (bit k - 1 for eye k): whether it sees a target, and whether only the angles can tell.
struct EyeVerdicts {
  uint32_t sees = 0;
  uint32_t unsure = 0;
};

// Whether eye k - 1's lane sees the span from E2 counter-clockwise to E1 (y upward, a cone
// below a half turn): the eye's start within the span, or the span's start (E2) within the eye.
// Each cone test is the sign of a cross product, taken only when it is further from zero than
// the margin (m1 and m2: the margin scaled by |E1| and |E2|). Gives 1 (sees), -1 (does not) or
// 0 (only the angles can tell); the same arithmetic as one lane of EyesMeetSpan.
float LaneMeetsSpan(const TurnedEyes& t, size_t k, float e1x, float e1y, float e2x, float e2y, float m1, float m2) {
  auto sure = [](float c, float m) { return static_cast<float>((c > m) - (c < -m)); };
  const float s1 = sure(e2x * t.ly[k] - e2y * t.lx[k], m2);  // start left of E2
  const float s2 = sure(t.lx[k] * e1y - t.ly[k] * e1x, m1);  // E1 left of start
  const float s4 = sure(e2x * t.hy[k] - e2y * t.hx[k], m2);  // end left of E2
  const float startInSpan = std::min(s1, s2);
  // E2 within the eye: between its start and end for an eye below a half turn, else not
  // within the rest of the circle.
  const float spanStartInEye = t.wide[k] != 0 ? std::max(s4, -s1) : std::min(-s1, s4);
  return t.unsure[k] != 0 ? 0.0f : std::max(startInSpan, spanStartInEye);
}

// LaneMeetsSpan for the eyes in `which` (bit k - 1 for eye k), as masks: a single eye by itself,
// several four lanes at a time, skipping groups of four with none of them.
EyeVerdicts EyesMeetSpan(const TurnedEyes& t, uint32_t which, float e1x, float e1y, float e2x, float e2y, float m1,
                         float m2) {
  EyeVerdicts v;
  if ((which & (which - 1)) == 0) {
    const float r = LaneMeetsSpan(t, static_cast<size_t>(std::countr_zero(which)), e1x, e1y, e2x, e2y, m1, m2);
    v.sees = r > 0.0f ? which : 0;
    v.unsure = r == 0.0f ? which : 0;
    return v;
  }
#if defined(__SSE2__)
  const __m128 E1x = _mm_set1_ps(e1x), E1y = _mm_set1_ps(e1y), E2x = _mm_set1_ps(e2x), E2y = _mm_set1_ps(e2y);
  const __m128 M1 = _mm_set1_ps(m1), M2 = _mm_set1_ps(m2), nM1 = _mm_set1_ps(-m1), nM2 = _mm_set1_ps(-m2);
  const __m128 one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps();
  // 1 above the margin, -1 below minus the margin, 0 between (and for NaN).
  auto sure = [&](__m128 c, __m128 m, __m128 nm) {
    return _mm_sub_ps(_mm_and_ps(_mm_cmpgt_ps(c, m), one), _mm_and_ps(_mm_cmplt_ps(c, nm), one));
  };
  for (int g = 0; g < TurnedEyes::kLanes; g += 4) {
    if (((which >> g) & 15u) == 0) continue;
    const __m128 lx = _mm_load_ps(&t.lx[static_cast<size_t>(g)]), ly = _mm_load_ps(&t.ly[static_cast<size_t>(g)]);
    const __m128 hx = _mm_load_ps(&t.hx[static_cast<size_t>(g)]), hy = _mm_load_ps(&t.hy[static_cast<size_t>(g)]);
    const __m128 s1 = sure(_mm_sub_ps(_mm_mul_ps(E2x, ly), _mm_mul_ps(E2y, lx)), M2, nM2);
    const __m128 s2 = sure(_mm_sub_ps(_mm_mul_ps(lx, E1y), _mm_mul_ps(ly, E1x)), M1, nM1);
    const __m128 s4 = sure(_mm_sub_ps(_mm_mul_ps(E2x, hy), _mm_mul_ps(E2y, hx)), M2, nM2);
    const __m128 ns1 = _mm_sub_ps(zero, s1);
    const __m128 startInSpan = _mm_min_ps(s1, s2);
    const __m128 wide = _mm_load_ps(reinterpret_cast<const float*>(&t.wide[static_cast<size_t>(g)]));
    const __m128 unsure = _mm_load_ps(reinterpret_cast<const float*>(&t.unsure[static_cast<size_t>(g)]));
    const __m128 spanStartInEye = _mm_or_ps(_mm_and_ps(wide, _mm_max_ps(s4, ns1)), _mm_andnot_ps(wide, _mm_min_ps(ns1, s4)));
    const __m128 r = _mm_andnot_ps(unsure, _mm_max_ps(startInSpan, spanStartInEye));
    v.sees |= static_cast<uint32_t>(_mm_movemask_ps(_mm_cmpgt_ps(r, zero))) << g;
    v.unsure |= static_cast<uint32_t>(_mm_movemask_ps(_mm_cmpeq_ps(r, zero))) << g;
  }
#else
  for (uint32_t m = which; m != 0; m &= m - 1) {
    const uint32_t bit = m & (~m + 1);
    const float r = LaneMeetsSpan(t, static_cast<size_t>(std::countr_zero(m)), e1x, e1y, e2x, e2y, m1, m2);
    if (r > 0.0f) v.sees |= bit;
    if (r == 0.0f) v.unsure |= bit;
  }
#endif
  v.sees &= which;
  v.unsure &= which;
  return v;
}

// The nine eye cells of one viewer while its accelerated eyes run, kept apart from its memory
// until they are done, so that each test reads them whole instead of from cells just written.
// Eye k is element k - 1.
class EyeCells {
 public:
  // The eyes (bit k - 1 for eye k) whose cell is below `value`: the ones that would take it.
  uint32_t Below(float value) const {
#if defined(__SSE2__)
    const __m128i cells = _mm_load_si128(reinterpret_cast<const __m128i*>(c_.data()));
    const __m128 lo = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(cells, cells), 16));
    const __m128 hi = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(cells, cells), 16));
    const __m128 x = _mm_set1_ps(value);
    return static_cast<uint32_t>(_mm_movemask_ps(_mm_cmplt_ps(lo, x))) |
           (static_cast<uint32_t>(_mm_movemask_ps(_mm_cmplt_ps(hi, x))) << 4) |
           (static_cast<uint32_t>(static_cast<float>(c_[8]) < value) << 8);
#else
    uint32_t m = 0;
    for (size_t k = 0; k < 9; ++k) m |= static_cast<uint32_t>(static_cast<float>(c_[k]) < value) << k;
    return m;
#endif
  }
  // Puts `cell` into the eyes of `eyes`.
  void Set(uint32_t eyes, int16_t cell) {
#if defined(__SSE2__)
    const __m128i lane = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
    const __m128i pick =
        _mm_cmpeq_epi16(_mm_and_si128(_mm_set1_epi16(static_cast<int16_t>(eyes & 255u)), lane), lane);
    __m128i* at = reinterpret_cast<__m128i*>(c_.data());
    const __m128i old = _mm_load_si128(at);
    _mm_store_si128(at, _mm_or_si128(_mm_and_si128(pick, _mm_set1_epi16(cell)), _mm_andnot_si128(pick, old)));
    if ((eyes & 256u) != 0) c_[8] = cell;
#else
    for (size_t k = 0; k < 9; ++k)
      if (((eyes >> k) & 1u) != 0) c_[k] = cell;
#endif
  }
  // The smallest of the nine, as the registering compares them.
  float Smallest() const {
#if defined(__SSE2__)
    __m128i m = _mm_load_si128(reinterpret_cast<const __m128i*>(c_.data()));
    m = _mm_min_epi16(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = _mm_min_epi16(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
    m = _mm_min_epi16(m, _mm_shufflelo_epi16(m, _MM_SHUFFLE(2, 3, 0, 1)));
    return static_cast<float>(std::min(static_cast<int16_t>(_mm_cvtsi128_si32(m)), c_[8]));
#else
    return static_cast<float>(*std::min_element(c_.begin(), c_.begin() + 9));
#endif
  }
  int16_t operator[](size_t k) const { return c_[k]; }

 private:
  alignas(16) std::array<int16_t, 16> c_{};  // elements 9.. unused
};

// What the looks need of the targets of one viewer, one array per quantity, target g at
// index g: its sight value, its edges E1 and E2 (y upward) as LookAtBotAt makes them, the
// margins of the sign tests scaled by their lengths, and whether the span is clear of the
// cases only the angles can tell (1 or 0).
struct Sightings {
  static constexpr size_t kFields = 8;
  float* value;
  float* e1x;
  float* e1y;
  float* e2x;
  float* e2y;
  float* m1;
  float* m2;
  float* clear;
  Sightings(float* base, size_t stride)
      : value(base),
        e1x(base + stride),
        e1y(base + 2 * stride),
        e2x(base + 3 * stride),
        e2y(base + 4 * stride),
        m1(base + 5 * stride),
        m2(base + 6 * stride),
        clear(base + 7 * stride) {}
};

// The sightings of `count` targets c[0..count) by a viewer at (vx, vy) with radius vr, in the
// arithmetic of SightValueAt and LookAtBotAt, four at a time. c must hold entries up to the
// next multiple of four past count.
void SightingsOf(const SpatialEntry* c, size_t count, float vx, float vy, float vr, const Sightings& out) {
#if defined(__SSE2__)
  const __m128 vvx = _mm_set1_ps(vx), vvy = _mm_set1_ps(vy), vvr = _mm_set1_ps(vr);
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), minusOne = _mm_set1_ps(-1.0f);
  const __m128 offset = _mm_set1_ps(kEyeOffset), numerator = _mm_set1_ps(kEyeNumerator), cap = _mm_set1_ps(kEyeCap);
  const __m128 margin = _mm_set1_ps(kExactMargin);
  const __m128 sign = _mm_set1_ps(-0.0f);
  for (size_t g = 0; g < count; g += 4) {
    const FourEntries four = LoadFourEntries(c + g);
    const __m128 x = four.x, y = four.y, r = four.r;
    const __m128 dx = _mm_sub_ps(x, vvx), dy = _mm_sub_ps(y, vvy);
    const __m128 len = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)));
    const __m128 nonzero = _mm_cmpneq_ps(len, zero);
    const __m128 inv = _mm_or_ps(_mm_and_ps(nonzero, _mm_div_ps(one, len)), _mm_andnot_ps(nonzero, minusOne));
    const __m128 den = _mm_add_ps(_mm_sub_ps(_mm_sub_ps(_mm_div_ps(one, inv), vvr), r), offset);
    // EyeValue: the cap for a zero denominator or a quotient above it.
    __m128 value = _mm_div_ps(numerator, den);
    const __m128 capped = _mm_or_ps(_mm_cmpgt_ps(value, cap), _mm_cmpeq_ps(den, zero));
    value = _mm_or_ps(_mm_and_ps(capped, cap), _mm_andnot_ps(capped, value));
    // The edges, field coordinates first, then y upward.
    const __m128 ux = _mm_mul_ps(inv, dx), uy = _mm_mul_ps(inv, dy);
    const __m128 e1x = _mm_add_ps(dx, _mm_mul_ps(r, uy));
    const __m128 e1y = _mm_add_ps(dy, _mm_mul_ps(r, _mm_xor_ps(ux, sign)));
    const __m128 e2x = _mm_add_ps(dx, _mm_mul_ps(r, _mm_xor_ps(uy, sign)));
    const __m128 e2y = _mm_add_ps(dy, _mm_mul_ps(r, ux));
    const __m128 E1y = _mm_xor_ps(e1y, sign), E2y = _mm_xor_ps(e2y, sign);
    const __m128 n1 = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(e1x, e1x), _mm_mul_ps(E1y, E1y)));
    const __m128 n2 = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(e2x, e2x), _mm_mul_ps(E2y, E2y)));
    const __m128 m1 = _mm_mul_ps(margin, n1), m2 = _mm_mul_ps(margin, n2);
    const __m128 cone = _mm_cmpgt_ps(_mm_sub_ps(_mm_mul_ps(e2x, E1y), _mm_mul_ps(E2y, e1x)), _mm_mul_ps(m1, n2));
    const __m128 abs1 = _mm_andnot_ps(sign, E1y), abs2 = _mm_andnot_ps(sign, E2y);
    const __m128 seam1 = _mm_and_ps(_mm_cmpgt_ps(e1x, zero), _mm_cmple_ps(abs1, m1));
    const __m128 seam2 = _mm_and_ps(_mm_cmpgt_ps(e2x, zero), _mm_cmple_ps(abs2, m2));
    const __m128 clear = _mm_andnot_ps(_mm_or_ps(seam1, seam2), _mm_and_ps(nonzero, cone));
    _mm_storeu_ps(out.value + g, value);
    _mm_storeu_ps(out.e1x + g, e1x);
    _mm_storeu_ps(out.e1y + g, E1y);
    _mm_storeu_ps(out.e2x + g, e2x);
    _mm_storeu_ps(out.e2y + g, E2y);
    _mm_storeu_ps(out.m1 + g, m1);
    _mm_storeu_ps(out.m2 + g, m2);
    _mm_storeu_ps(out.clear + g, _mm_and_ps(clear, one));
  }
#else
  for (size_t g = 0; g < count; ++g) {
    const float dx = c[g].x - vx;
    const float dy = c[g].y - vy;
    const float tr = c[g].r;
    const float len = std::sqrt(dx * dx + dy * dy);
    const float inv = len != 0.0f ? 1.0f / len : -1.0f;
    out.value[g] = EyeValue(1.0f / inv - vr - tr + kEyeOffset);
    const float ux = inv * dx;
    const float uy = inv * dy;
    const float E1x = dx + tr * uy;
    const float E1y = -(dy + tr * -ux);
    const float E2x = dx + tr * -uy;
    const float E2y = -(dy + tr * ux);
    const float n1 = std::sqrt(E1x * E1x + E1y * E1y);
    const float n2 = std::sqrt(E2x * E2x + E2y * E2y);
    const float m1 = kExactMargin * n1;
    const float m2 = kExactMargin * n2;
    // The span must be a cone clearly between nothing and a half turn, and neither edge may
    // lie near angle 0.
    const bool clear = len != 0.0f && E2x * E1y - E2y * E1x > m1 * n2 && !(E1x > 0.0f && std::fabs(E1y) <= m1) &&
                       !(E2x > 0.0f && std::fabs(E2y) <= m2);
    out.e1x[g] = E1x;
    out.e1y[g] = E1y;
    out.e2x[g] = E2x;
    out.e2y[g] = E2y;
    out.m1[g] = m1;
    out.m2[g] = m2;
    out.clear[g] = clear ? 1.0f : 0.0f;
  }
#endif
}

// Which of the eyes of `take` see target g: the sign tests where they are sure, the angles
// where only they can tell. `arcs` are made on first need.
uint32_t EyesThatSee(const Robot& v, const Sightings& s, size_t g, uint32_t take, const TurnedEyes& eyes,
                     std::array<EyeArc, 9>& arcs, bool& haveArcs) {
  EyeVerdicts verdict;
  verdict.unsure = take;
  if (s.clear[g] != 0.0f) verdict = EyesMeetSpan(eyes, take, s.e1x[g], s.e1y[g], s.e2x[g], s.e2y[g], s.m1[g], s.m2[g]);
  if (verdict.unsure != 0) {
    const float a1 = FieldVectorAngle(s.e1x[g], -s.e1y[g]);
    const float a2 = FieldVectorAngle(s.e2x[g], -s.e2y[g]);
    if (!haveArcs) {
      arcs = EyeArcs(v);
      haveArcs = true;
    }
    for (uint32_t m = verdict.unsure; m != 0; m &= m - 1)
      if (ArcMeetsSpan(arcs[static_cast<size_t>(std::countr_zero(m))], a1, a2)) verdict.sees |= m & (~m + 1);
  }
  return verdict.sees;
}

// The smallest eye value in robot v's memory, as the registering compares them.
float SmallestEye(const Robot& v) {
  float m = static_cast<float>(v.mem[kEye1]);
  for (int k = 1; k < 9; ++k) m = std::min(m, static_cast<float>(v.mem[kEye1 + k]));
  return m;
}

// The cached eye data of robot n, remade when its eye cells changed.
const EyeCullCache& EyeCacheOf(World& w, int16_t n);
// The same from the robot's own cache entry, which only the thread looking for it may touch.
const EyeCullCache& EyeCacheIn(EyeCullCache& cache, const Robot& r);
// The culling from cached eye data turned by the heading.
EyeCull TurnedCullOf(const EyeCullCache& cache, const HeadingTrig& heading);

// Robot n's eye edges turned by its heading.
void TurnEyes(const EyeCullCache& cache, const HeadingTrig& h, TurnedEyes& t) {
  for (size_t k = 0; k < 9; ++k) {
    const double lx = cache.loC[k] * h.cos - cache.loS[k] * h.sin;
    const double ly = cache.loS[k] * h.cos + cache.loC[k] * h.sin;
    const double hx = cache.hiC[k] * h.cos - cache.hiS[k] * h.sin;
    const double hy = cache.hiS[k] * h.cos + cache.hiC[k] * h.sin;
    t.lx[k] = static_cast<float>(lx);
    t.ly[k] = static_cast<float>(ly);
    t.hx[k] = static_cast<float>(hx);
    t.hy[k] = static_cast<float>(hy);
    t.wide[k] = ((cache.wide >> k) & 1u) != 0 ? -1 : 0;
    // An end near angle 0 may be either 0 or 2 pi as a float angle.
    const bool seam = (lx > 0.0 && std::fabs(ly) <= kExactMargin) || (hx > 0.0 && std::fabs(hy) <= kExactMargin);
    t.unsure[k] = (((cache.unsure >> k) & 1u) != 0 || seam) ? -1 : 0;
  }
}

// Puts the entries c[0..count), whose slots are distinct, in slot order into out. Up to 64 of
// them (a viewer has about a dozen) each go straight to their rank, the number of smaller
// slots, counted eight at a time without branches; `keys` is scratch.
void SortBySlot(const SpatialEntry* c, size_t count, SpatialEntry* out, std::vector<int16_t>& keys) {
#if defined(__SSE2__)
  if (count <= 64) {
    const size_t padded = (count + 7) & ~size_t{7};
    if (keys.size() < padded) keys.resize(padded);
    for (size_t i = 0; i < count; ++i) keys[i] = c[i].slot;
    for (size_t i = count; i < padded; ++i) keys[i] = std::numeric_limits<int16_t>::max();  // above every slot
    for (size_t i = 0; i < count; ++i) {
      const __m128i key = _mm_set1_epi16(c[i].slot);
      // Per lane, the number of smaller slots among keys j, j + 8, ... (at most 8), then summed.
      __m128i smaller = _mm_setzero_si128();
      for (size_t j = 0; j < padded; j += 8)
        smaller = _mm_sub_epi16(smaller,
                                _mm_cmplt_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&keys[j])), key));
      const __m128i sums = _mm_sad_epu8(smaller, _mm_setzero_si128());
      const int rank = _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
      out[rank] = c[i];
    }
    return;
  }
#else
  (void)keys;
#endif
  std::copy(c, c + count, out);
  std::sort(out, out + count, [](const SpatialEntry& a, const SpatialEntry& b) { return a.slot < b.slot; });
}

// Writes the entries of [b, e) that robot `self` at (vx, vy) may see to `out` and returns the new
// end: in sight range by the exact test on the copies (NaN copies pass), not stale, not the
// viewer itself, not above slot `high`, and not culled. Every entry is written; the end
// advances only over those kept, so there are no branches to mispredict.
SpatialEntry* GatherSeeable(const SpatialEntry* b, const SpatialEntry* e, SpatialEntry* out, float vx, float vy,
                            float sight, int16_t self, int high, const EyeCull& cull) {
  constexpr float kStale = std::numeric_limits<float>::infinity();
#if defined(__SSE2__)
  // Four entries at a time, with the arithmetic of the scalar tests below in the same order.
  const __m128 vvx = _mm_set1_ps(vx), vvy = _mm_set1_ps(vy), vsight = _mm_set1_ps(sight);
  const __m128 stale = _mm_set1_ps(kStale), zero = _mm_setzero_ps();
  const __m128 minRadius = _mm_set1_ps(EyeCull::kMinRadius), near1 = _mm_set1_ps(1.02f), two = _mm_set1_ps(2.0f);
  const __m128 tenth = _mm_set1_ps(1e-4f), one = _mm_set1_ps(1.0f);
  const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128i vself = _mm_set1_epi32(self), vhigh = _mm_set1_epi32(high);
  for (; e - b >= 4; b += 4) {
    const FourEntries four = LoadFourEntries(b);
    const __m128 x = four.x, y = four.y, r = four.r;
    const __m128i slot = four.slot;
    const __m128 dx = _mm_sub_ps(x, vvx), dy = _mm_sub_ps(y, vvy);
    const __m128 range = _mm_add_ps(vsight, r);
    const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
    __m128 keep = _mm_and_ps(_mm_cmpnlt_ps(_mm_mul_ps(range, range), d2), _mm_cmpneq_ps(x, stale));
    const __m128i other = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi32(slot, vself), _mm_cmpgt_epi32(slot, vhigh)),
                                           _mm_set1_epi32(-1));
    keep = _mm_and_ps(keep, _mm_castsi128_ps(other));
    const __m128 rr = _mm_mul_ps(r, r);
    __m128 pass = _mm_or_ps(_mm_cmpnge_ps(r, minRadius), _mm_cmpngt_ps(d2, _mm_add_ps(_mm_mul_ps(rr, near1), two)));
    const __m128 t2 = _mm_sub_ps(d2, rr);
    const __m128 slack = _mm_add_ps(
        _mm_mul_ps(tenth, _mm_add_ps(_mm_add_ps(_mm_and_ps(dx, absMask), _mm_and_ps(dy, absMask)), r)), one);
    for (int k = 0; k < cull.count; ++k) {
      const size_t p = static_cast<size_t>(k);
      const __m128 lhs = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, _mm_set1_ps(cull.cx[p])),
                                                          _mm_mul_ps(dy, _mm_set1_ps(cull.cy[p]))),
                                               _mm_mul_ps(_mm_set1_ps(cull.sinH[p]), r)),
                                    slack);
      pass = _mm_or_ps(pass, _mm_and_ps(_mm_cmpnlt_ps(lhs, zero),
                                        _mm_cmpnlt_ps(_mm_mul_ps(lhs, lhs), _mm_mul_ps(_mm_set1_ps(cull.cosH2[p]), t2))));
    }
    const int mask = _mm_movemask_ps(_mm_and_ps(keep, pass));
    for (int j = 0; j < 4; ++j) {
      *out = b[j];
      out += (mask >> j) & 1;
    }
  }
#endif
  for (; b != e; ++b) {
    const float dx = b->x - vx;
    const float dy = b->y - vy;
    const float range = sight + b->r;
    *out = *b;
    // Stale entries (x = +infinity) are skipped: the robot is in the loose list as well.
    out += !(range * range < dx * dx + dy * dy) & (b->x != kStale) & (b->slot != self) & (b->slot <= high) &
           cull.MaySee(dx, dy, b->r);
  }
  return out;
}

// The targets viewer n may see, in slot order with their copies, into scratch.lookOrder: the
// robots near enough and not certainly outside every eye. Gives their number. Reads the world
// and a built index, and writes only to the scratch, so threads may run it side by side.
size_t GatherTargets(const World& w, int16_t n, const EyeCull& cull, float reach, EyeScratch& scratch) {
  const int high = std::min<int>(w.HighestRobotSlot, static_cast<int>(w.RobotArray.size()) - 1);
  const Robot& v = w.RobotArray[n];
  const float vx = v.pos.x;
  const float vy = v.pos.y;
  const float sight = 12.0f * kSightUnit;
  // Gathered and culled in one pass without branches: every entry is written, the end
  // advances only for those in sight range by the exact test on the copies and not culled
  // (NaN copies pass both). The buffer only grows, so it is not cleared for every viewer.
  std::vector<SpatialEntry>& near = scratch.gathered;
  size_t gathered = 0;
  const bool grid = ForEachNearDiscSpanOf(w.Spatial, vx, vy, reach, [&](const SpatialEntry* b, const SpatialEntry* e) {
    const size_t need = gathered + static_cast<size_t>(e - b);
    if (near.size() < need) near.resize(need + need / 2);
    SpatialEntry* out = GatherSeeable(b, e, near.data() + gathered, vx, vy, sight, n, high, cull);
    gathered = static_cast<size_t>(out - near.data());
  });
  if (!grid) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    if (near.size() < static_cast<size_t>(high)) near.resize(static_cast<size_t>(high));
    for (int i = 1; i <= high; ++i)
      if (i != n) near[gathered++] = SpatialEntry{kNaN, kNaN, kNaN, static_cast<int16_t>(i)};
  }
  // The grid's copies of position and radius are exact (every move and every change of body
  // goes through the setter), so the exact tests run on them and the targets' records are not
  // read. A copy with a NaN x may be a placeholder: its record is read and tested again.
  const bool check = w.Spatial.checkCopies;
  size_t kept = 0;
  for (size_t g = 0; g < gathered; ++g) {
    SpatialEntry c = near[g];
    const int16_t i = c.slot;
    if (std::isnan(c.x)) {
      const Robot& t = w.RobotArray[i];
      if (t.exist == kFalse) continue;
      c = SpatialEntry{t.pos.x, t.pos.y, t.radius, i};
      if (OutOfSightAt(v, c.x, c.y, c.r, 12) || !cull.MaySee(c.x - vx, c.y - vy, c.r)) continue;
    } else if (check) {
      const Robot& t = w.RobotArray[i];
      if (t.exist == kFalse || std::memcmp(&t.pos.x, &c.x, sizeof(float)) != 0 ||
          std::memcmp(&t.pos.y, &c.y, sizeof(float)) != 0 || std::memcmp(&t.radius, &c.r, sizeof(float)) != 0)
        ++scratch.copyMismatches;
    }
    near[kept++] = c;
  }
  // In slot order, as the looks must come.
  std::vector<SpatialEntry>& order = scratch.lookOrder;
  const size_t stride = (kept + 7) & ~size_t{7};
  if (order.size() < stride) order.resize(stride);
  SortBySlot(near.data(), kept, order.data(), scratch.slotKeys);
  return kept;
}

// What a look with a heading within kTameAim registers: the eye cells, and the robot the
// focus eye took (0 none) with its cell.
struct LookOutcome {
  EyeCells cells;
  int32_t seen = 0;
  int16_t seenCell = 0;
};

// The look of viewer n, whose heading is within kTameAim, at the `kept` targets GatherTargets
// left in the scratch; changes only the scratch, the outcome and the arcs.
void LookTame(const World& w, int16_t n, size_t kept, const TurnedEyes& eyes, int focus, EyeScratch& scratch,
              std::array<EyeArc, 9>& arcs, bool& haveArcs, LookOutcome& out) {
  const Robot& v = w.RobotArray[n];
  const std::vector<SpatialEntry>& order = scratch.lookOrder;
  // What the looks need of each target, worked out for all of them at once.
  const size_t stride = (kept + 7) & ~size_t{7};
  std::vector<float>& buffer = scratch.sightings;
  if (buffer.size() < Sightings::kFields * stride) buffer.resize(Sightings::kFields * stride);
  const Sightings s(buffer.data(), stride);
  SightingsOf(order.data(), kept, v.pos.x, v.pos.y, v.radius, s);
  // Eyes only take larger values, so a target no eye would take is passed over, and the
  // others are tested against the eyes that hold less than their value alone.
  const bool shapesBlock = w.ObstacleCount > 0 && w.SimOpts.ShapesSeeThrough == kFalse;
  const uint32_t focusBit = 1u << (focus - 1);
  float smallest = 0.0f;  // the eye cells start at 0
  for (size_t g = 0; g < kept; ++g) {
    const float value = s.value[g];
    if (!(smallest < value)) continue;
    const int16_t target = order[g].slot;
    if (shapesBlock && SightBlocked(w, n, target)) continue;
    const uint32_t sees = EyesThatSee(v, s, g, out.cells.Below(value), eyes, arcs, haveArcs);
    if (sees == 0) continue;
    // What Register does for each of these eyes, which all hold less.
    const int16_t cell = RoundToInt16(value);
    out.cells.Set(sees, cell);
    if ((sees & focusBit) != 0) {
      out.seen = target;
      out.seenCell = cell;
    }
    smallest = out.cells.Smallest();
  }
}

// How far the eyes look for targets: their range, the largest radius and room for radii that
// grow while the eyes of a pass run.
float EyeReach(float maxRadius) { return 12.0f * kSightUnit + maxRadius + kSightSlack; }

bool TameAim(float aim) { return aim >= -kTameAim && aim <= kTameAim; }

// The accelerated eyes of robot n, on the calling thread.
void LookAround(World& w, int16_t n, const HeadingTrig& heading, int focus, std::array<EyeArc, 9>& arcs,
                bool& haveArcs) {
  const float reach = EyeReach(SpatialMaxRadius(w));  // builds the index when needed
  std::vector<EyeScratch>& scratches = w.Spatial.eyeScratch;
  if (scratches.empty()) scratches.resize(1);
  EyeScratch& scratch = scratches.front();
  const bool tame = TameAim(w.RobotArray[n].aim);
  const EyeCull cull = TurnedEyeCull(w, n, heading);
  const size_t kept = GatherTargets(w, n, cull, reach, scratch);
  w.Spatial.copyMismatches += std::exchange(scratch.copyMismatches, 0);
  const std::vector<SpatialEntry>& order = scratch.lookOrder;
  if (!tame) {
    // A wild heading: the arcs and their angles.
    if (!haveArcs) {
      arcs = EyeArcs(w.RobotArray[n]);
      haveArcs = true;
    }
    float smallest = 0.0f;  // the eye cells start at 0
    for (size_t g = 0; g < kept; ++g) {
      const SpatialEntry c = order[g];
      const float value = SightValueAt(w.RobotArray[n], c.x, c.y, c.r);
      if (!(smallest < value)) continue;
      LookAtBotAt(w, n, c.slot, c.x, c.y, c.r, &value, 12, arcs, focus);
      smallest = SmallestEye(w.RobotArray[n]);
    }
    return;
  }
  TurnedEyes eyes;
  TurnEyes(EyeCacheOf(w, n), heading, eyes);
  LookOutcome out;
  LookTame(w, n, kept, eyes, focus, scratch, arcs, haveArcs, out);
  Robot& r = w.RobotArray[n];
  for (size_t k = 0; k < 9; ++k) r.mem[kEye1 + k] = out.cells[k];
  if (out.seen != 0) {
    r.lastSeen = out.seen;
    r.lastSeenKind = 0;
    r.mem[kEyeF] = out.seenCell;
  }
}

// What a look worked out ahead depends on of the viewer itself.
void CopyLookInputs(const Robot& v, LookAhead& a) {
  a.x = v.pos.x;
  a.y = v.pos.y;
  a.r = v.radius;
  a.aim = v.aim;
  std::memcpy(a.cells.data(), &v.mem[kEyeDir0 + 1], 9 * sizeof(int16_t));
  std::memcpy(a.cells.data() + 9, &v.mem[kEyeWidth0 + 1], 9 * sizeof(int16_t));
  a.cells[18] = v.mem[kFocusEye];
}

bool SameLookInputs(const Robot& v, const LookAhead& a) {
  LookAhead now;
  CopyLookInputs(v, now);
  return std::memcmp(&now.x, &a.x, 4 * sizeof(float)) == 0 && now.cells == a.cells;
}

// The look of robot n worked out from the world as it stands, into `out`, with the cached eye
// data `cache` of that robot. Changes only the scratch, the cache and `out`.
void LookAheadOf(const World& w, int16_t n, float reach, uint32_t pass, EyeScratch& scratch, EyeCullCache& cache,
                 LookAhead& out) {
  const Robot& v = w.RobotArray[n];
  const HeadingTrig heading = HeadingTrigOf(v.aim);
  const EyeCullCache& c = EyeCacheIn(cache, v);
  const size_t kept = GatherTargets(w, n, TurnedCullOf(c, heading), reach, scratch);
  TurnedEyes eyes;
  TurnEyes(c, heading, eyes);
  std::array<EyeArc, 9> arcs{};
  bool haveArcs = false;
  LookOutcome look;
  LookTame(w, n, kept, eyes, FocusEye(v), scratch, arcs, haveArcs, look);
  CopyLookInputs(v, out);
  out.high = static_cast<int16_t>(std::min<int>(w.HighestRobotSlot, static_cast<int>(w.RobotArray.size()) - 1));
  for (size_t k = 0; k < 9; ++k) out.eyes[k] = look.cells[k];
  out.focusCell = look.seenCell;
  out.seen = look.seen;
  out.pass = pass;
}

// Viewers per part of the work handed to a thread, and the fewest a thread is worth starting for.
constexpr size_t kLooksPerPart = 32;
constexpr size_t kLooksPerThread = 128;

}  // namespace

HeadingTrig HeadingTrigOf(float aim) {
  const double a = static_cast<double>(aim);
  return HeadingTrig{std::cos(a), std::sin(a)};
}

int16_t UpdateEyes(World& w, int16_t n) { return UpdateEyes(w, n, HeadingTrigOf(w.RobotArray[n].aim)); }

namespace {

// Asks for the lines of the record the ref cells copy from robot `seen` (see WriteRefVars),
// with the viewer's memloc cell `loc`: a hint only, it changes nothing.
void PrefetchRefSources(const Robot& s, int16_t loc) {
  __builtin_prefetch(&s.vel);
  __builtin_prefetch(&s.occurrences[1]);
  __builtin_prefetch(&s.occurrences[9]);
  __builtin_prefetch(&s.shell);
  __builtin_prefetch(&s.kills);
  __builtin_prefetch(&s.mem[kAim]);
  __builtin_prefetch(&s.mem[kXPos]);
  __builtin_prefetch(&s.mem[kOut1]);
  __builtin_prefetch(&s.mem[kPoison]);
  __builtin_prefetch(&s.age);
  if (loc >= 1 && loc <= 1000) __builtin_prefetch(&s.mem[static_cast<size_t>(loc)]);
}

}  // namespace

void PrefetchAheadOfEyes(const World& w, int16_t n) {
  const size_t size = w.RobotArray.size();
  const size_t next = static_cast<size_t>(n) + 1;
  if (next + 1 < size) {
    const Robot& after = w.RobotArray[next + 1];
    __builtin_prefetch(&after.lastSeen);
    __builtin_prefetch(&after.mem[kMemLoc]);
  }
  if (next < size) {
    // A robot mostly sees what it saw the cycle before.
    const Robot& r = w.RobotArray[next];
    if (r.lastSeenKind == 0 && r.lastSeen > 0 && static_cast<size_t>(r.lastSeen) < size)
      PrefetchRefSources(w.RobotArray[static_cast<size_t>(r.lastSeen)], r.mem[kMemLoc]);
  }
}

namespace {

// Puts the look of robot n worked out ahead into its cells when nothing it depends on has
// changed since: its own position, radius, heading and eye cells as they were, the highest slot
// the same, no shapes, and no change of a copy near enough to concern it (LookWatch).
bool TakeLookAhead(World& w, int16_t n) {
  const SpatialIndex& s = w.Spatial;
  const size_t i = static_cast<size_t>(n);
  if (s.watch.all || i >= s.lookAhead.size() || s.watch.voided[i] != 0) return false;
  const LookAhead& a = s.lookAhead[i];
  if (a.pass != s.watch.pass || !Accelerated(w) || w.ObstacleCount > 0) return false;
  Robot& r = w.RobotArray[n];
  if (a.high != std::min<int>(w.HighestRobotSlot, static_cast<int>(w.RobotArray.size()) - 1) ||
      !SameLookInputs(r, a))
    return false;
  for (size_t k = 0; k < 9; ++k) r.mem[kEye1 + k] = a.eyes[k];
  r.mem[kEyeF] = a.seen != 0 ? a.focusCell : int16_t{0};
  r.lastSeen = a.seen;
  r.lastSeenKind = 0;
  ++w.Spatial.watch.taken;
  return true;
}

}  // namespace

void LookAheadOfPass(World& w) {
  SpatialIndex& s = w.Spatial;
  s.watch.on = false;
  const int threads = w.Workers.Threads();
  if (threads <= 1 || !Accelerated(w) || w.ObstacleCount > 0) return;
  EnsureSpatialIndex(w);
  const size_t size = w.RobotArray.size();
  const int high = std::min<int>(w.HighestRobotSlot, static_cast<int>(size) - 1);
  // The robots that will look unless their own step changes that first.
  std::vector<int16_t>& viewers = s.lookViewers;
  viewers.clear();
  for (int i = 1; i <= high; ++i) {
    const Robot& r = w.RobotArray[static_cast<size_t>(i)];
    if (r.exist != kFalse && r.corpse == kFalse && r.DisableDNA == kFalse && r.DisableVision == kFalse &&
        TameAim(r.aim))
      viewers.push_back(static_cast<int16_t>(i));
  }
  const int use = static_cast<int>(std::min<size_t>(static_cast<size_t>(threads), viewers.size() / kLooksPerThread));
  if (use <= 1) return;
  if (s.eyeCulls.size() < size) s.eyeCulls.resize(size);
  if (s.lookAhead.size() < size) s.lookAhead.resize(size);
  if (s.eyeScratch.size() < static_cast<size_t>(use)) s.eyeScratch.resize(static_cast<size_t>(use));
  s.watch.voided.assign(size, 0);
  if (++s.watch.pass == 0) {  // the count went round: no old look may pass for a new one
    for (LookAhead& a : s.lookAhead) a.pass = 0;
    s.watch.pass = 1;
  }
  const uint32_t pass = s.watch.pass;
  const float reach = EyeReach(s.maxAbsRadius);
  const World& world = w;
  const int parts = static_cast<int>((viewers.size() + kLooksPerPart - 1) / kLooksPerPart);
  w.Workers.Run(parts, use, [&](int part, int thread) {
    EyeScratch& scratch = s.eyeScratch[static_cast<size_t>(thread)];
    const size_t end = std::min(viewers.size(), static_cast<size_t>(part + 1) * kLooksPerPart);
    for (size_t k = static_cast<size_t>(part) * kLooksPerPart; k < end; ++k) {
      const size_t n = static_cast<size_t>(viewers[k]);
      LookAheadOf(world, viewers[k], reach, pass, scratch, s.eyeCulls[n], s.lookAhead[n]);
    }
  });
  for (EyeScratch& scratch : s.eyeScratch) s.copyMismatches += std::exchange(scratch.copyMismatches, 0);
  s.watch.worked += static_cast<int64_t>(viewers.size());
  s.watch.sight = 12.0f * kSightUnit;
  s.watch.all = false;
  s.watch.on = true;
}

void EndLookAhead(World& w) { w.Spatial.watch.on = false; }

int16_t UpdateEyes(World& w, int16_t n, const HeadingTrig& heading) {
  if (w.Spatial.watch.on && TakeLookAhead(w, n)) return static_cast<int16_t>(w.RobotArray[n].lastSeen);
  {
    Robot& r = w.RobotArray[n];
    r.lastSeen = 0;
    r.lastSeenKind = 0;
    r.mem[kEyeF] = 0;
    for (int k = 0; k < 9; ++k) r.mem[kEye1 + k] = 0;
  }
  // The eye cells cannot change while the eyes run, so the arcs (made when first needed) and
  // the focus are taken once.
  std::array<EyeArc, 9> arcs{};
  bool haveArcs = false;
  const int focus = FocusEye(w.RobotArray[n]);

  if (Accelerated(w)) {
    LookAround(w, n, heading, focus, arcs, haveArcs);
  } else {
    arcs = EyeArcs(w.RobotArray[n]);
    haveArcs = true;
    const int high = std::min<int>(w.HighestRobotSlot, static_cast<int>(w.RobotArray.size()) - 1);
    for (int i = 1; i <= high; ++i) {
      if (i == n || w.RobotArray[i].exist == kFalse) continue;
      LookAtBotWithArcs(w, n, static_cast<int16_t>(i), 12, arcs, focus);
    }
  }
  // Looking at no shape registers nothing.
  if (w.SimOpts.ShapesVisible != kFalse && w.ObstacleCount > 0) {
    if (!haveArcs) arcs = EyeArcs(w.RobotArray[n]);
    LookAtObstaclesWithArcs(w, n, 12, arcs, focus);
  }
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
  WriteRefVars(w, viewer, seen, HeadingTrigOf(w.RobotArray[viewer].aim));
}

void WriteRefVars(World& w, int16_t viewer, int16_t seen, const HeadingTrig& heading) {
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
  WriteRefVelocity(v, s.vel.x, s.vel.y, static_cast<float>(heading.cos), static_cast<float>(heading.sin));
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
  WriteShapeRefVars(w, viewer, shape, HeadingTrigOf(w.RobotArray[viewer].aim));
}

void WriteShapeRefVars(World& w, int16_t viewer, int16_t shape, const HeadingTrig& heading) {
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
  WriteRefVelocity(v, ob.velocity.x, ob.velocity.y, static_cast<float>(heading.cos),
                   static_cast<float>(heading.sin));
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

namespace {

// The float culling from merged pieces given as centre directions (field coordinates) and half
// widths.
EyeCull CullOf(const CullPieces& p, const std::array<double, 16>& cx, const std::array<double, 16>& cy,
               const std::array<double, 16>& cosH, const std::array<double, 16>& sinH) {
  EyeCull c;
  if (p.all) return c;  // one piece that lets everything through
  c.count = p.count;
  for (size_t e = 0; e < static_cast<size_t>(p.count); ++e) {
    c.cx[e] = static_cast<float>(cx[e]);
    c.cy[e] = static_cast<float>(cy[e]);
    c.sinH[e] = static_cast<float>(sinH[e]);
    c.cosH2[e] = static_cast<float>(cosH[e] * cosH[e]);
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
  std::array<double, 16> cx{}, cy{}, cosH{}, sinH{};
  for (size_t e = 0; e < static_cast<size_t>(p.count); ++e) {
    // Field angles run counter-clockwise with y pointing down: direction (cos, -sin).
    cx[e] = std::cos(p.centre[e]);
    cy[e] = -std::sin(p.centre[e]);
    cosH[e] = std::cos(p.half[e]);
    sinH[e] = std::sin(p.half[e]);
  }
  return CullOf(p, cx, cy, cosH, sinH);
}

namespace {

// The eyes' own float arithmetic puts an arc within about 1e-5 radians of the exact angle
// (the float heading plus offsets, and folding by the float 2pi); this covers it with room.
constexpr double kTurnMargin = 1e-4;
// Headings beyond this are folded by the eyes with fmod first: culled from the arcs instead.
constexpr float kTameHeading = 64.0f;

// The eye data at heading 0 from the eye cells alone: the merged pieces in the field's
// direction form and each eye's edges.
void MakeUnturned(const Robot& r, EyeCullCache& cache) {
  const float baseHalf = kVisionPi / 36.0f;
  std::array<ArcSpan, 9> spans{};
  cache.wide = 0;
  cache.unsure = 0;
  for (int k = 1; k <= 9; ++k) {
    // As the eyes compute them, but with the heading left out (it only turns the arcs).
    const int d = r.mem[kEyeDir0 + k] % 1256;
    const double centre = static_cast<double>(static_cast<float>(5 - k) * kVisionPi / 18.0f) +
                          static_cast<double>(static_cast<float>(d) / 200.0f);
    float wd = static_cast<float>(r.mem[kEyeWidth0 + k] % 1256) / 400.0f;
    while (wd > kVisionPi - baseHalf) wd -= kVisionPi;
    while (wd < -baseHalf) wd += kVisionPi;
    const double half = static_cast<double>(baseHalf + wd);
    const size_t e = static_cast<size_t>(k - 1);
    spans[e] = {centre - half, 2.0 * half};
    cache.loC[e] = std::cos(centre - half);
    cache.loS[e] = std::sin(centre - half);
    cache.hiC[e] = std::cos(centre + half);
    cache.hiS[e] = std::sin(centre + half);
    if (2.0 * half > kHalfPi * 2.0) cache.wide |= 1u << e;
    // Nearly a full turn: the float ends decide whether the arc is nearly all or nearly nothing.
    if (2.0 * half > kFullTurn - 1e-3) cache.unsure |= 1u << e;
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

const EyeCullCache& EyeCacheIn(EyeCullCache& cache, const Robot& r) {
  std::array<int16_t, 18> cells;
  std::memcpy(cells.data(), &r.mem[kEyeDir0 + 1], 9 * sizeof(int16_t));
  std::memcpy(cells.data() + 9, &r.mem[kEyeWidth0 + 1], 9 * sizeof(int16_t));
  if (!cache.valid || cache.cells != cells) {
    MakeUnturned(r, cache);
    cache.cells = cells;
    cache.valid = true;
  }
  return cache;
}

const EyeCullCache& EyeCacheOf(World& w, int16_t n) {
  std::vector<EyeCullCache>& caches = w.Spatial.eyeCulls;
  if (caches.size() < w.RobotArray.size()) caches.resize(w.RobotArray.size());
  return EyeCacheIn(caches[static_cast<size_t>(n)], w.RobotArray[n]);
}

EyeCull TurnedCullOf(const EyeCullCache& cache, const HeadingTrig& heading) {
  CullPieces p;
  p.all = cache.all;
  p.count = cache.count;
  // Turned by the heading: the direction of angle (centre + aim) is (cos, -sin).
  std::array<double, 16> cx{}, cy{};
  for (size_t e = 0; e < static_cast<size_t>(cache.count); ++e) {
    cx[e] = cache.cosC[e] * heading.cos - cache.sinC[e] * heading.sin;
    cy[e] = -(cache.sinC[e] * heading.cos + cache.cosC[e] * heading.sin);
  }
  return CullOf(p, cx, cy, cache.cosH, cache.sinH);
}

}  // namespace

EyeCull TurnedEyeCull(World& w, int16_t n) { return TurnedEyeCull(w, n, HeadingTrigOf(w.RobotArray[n].aim)); }

EyeCull TurnedEyeCull(World& w, int16_t n, const HeadingTrig& heading) {
  const float aim = w.RobotArray[n].aim;
  if (!(aim >= -kTameHeading && aim <= kTameHeading)) return MakeEyeCull(EyeArcs(w.RobotArray[n]));
  return TurnedCullOf(EyeCacheOf(w, n), heading);
}

}  // namespace engine
