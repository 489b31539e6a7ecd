/*
 * Condenses the simulation's state into one 64-bit number, so that two worlds can be compared
 * without walking through both. WorldDigest feeds fields one after another to a Hasher, which
 * mixes them in byte by byte, with AddRobot doing so for each robot. The order and the types of
 * the fields are part of the result, so adding, moving or widening one changes the digests.
 * Different digests prove a difference in the hashed data; equal ones only make equality very
 * likely, and a field not added here can differ unnoticed.
 */
#include "engine/digest.h"

#include <cstring>
#include <string>
#include <type_traits>

#include "model/world.h"

namespace engine {

namespace {

// Mixes bytes as FNV-1a does, xor first and then multiply, with the product wrapping at 64 bits.
// The start value and the multiplier must stay as they are for digests to remain comparable.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      // The multiplication after each xor makes the position of a byte count, so the same bytes in
      // another order give another result.
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <class T>
  void Add(const T& v) {
    // Keeps whole structs out, since their padding bytes have no defined content and could make
    // equal objects hash differently. Numbers go in as raw bytes, so 0.0 and -0.0 count as
    // different.
    static_assert(std::is_arithmetic_v<T>);
    Bytes(&v, sizeof v);
  }
  void Add(const std::string& s) {
    // The length goes first to mark where a string ends; without it "ab" followed by "c" would
    // hash like "a" followed by "bc".
    Add(static_cast<uint64_t>(s.size()));
    Bytes(s.data(), s.size());
  }
  void Add(const Vector& v) {
    Add(v.x);
    Add(v.y);
    Add(v.mag);
  }
  void Add(const DNAArray& d) {
    Add(static_cast<uint64_t>(d.size()));
    // Tokens are added field by field after their count, so two DNAs of different length cannot
    // run into the fields that follow them.
    for (const DNAToken& t : d) {
      Add(t.type);
      Add(t.value);
    }
  }
  void Add(const MutationRates& m) {
    Add(m.MutEnabled);
    for (float f : m.Probs) Add(f);
    for (float f : m.Mean) Add(f);
    for (float f : m.StdDev) Add(f);
    Add(m.PointValuePct);
    Add(m.CopyErrorValuePct);
  }
  void Add(const Tie& t) {
    Add(t.id); Add(t.partner); Add(t.partnerslot); Add(t.angle); Add(t.bend); Add(t.anglefixed);
    Add(t.presetlength); Add(t.lengthcommand); Add(t.countdown); Add(t.passive); Add(t.transferflag);
    Add(t.memoryflag); Add(t.shareflag); Add(t.length); Add(t.springk); Add(t.damping); Add(t.kind);
  }
};

// Fields are listed by hand, so a new field of Robot counts only once it is added here.
void AddRobot(Hasher& h, const Robot& r) {
  h.Add(r.exist); h.Add(r.radius); h.Add(r.shape); h.Add(r.veg); h.Add(r.wall); h.Add(r.corpse);
  h.Add(r.fixed); h.Add(r.eyesRead); h.Add(r.NewMove); h.Add(r.pos); h.Add(r.vel); h.Add(r.impulse);
  h.Add(r.resImpulse); h.Add(r.staticFriction); h.Add(r.addedMass); h.Add(r.aim); h.Add(r.aimVector);
  h.Add(r.spin);
  // Takes the entire tie table, so leftovers behind the first empty entry also affect the digest.
  for (const Tie& t : r.ties) h.Add(t);
  for (int16_t o : r.occurrences) h.Add(o);
  h.Add(r.nrg); h.Add(r.prevNrg); h.Add(r.body); h.Add(r.prevBody); h.Add(r.clusterBody); h.Add(r.mass);
  h.Add(r.shell); h.Add(r.slime); h.Add(r.waste); h.Add(r.pwaste); h.Add(r.poison); h.Add(r.venom);
  h.Add(r.paralyzed); h.Add(r.paralyzeTime); h.Add(r.numties); h.Add(r.multibot); h.Add(r.poisoned);
  h.Add(r.poisonTime); h.Add(r.buoyancy); h.Add(r.decayCount); h.Add(r.kills); h.Add(r.dead);
  h.Add(r.poisonLoc); h.Add(r.paralyzeLoc); h.Add(r.paralyzeVal); h.Add(r.vtimer);
  for (const Variable& v : r.defs) {
    h.Add(v.name);
    h.Add(v.value);
  }
  h.Add(r.nextDef);
  // The cells are 16-bit integers without gaps, so one block gives the same result as adding them
  // one by one.
  h.Bytes(r.mem.data(), r.mem.size() * sizeof(int16_t));
  h.Add(r.dna);
  h.Add(r.lastSeen); h.Add(r.lastSeenKind); h.Add(r.uniqueId); h.Add(r.Mutables); h.Add(r.pointMutAge);
  h.Add(r.pointMutPos); h.Add(r.condNum); h.Add(r.son); h.Add(r.mut); h.Add(r.mo); h.Add(r.par); h.Add(r.age);
  h.Add(r.birthCycle); h.Add(r.gn); h.Add(r.gennum); h.Add(r.lastown); h.Add(r.FName); h.Add(r.DnaLen);
  h.Add(r.mutDetails);
  for (int16_t s : r.skin) h.Add(s);
  h.Add(r.color); h.Add(r.lastUp); h.Add(r.lastDn); h.Add(r.lastDx); h.Add(r.lastSx); h.Add(r.virusShot);
  h.Add(r.DisableVision); h.Add(r.DisableDNA); h.Add(r.DisableMovementSysvars); h.Add(r.DisableReproduction);
  h.Add(r.VirusImmune); h.Add(r.subspecies);
}

}  // namespace

uint64_t WorldDigest(const World& w) {
  Hasher h;
  const SimOptions& o = w.SimOpts;
  h.Add(o.TotalCycles); h.Add(o.TotalBorn); h.Add(o.SpeciesCount); h.Add(o.FieldWidth); h.Add(o.FieldHeight);
  h.Add(o.RobotNumberCounter); h.Add(o.Daytime); h.Add(o.DayCounter);
  for (float c : o.Costs) h.Add(c);
  // Only the species in use count, and the second test keeps a count larger than the table from
  // reading past its end.
  for (int k = 0; k < o.SpeciesCount && k < kSpeciesSlots; ++k) {
    const SpeciesRecord& s = o.Specie[static_cast<size_t>(k)];
    h.Add(s.Name); h.Add(s.Population); h.Add(s.SubSpeciesCounter); h.Add(s.Native);
  }
  h.Add(w.HighestRobotSlot); h.Add(w.SelectedRobot);
  h.Add(w.TotalRobots); h.Add(w.LastTotalRobots); h.Add(w.BotCount); h.Add(w.LastBotCount);
  // Slots are hashed up to the highest one whether or not a robot lives there, so data left in an
  // empty slot counts too.
  for (int t = 0; t <= w.HighestRobotSlot && t < kRobotSlots; ++t) {
    h.Add(t);
    AddRobot(h, w.RobotArray[static_cast<size_t>(t)]);
  }
  h.Add(w.ShotArrayBound); h.Add(w.ShotSearchStart);
  for (const Shot& s : w.ShotArray) {
    h.Add(s.exists);
    // A shot that no longer exists adds its flag and nothing else, so its stale fields make no
    // difference. The flag still marks its place, which keeps the positions of live shots
    // significant.
    if (!s.exists) continue;
    h.Add(s.position); h.Add(s.prevposition); h.Add(s.velocity); h.Add(s.shooter); h.Add(s.age); h.Add(s.nrg);
    h.Add(s.range); h.Add(s.value); h.Add(s.color); h.Add(s.kind); h.Add(s.fromveg); h.Add(s.fromspecies);
    h.Add(s.targetloc); h.Add(s.targetval); h.Add(s.dna); h.Add(s.gene); h.Add(s.stored); h.Add(s.flash);
  }
  h.Add(w.ObstacleCount);
  // Runs from entry 0 up to and including the count: a count of 3 hashes four entries. The
  // teleporters below start at entry 1.
  for (int i = 0; i <= w.ObstacleCount && i < static_cast<int>(w.ObstacleArray.size()); ++i) {
    const Obstacle& b = w.ObstacleArray[static_cast<size_t>(i)];
    h.Add(b.exists); h.Add(b.position); h.Add(b.width); h.Add(b.height); h.Add(b.color); h.Add(b.velocity);
  }
  h.Add(w.TeleporterCount);
  for (int i = 1; i <= w.TeleporterCount && i < static_cast<int>(w.TeleporterArray.size()); ++i) {
    const Teleporter& t = w.TeleporterArray[static_cast<size_t>(i)];
    h.Add(t.exists); h.Add(t.position); h.Add(t.width); h.Add(t.height); h.Add(t.velocity);
    h.Add(t.path); h.Add(t.inbound); h.Add(t.outbound); h.Add(t.intrasim); h.Add(t.internet);
    h.Add(t.driftx); h.Add(t.drifty); h.Add(t.teleportvegs); h.Add(t.teleportcorpses);
    h.Add(t.respectshapes); h.Add(t.teleportheterotrophs); h.Add(t.teleportedout); h.Add(t.teleportedin);
    h.Add(t.pollcountdown); h.Add(t.sendquota); h.Add(t.sendallowed);
  }
  // The cycle's own state: energy ring, population samples, cost controller, grid and sun.
  for (int32_t e : w.EnergyHistory) h.Add(e);
  // The ring is hashed in storage order, so the index is needed to tell which entry is the current
  // one.
  h.Add(w.EnergyHistoryIndex); h.Add(w.LastTotalEnergy);
  for (int16_t p : w.PopSamples) h.Add(p);
  h.Add(w.DynCostHold); h.Add(w.CostsSuspended); h.Add(w.MutCyc); h.Add(o.SavedCostX);
  h.Add(w.VegCount); h.Add(w.LastVegCount); h.Add(w.RepopCounter); h.Add(w.SunButtonPressed);
  for (const auto& column : w.EGrid)
    for (const auto& cell : column)
      for (float v : cell.v) h.Add(v);
  h.Add(w.restarts.RestartRequest); h.Add(w.contest.ContestTimer); h.Add(w.restarts.RestartCount);
  // Includes the random generator, so that worlds which look alike now but would draw different
  // numbers next can be told apart.
  h.Add(w.rng.state); h.Add(w.rng.GaussSpareHeld); h.Add(w.rng.GaussSpare);
  return h.h;
}

}  // namespace engine
