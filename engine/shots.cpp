/*
 * Fires robots' shots, flies them one step per cycle, and lets those that reach a robot act on it.
 * A robot's request passes from HandleShoot through Shoot, which prices it, to NewShot.
 * UpdateShots finds each shot's target, applies the hit, then moves and ages the shot, and packs a
 * sparse table at the end. A hit may answer with a new shot through SpawnShot. All of them share
 * ShotArray, whose slots run from 1 to ShotArrayBound. Taking a slot can reallocate that table, so
 * a Shot reference must be fetched again after any call that may create a shot.
 */
#include "engine/shots.h"

#include <algorithm>
#include <cmath>

#include "engine/cycle.h"
#include "engine/obstacles.h"
#include "engine/senses.h"
#include "engine/shot_impacts.h"
#include "engine/viruses.h"
#include "model/numeric.h"
#include "model/random.h"
#include "model/world.h"

namespace engine {

namespace {

bool IsRobotSlot(int32_t slot) { return slot >= 1 && slot < kRobotSlots; }

// Grows a full table by a tenth (at least one slot, so that even a tiny table read from a file
// gains room) and starts the next free-slot search at the old bound.
void GrowShotTable(World& w) {
  // A bound of 100 becomes 110. A bound of 3 gives 3.3, which rounds back to 3, so it is raised to
  // 4 instead.
  const int32_t old = w.ShotArrayBound;
  int32_t grown = RoundToInt32(static_cast<double>(old) * 1.1);
  if (grown <= old) grown = old + 1;
  w.ShotSearchStart = old;
  w.ShotArrayBound = grown;
  w.ShotArray.resize(static_cast<size_t>(grown) + 1);
}

// A free slot for a new shot, growing the table when none is free.
int32_t TakeShotSlot(World& w) {
  int32_t i = FirstFreeShot(w);
  // FirstFreeShot reports a full table as the old bound plus 1. Growth adds at least one slot, so
  // that index is valid afterwards.
  if (i > w.ShotArrayBound) GrowShotTable(w);
  return i;
}

// One information shot that gets past the target's poison writes its value; otherwise the
// target answers with a poison shot back along the incoming path and pays for it.
void InformationShotHit(World& w, int16_t t, int32_t si) {
  Shot& s = w.ShotArray[si];
  // The folded kind is kept in the shot because ShotActs later passes it to the target's taste
  // senses.
  s.kind = static_cast<int16_t>(s.kind % 1000);
  const int16_t cell = s.kind;
  // delgene is never written by a shot; a multiple of 1000 is an empty information shot.
  if (cell == cells::kDelGene || cell == 0) return;
  // These three cells receive 100 whatever the shot carried, while strpoison below is merely
  // capped at 100.
  if (cell == cells::kFdBody || cell == cells::kStrBody || cell == cells::kStrVenom) {
    s.value = 100;
  } else if (cell == cells::kStrPoison && s.value > 100) {
    s.value = 100;
  }
  Robot& r = w.RobotArray[t];
  // A shot with 40 energy writes its value if the target has less than 20 poison. At exactly 20
  // the target answers instead.
  if (s.nrg / 2.0f > r.poison) {
    r.mem[cell] = s.value;
    return;
  }
  // Everything needed from the shot is copied out before SpawnShot, because s may dangle once the
  // table has moved.
  const float nrg = s.nrg;
  float value = nrg / 2.0f;
  const float energy = s.range * 40.0f;
  const int32_t x = RoundToInt32(s.position.x);
  const int32_t y = RoundToInt32(s.position.y);
  const int16_t vx = RoundToInt16(-s.velocity.x);
  const int16_t vy = RoundToInt16(-s.velocity.y);
  SpawnShot(w, x, y, vx, vy, kShotPoison, t, value, energy, kColorYellow);  // may move the table
  // The target pays nine tenths of the answer from its poison and gains one tenth as waste: for 40
  // energy the answer is worth 20, poison falls by 18 and waste rises by 2.
  r.poison -= 0.9f * nrg / 2.0f;
  r.waste += 0.1f * nrg / 2.0f;
  if (r.poison < 0.0f) r.poison = 0.0f;
  r.mem[cells::kPoison] = RoundToInt16(r.poison);
}

// The effect of shot si on robot t, after the decay of its energy.
void ShotActs(World& w, int32_t si, int16_t t) {
  {
    Shot& s = w.ShotArray[si];
    if (!(w.SimOpts.DontDecayNrgShots != kFalse && s.kind == kShotEnergy)) {
      // x is the spent fraction of the range. The factor below is 1 at x = 0, still about 0.98 at
      // x = 0.5, and 0 at x = 1, so a shot loses nearly all its strength at the very end. A range
      // of 0 is kept out of the division.
      const float x = s.range != 0.0f ? static_cast<float>(s.age) / s.range : static_cast<float>(s.age) + 1.0f;
      s.nrg = s.nrg * std::atan(40.0f * x - 40.0f) / std::atan(-40.0f);
    }
  }
  if (w.ShotArray[si].kind > 0) {
    InformationShotHit(w, t, si);
  } else {
    Shot& s = w.ShotArray[si];
    // Kinds -1 to -7 stay as they are and lower ones wrap, so -8 acts as -1 and -9 as -2. Kind 0
    // stays 0 and has no effect.
    s.kind = static_cast<int16_t>(((s.kind + 1) % 7) - 1);
    switch (s.kind) {
      case kShotFeeding: FeedingShotHit(w, t, si); break;
      case kShotEnergy: EnergyShotHit(w, t, si); break;
      case kShotVenom: VenomShotHit(w, t, si); break;
      case kShotWaste: WasteShotHit(w, t, si); break;
      case kShotPoison: PoisonShotHit(w, t, si); break;
      case kShotBody: BodyShotHit(w, t, si); break;
      case kShotVirus: VirusShotHit(w, t, si); break;
      default: break;
    }
  }
  // The impact may have spawned a shot and moved the table, so the reference is taken anew. The
  // taste direction comes from prevposition, as position is by now the point of contact.
  Shot& s = w.ShotArray[si];
  SetTasteSenses(w, t, RoundToInt32(s.prevposition.x), RoundToInt32(s.prevposition.y), s.kind);
  // The shot stays in the table until the next UpdateShots pass finds the flag and frees the slot.
  w.ShotArray[si].flash = kTrue;
}

// A robot of age 0 or 1 is spared by the shots of its parent.
bool SparedOffspring(const World& w, const Shot& s, int16_t t) {
  const Robot& r = w.RobotArray[t];
  if (r.age != 0 && r.age != 1) return false;
  if (s.shooter < 0 || s.shooter >= kRobotSlots) return false;
  return r.par == w.RobotArray[s.shooter].uniqueId;
}

}  // namespace

float ShotCost(const World& w) { return w.SimOpts.Costs[ShotFormationCost] * w.SimOpts.Costs[CostX]; }

// Folds 1001 to 1, 1500 to 500 and 2000 to 1000. Values of 0 or below pass through, which lets
// ImpactCell see them as a request for a random cell.
int16_t FoldCellAbove1000(int32_t t) {
  if (t > 1000) return static_cast<int16_t>(((t - 1) % 1000) + 1);
  return ClampToInt16(t);
}

void HandleShoot(World& w, int16_t robot) {
  Robot& r = w.RobotArray[robot];
  if (r.mem[cells::kShoot] != 0) Shoot(w, robot);
  w.RobotArray[robot].mem[cells::kShoot] = 0;
}

// Turns the shoot and shootval cells into one shot: B is the price, E multiplies the value and S
// sets the strength that NewShot turns into range. Information shots replace B further down, so E,
// S and this B matter for feeding and body shots.
void Shoot(World& w, int16_t robot) {
  Robot& r = w.RobotArray[robot];
  if (r.nrg > 0.0f) {
    const auto& costs = w.SimOpts.Costs;
    const int16_t k = r.mem[cells::kShoot];
    const float v = static_cast<float>(r.mem[cells::kShootVal]);
    const float c = ShotCost(w);
    const float ties = r.numties + 1.0f;
    float E = 1.0f;
    float S = 1.0f;
    float B = 0.0f;
    if (k >= -1 || k == kShotBody) {
      // A shootval of 16 gives E = log2(8) = 3 at 16 times the shot cost, and -16 gives S = 3 for
      // the same price. At 4 the logarithm would be 1, so the multiplier joins smoothly with the
      // plain shot, whose cost is shared among the ties.
      if (v > 4.0f) {
        B = std::nearbyint(costs[ShotFormationCost] * v * costs[CostX]);
        E = std::log2(v / 2.0f);
      } else if (v < -4.0f) {
        B = std::nearbyint(costs[ShotFormationCost] * std::fabs(v) * costs[CostX]);
        S = std::log2(std::fabs(v) / 2.0f);
      } else {
        B = std::nearbyint(c / ties);
      }
      // A robot that cannot pay in full spends what it has, and the multiplier follows from that:
      // 16 energy at a shot cost of 2 gives log2(8) = 3. B above 2 also ensures that c is not 0 in
      // the division.
      if (r.nrg < B && B > 2.0f && r.nrg > 2.0f) {
        B = std::nearbyint(r.nrg);
        if (v > 0.0f) {
          E = std::log2(r.nrg / c);
        } else {
          S = std::log2(r.nrg / c);
        }
      }
    }

    // Energy, venom and waste shots pay the shot cost, with the energy floored at 0.
    auto payFloored = [&r](float cost) {
      if (cost > r.nrg) {
        r.nrg = 0.0f;
      } else {
        r.nrg -= cost;
      }
    };

    if (k >= 0) {
      const int16_t kind = static_cast<int16_t>(k % 1000);
      B = std::nearbyint(c);
      if (B > r.nrg) B = std::nearbyint(r.nrg);
      r.nrg -= B;
      NewShot(w, robot, kind, static_cast<int32_t>(v), 1.0f);
    } else if (k == kShotFeeding) {
      // A lone robot with 1000 body and E = 1 fires a value of 220.
      float t = r.body / 5.0f;
      if (r.multibot != kFalse) t *= ties;
      const int32_t value = RoundToInt32(E * (t + 20.0f));
      if (B > r.nrg) B = std::nearbyint(r.nrg);
      r.nrg -= B;
      NewShot(w, robot, kShotFeeding, value, S);
    } else if (k == kShotBody) {
      const float t = r.multibot != kFalse ? ties * r.body / 2.0f : std::fabs(r.body) / 2.0f;
      const int32_t value = RoundToInt32(E * (t + 10.0f));
      if (B > r.nrg) B = std::nearbyint(r.nrg);
      r.nrg -= B;
      NewShot(w, robot, kShotBody, value, S);
    } else if (k == kShotEnergy) {
      float a = std::min(std::fabs(v), r.nrg);
      // Without a shootval the shot takes a hundredth of the energy, so 10 out of 1000. That
      // amount is paid on top of the shot cost.
      if (a == 0.0f) a = r.nrg / 100.0f;
      payFloored(c / ties + a);
      NewShot(w, robot, kShotEnergy, RoundToInt32(a), 1.0f);
    } else if (k == kShotVenom) {
      float a = std::min(std::fabs(v), r.venom);
      if (a == 0.0f) a = r.venom / 20.0f;
      r.venom -= a;
      r.mem[cells::kVenom] = RoundToInt16(r.venom);
      payFloored(c / ties);
      NewShot(w, robot, kShotVenom, RoundToInt32(a), 1.0f);
    } else if (k == kShotWaste) {
      float a = std::min(std::fabs(v), r.waste);
      r.waste -= a;
      if (a < 0.0f) a = r.waste / 10.0f;
      r.pwaste += a / 100.0f;
      payFloored(c / ties);
      NewShot(w, robot, kShotWaste, RoundToInt32(a), 1.0f);
    }
    // Poison (-5), virus (-7) and kinds below -7 are not shot and cost nothing.
  }
  // Both cells are cleared even when the robot had no energy to shoot, so a request never carries
  // over to a later cycle.
  Robot& after = w.RobotArray[robot];
  after.mem[cells::kShoot] = 0;
  after.mem[cells::kShootVal] = 0;
}

// Places a shot at the robot's edge and returns its slot, or -1 if a virus gene could not be
// copied. It also uses up the backshot and aimshoot cells. A caller making a virus must record the
// slot in virusShot, or CompactShots drops the shot.
int32_t NewShot(World& w, int16_t robot, int16_t kind, int32_t value, float strength) {
  const int32_t i = TakeShotSlot(w);
  if (value > 32000) value = 32000;

  Robot& r = w.RobotArray[robot];
  Shot& s = w.ShotArray[i];
  s.exists = kTrue;
  s.age = 0;
  s.flash = kFalse;  // a slot freed in the cycle of its impact must not take the flag along
  s.shooter = robot;
  s.fromspecies = r.FName;
  s.fromveg = r.veg;
  s.color = kind == kShotEnergy ? kColorWhite : r.color;
  s.value = ClampToInt16(value);
  s.kind = kind;

  const int32_t vloc = r.mem[cells::kVLoc];
  // A location of 1500 folds to 500, while 0 stays 0.
  s.targetloc = (vloc < 1 || vloc > 1000) ? static_cast<int16_t>(((vloc - 1) % 1000) + 1) : static_cast<int16_t>(vloc);
  s.targetval = r.mem[cells::kVenVal];

  float angle = r.aim;
  if (r.mem[cells::kBackShot] != 0) {
    angle = NormaliseAngle(r.aim - kPi);
    r.mem[cells::kBackShot] = 0;
  }
  // This starts again from r.aim, so aimshoot overrides backshot when both are set. There are 200
  // units to the radian: 314 turns the shot by 1.57.
  if (r.mem[cells::kAimShoot] != 0) {
    const int32_t rem = r.mem[cells::kAimShoot] % 1256;
    angle = r.aim - static_cast<float>(rem) / 200.0f;
    r.mem[cells::kAimShoot] = 0;
  }
  angle += static_cast<float>(Random(w, -20, 20)) / 200.0f;

  const float dx = std::cos(angle);
  const float dy = -std::sin(angle);
  s.position = VectorSet(r.pos.x + dx * r.radius, r.pos.y + dy * r.radius);
  s.velocity = VectorSet(r.vel.x + dx * 40.0f, r.vel.y + dy * 40.0f);
  // FindShotTarget centres its box test on prevposition, so a new shot needs one a step behind its
  // start.
  s.prevposition = VectorSet(s.position.x - s.velocity.x, s.position.y - s.velocity.y);

  if (r.clusterBody > 10.0f) {
    s.nrg = std::log(std::fabs(r.clusterBody)) * 60.0f * strength;
    // The division is between integers, giving whole ranges. A clusterBody of 1000 at strength 1
    // gives 414 energy, 455 / 40 = 11 range, and then 440 energy. Resetting nrg to 40 times the
    // range makes ShotStrength equal the value while the shot is undecayed.
    s.range = static_cast<float>(RoundToInt32(s.nrg + 41.0f) / 40);
    s.nrg = 40.0f * s.range;
  } else {
    s.range = strength;
    s.nrg = 40.0f * strength;
  }

  if (kind == kShotVirus) {
    s.color = kColorCyan;
    s.gene = ClampToInt16(value);
    s.stored = kTrue;
    if (!CopyGeneToVirus(w, i, w.ShotArray[i].gene)) {
      w.ShotArray[i].exists = kFalse;
      w.ShotArray[i].stored = kFalse;
      return -1;
    }
  } else {
    s.stored = kFalse;
  }

  // EnergyShotHit pays out nrg and not value, so the amount replaces the energy derived from the
  // range.
  if (kind == kShotEnergy) w.ShotArray[i].nrg = static_cast<float>(value);
  return i;
}

// Creates a shot at a given point without touching the shooter's cells or energy. The cap on value
// is written back to the caller, so FeedingShotHit and InformationShotHit must pass a variable.
void SpawnShot(World& w, int32_t x, int32_t y, int16_t vx, int16_t vy, int16_t kind, int16_t shooter,
               float& value, float energy, int32_t colour) {
  const int32_t i = TakeShotSlot(w);
  Shot& s = w.ShotArray[i];
  s.shooter = shooter;
  if (IsRobotSlot(shooter) || shooter == 0) {
    s.fromspecies = w.RobotArray[shooter].FName;
    s.fromveg = w.RobotArray[shooter].veg;
  }
  s.position = VectorSet(static_cast<float>(x), static_cast<float>(y));
  s.velocity = VectorSet(static_cast<float>(vx), static_cast<float>(vy));
  s.prevposition = VectorSet(s.position.x - s.velocity.x, s.position.y - s.velocity.y);
  s.age = 0;
  s.color = colour;
  s.exists = kTrue;
  s.stored = kFalse;
  s.flash = kFalse;

  // An energy of 200 gives 241 / 40 = 6 range, one more than the incoming shot had.
  s.range = static_cast<float>(RoundToInt32(energy + 41.0f) / 40);
  s.nrg = 40.0f * s.range;

  if (value > 32000.0f) value = 32000.0f;
  if (kind == kShotEnergy) s.nrg = value;

  s.value = RoundToInt16(value);
  s.kind = kind;
  int32_t ploc = 0;
  if (IsRobotSlot(shooter) || shooter == 0) ploc = w.RobotArray[shooter].mem[cells::kPLoc];
  // Out-of-range locations are clamped here, not folded as in NewShot: 1500 becomes 1000.
  s.targetloc = static_cast<int16_t>(std::clamp<int32_t>(ploc, 0, 1000));
}

// Searches in a circle from ShotSearchStart and returns the bound plus 1 when every slot is taken.
// The slot is not reserved: until the caller sets exists, another call would return it again.
int32_t FirstFreeShot(World& w) {
  const int32_t bound = w.ShotArrayBound;
  // Slot 0 is never used; a start outside the table begins at slot 1.
  int32_t i = w.ShotSearchStart;
  if (i < 1 || i > bound) i = 1;
  int32_t examined = 1;
  while (w.ShotArray[i].exists != kFalse) {
    ++i;
    if (i > bound) i = 1;
    w.ShotSearchStart = i;
    ++examined;
    if (examined > bound) return bound + 1;
  }
  w.ShotSearchStart = i;
  return i;
}

void UpdateShots(World& w) {
  const SpatialPhase phase(w);
  w.LiveShotCount = 0;
  // Slots added by growth during the pass wait for the next cycle, but a shot spawned into a later
  // slot within n is still visited in this one.
  const int32_t n = w.ShotArrayBound;
  for (int32_t i = 1; i <= n; ++i) {
    if (i % 250 == 0) w.Hooks().Yield();
    if (i > w.ShotArrayBound) break;  // the table was replaced during the yield

    {
      Shot& s = w.ShotArray[i];
      if (s.flash != kFalse) {
        s.exists = kFalse;
        s.flash = kFalse;
      }
      if (s.exists == kFalse) continue;
      w.LiveShotCount += 1;
      if (s.kind == kShotEnergy) AddToEnergyHistory(w, s.nrg);
    }

    int16_t t = 0;
    if (w.ShotArray[i].kind != kShotDecorative && w.ShotArray[i].stored == kFalse) t = FindShotTarget(w, i);
    // A spared offspring lets the shot fly on without any effect, though FindShotTarget has
    // already moved it to the point of contact.
    if (t > 0 && !SparedOffspring(w, w.ShotArray[i], t)) ShotActs(w, i, t);

    if (w.ObstacleCount > 0) ShotHitsObstacles(w, i);

    Shot& s = w.ShotArray[i];
    s.prevposition = s.position;
    s.position = VectorSet(s.position.x + s.velocity.x, s.position.y + s.velocity.y);
    const bool ageless = s.stored != kFalse || (w.SimOpts.DontDecayNrgShots != kFalse && s.kind == kShotEnergy);
    if (!ageless) s.age = ClampToInt16(static_cast<int32_t>(s.age) + 1);
    // A shot of range 1 survives its first pass at age 1 and is removed in its second at age 2.
    if (static_cast<float>(s.age) > s.range) s.exists = kFalse;
  }

  // With a bound of 200 and 130 live shots, 140 exceeds 130, so the table is packed and its bound
  // becomes 143.
  if (0.7 * static_cast<double>(w.ShotArrayBound) > static_cast<double>(w.LiveShotCount) && w.ShotArrayBound > 100) {
    const int32_t packed = CompactShots(w);
    int32_t bound = w.LiveShotCount < 90 ? 100 : RoundToInt32(static_cast<double>(w.LiveShotCount) * 1.1);
    // Shots made during the pass in slots already visited are not counted as live: keep them.
    if (bound < packed) bound = packed;
    w.ShotArrayBound = bound;
    w.ShotSearchStart = std::max(w.LiveShotCount, 1);
    w.ShotArray.resize(static_cast<size_t>(bound) + 1);
  }
  w.LastShotCount = w.LiveShotCount;
}

// Slides the existing shots to the front in their order and returns the last slot used, below
// which the table must not be cut.
int32_t CompactShots(World& w) {
  int32_t wi = 1;
  const int32_t bound = w.ShotArrayBound;
  for (int32_t j = 1; j <= bound; ++j) {
    Shot& s = w.ShotArray[j];
    if (s.exists == kFalse) continue;
    if (s.stored != kFalse) {
      // A held virus follows its maker only while the maker still holds it; otherwise nobody
      // could ever fire or free it.
      const bool held = IsRobotSlot(s.shooter) && w.RobotArray[s.shooter].exist != kFalse &&
                        w.RobotArray[s.shooter].virusShot == j;
      if (held) {
        // The maker's slot number must follow the move. As wi never exceeds j, an updated
        // virusShot cannot match a later j by mistake.
        w.RobotArray[s.shooter].virusShot = wi;
      } else {
        s.exists = kFalse;
        s.stored = kFalse;
      }
    }
    if (wi != j) {
      w.ShotArray[wi] = w.ShotArray[j];
      w.ShotArray[j].exists = kFalse;
      w.ShotArray[j].stored = kFalse;
    }
    ++wi;
  }
  return wi - 1;
}

}  // namespace engine
