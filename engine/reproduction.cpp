/*
 * Queues robots for breeding or death and builds new ones. Reproduce runs its tests first, takes a
 * slot, then copies, places and divides in a fixed order, because later steps write memory cells
 * that the first one clears. Mutation and the birth tie follow, and InheritEarlyLifeMemory later
 * goes through the child's first tie to reach the parent. AddRobotOfSpecies makes a robot without
 * a parent, from a species' DNA file.
 */
#include "engine/reproduction.h"

#include <cmath>
#include <string>

#include "dna/dna_counts.h"
#include "dna/mutations.h"
#include "dna/robot_dna.h"
#include "engine/motion.h"
#include "engine/robot_table.h"
#include "engine/robot_update.h"
#include "engine/shots.h"
#include "engine/ties.h"
#include "model/memory_map.h"
#include "model/numeric.h"
#include "model/random.h"
#include "model/spatial_query.h"
#include "storage/dna_file.h"
#include "storage/paths.h"

namespace engine {

namespace {

inline bool IsSlot(int32_t n) { return n >= 1 && n < kRobotSlots; }

inline bool IsLive(const World& w, int32_t n) {
  return IsSlot(n) && w.RobotArray[static_cast<size_t>(n)].exist != kFalse;
}

constexpr int kEarlyLifeCycles = 15;

}  // namespace

// t must be a valid slot. A sexual request adds two negative entries, the asker's and then the
// partner's: robot 7 that last saw robot 12 queues -7 and -12. A robot with both kinds of request
// is queued for both.
void QueueReproduction(World& w, int16_t t) {
  const Robot& r = w.RobotArray[t];
  if (r.DisableReproduction != kFalse) return;
  if (r.mem[cells::kRepro] > 0 || r.mem[cells::kMRepro] > 0) QueueReproEntry(w, t);
  if (r.mem[cells::kSexRepro] > 0) {
    // Only a live robot that was seen as a robot can be a partner.
    const int32_t q = r.lastSeen;
    if (q > 0 && r.lastSeenKind == 0 && IsLive(w, q)) {
      const Robot& o = w.RobotArray[static_cast<size_t>(q)];
      if (o.mem[cells::kSexRepro] != 0 && o.DisableReproduction == kFalse) {
        QueueReproEntry(w, static_cast<int16_t>(-t));
        QueueReproEntry(w, static_cast<int16_t>(-q));
      }
    }
  }
}

// Either shortage is enough: energy 0.4 with a body of 500 counts as starved. An existing corpse
// is left alone, and a robot already marked dead is queued in both modes.
void CheckDeath(World& w, int16_t t) {
  Robot& r = w.RobotArray[t];
  if (r.exist == kFalse || r.corpse != kFalse) return;
  const bool starved = r.nrg < 0.5f || r.body < 0.5f;
  if (w.SimOpts.CorpseMode != kFalse) {
    // A starved robot of age 0 is passed over until it has aged. The new corpse loses its energy
    // but keeps its body, and is not marked dead here, so starving alone does not put it on the
    // kill list.
    if (starved && r.age > 0) {
      r.corpse = kTrue;
      r.FName = "Corpse";
      r.occurrences.fill(0);
      r.color = 16777215;
      r.veg = kFalse;
      r.fixed = kFalse;
      r.nrg = 0.0f;
      r.DisableDNA = kTrue;
      r.DisableMovementSysvars = kTrue;
      r.DisableVision = kTrue;
      r.VirusImmune = kTrue;
      for (int c = cells::kEye1; c <= cells::kEye9; ++c) r.mem[static_cast<size_t>(c)] = 0;
      if (w.SimOpts.BuoyancyEnabled != kFalse) r.buoyancy = -1.5f;
    }
  } else if (starved) {
    r.dead = kTrue;
  }
  if (r.dead != kFalse) QueueKill(w, t);
}

// Robots are compared as squares: with radii 60 and 50 the place is taken when both distances are
// below 110. Robot p itself is skipped, since the child is meant to lie against it.
bool PlaceIsTaken(World& w, int32_t x, int32_t y, int16_t p) {
  const Robot& me = w.RobotArray[p];
  const float rp = me.radius;
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);

  if (Accelerated(w)) {
    // Any one robot in the way decides, so the order of the candidates does not matter.
    const float box = std::fabs(rp) + SpatialMaxRadius(w) + 1.0f;
    bool taken = false;
    ForEachNear(w, fx - box, fy - box, fx + box, fy + box, [&](int16_t i, float x, float y, float) {
      if (std::fabs(x - fx) > box || std::fabs(y - fy) > box) return;  // never for NaN
      if (taken || i == p || i > w.HighestRobotSlot) return;
      const Robot& o = w.RobotArray[static_cast<size_t>(i)];
      if (o.exist == kFalse) return;
      if (std::fabs(o.pos.x - fx) < o.radius + rp && std::fabs(o.pos.y - fy) < o.radius + rp) taken = true;
    });
    if (taken) return true;
  } else {
    for (int i = 1; i <= w.HighestRobotSlot; ++i) {
      if (i == p) continue;
      const Robot& o = w.RobotArray[static_cast<size_t>(i)];
      if (o.exist == kFalse) continue;
      if (std::fabs(o.pos.x - fx) < o.radius + rp && std::fabs(o.pos.y - fy) < o.radius + rp) {
        return true;
      }
    }
  }

  // Obstacles are tested against the box between the two centres, without the radii, so one lying
  // between parent and child blocks the birth. From (100, 100) to (200, 100), an obstacle over x
  // 140 to 160 and y 50 to 150 is in the way; touching counts.
  const float left = std::fmin(me.pos.x, fx);
  const float right = std::fmax(me.pos.x, fx);
  const float top = std::fmin(me.pos.y, fy);
  const float bottom = std::fmax(me.pos.y, fy);
  for (int i = 1; i <= w.ObstacleCount && i < kObstacleSlots; ++i) {
    const Obstacle& ob = w.ObstacleArray[static_cast<size_t>(i)];
    const bool apart = ob.position.x > right || ob.position.x + ob.width < left ||
                       ob.position.y > bottom || ob.position.y + ob.height < top;
    if (!apart) return true;
  }

  if (w.SimOpts.RightLeft == kFalse) {
    // An edge that does not wrap needs 50 units beyond the radius: with rp = 60 the centre must
    // lie from 110 to the width less 110.
    if (fx < rp + 50.0f || fx + rp + 50.0f > static_cast<float>(w.SimOpts.FieldWidth)) return true;
  }
  if (w.SimOpts.TopDown == kFalse) {
    if (fy < rp + 50.0f || fy + rp + 50.0f > static_cast<float>(w.SimOpts.FieldHeight)) return true;
  }
  return false;
}

namespace {

// Reproduce's steps for a child just handed its slot.

// The parent's DNA with its bookkeeping, skin and mutation settings; a clean memory, no ties.
void InheritDna(const Robot& parent, Robot& child) {
  child.dna = parent.dna;
  child.DnaLen = parent.DnaLen;
  child.Mutables = parent.Mutables;
  child.mut = parent.mut;
  child.mutDetails = parent.mutDetails;
  child.mo = 0;
  for (int i = 0; i <= 12; ++i) child.skin[static_cast<size_t>(i)] = parent.skin[static_cast<size_t>(i)];
  // Must precede PlaceFacingParent, SplitIntoChild and InheritIdentity, whose cells it would
  // otherwise wipe.
  child.mem.fill(0);
  child.ties = {};
}

// Just ahead of the parent at (cx, cy), moving with it and facing it; alive, one generation on.
void PlaceFacingParent(World& w, const Robot& parent, Robot& child, float cx, float cy) {
  child.pos.x = cx;
  child.pos.y = cy;
  child.vel = parent.vel;
  child.color = parent.color;
  // Half a turn from the parent, brought back below a full turn: 5.0 becomes 8.14 and then 1.86.
  // The setaim cell gets the same heading in steps of 1/200, here 372.
  child.aim = parent.aim + kPi;
  if (child.aim > 6.28f) child.aim -= kTwoPi;
  child.aimVector = VectorSet(std::cos(child.aim), std::sin(child.aim));
  child.mem[cells::kSetAim] = RoundToInt16(child.aim * 200.0f);

  child.mem[cells::kFixAng] = 32000;
  for (int i = 0; i < 4; ++i) child.mem[static_cast<size_t>(cells::kTieAng1 + i)] = 32000;

  child.exist = kTrue;
  child.corpse = kFalse;
  child.dead = kFalse;
  child.NewMove = parent.NewMove;
  child.gennum = ClampToInt16(static_cast<int32_t>(parent.gennum) + 1);
  child.birthCycle = w.SimOpts.TotalCycles;
  child.nextDef = 1;
}

// The share `fshare` percent of the parent's energy and waste, and `bc` of its body, go to the
// child; both get their new radius and energy and body cells.
void SplitIntoChild(World& w, int16_t p, int16_t c, float fshare, int16_t bc) {
  Robot& parent = w.RobotArray[p];
  Robot& child = w.RobotArray[c];
  // With 1000 energy and a share of 30, cn is 300: the parent pays 300.3 and the child receives
  // 299.7, so 0.6 is lost. Waste is divided without loss, and the body goes over as the whole
  // number bc.
  const float cn = parent.nrg / 100.0f * fshare;
  const float cw = parent.waste / 100.0f * fshare;
  const float cp = parent.pwaste / 100.0f * fshare;
  parent.nrg -= cn + 0.001f * cn;
  parent.waste -= cw;
  parent.pwaste -= cp;
  parent.body -= static_cast<float>(bc);
  parent.radius = FindRadius(w, parent.body);
  child.body = static_cast<float>(bc);
  child.radius = FindRadius(w, child.body);
  // Comes after the new radii are set, because the neighbour search depends on them too:
  // PlaceIsTaken sizes its box by the largest radius.
  SpatialMoved(w, p);
  SpatialMoved(w, c);
  child.waste = cw;
  child.pwaste = cp;

  parent.mem[cells::kNrg] = RoundToInt16(parent.nrg);
  parent.mem[cells::kBody] = RoundToInt16(parent.body);
  if (parent.son < 32000) parent.son += 1;

  child.nrg = 0.999f * cn;
  child.prevNrg = child.nrg;
  child.mem[cells::kNrg] = RoundToInt16(child.nrg);
}

// Parentage, species, kind, switches, shape and the inherited memory cells.
void InheritIdentity(const Robot& parent, Robot& child) {
  child.poisoned = kFalse;
  child.par = parent.uniqueId;
  child.FName = parent.FName;
  child.lastown = parent.lastown;
  child.veg = parent.veg;
  child.fixed = parent.fixed;
  child.DisableVision = parent.DisableVision;
  child.DisableDNA = parent.DisableDNA;
  child.DisableMovementSysvars = parent.DisableMovementSysvars;
  child.DisableReproduction = parent.DisableReproduction;
  child.VirusImmune = parent.VirusImmune;
  if (child.fixed != kFalse) child.mem[cells::kFixPos] = 1;
  child.shape = parent.shape;
  child.subspecies = parent.subspecies;
  child.vtimer = 0;
  child.virusShot = 0;
  for (int i = 0; i < 5; ++i) {
    child.mem[static_cast<size_t>(cells::kInherited + i)] = parent.mem[static_cast<size_t>(cells::kInherited + i)];
  }
}

}  // namespace

void Reproduce(World& w, int16_t p, int16_t share) {
  if (p == -1) p = w.SelectedRobot;
  if (!IsLive(w, p)) return;
  {
    const Robot& r = w.RobotArray[p];
    if (r.body <= 2.0f || r.DisableReproduction != kFalse) return;
    if (r.veg != kFalse && w.LastVegCount > w.SimOpts.MaxPop && w.LastVegCount != 0) return;
  }
  // Drawn for animals as well, although only a vegetable needs the 5 to go on, which makes
  // vegetables breed less readily. A refusal from here on leaves the robots as they were but has
  // moved the random sequence on.
  const int32_t d = Random(w, 0, 10);
  if (w.RobotArray[p].veg != kFalse && d != 5) return;

  // A share of 50 stays 50 and 150 also becomes 50; 100 becomes 0 and is refused, as is a negative
  // share, whose remainder is not positive.
  const int32_t pct = share % 100;
  if (pct <= 0) return;
  const float fshare = static_cast<float>(pct);

  Robot& parent = w.RobotArray[p];
  // Radii as they will be after the split, so the two robots end up side by side. A body of 1000
  // and a share of 30 uses bodies of 700 and 300, and bc is 300.
  const float r1 = FindRadius(w, static_cast<float>(100 - pct) / 100.0f * parent.body);
  const float r2 = FindRadius(w, fshare / 100.0f * parent.body);
  const int16_t dist = RoundToInt16(r1 + r2);
  const int16_t bc = RoundToInt16(parent.body / 100.0f * fshare);

  if (parent.nrg <= 0.0f) return;

  const int16_t ox = AbsX(parent.aim, dist);
  const int16_t oy = AbsY(parent.aim, dist);
  const float cx = parent.pos.x + static_cast<float>(ox);
  const float cy = parent.pos.y + static_cast<float>(oy);
  if (PlaceIsTaken(w, RoundToInt32(cx), RoundToInt32(cy), p)) return;

  const int16_t c = AllocateRobot(w);
  if (c == 0) return;  // the robot table is full
  w.SimOpts.TotalBorn += 1;
  if (parent.veg != kFalse) w.VegCount = ClampToInt16(static_cast<int32_t>(w.VegCount) + 1);

  Robot& child = w.RobotArray[c];

  InheritDna(parent, child);
  PlaceFacingParent(w, parent, child, cx, cy);
  SplitIntoChild(w, p, c, fshare, bc);
  InheritIdentity(parent, child);

  // Mutation, ten times likelier for a child asked for by mrepro.
  if (parent.mem[cells::kMRepro] > 0) {
    dna::MutateBotBoosted(w, c);
  } else {
    MutateBot(w, c, kTrue);
  }

  // Mutation can change the DNA, so the counts and the length copied from the parent are renewed
  // after it.
  dna::CountDnaCommands(w, c);
  w.RobotArray[c].DnaLen = ClampToInt16(dna::DnaLength(w.RobotArray[c].dna));

  // As long as the distance between the centres. The child's ties were cleared before, and
  // InheritEarlyLifeMemory looks for the parent in the first one.
  MakeTie(w, p, c, dist, 100, 0);

  Robot& pa = w.RobotArray[p];
  Robot& ch = w.RobotArray[c];
  pa.prevNrg = pa.nrg;
  ch.mass = static_cast<float>(bc) / 1000.0f;
  ch.mem[cells::kTimer] = pa.mem[cells::kTimer];
}

void EmitDeathBurst(World& w, int16_t t) {
  if (!IsSlot(t)) return;
  for (int i = 1; i <= 20; ++i) {
    const Robot& r = w.RobotArray[t];
    // The angles run from 0.32 to 6.4, about one full turn. For i = 5 the angle is 1.6, and with s
    // = 4 the rounded velocity is (0, -4), to which the robot's own is added.
    const float a = static_cast<float>(32 * i) / 100.0f;
    const float s = static_cast<float>(Random(w, 3, 4));
    const float rx = static_cast<float>(RoundHalfEven(std::cos(a) * s));
    const float ry = static_cast<float>(RoundHalfEven(-std::sin(a) * s));
    const int16_t vx = RoundToInt16(rx + r.vel.x);
    const int16_t vy = RoundToInt16(ry + r.vel.y);
    const int32_t x = Random(w, r.pos.x - r.radius, r.pos.x + r.radius);
    const int32_t y = Random(w, r.pos.y - r.radius, r.pos.y + r.radius);
    const int32_t colour = Random(w, 1, 2) == 1 ? r.color : LightenColour(r.color);
    float value = 0.0f;
    SpawnShot(w, x, y, vx, vy, -100, 0, value, 240.0f, colour);
  }
}

void AddRobotOfSpecies(World& w, int16_t k, float& x, float& y) {
  SimOptions& o = w.SimOpts;
  const int slots = static_cast<int>(o.Specie.size());
  if (k == -1) {
    // Starts at a random species and goes round the list once: with 5 species and a start at 3 it
    // looks at 3, 4, 0, 1, 2. Without a match, or without species, nothing is added.
    int32_t pick = Random(w, 0, static_cast<double>(o.SpeciesCount) - 1.0);
    bool found = false;
    for (int n = 0; n < o.SpeciesCount; ++n) {
      if (pick >= 0 && pick < slots && o.Specie[static_cast<size_t>(pick)].Veg != kFalse &&
          o.Specie[static_cast<size_t>(pick)].Native != kFalse) {
        found = true;
        break;
      }
      ++pick;
      if (pick > o.SpeciesCount - 1) pick = 0;
    }
    if (!found) return;
    k = static_cast<int16_t>(pick);
    const SpeciesRecord& s = o.Specie[static_cast<size_t>(k)];
    const float wd = static_cast<float>(o.FieldWidth - 60);
    const float ht = static_cast<float>(o.FieldHeight - 60);
    // The species' area is given in fractions: a FieldWidth of 9060 makes wd 9000, and 0.1 to 0.5
    // becomes 900 to 4500.
    x = static_cast<float>(RandomLong(w, RoundToInt32(s.PosLeft * wd), RoundToInt32(s.PosRight * wd)));
    y = static_cast<float>(RandomLong(w, RoundToInt32(s.PosTop * ht), RoundToInt32(s.PosBottom * ht)));
  }
  if (k < 0 || k >= slots) return;

  {
    const SpeciesRecord& s = o.Specie[static_cast<size_t>(k)];
    if (s.Path == "Invalid Path" || s.Name.empty()) return;
  }
  storage::AbsolutePath(w, o.Specie[static_cast<size_t>(k)].Path);  // expanded in place
  std::string file = o.Specie[static_cast<size_t>(k)].Path + "\\" + o.Specie[static_cast<size_t>(k)].Name;
  const int16_t n = storage::LoadRobotFromDNA(w, file);
  if (n <= 0) {
    // Dropping Native keeps an unreadable species out of later random picks; other failures leave
    // it in.
    if (n == storage::kDnaFileUnreadable) o.Specie[static_cast<size_t>(k)].Native = kFalse;
    return;
  }

  const SpeciesRecord& s = o.Specie[static_cast<size_t>(k)];
  Robot& r = w.RobotArray[n];
  r.veg = s.Veg;
  r.fixed = s.Fixed;
  r.DisableVision = s.DisableVision;
  r.DisableDNA = s.DisableDNA;
  r.DisableMovementSysvars = s.DisableMovementSysvars;
  r.DisableReproduction = s.DisableReproduction;
  r.VirusImmune = s.VirusImmune;
  r.corpse = kFalse;
  r.dead = kFalse;
  r.body = 1000.0f;
  r.radius = FindRadius(w, 1000.0f);
  r.mut = 0;
  r.mo = 0;
  r.gennum = 0;
  r.son = 0;
  r.par = 0;

  r.mem.fill(0);
  r.mem[cells::kFixAng] = 32000;
  for (int i = 0; i < 4; ++i) r.mem[static_cast<size_t>(cells::kTieAng1 + i)] = 32000;
  r.mem[cells::kAim] = RoundToInt16(static_cast<double>(Random(w, 1, 1256)) / 200.0);
  r.mem[cells::kSetAim] = RoundToInt16(r.aim * 200.0f);

  // The heading cell and setaim now disagree with the new heading, so the first heading update
  // turns the robot to the heading the file load drew.
  r.aim = NextUniform(w);

  if (r.shape == 0) r.shape = static_cast<int16_t>(Random(w, 3, 5));
  if (r.fixed != kFalse) r.mem[cells::kFixPos] = 1;

  r.pos.x = x;
  r.pos.y = y;
  r.nrg = static_cast<float>(s.StartNrg);
  r.Mutables = s.Mutables;
  r.vtimer = 0;
  r.virusShot = 0;
  for (int i = 1; i <= 13; ++i) r.skin[static_cast<size_t>(i)] = s.Skin[static_cast<size_t>(i)];
  r.color = s.Color;

  dna::CountDnaCommands(w, n);
}

// n must be a valid slot. A call handles just the cell for the present age, at age 3 kEarlyLife +
// 3, so the memory comes over one cell at a time.
void InheritEarlyLifeMemory(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  if (r.age < 0 || r.age >= kEarlyLifeCycles) return;
  const Tie& first = r.ties[1];
  if (first.partner <= 0 || first.passive == kFalse || !IsLive(w, first.partner)) return;
  const Robot& parent = w.RobotArray[first.partner];
  // The first tie may by now lead to some other robot, and a slot number alone would not show it;
  // the unique id does.
  if (parent.uniqueId != r.par) return;
  const size_t cell = static_cast<size_t>(cells::kEarlyLife + r.age);
  if (r.mem[cell] == 0 && parent.mem[cell] != 0) r.mem[cell] = parent.mem[cell];
}

}  // namespace engine
