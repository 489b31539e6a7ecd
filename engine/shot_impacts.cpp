#include "engine/shot_impacts.h"

#include <algorithm>
#include <cmath>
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
  // Accelerated: only the robots whose box test can pass, in slot order.
  const std::vector<int16_t>* near = nullptr;
  if (Accelerated(w)) {
    const Vector& q = s.prevposition;
    std::vector<int16_t>& picked = w.Spatial.picked;
    picked.clear();
    ForEachNear(w, q.x - range, q.y - range, q.x + range, q.y + range, [&](int16_t t, float x, float y, float) {
      if (std::fabs(q.x - x) >= range || std::fabs(q.y - y) >= range) return;  // never for NaN
      if (t > w.HighestRobotSlot || t == s.shooter) return;
      __builtin_prefetch(&w.RobotArray[static_cast<size_t>(t)]);  // read below, after all are asked for
      picked.push_back(t);
    });
    // The loop below runs the exact tests on the records themselves.
    std::sort(picked.begin(), picked.end());
    near = &picked;
  }
  const int count = near != nullptr ? static_cast<int>(near->size()) : w.HighestRobotSlot;
  for (int k = 1; k <= count; ++k) {
    const int t = near != nullptr ? (*near)[static_cast<size_t>(k - 1)] : k;
    const Robot& r = w.RobotArray[t];
    if (r.exist == kFalse || t == s.shooter) continue;
    if (!(std::fabs(s.prevposition.x - r.pos.x) < range && std::fabs(s.prevposition.y - r.pos.y) < range)) continue;

    const float dx = px - r.pos.x;
    const float dy = py - r.pos.y;
    const float rad = r.radius;
    const float d2 = dx * dx + dy * dy;
    if (std::sqrt(d2) < rad) {  // already inside
      best = 0.0f;
      target = static_cast<int16_t>(t);
      break;
    }
    const float wx = vx - r.vel.x;
    const float wy = vy - r.vel.y;
    const float w2 = wx * wx + wy * wy;
    if (w2 == 0.0f) continue;
    const float b = wx * dx + wy * dy;
    const float disc = b * b - (d2 - rad * rad) * w2;
    if (disc < 0.0f) continue;
    const float root = std::sqrt(disc);
    const float x1 = (-b - root) / w2;
    const float x2 = (-b + root) / w2;
    const bool c1 = x1 > 0.0f && x1 < 1.0f;
    const bool c2 = x2 > 0.0f && x2 < 1.0f;
    if (!c1 && !c2) continue;
    const float x = c1 ? x1 : x2;  // x1 <= x2
    if (x < best) {
      best = x;
      target = static_cast<int16_t>(t);
      if (static_cast<double>(best) <= 0.4) break;
    }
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
