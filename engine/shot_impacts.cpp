#include "engine/shot_impacts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/motion.h"
#include "engine/shots.h"
#include "model/numeric.h"
#include "model/random.h"
#include "model/spatial_query.h"
#include "model/world.h"

namespace engine {

namespace {

// The robot in the shooter's slot is credited with a kill. The count and its cell saturate,
// as refkills does when others see the count.
void CreditKill(World& w, int16_t shooter) {
  if (shooter < 1 || shooter >= kRobotSlots) return;
  Robot& k = w.RobotArray[shooter];
  k.kills = ClampToInt32(static_cast<int64_t>(k.kills) + 1);
  k.mem[cells::kKills] = ClampToInt16(k.kills);
}

// The share that feeding and body shots take: proportional to the shot, or a fixed amount.
float ExchangeStrength(const World& w, const Shot& s) {
  if (w.SimOpts.ExchangeProp == kFalse) return static_cast<float>(w.SimOpts.ExchangeFixedNrg);
  if (s.range == 0.0f) return 0.0f;
  return static_cast<float>(s.value) * s.nrg / (s.range * 40.0f) * w.SimOpts.ExchangeFraction;
}

// A location cell for poisoning or paralysis: the shot's own (folded into 1..1000 and kept in
// the shot when above 1000), or a random cell when it is 0 or below.
int16_t ImpactCell(World& w, Shot& s) {
  if (s.targetloc > 0) {
    s.targetloc = FoldCellAbove1000(s.targetloc);
    return s.targetloc;
  }
  return static_cast<int16_t>(Random(w, 1, 1000));
}

void FoldEdge(float& p, float& v, bool wraps, float size) {
  if (wraps) {
    if (p > size) {
      p -= size;
    } else if (p < 0.0f) {
      p += size;
    }
  } else if (p > size) {
    p = size;
    v = -std::fabs(v);
  } else if (p < 0.0f) {
    p = 0.0f;
    v = std::fabs(v);
  }
}

}  // namespace

float ShotStrength(const Shot& s) {
  if (s.range == 0.0f) return 0.0f;
  return s.nrg / (s.range * 40.0f) * static_cast<float>(s.value);
}

namespace {

// Where a shot from (px, py) moving (vx, vy) meets a robot at (tx, ty) with radius rad moving
// (tvx, tvy) within this cycle: 0 when the shot is already inside it, the first crossing of its
// edge within (0, 1) of the move, or -1 for none. Depends on the shot and the robot alone, so
// the candidates may be tested in any order.
float ShotMeets(float tx, float ty, float rad, float tvx, float tvy, float px, float py, float vx, float vy) {
  const float dx = px - tx;
  const float dy = py - ty;
  const float d2 = dx * dx + dy * dy;
  if (std::sqrt(d2) < rad) return 0.0f;
  const float wx = vx - tvx;
  const float wy = vy - tvy;
  const float w2 = wx * wx + wy * wy;
  if (w2 == 0.0f) return -1.0f;
  const float b = wx * dx + wy * dy;
  const float disc = b * b - (d2 - rad * rad) * w2;
  if (disc < 0.0f) return -1.0f;
  const float root = std::sqrt(disc);
  const float x1 = (-b - root) / w2;
  const float x2 = (-b + root) / w2;
  const bool c1 = x1 > 0.0f && x1 < 1.0f;
  const bool c2 = x2 > 0.0f && x2 < 1.0f;
  if (!c1 && !c2) return -1.0f;
  return c1 ? x1 : x2;  // x1 <= x2
}

float ShotMeets(const Robot& r, float px, float py, float vx, float vy) {
  return ShotMeets(r.pos.x, r.pos.y, r.radius, r.vel.x, r.vel.y, px, py, vx, vy);
}

// Writes the entries of [b, e) whose copies lie within `range` of (qx, qy) on both axes (NaN
// copies pass) to `out` and returns the new end, leaving out the shooter and slots above
// `high`. Stale entries (x = +infinity) fail: the robot is in the loose list. Every entry is
// written; the end advances only over those kept, so there are no branches to mispredict.
SpatialEntry* GatherInBox(const SpatialEntry* b, const SpatialEntry* e, SpatialEntry* out, float qx, float qy,
                          float range, int16_t shooter, int high) {
#if defined(__SSE2__)
  // Four entries at a time, with the arithmetic of the scalar test below.
  const __m128 vqx = _mm_set1_ps(qx), vqy = _mm_set1_ps(qy), vrange = _mm_set1_ps(range);
  const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  const __m128i vshooter = _mm_set1_epi32(shooter), vhigh = _mm_set1_epi32(high);
  for (; e - b >= 4; b += 4) {
    const FourEntries c = LoadFourEntries(b);
    const __m128 inX = _mm_cmpnge_ps(_mm_and_ps(_mm_sub_ps(vqx, c.x), absMask), vrange);
    const __m128 inY = _mm_cmpnge_ps(_mm_and_ps(_mm_sub_ps(vqy, c.y), absMask), vrange);
    const __m128i other = _mm_andnot_si128(
        _mm_or_si128(_mm_cmpeq_epi32(c.slot, vshooter), _mm_cmpgt_epi32(c.slot, vhigh)), _mm_set1_epi32(-1));
    const int mask = _mm_movemask_ps(_mm_and_ps(_mm_and_ps(inX, inY), _mm_castsi128_ps(other)));
    for (int j = 0; j < 4; ++j) {
      *out = b[j];
      out += (mask >> j) & 1;
    }
  }
#endif
  for (; b != e; ++b) {
    *out = *b;
    const int inX = !(std::fabs(qx - b->x) >= range);
    const int inY = !(std::fabs(qy - b->y) >= range);
    out += inX & inY & static_cast<int>(b->slot <= high) & static_cast<int>(b->slot != shooter);
  }
  return out;
}

#if defined(__SSE2__)
// ShotMeets for the four robots c[0..3] (copies with their velocities in `motion`), one in each
// lane, with the same arithmetic; the branches become selections.
void ShotMeetsFour(const SpatialEntry* c, const std::vector<SpatialMotion>& motion, float px, float py, float vx,
                   float vy, float* out) {
  const FourEntries four = LoadFourEntries(c);
  const __m128 tx = four.x, ty = four.y, rad = four.r;
  const SpatialMotion& m0 = motion[static_cast<size_t>(c[0].slot)];
  const SpatialMotion& m1 = motion[static_cast<size_t>(c[1].slot)];
  const SpatialMotion& m2 = motion[static_cast<size_t>(c[2].slot)];
  const SpatialMotion& m3 = motion[static_cast<size_t>(c[3].slot)];
  const __m128 tvx = _mm_setr_ps(m0.vx, m1.vx, m2.vx, m3.vx);
  const __m128 tvy = _mm_setr_ps(m0.vy, m1.vy, m2.vy, m3.vy);
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), none = _mm_set1_ps(-1.0f);
  const __m128 sign = _mm_set1_ps(-0.0f);
  const __m128 dx = _mm_sub_ps(_mm_set1_ps(px), tx);
  const __m128 dy = _mm_sub_ps(_mm_set1_ps(py), ty);
  const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
  const __m128 inside = _mm_cmplt_ps(_mm_sqrt_ps(d2), rad);
  const __m128 wx = _mm_sub_ps(_mm_set1_ps(vx), tvx);
  const __m128 wy = _mm_sub_ps(_mm_set1_ps(vy), tvy);
  const __m128 w2 = _mm_add_ps(_mm_mul_ps(wx, wx), _mm_mul_ps(wy, wy));
  const __m128 still = _mm_cmpeq_ps(w2, zero);
  const __m128 b = _mm_add_ps(_mm_mul_ps(wx, dx), _mm_mul_ps(wy, dy));
  const __m128 disc = _mm_sub_ps(_mm_mul_ps(b, b), _mm_mul_ps(_mm_sub_ps(d2, _mm_mul_ps(rad, rad)), w2));
  const __m128 missed = _mm_cmplt_ps(disc, zero);
  const __m128 root = _mm_sqrt_ps(disc);
  const __m128 nb = _mm_xor_ps(b, sign);
  const __m128 x1 = _mm_div_ps(_mm_sub_ps(nb, root), w2);
  const __m128 x2 = _mm_div_ps(_mm_add_ps(nb, root), w2);
  const __m128 c1 = _mm_and_ps(_mm_cmpgt_ps(x1, zero), _mm_cmplt_ps(x1, one));
  const __m128 c2 = _mm_and_ps(_mm_cmpgt_ps(x2, zero), _mm_cmplt_ps(x2, one));
  auto pick = [](__m128 m, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(m, a), _mm_andnot_ps(m, b)); };
  __m128 at = pick(c1, x1, pick(c2, x2, none));
  at = pick(_mm_or_ps(still, missed), none, at);
  _mm_store_ps(out, pick(inside, zero, at));
}
#endif

// Counts a copy the shots use that differs from the record (SpatialIndex::checkCopies).
void CheckShotCopy(World& w, const SpatialEntry& c, const SpatialMotion& m) {
  const Robot& r = w.RobotArray[static_cast<size_t>(c.slot)];
  const float copy[5] = {c.x, c.y, c.r, m.vx, m.vy};
  const float record[5] = {r.pos.x, r.pos.y, r.radius, r.vel.x, r.vel.y};
  if (r.exist == kFalse || std::memcmp(copy, record, sizeof copy) != 0) ++w.Spatial.copyMismatches;
}

// Takes a hit at `at` on robot t as the slot-order scan does; true when the scan stops there.
bool TakeHit(float at, int16_t t, float& best, int16_t& target) {
  if (at == 0.0f) {  // already inside
    best = 0.0f;
    target = t;
    return true;
  }
  if (at < best) {
    best = at;
    target = t;
    if (static_cast<double>(best) <= 0.4) return true;
  }
  return false;
}

}  // namespace

int16_t FindShotTarget(World& w, int32_t shot) {
  Shot& s = w.ShotArray[shot];
  const SimOptions& o = w.SimOpts;
  FoldEdge(s.position.y, s.velocity.y, o.TopDown != kFalse, static_cast<float>(o.FieldHeight));
  FoldEdge(s.position.x, s.velocity.x, o.RightLeft != kFalse, static_cast<float>(o.FieldWidth));

  const float px = s.position.x;
  const float py = s.position.y;
  const float vx = s.velocity.x;
  const float vy = s.velocity.y;
  float best = 100.0f;
  int16_t target = 0;
  const float range = w.ShotHitRange;
  const Vector q = s.prevposition;
  const int16_t shooter = s.shooter;
  // The robots the slot-order scan tests exactly: alive, not the shooter, inside the box.
  auto candidate = [&](const Robot& r, int t) {
    return r.exist != kFalse && t != shooter && std::fabs(q.x - r.pos.x) < range && std::fabs(q.y - r.pos.y) < range;
  };
  if (!Accelerated(w)) {
    for (int t = 1; t <= w.HighestRobotSlot; ++t) {
      const Robot& r = w.RobotArray[t];
      if (!candidate(r, t)) continue;
      const float at = ShotMeets(r, px, py, vx, vy);
      if (at >= 0.0f && TakeHit(at, static_cast<int16_t>(t), best, target)) break;
    }
  } else {
    // The robots whose box test passes on the grid's copies, gathered without branches (NaN
    // copies pass): every entry is written, the end advances only over those kept.
    const int high = std::min<int>(w.HighestRobotSlot, static_cast<int>(w.RobotArray.size()) - 1);
    std::vector<SpatialEntry>& picked = w.Spatial.shotCandidates;
    size_t count = 0;
    const bool grid =
        ForEachNearSpan(w, q.x - range, q.y - range, q.x + range, q.y + range, [&](const SpatialEntry* b, const SpatialEntry* e) {
          const size_t need = count + static_cast<size_t>(e - b);
          if (picked.size() < need) picked.resize(need + need / 2);
          count = static_cast<size_t>(GatherInBox(b, e, picked.data() + count, q.x, q.y, range, shooter, high) -
                                      picked.data());
        });
    if (!grid) {
      constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
      if (picked.size() < static_cast<size_t>(std::max(high, 0))) picked.resize(static_cast<size_t>(high));
      for (int t = 1; t <= high; ++t) picked[count++] = SpatialEntry{kNaN, kNaN, kNaN, static_cast<int16_t>(t)};
    }
    // The exact tests in any order, on the grid's copies of position, radius and velocity,
    // which are exact in this phase (see SpatialIndex::motion); only the hits are put in slot
    // order, where the scan's rules (stop inside a robot or at a close hit) are replayed. A
    // copy with a NaN x may be a placeholder: the record is tested instead.
    const std::vector<SpatialMotion>& motion = w.Spatial.motion;
    const bool check = w.Spatial.checkCopies;
    std::vector<SpatialHit>& hits = w.Spatial.hits;
    hits.clear();
    size_t k = 0;
#if defined(__SSE2__)
    // Four candidates at a time while none is a placeholder.
    for (; k + 4 <= count; k += 4) {
      const SpatialEntry* c = &picked[k];
      if (std::isnan(c[0].x) || std::isnan(c[1].x) || std::isnan(c[2].x) || std::isnan(c[3].x)) break;
      if (check)
        for (int j = 0; j < 4; ++j) CheckShotCopy(w, c[j], motion[static_cast<size_t>(c[j].slot)]);
      alignas(16) float at[4];
      ShotMeetsFour(c, motion, px, py, vx, vy, at);
      for (int j = 0; j < 4; ++j)
        if (at[j] >= 0.0f) hits.push_back(SpatialHit{c[j].slot, at[j]});
    }
#endif
    for (; k < count; ++k) {
      const SpatialEntry& c = picked[k];
      const int16_t t = c.slot;
      float at;
      if (std::isnan(c.x)) {
        const Robot& r = w.RobotArray[t];
        if (!candidate(r, t)) continue;
        at = ShotMeets(r, px, py, vx, vy);
      } else {
        const SpatialMotion m = motion[static_cast<size_t>(t)];
        if (check) CheckShotCopy(w, c, m);
        at = ShotMeets(c.x, c.y, c.r, m.vx, m.vy, px, py, vx, vy);
      }
      if (at >= 0.0f) hits.push_back(SpatialHit{t, at});
    }
    if (hits.size() > 1)
      std::sort(hits.begin(), hits.end(), [](const SpatialHit& a, const SpatialHit& b) { return a.slot < b.slot; });
    for (const SpatialHit& h : hits)
      if (TakeHit(h.at, h.slot, best, target)) break;
  }
  if (best <= 1.0f) s.position = VectorSet(px + vx * best, py + vy * best);
  return target;
}

void FeedingShotHit(World& w, int16_t target, int32_t shot) {
  Robot& r = w.RobotArray[target];
  if (r.nrg <= 0.0f) {
    r.dead = kTrue;
    return;
  }
  const Shot& s = w.ShotArray[shot];
  const float vrx = 2.0f * r.vel.x - 0.5f * s.velocity.x;
  const float vry = 2.0f * r.vel.y - 0.5f * s.velocity.y;
  if (w.SimOpts.ExchangeProp != kFalse && s.nrg < 0.0f) return;
  float p = ExchangeStrength(w, s);
  if (r.corpse != kFalse) p = p / 2.0f;
  const float e = s.range * 80.0f;
  const int32_t x = RoundToInt32(s.position.x);
  const int32_t y = RoundToInt32(s.position.y);
  const int16_t shooter = s.shooter;
  // `s` is not used past this point: SpawnShot may move the table.

  if (r.poison > p) {
    SpawnShot(w, x, y, RoundToInt16(vrx), RoundToInt16(vry), kShotPoison, target, p, e, kColorYellow);
    r.waste += 0.1f * p;
    r.poison -= 0.9f * p;
    if (r.poison < 0.0f) r.poison = 0.0f;
    r.mem[cells::kPoison] = RoundToInt16(r.poison);
  } else {
    if (0.9f * p > r.nrg) {
      p = r.nrg;
      r.nrg = 0.0f;
    } else {
      r.nrg -= 0.9f * p;
    }
    if (0.01f * p > r.body) {
      r.body = 0.0f;
    } else {
      r.body -= 0.01f * p;
    }
    SpawnShot(w, x, y, RoundToInt16(vrx), RoundToInt16(vry), kShotEnergy, target, p, e, kColorWhite);
    r.radius = FindRadius(w, r.body);
    SpatialMoved(w, target);
  }
  if (r.body <= 0.0f || r.nrg <= 0.0f) {
    r.dead = kTrue;
    CreditKill(w, shooter);
  }
}

void BodyShotHit(World& w, int16_t target, int32_t shot) {
  Robot& r = w.RobotArray[target];
  if (r.body <= 0.0f) return;
  const Shot& s = w.ShotArray[shot];
  const float vrx = r.vel.x + 0.5f * (r.vel.x - s.velocity.x);
  const float vry = r.vel.y + 0.5f * (r.vel.y - s.velocity.y);
  float p = ExchangeStrength(w, s);
  if (p > 32000.0f) p = 32000.0f;
  const float limit = r.shell * 20.0f + r.body * 10.0f / 0.8f;
  if (p > limit) p = limit;

  if (p < r.shell * 20.0f) {
    r.shell -= p / 20.0f;
    return;
  }
  const float shellBefore = r.shell;
  r.shell -= p / 20.0f;
  if (r.shell < 0.0f) r.shell = 0.0f;
  p -= shellBefore * 20.0f;
  if (p <= 0.0f) return;

  const float e = s.range * 80.0f;
  const int32_t x = RoundToInt32(s.position.x);
  const int32_t y = RoundToInt32(s.position.y);
  const int16_t shooter = s.shooter;

  if (r.corpse != kFalse) {
    p = p * 4.0f;
    if (p > r.body * 10.0f) p = r.body * 10.0f;
    r.body -= p / 10.0f;
  } else {
    // What the energy cannot pay the body pays, and the other way round.
    float L = 0.0f;
    if (0.2f * p > r.nrg) {
      L = 0.2f * p - r.nrg;
      r.nrg = 0.0f;
    } else {
      r.nrg -= 0.2f * p;
    }
    if (0.08f * p > r.body) {
      L += 0.08f * p - 10.0f * r.body;
      r.body = 0.0f;
    } else {
      r.body -= 0.08f * p;
    }
    if (L > 0.0f) {
      if (r.nrg > 0.0f && L < r.nrg) {
        r.nrg -= L;
        L = 0.0f;
      } else if (r.nrg > 0.0f && L > r.nrg) {
        L -= r.nrg;
        r.nrg = 0.0f;
      }
      if (r.body > 0.0f && 10.0f * r.body > L) {
        r.body -= 0.1f * L;
      } else if (r.body > 0.0f && 10.0f * r.body < L) {
        r.body = 0.0f;
      }
    }
  }

  r.radius = FindRadius(w, r.body);
  SpatialMoved(w, target);
  if (r.body <= 0.0f || r.nrg <= 0.0f) {
    r.dead = kTrue;
    CreditKill(w, shooter);
  }
  SpawnShot(w, x, y, RoundToInt16(vrx), RoundToInt16(vry), kShotEnergy, target, p, e, kColorWhite);
}

void EnergyShotHit(World& w, int16_t target, int32_t shot) {
  Robot& r = w.RobotArray[target];
  if (r.corpse != kFalse) return;
  const Shot& s = w.ShotArray[shot];
  const float a = s.range >= 0.00001f ? s.nrg : 0.0f;
  r.nrg += 0.95f * a;
  float over = 0.0f;
  if (r.nrg > 32000.0f) {
    over = r.nrg - 32000.0f;
    r.nrg = 32000.0f;
  }
  r.body = r.body + 0.004f * a + 0.1f * over;
  if (r.body > 32000.0f) r.body = 32000.0f;
  r.waste += 0.01f * a;
  r.radius = FindRadius(w, r.body);
  SpatialMoved(w, target);
}

void VenomShotHit(World& w, int16_t target, int32_t shot) {
  Robot& r = w.RobotArray[target];
  Shot& s = w.ShotArray[shot];
  if (r.corpse != kFalse || s.targetloc == cells::kDelGene) return;
  float p = ShotStrength(s);
  if (p < 1.0f) return;
  if (s.fromspecies == r.FName) {  // kin store the venom
    r.venom = std::fmin(r.venom + p, 32000.0f);
    r.mem[cells::kVenom] = RoundToInt16(r.venom);
    return;
  }
  if (r.shell * 20.0f > p) {
    r.shell -= p / 20.0f;
    return;
  }
  p -= r.shell * 20.0f;
  r.shell = 0.0f;
  r.paralyzed = kTrue;
  r.paralyzeTime = std::fmin(r.paralyzeTime + p, 32000.0f);
  r.paralyzeLoc = ImpactCell(w, s);
  r.paralyzeVal = s.targetval;
}

void WasteShotHit(World& w, int16_t target, int32_t shot) {
  const float p = ShotStrength(w.ShotArray[shot]);
  if (p >= 0.0f) w.RobotArray[target].waste += p;
}

void PoisonShotHit(World& w, int16_t target, int32_t shot) {
  Robot& r = w.RobotArray[target];
  if (r.corpse != kFalse) return;
  Shot& s = w.ShotArray[shot];
  const float p = ShotStrength(s);
  if (s.fromspecies == r.FName) {  // kin store the poison
    r.poison = std::fmin(r.poison + p, 32000.0f);
    r.mem[cells::kPoison] = RoundToInt16(r.poison);
    return;
  }
  r.poisoned = kTrue;
  r.poisonTime = std::fmin(r.poisonTime + p, 32000.0f);
  r.poisonLoc = ImpactCell(w, s);
}

void DecayCorpse(World& w, int16_t robot) {
  Robot& r = w.RobotArray[robot];
  const SimOptions& o = w.SimOpts;
  r.decayCount = ClampToInt16(static_cast<int32_t>(r.decayCount) + 1);
  if (r.decayCount < o.DecayPeriod) return;
  r.decayCount = 0;

  r.aim = NextUniform(w) * 2.0f * kPi;
  r.aimVector = VectorSet(std::cos(r.aim), std::sin(r.aim));

  float a = 0.0f;
  if (o.DecaySize / 10.0f < r.body) {
    a = o.DecaySize;
  } else if (r.body > 0.0f) {
    a = r.body;
  }
  if (a != 0.0f) {
    if (o.DecayType == 2) {
      NewShot(w, robot, kShotWaste, RoundToInt32(a), 1.0f);
    } else if (o.DecayType == 3) {
      NewShot(w, robot, kShotEnergy, RoundToInt32(a), 1.0f);
    }
  }
  r.body -= o.DecaySize / 10.0f;
  r.radius = FindRadius(w, r.body);
}

void DumpWaste(World& w, int16_t robot) {
  Robot& r = w.RobotArray[robot];
  r.waste = 31500.0f;
  r.waste -= 500.0f;
  r.nrg -= ShotCost(w) / (r.numties + 1.0f);
  NewShot(w, robot, kShotWaste, 500, 1.0f);
  r.pwaste += 500.0f / 1000.0f;
}

}  // namespace engine
