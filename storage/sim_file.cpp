/*
 * Saves a whole simulation as one flat run of bytes and loads it back: robots, settings, species,
 * teleporters, obstacles, then shots. Values carry no names, so WriteSimulation and ReadSimulation
 * must list the same fields with the same widths in the same order. Loading has two stages:
 * ReadSimulation checks and stages the contents, then CommitSimulation replaces the world's tables
 * and settings, so contents that are refused stop the load before the tables are touched. Robots
 * are packed into new slots on loading, which is why ties and stored shots are linked again
 * through savedSlot afterwards. Fields added to the format over time are read only while bytes are
 * left, otherwise keeping the live value or taking a set default.
 */
#include "storage/sim_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "model/teleporter_slots.h"
#include "model/world.h"
#include "storage/busy_pointer.h"
#include "storage/paths.h"
#include "storage/robot_record.h"

namespace storage {

namespace {

// A stored shot bound from 1 up to this is read; one outside that range means "no shots" and is
// not an error.
constexpr int32_t kMaxShotBound = 999999;
// The bound given to the shot table when no shots are read: 101 empty elements, since index 0 is
// unused.
constexpr int32_t kUnreadShotBound = 100;
// The fewest bytes each record can take, for bounding counts by the bytes left.
constexpr size_t kMinTeleporterBytes = 60;
// Two for exists, 12 for each of the two vectors, and 4 each for width, height and color: 2 + 24 +
// 12 = 38, the end marker not counted.
constexpr size_t kMinObstacleBytes = 38;
// Counts an empty species text and no DNA. It must not exceed what WriteShot really writes, or
// good files would be refused.
constexpr size_t kMinShotBytes = 72;

// ---- field helpers ----

void WriteVector3(ByteWriter& out, const model::Vector& v) {
  out.F32(v.x);
  out.F32(v.y);
  out.F32(v.mag);
}

// The parts are separate statements because the order of reads must be fixed; as arguments of one
// call it would not be.
void ReadVector3(ByteReader& in, model::Vector& v) {
  v.x = in.F32();
  v.y = in.F32();
  v.mag = in.F32();
}

// Guarded fields: read only while the file has not ended.
void G(ByteReader& in, int16_t& f) {
  if (!in.AtEnd()) f = in.I16();
}
// The type of the field picks the overload and so the number of bytes taken: changing a field's
// type in the settings also changes the file format.
void G(ByteReader& in, int32_t& f) {
  if (!in.AtEnd()) f = in.I32();
}
void G(ByteReader& in, float& f) {
  if (!in.AtEnd()) f = in.F32();
}
void G(ByteReader& in, double& f) {
  if (!in.AtEnd()) f = in.F64();
}

// A guarded field with its value when absent.
template <typename T>
void GD(ByteReader& in, T& f, T absent) {
  // Set before the guarded read, so the default stands when the file has ended; with G alone the
  // field would keep the live setting copied into it earlier.
  f = absent;
  G(in, f);
}

// The count later limits loops that index the species table, so it must be refused here before
// anything is read into a slot. Both bounds, 0 and kSpeciesSlots, are accepted.
int16_t CheckedSpeciesCount(int16_t n) {
  if (n < 0 || n > model::kSpeciesSlots) throw FileError("Bad species count in simulation file");
  return n;
}

// Whether s holds the folder "\Robots" (any letter case) at position `at`.
bool RobotsFolderAt(const std::string& s, size_t at) {
  // Kept in lower case because only the characters of s are lowered before the comparison.
  static const std::string kRobots = "\\robots";
  // The subtraction is unsigned, so `at` must not be greater than s.size(); otherwise it would
  // wrap to a huge number and the loop would read past the text.
  if (s.size() - at < kRobots.size()) return false;
  for (size_t i = 0; i < kRobots.size(); ++i) {
    // The cast matters for letters outside ASCII: tolower is undefined for a negative char.
    if (std::tolower(static_cast<unsigned char>(s[at + i])) != kRobots[i]) return false;
  }
  return true;
}

// Everything a file holds, read aside before any of it reaches the world.
struct StagedSimulation {
  int16_t robotCount = 0;
  // From bytes in memory, the robot records are checked while staging and read again from the
  // same bytes into the live table at the commit, so that a load holds no second robot table
  // beside the live one: robotAt holds where each record starts (1..robotCount; 0 unused).
  // From a file read piece by piece, they are staged here instead (1..robotCount; 0 unused).
  std::vector<size_t> robotAt;
  // CommitSimulation tells the two cases apart by whether this is empty. It has at least its
  // unused element 0 when robots are staged, even for a count of 0.
  std::vector<Robot> robots;
  // Begins as a copy of the live settings, so a guarded field missing from the file keeps its
  // present value unless a default is given for it.
  SimOptions opts;
  std::array<model::Teleporter, model::kTeleporterSlots> teleporters{};
  int16_t teleporterCount = 0;
  std::vector<model::Obstacle> obstacles;
  int16_t obstacleCount = 0;
  // False when the shot table is only the empty stand-by one; the commit then has no stored shots
  // to link.
  bool shotsRead = false;
  std::vector<model::Shot> shots;
  int32_t shotBound = 0;
};

// Whether the species file `name` lies in the stored folder.
bool SpeciesFileIn(const model::World& w, const std::string& folder, const std::string& name) {
  // The error_code form makes a path that cannot be examined count as "not there" instead of
  // throwing in the middle of a load.
  std::error_code ec;
  return std::filesystem::is_regular_file(NativePath(w, folder + "\\" + name), ec);
}

void ReadSpeciesMain(ByteReader& in, const model::World& w, SpeciesRecord& sp) {
  // The start area comes much later in the file, in its own loop over the species. These values
  // cover the full range 0 to 1 in case the file ends before that.
  sp.PosTop = 0.0f;
  sp.PosLeft = 0.0f;
  sp.PosBottom = 1.0f;
  sp.PosRight = 1.0f;
  G(in, sp.ColorIndex);
  G(in, sp.Color);
  G(in, sp.Fixed);
  for (float& p : sp.Mutables.Probs) G(in, p);
  G(in, sp.Mutables.MutEnabled);
  if (!in.AtEnd()) sp.Name = ReadText32(in, "simulation file", true);
  if (!in.AtEnd()) in.I16();  // the constant 8
  // The name has to be read first: the folder is chosen by looking for the file of that name in
  // it.
  if (!in.AtEnd()) sp.Path = LoadedSpeciesFolder(w, ReadText32(in, "simulation file", false), sp.Name);
  for (int i = 0; i < 4; ++i) {
    if (!in.AtEnd()) in.I32();  // field height, 0, field width, 0
  }
  G(in, sp.Qty);
  for (int16_t& s : sp.Skin) G(in, s);
  G(in, sp.StartNrg);
  G(in, sp.Veg);
}

// Writes what ReadSpeciesMain reads, in the same order. Later additions to a species do not belong
// here: they go in loops of their own further on, so that the layout of this block stays as it is.
void WriteSpeciesMain(ByteWriter& out, const SimOptions& o, const SpeciesRecord& sp) {
  out.I16(sp.ColorIndex);
  out.I32(sp.Color);
  out.I16(sp.Fixed);
  for (float p : sp.Mutables.Probs) out.F32(p);
  out.I16(sp.Mutables.MutEnabled);
  WriteText32(out, sp.Name);
  out.I16(8);
  WriteText32(out, sp.Path);
  // The field size is repeated in each species block and dropped on reading; these four values
  // must still be written to keep the following fields in place.
  out.I32(o.FieldHeight);
  out.I32(0);
  out.I32(o.FieldWidth);
  out.I32(0);
  out.I16(sp.Qty);
  for (int16_t s : sp.Skin) out.I16(s);
  out.I16(sp.StartNrg);
  out.I16(sp.Veg);
}

// Assigns to the staged copy, not to the world's tables; the world is used for the starting values
// and the helpers. Up to the guarded part each field must be present; after it, a file may end
// between fields.
StagedSimulation ReadSimulation(model::World& w, ByteReader& in) {
  StagedSimulation st;

  // ---- robots ----
  st.robotCount = in.I16();
  if (st.robotCount < 0 || st.robotCount > model::kMaxRobots) throw FileError("Bad robot count in simulation file");
  // Makes a false count fail against the bytes left before tables of that size are allocated. The
  // same check stands before the teleporters, obstacles and shots.
  in.Require(static_cast<size_t>(st.robotCount) * kRobotFixedBytes);
  if (in.InMemory()) {
    st.robotAt.assign(static_cast<size_t>(st.robotCount) + 1, 0);
    for (int k = 1; k <= st.robotCount; ++k) {
      st.robotAt[static_cast<size_t>(k)] = in.Position();
      // A fresh robot on each turn, thrown away after the check: only the position is kept, so one
      // spare robot is held at a time.
      Robot checked;
      ReadRobotRecord(w, in, checked);
    }
  } else {
    st.robots.resize(static_cast<size_t>(st.robotCount) + 1);
    for (int k = 1; k <= st.robotCount; ++k) ReadRobotRecord(w, in, st.robots[static_cast<size_t>(k)]);
  }

  // ---- settings, unconditional part ----
  SimOptions& o = st.opts;
  o = w.SimOpts;
  o.AutoRobPath = ReadText32(in, "simulation file", false);
  o.AutoRobMinutes = in.I16();
  o.AutoSimPath = ReadText32(in, "simulation file", false);
  o.AutoSimMinutes = in.I16();
  o.ReservedFlag = in.I16();
  // This cost, StoresCost and MovementCost appear here singly and again in the full list of costs
  // further on. When the file holds that list, its values win.
  o.Costs[model::ShotFormationCost] = in.F32();
  o.AcSetting = in.F32();
  o.Costs[model::StoresCost] = in.F32();
  o.DBEnable = in.I16();
  o.DBExcludeVegs = in.I16();
  o.DBName = ReadText32(in, "simulation file", false);
  o.ReservedInt = in.I16();
  o.DisableTies = in.I16();
  o.ExchangeProp = in.I16();
  o.ExchangeFixedNrg = in.I16();
  o.ExchangeFraction = in.F32();
  o.FieldHeight = in.I32();
  o.FieldSize = in.I16();
  o.FieldWidth = in.I32();
  o.KillDistVegs = in.I16();
  o.VegNrg = in.I32();
  o.MaxPop = in.I16();
  o.MinVeg = in.I16();
  o.MutMultiplier = in.F32();
  o.CyclesHi = in.I32();
  o.CyclesLo = in.I32();
  o.MutOscill = in.I16();
  o.Brownian = in.F32();
  o.YGravity = in.F32();
  o.ZGravity = in.F32();
  o.BangEfficiency = in.F32();
  o.SfSetting = in.F32();
  o.PopLimitMode = in.I16();
  o.ReservedText = ReadText32(in, "simulation file", true);
  // The count is stored twice. This one stands if the file ends before the second.
  o.SpeciesCount = CheckedSpeciesCount(in.I16());
  o.Toroid = in.I16();
  o.TotalBorn = in.I32();
  o.TotalCycles = in.I32();
  o.TimeRunning = in.I32();
  o.PondMode = in.I16();
  o.CorpseMode = in.I16();  // a constant 0, overwritten below
  o.LightIntensity = in.I16();
  o.CorpseMode = in.I16();
  o.DecaySize = in.F32();
  o.Gradient = in.F32();
  o.DayCycles = in.I16();
  o.DayPeriod = in.I16();
  o.DecayPeriod = in.I16();
  o.DecayType = in.I16();
  o.Costs[model::MovementCost] = in.F32();
  o.F1Conditions = in.I16();
  o.RestartSim = in.I16();

  // ---- guarded part ----
  G(in, o.RightLeft);
  G(in, o.TopDown);
  G(in, o.RepopAmount);
  G(in, o.RepopCooldown);
  G(in, o.ZeroMomentum);
  G(in, o.UserSeedValue);
  G(in, o.UseUserSeed);
  if (!in.AtEnd()) o.SpeciesCount = CheckedSpeciesCount(in.I16());
  // Fixed from here on: each later loop over the species uses this number, so their blocks stay in
  // step with the writer's.
  const int species = o.SpeciesCount;

  for (int k = 0; k < species; ++k) ReadSpeciesMain(in, w, o.Specie[k]);

  G(in, o.VegNrgType);
  G(in, o.BodyNrgDist);
  G(in, o.StaticCoef);
  G(in, o.KineticCoef);
  G(in, o.PlanetEaters);
  G(in, o.PlanetEatersG);
  G(in, o.Viscosity);
  G(in, o.Density);
  // Mutation details follow as a second pass over the species, after the settings above, and not
  // inside the main species blocks.
  for (int k = 0; k < species; ++k) {
    model::MutationRates& m = o.Specie[k].Mutables;
    G(in, m.CopyErrorValuePct);
    G(in, m.PointValuePct);
    for (int t = 0; t < model::kMutationTypes; ++t) {
      G(in, m.Mean[t]);
      G(in, m.StdDev[t]);
    }
  }
  for (float& c : o.Costs) G(in, c);
  for (int k = 0; k < species; ++k) {
    SpeciesRecord& sp = o.Specie[k];
    G(in, sp.PosLeft);
    G(in, sp.PosRight);
    G(in, sp.PosTop);
    G(in, sp.PosBottom);
  }
  G(in, o.WasteThreshold);
  // Covers both a stored 0 and a live 0 kept because the file had ended.
  if (o.WasteThreshold == 0) o.WasteThreshold = 400;
  G(in, o.ChartInterval);
  if (o.ChartInterval < 1 || o.ChartInterval > 32000) o.ChartInterval = 200;
  GD(in, o.Elasticity, 0.0f);
  // The type is spelled out because the literal 2 is an int and the field an int16_t, so T could
  // not be deduced from both.
  GD<int16_t>(in, o.FluidSolid, 2);
  if (o.FluidSolid < 0 || o.FluidSolid > 2) o.FluidSolid = 2;
  GD<int16_t>(in, o.CostPreset, 2);
  if (o.CostPreset < 0 || o.CostPreset > 2) o.CostPreset = 2;
  GD(in, o.MaxVel, 40.0f);
  // Written as a negated test so that NaN is caught too, since it fails every comparison. So 0, -5
  // and NaN become 40, 200 is kept and 201 becomes 40.
  if (!(o.MaxVel > 0.0f) || o.MaxVel > 200.0f) o.MaxVel = 40.0f;
  GD(in, o.DontDecayNrgShots, kFalse);
  GD<int32_t>(in, o.SunUpThreshold, 500000);
  GD(in, o.SunUp, kFalse);
  GD<int32_t>(in, o.SunDownThreshold, 1000000);
  GD(in, o.SunDown, kFalse);
  GD(in, o.StripMutations, kFalse);
  GD(in, o.DeleteOldFiles, kFalse);
  GD(in, o.FixBotRadius, kFalse);
  GD<int32_t>(in, o.DayCounter, 0);
  GD(in, o.Daytime, kTrue);
  GD<int16_t>(in, o.ThresholdMode, 0);

  // ---- teleporters ----
  st.teleporters = w.TeleporterArray;
  GD<int16_t>(in, st.teleporterCount, 0);
  // Checked before the loop below, which uses the count to index a table of fixed size. A file
  // that ended earlier gives 0 and passes.
  if (st.teleporterCount < 0 || st.teleporterCount > model::kMaxTeleporters) {
    throw FileError("Bad teleporter count in simulation file");
  }
  in.Require(static_cast<size_t>(st.teleporterCount) * kMinTeleporterBytes);
  for (int i = 1; i <= st.teleporterCount; ++i) ReadTeleporter(in, st.teleporters[i]);

  // ---- obstacles ----
  st.obstacles = w.ObstacleArray;
  GD<int16_t>(in, st.obstacleCount, 0);
  if (st.obstacleCount < 0 || st.obstacleCount > model::kMaxObstacles) {
    throw FileError("Bad obstacle count in simulation file");
  }
  // For example, 10 obstacles need at least 380 bytes to be left.
  in.Require(static_cast<size_t>(st.obstacleCount) * kMinObstacleBytes);
  for (int i = 1; i <= st.obstacleCount; ++i) ReadObstacle(in, st.obstacles[i]);

  GD(in, o.DeleteOldBotFiles, kFalse);
  for (int k = 0; k < species; ++k) {
    SpeciesRecord& sp = o.Specie[k];
    GD(in, sp.DisableVision, kFalse);
    GD(in, sp.DisableDNA, kFalse);
    GD(in, sp.DisableMovementSysvars, kFalse);
  }
  GD(in, o.ShapesVisible, kFalse);
  GD(in, o.VerticalDrift, kFalse);
  GD(in, o.HorizontalDrift, kFalse);
  GD(in, o.ShapesSeeThrough, kFalse);
  GD(in, o.ShapesAbsorbShots, kFalse);
  GD<int16_t>(in, o.DriftRate, 0);
  GD(in, o.ShapesTransparent, kFalse);
  GD(in, o.ShapesBlack, kFalse);
  for (int k = 0; k < species; ++k) GD(in, o.Specie[k].DisableReproduction, kFalse);

  // ---- shots ----
  int32_t shotBound = 0;
  // Stays 0 when the file has ended, which leads to the empty table below.
  G(in, shotBound);
  if (shotBound >= 1 && shotBound <= kMaxShotBound) {
    in.Require(static_cast<size_t>(shotBound) * kMinShotBytes);
    st.shotsRead = true;
    st.shotBound = shotBound;
    // One element more than the bound because shots are numbered from 1, as in the file.
    st.shots.assign(static_cast<size_t>(shotBound) + 1, model::Shot{});
    for (int32_t i = 1; i <= shotBound; ++i) ReadShot(in, st.shots[i]);
  } else {
    st.shotBound = kUnreadShotBound;
    st.shots.assign(kUnreadShotBound + 1, model::Shot{});
  }

  // The fallback for a file without the counter: one number for each robot loaded.
  o.RobotNumberCounter = st.robotCount;
  G(in, o.RobotNumberCounter);
  for (int k = 0; k < species; ++k) GD(in, o.Specie[k].VirusImmune, kFalse);
  for (int k = 0; k < species; ++k) {
    GD<int16_t>(in, o.Specie[k].Population, 0);
    GD<int16_t>(in, o.Specie[k].SubSpeciesCounter, 0);
  }
  // Species from files that end before this flag count as native, unlike the other species flags,
  // which default to false.
  for (int k = 0; k < species; ++k) GD(in, o.Specie[k].Native, kTrue);
  G(in, o.EGridSize);
  GD(in, o.EGridEnabled, kFalse);

  // Runs after the costs were read, so it also replaces a zero that came from the file.
  if (o.Costs[model::DynamicCostSensitivity] == 0.0f) o.Costs[model::DynamicCostSensitivity] = 500.0f;
  return st;
}

// Puts what was read into the world. Nothing here can fail on the file's contents.
// `in` is the reader the simulation was staged from: robot records checked in its bytes are
// read again from them into their slots (the same bytes read the same way cannot fail now).
void CommitSimulation(model::World& w, StagedSimulation& st, ByteReader& in) {
  // Every slot becomes an empty robot. Slots above both marks still are one, so emptying
  // stops there instead of rewriting the whole table on every load.
  static const Robot kEmpty;
  const int used = std::max<int>(w.HighestSlotEverUsed, w.HighestRobotSlot);
  // Keeps the loop inside the table even if a mark should lie beyond its last slot.
  const int last = std::min<int>(used, static_cast<int>(w.RobotArray.size()) - 1);
  for (int k = 0; k <= last; ++k) w.RobotArray[k] = kEmpty;
  // With the settings still those the records were checked with (the radius depends on them).
  for (int k = 1; k <= st.robotCount; ++k) {
    if (st.robots.empty()) {
      // The reader must be placed for each robot: staging left it behind the last field read, far
      // past the robot records.
      in.Seek(st.robotAt[static_cast<size_t>(k)]);
      ReadRobotRecord(w, in, w.RobotArray[k]);
    } else {
      w.RobotArray[k] = std::move(st.robots[static_cast<size_t>(k)]);
    }
  }
  // The marks are set before the robots are rebuilt and the shots linked; RelinkStoredShots
  // searches only up to HighestRobotSlot.
  w.HighestRobotSlot = st.robotCount;
  w.HighestSlotEverUsed = st.robotCount;
  // The new numbers come from the counter as it stood before the file's counter replaces it.
  for (int16_t k = 1; k <= st.robotCount; ++k) RebuildLoadedRobot(w, k);
  // Needs all the robots in their slots first, since a tie may lead to a robot with a higher
  // number.
  RelinkSimTies(w, st.robotCount);

  w.SimOpts = std::move(st.opts);

  w.TeleporterArray = st.teleporters;
  w.TeleporterCount = st.teleporterCount;
  // Slot i is kept only once it is seen not to be an internet teleporter. If slots 1 and 2 of
  // three both are, i stays 1 through both deletions and then passes the third.
  int16_t i = 1;
  while (i <= w.TeleporterCount) {
    if (w.TeleporterArray[i].internet != kFalse) {
      model::DeleteTeleporter(w, i);  // the next one moved into slot i: look again
    } else {
      ++i;
    }
  }

  w.ObstacleArray = std::move(st.obstacles);
  w.ObstacleCount = st.obstacleCount;

  w.ShotArray = std::move(st.shots);
  w.ShotArrayBound = st.shotBound;
  // Comes after both the robots and the shot table are in place, because it writes to both.
  if (st.shotsRead) RelinkStoredShots(w, st.shotBound);

  // Last, so that it copies from the loaded settings and not the replaced ones.
  model::CopyLiveToWorking(w);
}

}  // namespace

// Puts the program folder in place of whatever stands before the first "\Robots". With mainDir
// "C:\Sim", "D:\Old\Robots\Veg" becomes "C:\Sim\Robots\Veg".
std::string RebaseSpeciesPath(const std::string& mainDir, const std::string& path) {
  // Looks in place: copying the rest at every step would take time quadratic in the length
  // of a folder read from a file.
  size_t cut = 0;
  while (!RobotsFolderAt(path, cut) && path.size() - cut >= 8) ++cut;
  // The scan stops when 7 characters are left, the length of "\Robots", or at once for a shorter
  // path, so cut never passes the end. An empty path gives mainDir alone.
  return mainDir + path.substr(cut);
}

// Tries the rebased folder, then the stored one, then the main robots folder, and takes the first
// that holds the file. If none does, the rebased folder is returned all the same, so the result
// does not prove that the file exists.
std::string LoadedSpeciesFolder(const model::World& w, const std::string& stored, const std::string& name) {
  const std::string rebased = RebaseSpeciesPath(w.MainDir, stored);
  // Only a plain file name is looked for: a name from a file never leads elsewhere.
  if (name.empty() || storage::SafeFileBaseName(name) != name) return rebased;
  if (SpeciesFileIn(w, rebased, name)) return rebased;
  // Saved and loaded on one machine, a species from outside the robots folder is where it was.
  if (!stored.empty() && SpeciesFileIn(w, stored, name)) return stored;
  // Moved with the program folder, it may have been copied into the robots folder.
  const std::string robots = w.MainDir + "\\Robots";
  if (SpeciesFileIn(w, robots, name)) return robots;
  return rebased;
}

// ---- records ----

void WriteTeleporter(ByteWriter& out, const model::Teleporter& t) {
  WriteVector3(out, t.position);
  out.F32(t.width);
  out.F32(t.height);
  out.I32(t.color);
  WriteVector3(out, t.velocity);
  WriteText16(out, t.path);
  out.I16(t.inbound);
  out.I16(t.outbound);
  out.I16(t.intrasim);
  out.I16(t.driftx);
  out.I16(t.drifty);
  out.I16(t.highlight);
  out.I16(t.teleportvegs);
  out.I16(t.teleportcorpses);
  out.I16(t.respectshapes);
  out.I32(t.teleportedout);
  out.I16(t.teleportheterotrophs);
  out.I16(t.pollperiod);
  out.I16(t.botsperpoll);
  out.I16(t.pollcountdown);
  out.I16(t.internet);
  // Closes the record so that a reader can tell whether more fields follow and can pass over those
  // it does not know. New fields must go at the end, just before it.
  out.EndMarker();
}

void ReadTeleporter(ByteReader& in, model::Teleporter& t) {
  ReadVector3(in, t.position);
  t.width = in.F32();
  t.height = in.F32();
  t.color = in.I32();
  ReadVector3(in, t.velocity);
  t.path = ReadText16(in, "simulation file");
  t.inbound = in.I16();
  t.outbound = in.I16();
  t.intrasim = in.I16();
  t.driftx = in.I16();
  t.drifty = in.I16();
  t.highlight = in.I16();
  t.teleportvegs = in.I16();
  t.teleportcorpses = in.I16();
  t.respectshapes = in.I16();
  t.teleportedout = in.I32();
  // The default is set before the test because t still holds the live table's entry for this slot,
  // which would otherwise show through for a shorter record.
  t.teleportheterotrophs = kTrue;
  if (in.MoreFieldsAhead()) t.teleportheterotrophs = in.I16();
  t.pollperiod = 10;
  if (in.MoreFieldsAhead()) t.pollperiod = in.I16();
  t.botsperpoll = 10;
  if (in.MoreFieldsAhead()) t.botsperpoll = in.I16();
  t.pollcountdown = 10;
  if (in.MoreFieldsAhead()) t.pollcountdown = in.I16();
  if (in.MoreFieldsAhead()) t.internet = in.I16();
  // Needed even when every known field was read: it moves the reader past the marker to the start
  // of the next record.
  in.SkipToEndMarker();
}

void WriteObstacle(ByteWriter& out, const model::Obstacle& o) {
  out.I16(o.exists);
  WriteVector3(out, o.position);
  out.F32(o.width);
  out.F32(o.height);
  out.I32(o.color);
  WriteVector3(out, o.velocity);
  out.EndMarker();
}

void ReadObstacle(ByteReader& in, model::Obstacle& o) {
  o.exists = in.I16();
  ReadVector3(in, o.position);
  o.width = in.F32();
  o.height = in.F32();
  o.color = in.I32();
  ReadVector3(in, o.velocity);
  in.SkipToEndMarker();
}

void WriteShot(ByteWriter& out, const model::Shot& s) {
  out.I16(s.exists);
  WriteVector3(out, s.position);
  WriteVector3(out, s.prevposition);
  WriteVector3(out, s.velocity);
  out.I16(s.shooter);
  out.I16(s.age);
  out.F32(s.nrg);
  out.F32(s.range);
  out.I16(s.value);
  out.I32(s.color);
  out.I16(s.kind);
  out.I16(s.fromveg);
  WriteText16(out, s.fromspecies);
  out.I16(s.targetloc);
  out.I16(s.targetval);
  size_t d = 0;
  // DNA goes out only for an existing shot of kind -7; others write a length of 0. Element 0 is
  // unused, so a dna of 5 elements gives d = 4 and 16 bytes of tokens. The limit of 32767 is the
  // most the 16-bit length can hold.
  if (s.exists != kFalse && s.kind == -7 && !s.dna.empty()) d = std::min<size_t>(s.dna.size() - 1, 32767);
  out.I16(static_cast<int16_t>(d));
  for (size_t i = 1; i <= d; ++i) {
    out.I16(s.dna[i].type);
    out.I16(s.dna[i].value);
  }
  out.I16(s.gene);
  out.I16(s.stored);
  out.EndMarker();
}

void ReadShot(ByteReader& in, model::Shot& s) {
  s.exists = in.I16();
  ReadVector3(in, s.position);
  ReadVector3(in, s.prevposition);
  ReadVector3(in, s.velocity);
  s.shooter = in.I16();
  // The shooter is a slot of the robot table.
  if (s.shooter < 0 || s.shooter >= model::kRobotSlots) throw FileError("Bad shooter in simulation file");
  s.age = in.I16();
  s.nrg = in.F32();
  s.range = in.F32();
  s.value = in.I16();
  s.color = in.I32();
  s.kind = in.I16();
  s.fromveg = in.I16();
  s.fromspecies = ReadText16(in, "simulation file");
  s.targetloc = in.I16();
  s.targetval = in.I16();
  // A length of zero or less leaves dna empty, and the next field follows directly.
  const int16_t d = in.I16();
  if (d > 0) {
    // Each token takes 4 bytes, a 16-bit type and a 16-bit value; the check comes before the
    // allocation.
    in.Require(static_cast<size_t>(d) * 4);
    s.dna.assign(static_cast<size_t>(d) + 1, model::DNAToken{});
    for (int i = 1; i <= d; ++i) {
      s.dna[i].type = in.I16();
      s.dna[i].value = in.I16();
    }
  }
  s.gene = in.I16();
  s.stored = in.I16();
  in.SkipToEndMarker();
}

// ---- re-linking ----

void RelinkSimTies(model::World& w, int16_t n) {
  // Turns the slot numbers stored in ties into present ones. If the robot with savedSlot 5 now
  // sits in slot 2, a tie with partner 5 gets partner 2.
  for (int k = 1; k <= n; ++k) {
    Robot& r = w.RobotArray[k];
    // The ties of a robot are filled from 1 without gaps, so the first one without a partner ends
    // the list.
    for (int t = 1; t < model::kTieSlots && r.ties[t].partner >= 1; ++t) {
      for (int j = 1; j <= n; ++j) {
        if (w.RobotArray[j].savedSlot == r.ties[t].partner) {
          r.ties[t].partner = static_cast<int16_t>(j);
          // Leaving the search here matters: the partner now holds a new number, which could match
          // the savedSlot of a later robot and be changed a second time.
          break;
        }
      }
    }
  }
}

void RelinkStoredShots(model::World& w, int32_t m) {
  // The bound is held to the table's last index, in case the caller's m is larger than the table.
  const int32_t last = std::min<int32_t>(m, static_cast<int32_t>(w.ShotArray.size()) - 1);
  for (int32_t i = 1; i <= last; ++i) {
    model::Shot& s = w.ShotArray[i];
    // Only shots held by a robot need linking; those in flight are left alone.
    if (s.exists == kFalse || s.stored == kFalse) continue;
    int found = 0;
    for (int j = 1; j <= w.HighestRobotSlot; ++j) {
      const Robot& r = w.RobotArray[j];
      if (r.exist != kFalse && r.savedSlot == s.shooter) {
        found = j;
        break;
      }
    }
    if (found != 0) {
      // The link has two ends, and both are renewed: the shot gets the robot's present slot and
      // the robot gets the shot's index.
      s.shooter = static_cast<int16_t>(found);
      w.RobotArray[found].virusShot = i;
    } else {
      // With no robot to hold it, the shot stops being a stored one.
      s.stored = kFalse;
    }
  }
}

// ---- whole files ----

namespace {

// A little more than the file of the world will take: room made at once for the bytes held in
// memory spares growing the buffer by doubling, which for a full table holds the file about
// three times for a moment.
size_t SimulationBytesRoom(const model::World& w) {
  // 64 KB for the settings and the smaller tables. The total is an estimate: it affects how often
  // the buffer grows, not what is written.
  size_t room = size_t{64} << 10;
  room += static_cast<size_t>(std::max<int>(w.SimOpts.SpeciesCount, 0)) * 1024;
  for (int k = 1; k <= w.HighestRobotSlot; ++k) {
    const Robot& r = w.RobotArray[k];
    if (r.exist == kFalse) continue;
    room += kRobotFixedBytes + 256 + r.dna.size() * 4 + r.mutDetails.size() + r.FName.size() + r.lastown.size();
    for (const auto& d : r.defs) room += d.name.size();
  }
  const int32_t shots = std::clamp<int32_t>(w.ShotArrayBound, 0, static_cast<int32_t>(w.ShotArray.size()) - 1);
  for (int32_t i = 1; i <= shots; ++i) {
    const model::Shot& s = w.ShotArray[static_cast<size_t>(i)];
    // 96 covers the 72 fixed bytes of a shot and leaves a margin for its end marker.
    room += 96 + s.fromspecies.size() + s.dna.size() * 4;
  }
  return room;
}

}  // namespace

// The same bytes that SaveSimulation puts in a file, kept in memory for LoadSimulationBytes.
std::string SimulationBytes(model::World& w) {
  ByteWriter out;
  out.Reserve(SimulationBytesRoom(w));
  WriteSimulation(w, out);
  return out.Take();
}

void WriteSimulation(model::World& w, ByteWriter& out) {
  const SimOptions& o = w.SimOpts;

  // Counted beforehand because the number precedes the records. The loop that writes them must use
  // the same test, or the reader would lose its place.
  int16_t live = 0;
  for (int k = 1; k <= w.HighestRobotSlot; ++k) {
    if (w.RobotArray[k].exist != kFalse) ++live;
  }
  out.I16(live);
  // Empty slots are skipped, so robots in slots 2 and 5 come back in slots 1 and 2. That shift is
  // what the linking after a load makes good.
  for (int16_t k = 1; k <= w.HighestRobotSlot; ++k) {
    if (w.RobotArray[k].exist != kFalse) WriteRobotRecord(w, out, k);
  }

  WriteText32(out, o.AutoRobPath);
  out.I16(o.AutoRobMinutes);
  WriteText32(out, o.AutoSimPath);
  out.I16(o.AutoSimMinutes);
  out.I16(o.ReservedFlag);
  out.F32(o.Costs[model::ShotFormationCost]);
  out.F32(o.AcSetting);
  out.F32(o.Costs[model::StoresCost]);
  out.I16(o.DBEnable);
  out.I16(o.DBExcludeVegs);
  WriteText32(out, o.DBName);
  out.I16(o.ReservedInt);
  out.I16(o.DisableTies);
  out.I16(o.ExchangeProp);
  out.I16(o.ExchangeFixedNrg);
  out.F32(o.ExchangeFraction);
  out.I32(o.FieldHeight);
  out.I16(o.FieldSize);
  out.I32(o.FieldWidth);
  out.I16(o.KillDistVegs);
  out.I32(o.VegNrg);
  out.I16(o.MaxPop);
  out.I16(o.MinVeg);
  out.F32(o.MutMultiplier);
  out.I32(o.CyclesHi);
  out.I32(o.CyclesLo);
  out.I16(o.MutOscill);
  out.F32(o.Brownian);
  out.F32(o.YGravity);
  out.F32(o.ZGravity);
  out.F32(o.BangEfficiency);
  out.F32(o.SfSetting);
  out.I16(o.PopLimitMode);
  WriteText32(out, o.ReservedText);
  // Limited once and used for both stored counts and each species loop, so the counts always agree
  // with the blocks written.
  const int16_t species = std::clamp<int16_t>(o.SpeciesCount, 0, model::kSpeciesSlots);
  out.I16(species);
  out.I16(o.Toroid);
  out.I32(o.TotalBorn);
  out.I32(o.TotalCycles);
  out.I32(o.TimeRunning);
  out.I16(o.PondMode);
  // A place holder that ReadSimulation reads and then overwrites with the real CorpseMode two
  // fields later.
  out.I16(0);
  out.I16(o.LightIntensity);
  out.I16(o.CorpseMode);
  out.F32(o.DecaySize);
  out.F32(o.Gradient);
  out.I16(o.DayCycles);
  out.I16(o.DayPeriod);
  out.I16(o.DecayPeriod);
  out.I16(o.DecayType);
  out.F32(o.Costs[model::MovementCost]);
  out.I16(o.F1Conditions);
  out.I16(o.RestartSim);

  out.I16(o.RightLeft);
  out.I16(o.TopDown);
  out.I16(o.RepopAmount);
  out.I16(o.RepopCooldown);
  out.I16(o.ZeroMomentum);
  out.I32(o.UserSeedValue);
  out.I16(o.UseUserSeed);
  // The second copy of the count, the one the reader uses for its species loops.
  out.I16(species);
  for (int k = 0; k < species; ++k) WriteSpeciesMain(out, o, o.Specie[k]);
  out.I16(o.VegNrgType);
  out.F32(o.BodyNrgDist);
  out.F32(o.StaticCoef);
  out.F32(o.KineticCoef);
  out.I16(o.PlanetEaters);
  out.F32(o.PlanetEatersG);
  out.F64(o.Viscosity);
  out.F64(o.Density);
  for (int k = 0; k < species; ++k) {
    const model::MutationRates& m = o.Specie[k].Mutables;
    out.I16(m.CopyErrorValuePct);
    out.I16(m.PointValuePct);
    for (int t = 0; t < model::kMutationTypes; ++t) {
      out.F32(m.Mean[t]);
      out.F32(m.StdDev[t]);
    }
  }
  for (float c : o.Costs) out.F32(c);
  for (int k = 0; k < species; ++k) {
    const SpeciesRecord& sp = o.Specie[k];
    out.F32(sp.PosLeft);
    out.F32(sp.PosRight);
    out.F32(sp.PosTop);
    out.F32(sp.PosBottom);
  }
  out.I16(o.WasteThreshold);
  out.I16(o.ChartInterval);
  out.F32(o.Elasticity);
  out.I16(o.FluidSolid);
  out.I16(o.CostPreset);
  out.F32(o.MaxVel);
  out.I16(o.DontDecayNrgShots);
  out.I32(o.SunUpThreshold);
  out.I16(o.SunUp);
  out.I32(o.SunDownThreshold);
  out.I16(o.SunDown);
  out.I16(o.StripMutations);
  out.I16(o.DeleteOldFiles);
  out.I16(o.FixBotRadius);
  out.I32(o.DayCounter);
  out.I16(o.Daytime);
  out.I16(o.ThresholdMode);

  const int16_t teleporters = std::clamp<int16_t>(w.TeleporterCount, 0, model::kMaxTeleporters);
  out.I16(teleporters);
  for (int i = 1; i <= teleporters; ++i) WriteTeleporter(out, w.TeleporterArray[i]);
  const int16_t obstacles = std::clamp<int16_t>(w.ObstacleCount, 0, model::kMaxObstacles);
  out.I16(obstacles);
  for (int i = 1; i <= obstacles; ++i) WriteObstacle(out, w.ObstacleArray[i]);

  out.I16(o.DeleteOldBotFiles);
  for (int k = 0; k < species; ++k) {
    const SpeciesRecord& sp = o.Specie[k];
    out.I16(sp.DisableVision);
    out.I16(sp.DisableDNA);
    out.I16(sp.DisableMovementSysvars);
  }
  out.I16(o.ShapesVisible);
  out.I16(o.VerticalDrift);
  out.I16(o.HorizontalDrift);
  out.I16(o.ShapesSeeThrough);
  out.I16(o.ShapesAbsorbShots);
  out.I16(o.DriftRate);
  out.I16(o.ShapesTransparent);
  out.I16(o.ShapesBlack);
  for (int k = 0; k < species; ++k) out.I16(o.Specie[k].DisableReproduction);

  const int32_t shots = std::clamp<int32_t>(w.ShotArrayBound, 0,
                                            static_cast<int32_t>(w.ShotArray.size()) - 1);
  out.I32(shots);
  // Shots that no longer exist are written too. This keeps each shot at its index and makes the
  // stored bound equal to the number of records.
  for (int32_t i = 1; i <= shots; ++i) WriteShot(out, w.ShotArray[i]);

  out.I32(o.RobotNumberCounter);
  for (int k = 0; k < species; ++k) out.I16(o.Specie[k].VirusImmune);
  for (int k = 0; k < species; ++k) {
    out.I16(o.Specie[k].Population);
    out.I16(o.Specie[k].SubSpeciesCounter);
  }
  for (int k = 0; k < species; ++k) out.I16(o.Specie[k].Native);
  out.I16(o.EGridSize);
  out.I16(o.EGridEnabled);
}

void SaveSimulation(model::World& w, const std::string& path) {
  BusyPointer busy(w);
  const std::string native = NativePath(w, path);
  // The write runs inside NamingFile with the native path, so an error that arises in it can be
  // tied to this file.
  NamingFile(native, [&] { SaveFileAtomically(native, [&](ByteWriter& out) { WriteSimulation(w, out); }); });
}

namespace {
// Enough for the largest table of robots with DNA of a usual length.
constexpr size_t kSimulationReadWhole = size_t{64} << 20;
}  // namespace

// The same reader goes to both steps: its bytes must stay unchanged in between, since the commit
// may seek back and read the robots again. An exception from the first step skips the commit.
void LoadSimulationFrom(model::World& w, ByteReader& in) {
  StagedSimulation st = ReadSimulation(w, in);
  CommitSimulation(w, st, in);
}

void LoadSimulationBytes(model::World& w, std::string bytes) {
  // The reader takes over the text, so the bytes are not copied and live until the commit is done.
  ByteReader in(std::move(bytes));
  LoadSimulationFrom(w, in);
}

void LoadSimulation(model::World& w, const std::string& path) {
  BusyPointer busy(w);
  const std::string native = NativePath(w, path);
  NamingFile(native, [&] {
    // A file of a likely size is read whole, in one read of its size, so that its robots can
    // be read twice (checked, then taken) without the file changing on the disc in between.
    // A larger one is read piece by piece, its robots staged.
    ByteReader in = ByteReader::OpenFile(native, kNoSizeLimit);
    // A file of exactly 64 MB is still read whole. The choice sets the path taken in
    // ReadSimulation: positions to read again, or a staged robot table.
    if (in.Size() <= kSimulationReadWhole) in.ReadIntoMemory();
    LoadSimulationFrom(w, in);
  });
}

}  // namespace storage
