/*
 * Runs one cycle for the robots as successive walks over RobotArray, each finished for the whole
 * table before the next begins, so later steps see what earlier ones left on other robots.
 * UpdateRiru drives it: counts are zeroed, the first pass takes the census and works out impulses,
 * the second moves the robots, the third runs their own actions, senses and ageing. Queued births
 * and removals wait in ReproList and KillList until ReproduceAndKill works through them after the
 * third pass.
 */
#include "engine/robot_update.h"

#include <cmath>

#include "dna/mutations.h"
#include "engine/collisions.h"
#include "engine/cycle.h"
#include "engine/forces.h"
#include "engine/motion.h"
#include "engine/obstacles.h"
#include "engine/reproduction.h"
#include "engine/robot_table.h"
#include "engine/senses.h"
#include "engine/shot_impacts.h"
#include "engine/shots.h"
#include "engine/substances.h"
#include "engine/teleporters.h"
#include "engine/ties.h"
#include "engine/vision.h"
#include "model/memory_map.h"
#include "model/numeric.h"
#include "model/spatial.h"
#include "sharing/contest.h"

namespace engine {

namespace {

using namespace cells;  // the memory map (model/memory_map.h)
constexpr int kYieldEvery = 250;

bool Live(const World& w, int t) { return w.RobotArray[t].exist != kFalse; }

// The robot an entry was queued for, if it is still that robot and alive.
bool StillSame(const World& w, const World::RobotListEntry& e, int16_t slot) {
  if (slot < 1 || slot >= kRobotSlots) return false;
  const Robot& r = w.RobotArray[slot];
  // A slot number alone is not enough: after a death the slot may hold another robot, and uniqueId
  // tells the two apart.
  return r.exist != kFalse && r.uniqueId == e.uniqueId;
}

// count is the next free index and index 0 stays unused: with count 1 the entry goes to list[1],
// count becomes 2 and list[2] is blanked to mark the end. An entry of -7 keeps its sign but takes
// the uniqueId of slot 7.
void Append(World& w, std::vector<World::RobotListEntry>& list, int32_t& count, int16_t entry) {
  World::RobotListEntry e;
  e.slot = entry;
  const int slot = entry < 0 ? -static_cast<int>(entry) : entry;
  if (slot >= 1 && slot < kRobotSlots) e.uniqueId = w.RobotArray[slot].uniqueId;
  if (static_cast<size_t>(count) >= list.size()) list.resize(static_cast<size_t>(count) + 1);
  list[static_cast<size_t>(count)] = e;
  ++count;
  if (static_cast<size_t>(count) >= list.size()) list.resize(static_cast<size_t>(count) + 1);
  list[static_cast<size_t>(count)] = World::RobotListEntry{};
}

// A count of 1 means empty, since the readers start at index 1 and stop before count. The storage
// is kept for the next cycle.
void ResetList(std::vector<World::RobotListEntry>& list, int32_t& count) {
  count = 1;
  if (list.size() < 2) list.resize(2);
  list[1] = World::RobotListEntry{};
}

void ClampStores(Robot& r) {
  auto clamp = [](float& v, float lo, float hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
  };
  clamp(r.nrg, -32000.0f, 32000.0f);
  clamp(r.poison, 0.0f, 32000.0f);
  clamp(r.venom, 0.0f, 32000.0f);
  clamp(r.waste, 0.0f, 32000.0f);
}

void FirstPassStep(World& w, int16_t t) {
  Robot& r = w.RobotArray[t];
  // Evaluated anew at each use, so a step that turns the robot into a corpse or switches its DNA
  // off also stops the guarded steps after it.
  auto active = [&] { return r.corpse == kFalse && r.DisableDNA == kFalse; };
  if (r.corpse == kFalse) ApplyUpkeepCosts(w, t);
  if (active()) ApplyVenomPoisonEffects(w, t);
  SetFixed(w, t);
  CalcMass(w, t);
  if (w.ObstacleCount > 0) PushBotOutOfObstacles(w, t);
  HandleFieldEdges(w, t);
  ApplyTieSprings(w, t);
  if (active()) ApplyTieAngleTorque(w, t);
  if (r.fixed == kFalse) ApplyForces(w, t);
  CheckBotCollisions(w, t);
  if (r.staticFriction > 0.0f &&
      r.staticFriction > std::sqrt(r.impulse.x * r.impulse.x + r.impulse.y * r.impulse.y)) {
    // An impulse of (3, 4) has length 5, so a staticFriction of 6 cancels it and one of 5 does
    // not. The resistance in resImpulse is not part of the comparison; it is taken off afterwards.
    r.impulse.x = 0.0f;
    r.impulse.y = 0.0f;
  }
  r.impulse.x -= r.resImpulse.x;
  r.impulse.y -= r.resImpulse.y;
  if (active()) WriteTiedMemory(w, t);
  if (active()) ReadTie(w, t);
  // Comes last because it can remove a corpse through KillRobot, after which the slot no longer
  // holds a live robot.
  CountRobotAndDecayCorpse(w, t);
}

void SecondPassStep(World& w, int16_t t) {
  Robot& r = w.RobotArray[t];
  UpdateTies(w, t);
  if (r.age < 15) InheritEarlyLifeMemory(w, t);
  if (r.corpse == kFalse && r.DisableDNA == kFalse) {
    UpdateAim(w, t);
    ManageVirusAndGenes(w, t);
  }
  UpdatePosition(w, t);
  ClampStores(r);
}

void ThirdPassStep(World& w, int16_t t) {
  UpdateTieSenses(w, t);
  Robot& r = w.RobotArray[t];
  if (r.exist == kFalse) return;
  if (r.corpse == kFalse && r.DisableDNA == kFalse) {
    MutateBot(w, t, kFalse);
    ProduceSubstances(w, t);
    ManageWaste(w, t);
    HandleShoot(w, t);
    ManageBody(w, t);
    ApplyEnergyCollapse(w, t);
    SetBuoyancy(w, t);
    QueueReproduction(w, t);
    SpatialMoved(w, t);  // its body, and so its radius, may have changed
    UpdateSenses(w, t);
    HandleTieCommand(w, t);
  }
  // Asked again, since a step above may have killed the robot or left it a corpse; the check after
  // CheckDeath has the same reason.
  if (r.exist != kFalse && r.corpse == kFalse) {
    AgeRobot(w, t);
    CheckDeath(w, t);
  }
  if (r.exist != kFalse) {
    SpatialMoved(w, t);
    // nrg 3000 with body 1000 enters the history as 13000.
    AddToEnergyHistory(w, static_cast<double>(r.nrg) + 10.0 * static_cast<double>(r.body));
  }
}

}  // namespace

void QueueReproEntry(World& w, int16_t entry) { Append(w, w.ReproList, w.ReproCount, entry); }

void QueueKill(World& w, int16_t slot) { Append(w, w.KillList, w.KillCount, slot); }

void UpdateRiru(World& w) {
  SimOptions& o = w.SimOpts;
  ContestState& contest = w.contest;

  // Start: empty lists, keep the previous counts, zero the current ones.
  ResetList(w.ReproList, w.ReproCount);
  ResetList(w.KillList, w.KillCount);
  w.LastTotalRobots = w.TotalRobots;
  w.TotalRobots = 0;
  w.LastBotCount = w.BotCount;
  w.BotCount = 0;
  w.LastVegCount = w.VegCount;
  w.VegCount = 0;

  // Contest clock.
  if (contest.ContestMode != kFalse) {
    contest.ContestTimer += 1.0f;
    if (contest.ContestTimer == static_cast<float>(contest.ContestPeriod) &&
        contest.ContestNumber <= contest.ContestRounds) {
      sharing::CheckContestRound(w);
    }
  }

  // Opening pass: senses erased, teleporters entered.
  {
    // The bound is fixed before the walk: a robot placed in a higher slot meanwhile waits for the
    // next pass, and a slot emptied meanwhile is skipped by Live.
    const int16_t last = w.HighestRobotSlot;
    for (int i = 1; i <= last && i < kRobotSlots; ++i) {
      const int16_t t = static_cast<int16_t>(i);
      if (!Live(w, t)) continue;
      if (w.RobotArray[t].DisableDNA == kFalse) EraseSenses(w, t);
      if (w.TeleporterCount > 0 && Live(w, t)) CheckTeleport(w, t);
    }
  }

  // Species populations are recounted (the spare slot keeps accumulating).
  for (int k = 0; k < o.SpeciesCount && k < static_cast<int>(o.Specie.size()); ++k) {
    o.Specie[k].Population = 0;
  }

  // Added mass of the fluid.
  {
    const int16_t last = w.HighestRobotSlot;
    for (int i = 1; i <= last && i < kRobotSlots; ++i) {
      const int16_t t = static_cast<int16_t>(i);
      if (Live(w, t)) CalcAddedMass(w, t);
    }
  }

  // First pass: costs, fixing, mass, contacts, forces, collisions, tie memory, census.
  {
    const SpatialPhase phase(w);
    const int16_t last = w.HighestRobotSlot;
    for (int i = 1; i <= last && i < kRobotSlots; ++i) {
      const int16_t t = static_cast<int16_t>(i);
      if (t % kYieldEvery == 0) w.Hooks().Yield();
      if (Live(w, t)) FirstPassStep(w, t);
    }
  }
  w.Hooks().Yield();

  // Second pass: ties, heading, position, limits.
  {
    const int16_t last = w.HighestRobotSlot;
    for (int i = 1; i <= last && i < kRobotSlots; ++i) {
      const int16_t t = static_cast<int16_t>(i);
      if (t % kYieldEvery == 0) w.Hooks().Yield();
      if (Live(w, t)) SecondPassStep(w, t);
    }
  }
  w.Hooks().Yield();

  // Third pass: tie senses for every slot, then the living robots' own steps. The looks are
  // worked out ahead on the worker threads; a robot whose look something changed in between
  // looks again.
  {
    const SpatialPhase phase(w);
    LookAheadOfPass(w);
    const int16_t last = w.HighestRobotSlot;
    for (int i = 1; i <= last && i < kRobotSlots; ++i) {
      const int16_t t = static_cast<int16_t>(i);
      if (t % kYieldEvery == 0) w.Hooks().Yield();
      PrefetchAheadOfEyes(w, t);
      ThirdPassStep(w, t);
    }
    EndLookAhead(w);
  }
  w.Hooks().Yield();

  {
    const SpatialPhase phase(w);
    ReproduceAndKill(w);
  }
  if (w.internet.InternetMode != kFalse) PurgeExtinctSpecies(w);

  // Nobody left: ask for a restart.
  if (w.BotCount == 0 && w.restarts.RestartWhenDead != kFalse && w.league.LeagueMode == kFalse) {
    // BotCount leaves out vegetables and corpses, so a field of 50 plants alone also gets here.
    w.restarts.RestartRequest = kTrue;
    w.restarts.RestartCount += 1;
  }
}

void CountRobotAndDecayCorpse(World& w, int16_t t) {
  SimOptions& o = w.SimOpts;
  Robot& r = w.RobotArray[t];
  w.TotalRobots = ClampToInt16(static_cast<int32_t>(w.TotalRobots) + 1);

  // An unmatched name leaves k at SpeciesCount, which is the spare slot: with 5 species the robot
  // counts in slot 5.
  int k = 0;
  const int count = o.SpeciesCount;
  while (k < count && o.Specie[k].Name != r.FName) ++k;
  // With all 77 slots in use there is no spare slot: such a robot is not counted by species.
  if (k < static_cast<int>(o.Specie.size())) {
    int16_t& pop = o.Specie[k].Population;
    if (pop < 32000) pop = static_cast<int16_t>(pop + 1);
  }

  if (r.veg != kFalse) {
    w.VegCount = ClampToInt16(static_cast<int32_t>(w.VegCount) + 1);
  } else if (r.corpse != kFalse) {
    if (r.body > 0.0f) {
      DecayCorpse(w, t);
    } else {
      KillRobot(w, t);
    }
  } else {
    w.BotCount = ClampToInt16(static_cast<int32_t>(w.BotCount) + 1);
  }
}

void ReproduceAndKill(World& w) {
  for (int32_t j = 1; j < w.ReproCount; ++j) {
    const World::RobotListEntry e = w.ReproList[static_cast<size_t>(j)];
    if (e.slot > 0) {
      if (!StillSame(w, e, e.slot)) continue;
      Robot& r = w.RobotArray[e.slot];
      if (r.age > 10) {
        // kRepro wins when both are set; with kRepro 0 and kMRepro 30 the share is 30.
        const int16_t share = r.mem[kRepro] > 0 ? r.mem[kRepro] : r.mem[kMRepro];
        Reproduce(w, e.slot, share);
        Robot& again = w.RobotArray[e.slot];
        // Cleared after the attempt, so one command serves once; a robot of age 10 or less keeps
        // its cells.
        again.mem[kRepro] = 0;
        again.mem[kMRepro] = 0;
      }
    } else if (e.slot < 0) {
      if (StillSame(w, e, static_cast<int16_t>(-e.slot))) w.RobotArray[-e.slot].mem[kSexRepro] = 0;
      if (j + 1 < w.ReproCount) {
        const World::RobotListEntry partner = w.ReproList[static_cast<size_t>(j + 1)];
        const int16_t q = static_cast<int16_t>(partner.slot < 0 ? -partner.slot : partner.slot);
        if (StillSame(w, partner, q)) w.RobotArray[q].mem[kSexRepro] = 0;
      }
      // Adds to the loop's own step: after a pair at 4 and 5 the walk continues at 6.
      ++j;  // past the pair
    }
  }
  for (int32_t k = 1; k < w.KillCount; ++k) {
    const World::RobotListEntry e = w.KillList[static_cast<size_t>(k)];
    // A robot queued twice is removed once: KillRobot clears exist, and the second entry fails the
    // test.
    if (StillSame(w, e, e.slot)) KillRobot(w, e.slot);
  }
}

void PurgeExtinctSpecies(World& w) {
  SimOptions& o = w.SimOpts;
  int i = 0;
  while (i < o.SpeciesCount) {
    if (o.Specie[i].Population == 0 && o.Specie[i].Native == kFalse) {
      // i stays put, because the next species has just moved into its place.
      RemoveSpecies(w, static_cast<int16_t>(i));
    } else {
      ++i;
    }
  }
}

void RemoveSpecies(World& w, int16_t k) {
  SimOptions& o = w.SimOpts;
  const int top = static_cast<int>(o.Specie.size()) - 1;  // slot 76
  // With SpeciesCount 5 and k 2, slots 3, 4 and 5 move to 2, 3 and 4, so the spare slot stays just
  // past the last species. The cap at top keeps i + 1 inside the table when it is full.
  const int last = o.SpeciesCount < top ? o.SpeciesCount : top;  // the spare slot, when it exists
  for (int i = k; i < last; ++i) o.Specie[i] = o.Specie[i + 1];
  o.SpeciesCount = static_cast<int16_t>(o.SpeciesCount - 1);
}

}  // namespace engine
