/*
 * Brings a World to the state its main loop runs from, either as a new run built from SimOpts or
 * as a run already read into memory, and handles the save and cleanup after a fatal error. Both
 * starts reseed the generator, mark the spatial index stale and set the view and ShotHitRange from
 * the options. A new start also empties the robot, shot and obstacle tables before species robots
 * are loaded from their DNA files, while a resume keeps the tables as read. The order of steps
 * matters because placing robots draws random numbers and fills the tables just cleared.
 */
#include "engine/sim_control.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "dna/robot_dna.h"
#include "dna/sysvars.h"
#include "engine/forces.h"
#include "engine/motion.h"
#include "engine/obstacles.h"
#include "model/memory_map.h"
#include "model/numeric.h"
#include "model/random.h"
#include "model/spatial.h"
#include "model/world.h"
#include "sharing/contest.h"
#include "sharing/league.h"
#include "storage/binio.h"
#include "storage/dna_file.h"
#include "storage/paths.h"
#include "storage/robot_database.h"
#include "storage/sim_file.h"

namespace engine {

namespace {

// The shot table as a new simulation has it: entries 0..50, searched from 1.
void ResetShotTable(World& w) {
  // One entry more than the bound, because slots are numbered up to and including it; searching
  // starts at 1, so entry 0 is passed over.
  w.ShotArray.assign(static_cast<size_t>(kShotStartBound) + 1, Shot{});
  w.ShotArrayBound = kShotStartBound;
  w.ShotSearchStart = 1;
  for (int i = 1; i <= kShotStartBound; ++i) {
    Shot& s = w.ShotArray[static_cast<size_t>(i)];
    s.exists = kFalse;
    s.flash = kFalse;
    s.stored = kFalse;
  }
}

}  // namespace

// Takes the radius for a body of 32000 and a second leg of 2 x MaxVel + 40, and returns the
// hypotenuse. With MaxVel 60 the second leg is 160. Callers store the result, so it reflects
// MaxVel at the time of the call.
float ComputeShotHitRange(World& w) {
  const float r = FindRadius(w, 32000.0f);
  const float v = 2.0f * w.SimOpts.MaxVel + 40.0f;
  return std::sqrt(r * r + v * v);
}

void PrepareFieldWindow(World& w) {
  dna::LoadSysVars(w);
  w.MaxMem = 1000;
  w.SelectedRobot = 0;
  w.Hooks().DisableRobotsMenu();
  ResetShotTable(w);
  w.Active = kTrue;
  w.ShotColors.fill(0);
  // The index is 10 plus the shot kind: feeding (-1) lands at 9 and virus (-7) at 3.
  w.ShotColors[9] = 0x0000FF;  // feeding
  w.ShotColors[8] = 0xFFFFFF;  // energy
  w.ShotColors[7] = 0xFF0000;  // venom
  w.ShotColors[6] = 0x00FF00;  // waste
  w.ShotColors[5] = 0x00FFFF;  // poison
  w.ShotColors[4] = 0xFF00FF;  // body
  w.ShotColors[3] = 0xFFFF00;  // virus
  InitObstacles(w);
  w.contest.ContestMode = kFalse;
  w.SimOpts.ChartInterval = 200;
  w.SimOpts.MutMultiplier = 1.0f;
}

void StartSimulation(World& w, const std::function<void(World&)>& beforeSpecies) {
  SimOptions& o = w.SimOpts;
  // A given user seed reproduces the same run; otherwise the clock decides.
  Reseed(w, o.UseUserSeed ? static_cast<double>(o.UserSeedValue) : w.Time().SecondsSinceMidnight());
  w.contest.ContestDecided = kFalse;
  // Only marks the spatial index as not built; the next use rebuilds it, so this can run before
  // the robots are placed.
  InitBuckets(w);
  w.ScaleWidth = static_cast<float>(o.FieldWidth);
  w.ScaleHeight = static_cast<float>(o.FieldHeight);
  w.visiblew = static_cast<float>(o.FieldWidth);
  w.visibleh = o.FieldHeight;
  o.TotalBorn = 0;
  w.MaxMem = 1000;
  w.SelectedRobot = 0;
  w.Hooks().DisableRobotsMenu();
  w.ShotHitRange = ComputeShotHitRange(w);
  // Runs up to the old HighestRobotSlot, so it must come before that is zeroed below. virusShot is
  // cleared along with the shot table, so no robot keeps a link to a shot that is gone.
  for (int t = 1; t <= w.HighestRobotSlot && t < kRobotSlots; ++t) {
    w.RobotArray[static_cast<size_t>(t)].exist = kFalse;
    w.RobotArray[static_cast<size_t>(t)].virusShot = 0;
  }
  ResetShotTable(w);
  for (int i = 1; i < static_cast<int>(w.ObstacleArray.size()) && i <= 1000; ++i)
    w.ObstacleArray[static_cast<size_t>(i)].exists = kFalse;
  w.shapeDialogs.NewShapeWidth = 0.2f;
  w.shapeDialogs.NewShapeHeight = 0.2f;
  w.ObstacleCount = 0;
  InitEGrid(w);
  // Slots below the old top keep their values until handed out again; a later load must know.
  if (w.HighestRobotSlot > w.HighestSlotEverUsed) w.HighestSlotEverUsed = w.HighestRobotSlot;
  w.HighestRobotSlot = 0;
  // Runs after the tables are emptied, so robots it adds stay. Random numbers it draws shift those
  // used for the species.
  if (beforeSpecies) beforeSpecies(w);
  InsertSpecies(w);
  o.TimeRunning = 0;
  // A run records into a new file, unless the user chose to append to this one. A file that
  // cannot be made is reported and the run goes on without recording.
  const bool keepRecords = !o.DBName.empty() && w.Database.keepRecordsOf == o.DBName;
  // The permission to append lasts for one start: it has been read into keepRecords, and the next
  // start makes a new file unless it is set again.
  w.Database.keepRecordsOf.clear();
  if (o.DBEnable) {
    try {
      if (!keepRecords) storage::CreateDatabaseFile(w, o.DBName);
      storage::OpenDatabaseAppend(w, o.DBName);
    } catch (const storage::FileError& e) {
      storage::CloseDatabase(w);
      storage::ReportDatabaseError(w, e);
    }
  }
  if (w.contest.ContestMode) {
    sharing::InitContest(w);
    w.contest.ContestTimer = 0.0f;
  }
  if (w.league.LeagueMode) {
    sharing::ShowLeagueForm(w);
    o.TotalCycles = -1;
  }
}

void AskAboutVegEnergy(World& w) {
  SimOptions& o = w.SimOpts;
  if (o.VegNrg > 5000) {
    const std::string text = "Your nrg allotment is set to" + NumberForm(o.VegNrg) + ".  A correct value " +
                             "is in the neighborhood of about 10 or so.  Do you want to change your energy allotment " +
                             "to 10?";
    if (w.Ask().Question(text, platform::Buttons::YesNo, "Energy allotment suspicously high.") ==
        platform::Answer::Yes)
      o.VegNrg = 10;
  }
}

// The DNA load comes first because it yields the slot that the rest is written to; a negative
// result is passed on as the failure code. Draws here run x, y, shape if unset, then timer, and
// changing that order changes what a given seed produces.
int16_t InsertSpeciesRobot(World& w, int k) {
  SimOptions& o = w.SimOpts;
  SpeciesRecord& s = o.Specie[static_cast<size_t>(k)];
  std::string folder = s.Path;
  std::string path = storage::AbsolutePath(w, folder) + "\\" + s.Name;
  const int16_t slot = storage::LoadRobotFromDNA(w, path);
  if (slot < 0) {
    if (slot == storage::kDnaFileUnreadable) s.Native = kFalse;
    return slot;
  }
  s.Native = kTrue;
  Robot& r = w.RobotArray[static_cast<size_t>(slot)];
  r.veg = s.Veg;
  r.fixed = s.Fixed;
  if (s.Fixed) r.mem[cells::kFixPos] = 1;
  // PosLeft to PosBottom are fractions of the field less 60. A width of 16000 with PosLeft 0.25
  // and PosRight 0.5 draws x between 3985 and 7970.
  const float fw = static_cast<float>(o.FieldWidth - 60);
  const float fh = static_cast<float>(o.FieldHeight - 60);
  r.pos.x = static_cast<float>(Random(w, s.PosLeft * fw, s.PosRight * fw));
  r.pos.y = static_cast<float>(Random(w, s.PosTop * fh, s.PosBottom * fh));
  r.nrg = static_cast<float>(s.StartNrg);
  r.body = 1000.0f;
  r.radius = FindRadius(w, 1000.0f);
  r.mem[cells::kFixAng] = 32000;
  r.mem[cells::kSetAim] = static_cast<int16_t>(RoundToInt32(r.aim * 200.0f));  // keep the heading
  for (int c = cells::kTieAng1; c < cells::kTieAng1 + 4; ++c) r.mem[static_cast<size_t>(c)] = 32000;
  r.dead = kFalse;
  if (r.shape == 0) r.shape = static_cast<int16_t>(Random(w, 3, 5));
  r.Mutables = s.Mutables;
  for (int e = 1; e <= 13; ++e) r.skin[static_cast<size_t>(e)] = s.Skin[static_cast<size_t>(e)];
  r.color = s.Color;
  r.mem[cells::kTimer] = static_cast<int16_t>(Random(w, -32000, 32000));
  r.DisableVision = s.DisableVision;
  r.DisableDNA = s.DisableDNA;
  r.DisableMovementSysvars = s.DisableMovementSysvars;
  r.DisableReproduction = s.DisableReproduction;
  r.VirusImmune = s.VirusImmune;
  r.virusShot = 0;
  r.vtimer = 0;
  return slot;
}

void InsertSpecies(World& w) {
  const int count = w.SimOpts.SpeciesCount < kSpeciesSlots ? w.SimOpts.SpeciesCount : kSpeciesSlots;
  for (int k = 0; k < count; ++k) {
    const int qty = w.SimOpts.Specie[static_cast<size_t>(k)].Qty;
    for (int q = 0; q < qty; ++q) {
      // Leaves only this species' loop, so a file that fails is not tried Qty times and the
      // following species still get their turn.
      if (InsertSpeciesRobot(w, k) < 0) break;
    }
  }
}

void ResumeLoadedSimulation(World& w) {
  const SimOptions& o = w.SimOpts;
  Reseed(w, o.UseUserSeed ? static_cast<double>(o.UserSeedValue) : w.Time().SecondsSinceMidnight());
  InitBuckets(w);
  // The view covers the loaded field: robots made from now on are placed inside it.
  w.ScaleWidth = static_cast<float>(o.FieldWidth);
  w.ScaleHeight = static_cast<float>(o.FieldHeight);
  w.visiblew = static_cast<float>(o.FieldWidth);
  w.visibleh = o.FieldHeight;
  w.visualize = kTrue;
  w.Active = kTrue;
  w.MaxMem = 1000;
  w.SelectedRobot = 0;
  w.Hooks().DisableRobotsMenu();
  w.ShotSearchStart = 1;
  w.shapeDialogs.NewShapeWidth = 0.2f;
  w.shapeDialogs.NewShapeHeight = 0.2f;
  w.ShotHitRange = ComputeShotHitRange(w);
  InitEGrid(w);
  w.RepopCounter = -static_cast<int32_t>(o.RepopCooldown);
  // Both counts start from the target population, not from the robots loaded, so they begin equal.
  w.BotCount = RoundToInt16(o.Costs[DynamicCostTargetPopulation]);
  w.LastBotCount = w.BotCount;
}

// The folder is looked at only after a save has failed, to choose the result. The error-code form
// of is_directory does not throw for a file system error but gives false, which is reported as
// NoSavesFolder.
ErrorSave SaveErrorSimulation(World& w) {
  const std::string savesDir = w.MainDir + "\\saves";
  try {
    storage::SaveSimulation(w, savesDir + "\\error.sim");
    return ErrorSave::Saved;
  } catch (const std::exception&) {
    std::error_code ec;
    const bool missing = !std::filesystem::is_directory(storage::NativePath(w, savesDir), ec);
    return missing ? ErrorSave::NoSavesFolder : ErrorSave::Failed;
  }
}

bool CreateSavesFolder(World& w) {
  std::error_code ec;
  std::filesystem::create_directories(storage::NativePath(w, w.MainDir) + "/saves", ec);
  // Judged by the error code, since create_directories also returns false when the folder already
  // exists, which counts as success here.
  return !ec;
}

void ReleaseSimulationTables(World& w) {
  w.RobotArray.clear();
  w.RobotArray.shrink_to_fit();
  // Zeroed with the table so that loops from slot 1 up to this bound make no pass over the emptied
  // vector.
  w.HighestRobotSlot = 0;
  w.ShotArray.clear();
  w.ShotArray.shrink_to_fit();
  w.ShotArrayBound = 0;
}

}  // namespace engine
