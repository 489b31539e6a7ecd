/*
 * Turns worlds into simulation file bytes, reads them back and compares the results, in memory, on
 * disk and through the simrun program. FillWorld builds a scene with known values, SimulationBytes
 * flattens it, and a load into a second world is judged mostly by flattening that one again. Equal
 * bytes therefore stand for equal worlds, which needs a scene whose robots already sit in slots 1
 * to 3, since loading renumbers them. Other tests feed in cut, patched or out-of-range bytes and
 * expect a FileError with the target world unchanged, or a corrected value. The rest cover
 * interrupted saves and running on after a load.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdlib>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/cycle.h"
#include "engine/motion.h"
#include "engine/robot_table.h"
#include "engine/sim_control.h"
#include "dna/dna_counts.h"
#include "model/world.h"
#include "platform/prompt.h"
#include "storage/binio.h"
#include "storage/paths.h"
#include "storage/robot_record.h"
#include "storage/sim_file.h"
#include "tests/temp_dir.h"

namespace {

using model::kFalse;
using model::kTrue;
using model::World;

// The offset is constant because texts and robot records are what would lengthen this part of the
// file. Tests using it must start from a plain NewWorld; one robot or one non-empty text before
// this point shifts it.
constexpr size_t kEndOfItem54 = 156;  // with no robots and empty texts

// Tests build both the saved and the loading world here, so differences between the two come from
// what a test sets or loads. No prompt is attached; a test that may cause a question has to set
// one itself.
std::unique_ptr<World> NewWorld() {
  auto w = std::make_unique<World>();
  w->MainDir = "C:\\vz";
  model::SetStartupDefaults(w->SimOpts);
  return w;
}

// A robot in a slot, with its DNA counts and length as a load rebuilds them.
void PutRobot(World& w, int16_t slot, const std::string& name) {
  model::Robot& r = w.RobotArray[slot];
  // Assigning a fresh robot first wipes whatever the slot held, so the result does not depend on
  // earlier use of the slot.
  r = model::Robot{};
  r.exist = kTrue;
  r.pos = {100.0f * slot, 50.0f, 0.0f};
  r.nrg = 1000.0f + slot;
  r.body = 900.0f;
  r.radius = model::FindRadius(w, r.body);
  r.dna = {{0, 0}, {0, 1}, {1, 2}, {10, 1}};
  // Entry 0 of the DNA is not counted: four entries give a length of 3. LargeWorld follows the
  // same rule with size() - 1.
  r.DnaLen = 3;
  r.FName = name;
  r.lastown = "Local";
  r.mutDetails = "log of " + name;
  r.savedSlot = slot;
  dna::CountDnaCommands(w, slot);
  // The mark only rises, so robots can be put into slots in any order and gaps between them are
  // allowed.
  if (slot > w.HighestRobotSlot) w.HighestRobotSlot = slot;
}

// Links two robots in both directions, each taking its first free tie place counted from 1. Tying
// 2 to 5 and then 5 to 9 gives robot 5 partner 2 in place 1 and partner 9 in place 2. The search
// has no end of its own, so both robots must still have a free place.
void Tie(World& w, int16_t a, int16_t b) {
  auto link = [&](int16_t x, int16_t y) {
    model::Robot& r = w.RobotArray[x];
    int t = 1;
    while (r.ties[t].partner > 0) ++t;
    r.ties[t].partner = y;
    r.ties[t].id = 5;
  };
  link(a, b);
  link(b, a);
}

// A world touching every table of the file: robots, species, costs, teleporters, obstacles and
// shots with a stored virus shot.
void FillWorld(World& w, bool packed) {
  model::SimOptions& o = w.SimOpts;
  o.AutoSimPath = "&#\\autosave\\sim";
  o.DBName = "db";
  o.ReservedText = "r";
  o.FieldWidth = 9000;
  o.FieldHeight = 7000;
  o.TotalCycles = 4321;
  o.Viscosity = 0.25;
  o.Density = 1e-3;
  // This speed, the chart interval, the waste threshold and the cost sensitivity below lie inside
  // the ranges a load accepts. A value that the load corrects, such as a sensitivity of 0, would
  // make the second save differ from the first.
  o.MaxVel = 80.0f;
  o.ChartInterval = 150;
  o.WasteThreshold = 300;
  o.Costs[model::DynamicCostSensitivity] = 20.0f;
  o.Costs[model::MovementCost] = 0.05f;
  o.SpeciesCount = 2;
  for (int k = 0; k < 2; ++k) {
    model::SpeciesRecord& sp = o.Specie[k];
    sp.Name = k == 0 ? "veg.txt" : "forager.txt";
    // The folder lies under the MainDir of NewWorld, so re-basing it gives the same text: C:\vz
    // plus \Robots\set0. A folder elsewhere would come back changed and spoil the byte
    // comparisons.
    sp.Path = "C:\\vz\\Robots\\set" + std::to_string(k);
    sp.Qty = static_cast<int16_t>(5 + k);
    sp.Color = 0x00FF00 + k;
    sp.PosLeft = 0.1f;
    sp.PosRight = 0.9f;
    sp.PosTop = 0.2f;
    sp.PosBottom = 0.8f;
    sp.Mutables.Mean[3] = 4.0f;
    sp.Native = kTrue;
    sp.Population = 3;
  }
  // Loading moves robots to slots 1, 2, 3 in order. The packed scene already has them there and
  // survives a round trip byte for byte; the loose one, with slots 2, 5 and 9, shows whether
  // references to slots are translated.
  const int16_t slots[] = {1, 2, 3};
  const int16_t loose[] = {2, 5, 9};
  const int16_t* s = packed ? slots : loose;
  PutRobot(w, s[0], "veg.txt");
  PutRobot(w, s[1], "forager.txt");
  PutRobot(w, s[2], "forager.txt");
  Tie(w, s[0], s[1]);
  Tie(w, s[1], s[2]);
  w.TeleporterCount = 1;
  w.TeleporterArray[1].exists = kTrue;
  w.TeleporterArray[1].path = "C:\\out";
  w.TeleporterArray[1].outbound = kTrue;
  w.TeleporterArray[1].pollperiod = 7;
  w.ObstacleCount = 2;
  w.ObstacleArray[1] = {kTrue, {10.0f, 20.0f, 0.0f}, 30.0f, 40.0f, 0xFF, {1.0f, 0.0f, 0.0f}};
  w.ObstacleArray[2] = {kTrue, {50.0f, 60.0f, 0.0f}, 70.0f, 80.0f, 0xFF00, {0.0f, 0.0f, 0.0f}};
  model::Shot& v = w.ShotArray[4];
  v.exists = kTrue;
  v.kind = -7;
  // The stored shot and its maker point at each other: the shot names the robot's slot, and the
  // robot's virusShot names shot 4. Both ends must be set for the load to have a complete link to
  // rebuild.
  v.shooter = s[2];
  v.stored = kTrue;
  v.fromspecies = "forager.txt";
  v.dna = {{5, 1}, {0, 3}, {10, 1}};
  w.RobotArray[s[2]].virusShot = 4;
  // An ordinary shot in flight, for contrast: it has a shooter but is not stored, so the load
  // treats its slot number differently from that of shot 4.
  model::Shot& f = w.ShotArray[7];
  f.exists = kTrue;
  f.kind = -1;
  f.shooter = s[0];
  f.nrg = 12.0f;
  o.RobotNumberCounter = 88;
}

// Comparing bytes covers whatever the file holds without listing fields. The few direct checks add
// what the bytes alone would not show, such as the dialog's copy TmpOtps being filled as well.
TEST(SimFile, SaveLoadSaveGivesTheSameBytes) {
  auto a = NewWorld();
  FillWorld(*a, true);
  std::string first = storage::SimulationBytes(*a);
  auto b = NewWorld();
  storage::LoadSimulationBytes(*b, first);
  EXPECT_EQ(storage::SimulationBytes(*b), first);
  EXPECT_EQ(b->TmpOtps.FieldWidth, 9000);
  EXPECT_EQ(b->SimOpts.RobotNumberCounter, 88);
  EXPECT_EQ(b->ShotArrayBound, a->ShotArrayBound);
}

// A file of a usual size is read whole, its robots checked and then read again into the
// table; a far larger one is read piece by piece with its robots staged. Both load the world
// that was saved.
TEST(SimFile, FilesReadWholeOrPieceByPieceLoadTheSameWorld) {
  auto a = NewWorld();
  FillWorld(*a, true);
  const std::string bytes = storage::SimulationBytes(*a);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vz_sim_read_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string small = (dir / "small.sim").string();
  const std::string large = (dir / "large.sim").string();
  std::ofstream(small, std::ios::binary) << bytes;
  std::ofstream(large, std::ios::binary) << bytes;
  // Growing the file to 128 MiB leaves the saved bytes at the front and adds zeros that take up
  // hardly any disc space. The load must stop after the last field and ignore that tail.
  ASSERT_EQ(::truncate(large.c_str(), off_t{1} << 27), 0);  // a hole after the last field
  for (const std::string& file : {small, large}) {
    auto b = NewWorld();
    storage::LoadSimulation(*b, storage::StoredPath(file));
    EXPECT_EQ(storage::SimulationBytes(*b), bytes) << file;
    EXPECT_EQ(b->HighestRobotSlot, 3) << file;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// Slots 2, 5 and 9 become 1, 2 and 3, and the references follow: the middle robot's partners 2 and
// 9 turn into 1 and 3, and the stored shot's maker 9 becomes 3. The savedSlot of 9 on robot 3
// still tells where it came from.
TEST(SimFile, LoadPacksRobotsAndRelinksTiesAndStoredShots) {
  auto a = NewWorld();
  FillWorld(*a, false);
  auto b = NewWorld();
  // A start value far from the file's 88 shows the order of the two steps: the three robots get
  // 501 to 503 before the counter is replaced. Taking over the file's counter first would number
  // them from 89.
  b->SimOpts.RobotNumberCounter = 500;
  storage::LoadSimulationBytes(*b, storage::SimulationBytes(*a));
  EXPECT_EQ(b->HighestRobotSlot, 3);
  EXPECT_EQ(b->RobotArray[1].FName, "veg.txt");
  EXPECT_EQ(b->RobotArray[3].savedSlot, 9);
  EXPECT_EQ(b->RobotArray[1].ties[1].partner, 2);
  EXPECT_EQ(b->RobotArray[2].ties[1].partner, 1);
  EXPECT_EQ(b->RobotArray[2].ties[2].partner, 3);
  EXPECT_EQ(b->RobotArray[3].ties[1].partner, 2);
  // Numbers were handed out from the old counter; the file's counter then replaces it.
  EXPECT_EQ(b->RobotArray[1].uniqueId, 501);
  EXPECT_EQ(b->RobotArray[3].uniqueId, 503);
  EXPECT_EQ(b->SimOpts.RobotNumberCounter, 88);
  EXPECT_EQ(b->ShotArray[4].shooter, 3);
  EXPECT_EQ(b->ShotArray[4].stored, kTrue);
  EXPECT_EQ(b->RobotArray[3].virusShot, 4);
  // The scene gave entry 0 the value {5, 1}, yet it comes back as {0, 0}: the real commands start
  // at entry 1, and entry 0 does not survive the file.
  EXPECT_EQ(b->ShotArray[4].dna, (model::DNAArray{{0, 0}, {0, 3}, {10, 1}}));
  EXPECT_EQ(b->ShotArray[7].shooter, 2);  // not stored: keeps the saved slot
  EXPECT_EQ(b->ObstacleArray[2].width, 70.0f);
  EXPECT_EQ(b->TeleporterArray[1].path, "C:\\out");
  EXPECT_EQ(b->TeleporterArray[1].pollperiod, 7);
  // Slots beyond the loaded robots are empty.
  EXPECT_EQ(b->RobotArray[5].exist, kFalse);
  EXPECT_EQ(b->RobotArray[9].FName, "");
}

// No robot was saved from slot 40, so the link cannot be rebuilt. It is dropped at both ends: the
// shot loses its stored mark but keeps the number 40, and robot 3, whose virusShot was 4, ends
// with 0.
TEST(SimFile, StoredVirusShotWithoutMakerIsNoLongerStored) {
  auto a = NewWorld();
  FillWorld(*a, true);
  a->ShotArray[4].shooter = 40;
  auto b = NewWorld();
  storage::LoadSimulationBytes(*b, storage::SimulationBytes(*a));
  EXPECT_EQ(b->ShotArray[4].stored, kFalse);
  EXPECT_EQ(b->ShotArray[4].shooter, 40);
  EXPECT_EQ(b->RobotArray[3].virusShot, 0);
}

TEST(SimFile, FileEndingAfterItem54TakesDefaults) {
  auto a = NewWorld();
  std::string bytes = storage::SimulationBytes(*a);
  auto b = NewWorld();
  // The target world starts with values that differ from the expected defaults, so a field the
  // load forgot to set would show. MaxVel 123 is within the accepted range, which means the 40
  // expected later comes from the default and not from a correction.
  b->SimOpts.WasteThreshold = 0;
  b->SimOpts.ChartInterval = 0;
  b->SimOpts.MaxVel = 123.0f;
  b->SimOpts.RepopAmount = 33;
  b->SimOpts.SunUpThreshold = 1;
  b->SimOpts.Daytime = kFalse;
  b->SimOpts.RobotNumberCounter = 900;
  b->SimOpts.Costs[model::DynamicCostSensitivity] = 0.0f;
  // One byte short ends inside an unconditional field.
  EXPECT_THROW(storage::LoadSimulationBytes(*b, bytes.substr(0, kEndOfItem54 - 1)), storage::FileError);
  storage::LoadSimulationBytes(*b, bytes.substr(0, kEndOfItem54));
  const model::SimOptions& o = b->SimOpts;
  EXPECT_EQ(o.RepopAmount, 33);  // unchanged
  EXPECT_EQ(o.WasteThreshold, 400);
  EXPECT_EQ(o.ChartInterval, 200);
  EXPECT_EQ(o.MaxVel, 40.0f);
  EXPECT_EQ(o.SunUpThreshold, 500000);
  EXPECT_EQ(o.SunDownThreshold, 1000000);
  EXPECT_EQ(o.Daytime, kTrue);
  EXPECT_EQ(o.FluidSolid, 2);
  EXPECT_EQ(b->ShotArrayBound, 100);
  // The array has one element more than its bound, 101 for a bound of 100, because slot 0 is
  // counted in the size.
  EXPECT_EQ(b->ShotArray.size(), 101u);
  EXPECT_EQ(o.RobotNumberCounter, 0);  // N
  EXPECT_EQ(o.Costs[model::DynamicCostSensitivity], 500.0f);
  EXPECT_EQ(b->TeleporterCount, 0);
  EXPECT_EQ(b->ObstacleCount, 0);
}

TEST(SimFile, EveryCutEitherLoadsOrIsRefusedWithoutTouchingTheWorld) {
  auto a = NewWorld();
  FillWorld(*a, false);
  // The second species stays in the table but is no longer counted, which shortens the part after
  // the robots that is cut byte by byte.
  a->SimOpts.SpeciesCount = 1;
  const std::string bytes = storage::SimulationBytes(*a);
  auto b = NewWorld();
  FillWorld(*b, true);
  const std::string before = storage::SimulationBytes(*b);
  int loaded = 0;
  // Coarse steps through the robot records, every byte through the rest.
  const size_t robotsEnd = bytes.size() - 6000;
  for (size_t cut = 0; cut < bytes.size(); cut += (cut < robotsEnd ? 97 : 1)) {
    try {
      storage::LoadSimulationBytes(*b, bytes.substr(0, cut));
      ++loaded;
      // An accepted cut changes the world, so the starting scene is loaded again before the next
      // one. This works because that scene is packed and so returns to exactly the bytes in
      // before.
      storage::LoadSimulationBytes(*b, before);
    } catch (const storage::FileError& e) {
      // A cut file is whole up to the cut: it can only end early.
      EXPECT_EQ(e.Problem(), storage::kEndsEarly) << cut;
      // An assertion stops here, since one changed world would make the comparisons for the
      // following cuts fail too.
      ASSERT_EQ(storage::SimulationBytes(*b), before) << cut;
    }
  }
  // Guards against a loader that refuses everything, which would pass the checks above. Cuts
  // between the optional fields at the end are expected to load.
  EXPECT_GT(loaded, 100);
}

TEST(SimFile, CorrectionsOfBadValues) {
  // Rows probe both sides of each limit. MaxVel 200 is kept while 0 and 250 become 40;
  // ChartInterval 1 and 32000 are kept while 0 and 32001 become 200. For the waste threshold just
  // 0 is replaced, and -1 stays. NaN compares false with any bound, so the speed check has to be
  // written so that NaN fails it.
  struct Case {
    float maxVel;
    int16_t chart, fluid, preset, waste;
    float sensitivity;
    float wantMaxVel;
    int16_t wantChart, wantFluid, wantPreset, wantWaste;
    float wantSensitivity;
  } cases[] = {
      {0.0f, 0, 3, -1, 0, 0.0f, 40.0f, 200, 2, 2, 400, 500.0f},
      {250.0f, 32001, -1, 3, -1, 1.0f, 40.0f, 200, 2, 2, -1, 1.0f},
      {200.0f, 1, 0, 1, 5, 2.0f, 200.0f, 1, 0, 1, 5, 2.0f},
      {std::nanf(""), 32000, 2, 0, 1, 3.0f, 40.0f, 32000, 2, 0, 1, 3.0f},
  };
  for (const Case& c : cases) {
    auto a = NewWorld();
    a->SimOpts.MaxVel = c.maxVel;
    a->SimOpts.ChartInterval = c.chart;
    a->SimOpts.FluidSolid = c.fluid;
    a->SimOpts.CostPreset = c.preset;
    a->SimOpts.WasteThreshold = c.waste;
    a->SimOpts.Costs[model::DynamicCostSensitivity] = c.sensitivity;
    auto b = NewWorld();
    storage::LoadSimulationBytes(*b, storage::SimulationBytes(*a));
    EXPECT_EQ(b->SimOpts.MaxVel, c.wantMaxVel) << c.maxVel;
    EXPECT_EQ(b->SimOpts.ChartInterval, c.wantChart);
    EXPECT_EQ(b->SimOpts.FluidSolid, c.wantFluid);
    EXPECT_EQ(b->SimOpts.CostPreset, c.wantPreset);
    EXPECT_EQ(b->SimOpts.WasteThreshold, c.wantWaste);
    EXPECT_EQ(b->SimOpts.Costs[model::DynamicCostSensitivity], c.wantSensitivity);
  }
}

TEST(SimFile, SpeciesFoldersAreRebasedOntoTheProgramFolder) {
  const std::string m = "D:\\prog";
  // From \Robots on, the stored text is kept and put behind the program folder. Without that part
  // the last seven characters are used, as many as \Robots has: E:\somewhere\else leaves re\else,
  // with no separator added. Shorter texts are appended whole, and an empty one gives the program
  // folder itself.
  struct Case {
    std::string stored, want;
  } cases[] = {
      {"C:\\other\\machine\\Robots\\vegs", m + "\\Robots\\vegs"},
      {"\\Robots\\x", m + "\\Robots\\x"},
      {"&#\\Robots", m + "\\Robots"},
      {"C:\\a\\robots\\b", m + "\\robots\\b"},  // folder names match in any letter case
      {"short", m + "short"},
      {"1234567", m + "1234567"},
      {"E:\\somewhere\\else", m + "re\\else"},
      {"", m},
      // Long folders are cut in one pass over the text.
      {std::string(200000, 'x') + "\\Robots\\y", m + "\\Robots\\y"},
      {std::string(200000, 'x') + "1234567", m + "1234567"},
  };
  for (const Case& c : cases) EXPECT_EQ(storage::RebaseSpeciesPath(m, c.stored), c.want) << c.stored;

  // The same rule seen through a load, where the saved folder does not exist on this machine. The
  // live settings and the dialog's copy must agree, or a later commit of the copy would bring the
  // old folder back.
  auto a = NewWorld();
  FillWorld(*a, true);
  a->SimOpts.Specie[1].Path = "Z:\\far\\Robots\\f";
  auto b = NewWorld();
  b->MainDir = m;
  storage::LoadSimulationBytes(*b, storage::SimulationBytes(*a));
  EXPECT_EQ(b->SimOpts.Specie[1].Path, m + "\\Robots\\f");
  EXPECT_EQ(b->TmpOtps.Specie[1].Path, m + "\\Robots\\f");
}

// Where a loaded species' robots are looked for, when its file lies in the re-based folder,
// only in the folder it was saved with, only in the program's robots folder, or nowhere.
TEST(SimFile, LoadedSpeciesFoldersPointWhereTheirFilesAre) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vz_species_folders_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  for (const char* f : {"main/Robots", "elsewhere/mybots", "other/Robots"}) fs::create_directories(dir / f);
  const std::string dna = "cond\nstart\n10 20 store\nstop\n";
  for (const char* f : {"elsewhere/mybots/Outside.txt", "main/Robots/Both.txt", "other/Robots/Both.txt",
                        "main/Robots/Copied.txt"}) {
    std::ofstream(dir / f) << dna;
  }
  auto stored = [&](const std::string& sub) { return storage::StoredPath((dir / sub).string()); };
  const std::string main = stored("main");
  struct Case {
    std::string name, folder, want;
  };
  // The expected order is the re-based folder, then the folder saved in the file, then the
  // program's robots folder, and the re-based one again if none holds the file. Both.txt exists in
  // two places and the program's copy wins. For C:\gone\mybots the last seven characters are
  // \mybots, hence the fallback to main\mybots.
  const Case cases[] = {
      // Saved and loaded on one machine: the folder stays (re-basing it on the program folder
      // alone would lose it).
      {"Outside.txt", stored("elsewhere/mybots"), stored("elsewhere/mybots")},
      {"Both.txt", stored("other/Robots"), main + "\\Robots"},
      {"Copied.txt", "C:\\gone\\mybots", main + "\\Robots"},
      {"Nowhere.txt", "C:\\gone\\mybots", main + "\\mybots"},
      {"Nowhere.txt", stored("elsewhere/mybots"), storage::RebaseSpeciesPath(main, stored("elsewhere/mybots"))},
      // A name that is no plain file name is never looked for.
      {"..\\mybots\\Outside.txt", stored("elsewhere/x"), storage::RebaseSpeciesPath(main, stored("elsewhere/x"))},
  };
  auto a = NewWorld();
  a->MainDir = main;
  a->SimOpts.SpeciesCount = static_cast<int16_t>(std::size(cases));
  for (size_t k = 0; k < std::size(cases); ++k) {
    a->SimOpts.Specie[k].Name = cases[k].name;
    a->SimOpts.Specie[k].Path = cases[k].folder;
    a->SimOpts.Specie[k].Qty = 1;
  }
  auto b = NewWorld();
  b->MainDir = main;
  // Catches any question for a file, so the empty list checked at the end proves that the species
  // was found without asking.
  platform::ScriptedPrompt prompt;
  b->prompt = &prompt;
  engine::PrepareFieldWindow(*b);
  storage::LoadSimulationBytes(*b, storage::SimulationBytes(*a));
  for (size_t k = 0; k < std::size(cases); ++k) {
    EXPECT_EQ(b->SimOpts.Specie[k].Path, cases[k].want) << cases[k].name;
    EXPECT_EQ(b->TmpOtps.Specie[k].Path, cases[k].want) << cases[k].name;
  }
  // The species from outside the robots folder brings its robots without asking for its file.
  engine::ResumeLoadedSimulation(*b);
  // Species 0 is Outside.txt, whose file exists solely in the folder it was saved with; making a
  // robot from it shows that the kept folder really leads to the DNA.
  EXPECT_GT(engine::InsertSpeciesRobot(*b, 0), 0);
  EXPECT_TRUE(prompt.shown.empty());
  fs::remove_all(dir);
}

// Loading empties the robot table: no slot keeps anything of the robots that lived before,
// however the slot came to hold them and wherever HighestRobotSlot stands.
TEST(SimFile, LoadLeavesNoSlotAboveTheLoadedRobotsHoldingAnything) {
  auto a = NewWorld();
  FillWorld(*a, true);
  const std::string bytes = storage::SimulationBytes(*a);
  auto b = NewWorld();
  b->nopoff = kTrue;
  for (int k = 1; k <= 40; ++k) {
    const int16_t slot = model::AllocateRobot(*b);
    model::Robot& r = b->RobotArray[slot];
    r.exist = kTrue;
    r.FName = "old.txt";
    r.nrg = 5.0f;
    r.mem[7] = 9;
  }
  // Dead robots keep their values while HighestRobotSlot drops below them.
  for (int16_t k = 40; k >= 11; --k) engine::KillRobot(*b, k);
  ASSERT_EQ(b->HighestRobotSlot, 10);
  // A robot put straight into a slot, as test scenes do, raises HighestRobotSlot itself.
  PutRobot(*b, 700, "direct.txt");
  PutRobot(*b, 800, "direct.txt");
  // Slot 800 is now dead but filled and lies above the mark of 700, a second kind of leftover, far
  // from the slots that were handed out one after another.
  engine::KillRobot(*b, 800);
  ASSERT_EQ(b->HighestRobotSlot, 700);
  // Returns the first slot from the given one on that differs from a fresh robot, or 0 for none.
  // The 0 cannot be mistaken for a slot because the search starts at 4 here, and a failing test
  // prints the slot number.
  auto emptyAbove = [](const World& w, int from) {
    const model::Robot empty;
    for (int k = from; k < model::kRobotSlots; ++k) {
      const model::Robot& r = w.RobotArray[k];
      if (r.exist != empty.exist || r.FName != empty.FName || r.nrg != empty.nrg ||
          r.mem != empty.mem || r.uniqueId != empty.uniqueId || r.dna != empty.dna) {
        return k;
      }
    }
    return 0;
  };
  // The second round loads over a table that a load has just filled, when the mark is already down
  // at 3.
  for (int round = 0; round < 2; ++round) {
    storage::LoadSimulationBytes(*b, bytes);
    EXPECT_EQ(b->HighestRobotSlot, 3);
    EXPECT_EQ(emptyAbove(*b, 4), 0) << "round " << round;
    EXPECT_EQ(b->RobotArray[2].FName, "forager.txt");
  }
  // Robots born after a load are emptied by the next one.
  for (int k = 0; k < 5; ++k) b->RobotArray[model::AllocateRobot(*b)].exist = kTrue;
  engine::KillRobot(*b, 8);
  storage::LoadSimulationBytes(*b, bytes);
  EXPECT_EQ(emptyAbove(*b, 4), 0);
}

// The two internet teleporters stand next to each other, so a removal that moves the list up and
// then steps past the moved entry would keep one of them. The colour serves as identity: 1 and 4
// close up into places 1 and 2, and place 3 is emptied.
TEST(SimFile, InternetTeleportersAreDroppedOnLoad) {
  auto a = NewWorld();
  a->TeleporterCount = 4;
  for (int i = 1; i <= 4; ++i) {
    a->TeleporterArray[i].exists = kTrue;
    a->TeleporterArray[i].color = i;
    a->TeleporterArray[i].internet = (i == 2 || i == 3) ? kTrue : kFalse;
  }
  auto b = NewWorld();
  storage::LoadSimulationBytes(*b, storage::SimulationBytes(*a));
  ASSERT_EQ(b->TeleporterCount, 2);
  EXPECT_EQ(b->TeleporterArray[1].color, 1);
  EXPECT_EQ(b->TeleporterArray[2].color, 4);
  EXPECT_EQ(b->TeleporterArray[3].exists, kFalse);
}

// Patches the i16 at `at` in a copy of the bytes.
std::string WithI16(std::string b, size_t at, int16_t v) {
  // The file holds the low byte first. The change to unsigned before the shift gives a negative
  // number its plain bit pattern: -1 becomes FF FF.
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((static_cast<uint16_t>(v) >> 8) & 0xFF);
  return b;
}

TEST(SimFile, CountsBeyondTheTablesAreRefusedAndLeaveTheWorld) {
  auto a = NewWorld();
  // Toroid and ThresholdMode get odd values as landmarks beside the counts. The assertions below
  // look for 7 and 3 there, so a changed file layout stops the test instead of letting it patch
  // the wrong field.
  a->SimOpts.Toroid = 7;         // item 38, right after the species count
  a->SimOpts.ThresholdMode = 3;  // item 91, right before the teleporter count
  // With the shot table cut down to slot 0, the bytes after the teleporter count have a small
  // fixed length, which lets that count be found from the end of the file.
  a->ShotArrayBound = 0;
  a->ShotArray.resize(1);
  const std::string empty = storage::SimulationBytes(*a);
  // Counted back from the fixed offset: 156 - 46 - 2 = 108 for the species count, which puts the
  // landmark 7 at 110.
  const size_t speciesCount = kEndOfItem54 - 46 - 2;  // item 37
  const size_t teleporters = empty.size() - 34;       // item 92
  auto i16At = [&](size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(empty[at]) | (static_cast<uint8_t>(empty[at + 1]) << 8));
  };
  ASSERT_EQ(i16At(speciesCount + 2), 7);
  ASSERT_EQ(i16At(teleporters - 2), 3);
  auto b = NewWorld();
  FillWorld(*b, true);
  const std::string before = storage::SimulationBytes(*b);
  // The robot count stands at offset 0. A count of 3 is within the table, but no records follow
  // it, so the loader must also weigh the count against the bytes that are left.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"robot count above the table", WithI16(empty, 0, 10000)},
      {"negative robot count", WithI16(empty, 0, -1)},
      {"robots beyond the bytes left", WithI16(empty, 0, 3)},
      {"species above 77", WithI16(empty, speciesCount, 78)},
      {"teleporters above 10", WithI16(empty, teleporters, 11)},
      {"obstacles above 1000", WithI16(empty, teleporters + 2, 1001)},
      {"missing file part", empty.substr(0, 10)},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(storage::LoadSimulationBytes(*b, c.bytes), storage::FileError) << c.what;
    EXPECT_EQ(storage::SimulationBytes(*b), before) << c.what;
  }
  // The counts are where the cases assume them.
  EXPECT_NO_THROW(storage::LoadSimulationBytes(*b, WithI16(empty, speciesCount, 0)));
  EXPECT_NO_THROW(storage::LoadSimulationBytes(*b, WithI16(empty, teleporters, 0)));
}

TEST(SimFile, SaveReplacesTheFileWholeAndLoadReadsIt) {
  namespace fs = std::filesystem;
  fs::path dir = vztest::MakeTempDir("vz_sim");
  fs::create_directories(dir);
  auto a = NewWorld();
  FillWorld(*a, true);
  a->MainDir = dir.string();
  const std::string path = (dir / "x.sim").string();
  {
    std::ofstream old(path, std::ios::binary);
    old << std::string(200000, 'o');  // a longer earlier file leaves no tail
  }
  storage::SaveSimulation(*a, path);
  EXPECT_EQ(fs::file_size(path), storage::SimulationBytes(*a).size());
  // One regular file in the folder means that the save left no temporary file beside the finished
  // one.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
  auto b = NewWorld();
  storage::LoadSimulation(*b, path);
  EXPECT_EQ(b->HighestRobotSlot, 3);
  // A save does not create a folder that is not there; it fails with the same error type as
  // loading a file that does not exist.
  EXPECT_THROW(storage::SaveSimulation(*a, (dir / "missing" / "y.sim").string()), storage::FileError);
  EXPECT_THROW(storage::LoadSimulation(*b, (dir / "none.sim").string()), storage::FileError);
  fs::remove_all(dir);
}

// A world whose file spans several save chunks: 1500 robots with a longer DNA, one of them
// with a mutation log longer than a chunk.
std::unique_ptr<World> LargeWorld() {
  auto w = NewWorld();
  FillWorld(*w, true);
  for (int16_t slot = 4; slot <= 1500; ++slot) {
    PutRobot(*w, slot, "forager.txt");
    model::Robot& r = w->RobotArray[slot];
    r.dna.clear();
    // The second number depends on slot and position, so neighbouring robots have different DNA
    // and a lost, repeated or swapped chunk changes the bytes. Its largest value, 1500 + 199 =
    // 1699, fits 16 bits.
    for (int i = 0; i < 200; ++i) r.dna.push_back({static_cast<int16_t>(i % 3), static_cast<int16_t>(slot + i)});
    r.dna.push_back({10, 1});
    r.DnaLen = static_cast<int16_t>(r.dna.size() - 1);
    // The counts made by PutRobot belong to its short DNA and have to be made again for the 201
    // entries now in place.
    dna::CountDnaCommands(*w, slot);
  }
  // This one text is longer than a chunk, so a single field has to be carried across a chunk
  // border.
  w->RobotArray[700].mutDetails = std::string(storage::kSaveChunk + 12345, 'm');
  return w;
}

TEST(SimFile, ASavedFileHoldsExactlyTheBytesInMemory) {
  namespace fs = std::filesystem;
  const fs::path dir = vztest::MakeTempDir("vz_sim_chunks");
  const std::string native = (dir / "x.sim").string();
  auto small = NewWorld();
  FillWorld(*small, false);
  auto large = LargeWorld();
  const std::string largeBytes = storage::SimulationBytes(*large);
  ASSERT_GT(largeBytes.size(), 4 * storage::kSaveChunk);
  storage::SaveSimulation(*large, native);
  // A plain comparison inside EXPECT_TRUE keeps a failure from printing two very long binary
  // strings.
  EXPECT_TRUE(storage::ReadWholeFile(native, storage::kNoSizeLimit) == largeBytes);

  // Chunks of any size, down to a byte, join into the same file.
  const std::string smallBytes = storage::SimulationBytes(*small);
  // The last two sizes are the border cases: a chunk filled exactly by the whole file, and one
  // that is never filled, so everything is left to the final write.
  for (size_t chunk : {size_t{1}, size_t{7}, size_t{1000}, smallBytes.size(), smallBytes.size() + 1}) {
    storage::SaveFileAtomically(native, [&](storage::ByteWriter& out) { storage::WriteSimulation(*small, out); },
                                chunk);
    EXPECT_EQ(storage::ReadWholeFile(native, storage::kNoSizeLimit), smallBytes) << chunk;
  }
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
  fs::remove_all(dir);
}

// Lowers the largest file this process may write, for a write refused in the middle of a
// file (as on a full disc), and restores the limit and the signal it raises.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns the error EFBIG instead, which the save can report.
    oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = old_;
    // Just the soft limit is lowered. An ordinary process may raise it again up to the hard limit,
    // so the destructor can restore it; a lowered hard limit could not be undone. The limit holds
    // for the whole process, so the object should live briefly.
    lower.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldSignal_);
  }
  // Must be checked before the save: if the limit was not set, the write would go through and the
  // test would prove nothing.
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*oldSignal_)(int) = nullptr;
  bool ok_ = false;
};

TEST(SimFile, AWriteRefusedMidFileFailsTheSaveAndKeepsTheOldFile) {
  namespace fs = std::filesystem;
  const fs::path dir = vztest::MakeTempDir("vz_sim_full");
  const std::string native = (dir / "x.sim").string();
  const std::string old(100000, 'o');
  std::ofstream(native, std::ios::binary) << old;
  auto large = LargeWorld();
  {
    // Two and a half chunks fit: the third write is cut short and the next one refused.
    FileSizeLimit limit(5 * storage::kSaveChunk / 2);
    ASSERT_TRUE(limit.ok());
    try {
      storage::SaveSimulation(*large, storage::StoredPath(native));
      ADD_FAILURE() << "the save was taken as done";
    } catch (const storage::FileError& e) {
      // The error names the file the caller asked for, in its native form, together with the
      // system's reason for the refusal.
      EXPECT_EQ(e.File(), native);
      EXPECT_EQ(e.code(), std::error_code(EFBIG, std::generic_category()));
    }
  }
  EXPECT_EQ(storage::ReadWholeFile(native, storage::kNoSizeLimit), old);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"x.sim"});

  // What writes the file failing part-way is the same as a refused write.
  EXPECT_THROW(storage::SaveFileAtomically(native,
                                           [&](storage::ByteWriter& out) {
                                             // The content is written completely before the throw,
                                             // so even a finished text must not replace the old
                                             // file unless the writing function returns normally.
                                             storage::WriteSimulation(*large, out);
                                             throw storage::FileError("Stopped");
                                           }),
               storage::FileError);
  EXPECT_EQ(storage::ReadWholeFile(native, storage::kNoSizeLimit), old);
  left.clear();
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"x.sim"});
  fs::remove_all(dir);
}

TEST(SimFile, LoadedWorldKeepsRunning) {
  auto a = NewWorld();
  FillWorld(*a, false);
  for (int i = 0; i < 5; ++i) engine::SimCycle(*a);
  const std::string saved = storage::SimulationBytes(*a);
  // Two loads of the same bytes are compared with each other and not with the original, whose
  // robots may sit in other slots than the packed ones after a load.
  auto b = NewWorld();
  auto c = NewWorld();
  storage::LoadSimulationBytes(*b, saved);
  storage::LoadSimulationBytes(*c, saved);
  for (int i = 0; i < 10; ++i) {
    engine::SimCycle(*b);
    engine::SimCycle(*c);
  }
  EXPECT_EQ(b->SimOpts.TotalCycles, a->SimOpts.TotalCycles + 10);
  EXPECT_EQ(storage::SimulationBytes(*b), storage::SimulationBytes(*c));
}

}  // namespace

namespace {

// Writes the seed files of the reader fuzz targets when VZ_WRITE_FUZZ_SEEDS names the
// tests/data/fuzz folder; otherwise checks that the stored seeds still load.
TEST(SimFile, FuzzSeedsLoad) {
  namespace fs = std::filesystem;
  const fs::path seeds = fs::path(VZ_TEST_DATA) / "fuzz";
  auto a = NewWorld();
  FillWorld(*a, false);
  // A table of nine shots still holds shots 4 and 7 of the scene and keeps the seed file small.
  a->ShotArrayBound = 8;
  a->ShotArray.resize(9);
  const std::string sim = storage::SimulationBytes(*a);
  storage::ByteWriter rec;
  // Slots 2 and 5 are the first two robots of the loose scene. Their record file is written on
  // request but not read back here.
  storage::WriteRobotRecord(*a, rec, 2);
  storage::WriteRobotRecord(*a, rec, 5);
  if (std::getenv("VZ_WRITE_FUZZ_SEEDS") != nullptr) {
    fs::create_directories(seeds / "sim_file");
    fs::create_directories(seeds / "robot_record");
    std::ofstream(seeds / "sim_file" / "small.sim", std::ios::binary) << sim;
    std::ofstream(seeds / "sim_file" / "cut54.sim", std::ios::binary)
        << storage::SimulationBytes(*NewWorld()).substr(0, kEndOfItem54);
    std::ofstream(seeds / "robot_record" / "two.rec", std::ios::binary) << rec.Data();
  }
  // Runs in both modes, so freshly written simulation seeds are loaded at once as well.
  for (const char* f : {"sim_file/small.sim", "sim_file/cut54.sim"}) {
    auto b = NewWorld();
    EXPECT_NO_THROW(storage::LoadSimulationBytes(*b, storage::ReadWholeFile((seeds / f).string(), storage::kNoSizeLimit))) << f;
  }
}

}  // namespace

namespace {

TEST(ResumeLoadedSimulation, SetsTheRunStateAndKeepsTheWorld) {
  auto a = NewWorld();
  FillWorld(*a, false);
  a->SimOpts.UseUserSeed = kTrue;
  a->SimOpts.UserSeedValue = 17;
  a->SimOpts.RepopCooldown = 12;
  a->SimOpts.Costs[model::DynamicCostTargetPopulation] = 40.5f;
  a->SimOpts.MaxVel = 60.0f;
  const std::string saved = storage::SimulationBytes(*a);
  auto b = NewWorld();
  auto c = NewWorld();
  for (World* x : {b.get(), c.get()}) {
    storage::LoadSimulationBytes(*x, saved);
    // The selection, the run flag and the field scale are set to stale values on purpose, so that
    // the checks below can tell what the resume sets from what was already right. The cooldown of
    // 12 gives a counter of -12.
    x->SelectedRobot = 2;
    x->Active = kFalse;
    // The scale of an earlier, smaller field: robots made after the resume are placed by it.
    x->ScaleWidth = x->visiblew = 1600.0f;
    x->ScaleHeight = 1200.0f;
    x->visibleh = 1200;
    engine::ResumeLoadedSimulation(*x);
  }
  EXPECT_EQ(b->ScaleWidth, 9000.0f);
  EXPECT_EQ(b->ScaleHeight, 7000.0f);
  EXPECT_EQ(b->visiblew, 9000.0f);
  EXPECT_EQ(b->visibleh, 7000);
  EXPECT_EQ(b->Active, kTrue);
  EXPECT_EQ(b->SelectedRobot, 0);
  EXPECT_EQ(b->RepopCounter, -12);
  EXPECT_EQ(b->BotCount, 40);  // half to even
  EXPECT_EQ(b->LastBotCount, 40);
  const float r = model::FindRadius(*b, 32000.0f);
  EXPECT_EQ(b->ShotHitRange, std::sqrt(r * r + 160.0f * 160.0f));
  EXPECT_EQ(b->HighestRobotSlot, 3);
  // The same file resumed with the same seed runs the same way.
  for (int i = 0; i < 10; ++i) {
    engine::SimCycle(*b);
    engine::SimCycle(*c);
  }
  EXPECT_EQ(storage::SimulationBytes(*b), storage::SimulationBytes(*c));
  // The generator's state is compared as well, because a different number of draws need not show
  // in the saved bytes yet.
  EXPECT_EQ(b->rng.state, c->rng.state);
}

}  // namespace

namespace {

// Runs the program through the shell and returns its exit code, or -1 if it did not end normally,
// so a crash is not taken for the exit code 1 expected from a bad file. The arguments are not
// quoted; paths with spaces would be split.
int RunSimrun(const std::string& args) {
  const std::string cmd = std::string(VZ_SIMRUN) + " " + args + " >/dev/null 2>&1";
  const int st = std::system(cmd.c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(SimrunFiles, SavedWorldLoadsAndRunsOnAndBadFilesFail) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("vz_simrun_files_" + std::to_string(::getpid()));
  fs::create_directories(dir / "md");
  const std::string md = " --main-dir " + (dir / "md").string();
  const std::string a = (dir / "a.sim").string(), b = (dir / "b.sim").string(), c = (dir / "c.sim").string();
  const std::string robots = std::string(VZ_ASSETS) + "/robots/";
  ASSERT_EQ(RunSimrun(md + " --species " + robots + "Forager.txt:4 --species " + robots +
                      "Sunflower.txt:4:3000:veg --cycles 15 --save " + a),
            0);
  // Loading and running on gives the same world each time.
  ASSERT_EQ(RunSimrun(md + " --load " + a + " --cycles 10 --save " + b), 0);
  // Both runs start from the same file in separate processes, so equal results show that nothing
  // outside the file, such as a seed taken from the clock, steers the run.
  ASSERT_EQ(RunSimrun(md + " --load " + a + " --cycles 10 --save " + c), 0);
  EXPECT_EQ(storage::ReadWholeFile(b, storage::kNoSizeLimit), storage::ReadWholeFile(c, storage::kNoSizeLimit));
  auto w = NewWorld();
  storage::LoadSimulation(*w, b);
  EXPECT_EQ(w->SimOpts.SpeciesCount, 2);
  EXPECT_GT(w->HighestRobotSlot, 0);

  // The first 3000 bytes of a good file stand for a damaged one. This file, an absent one and a
  // save into an absent folder must each end the program with code 1.
  std::ofstream(dir / "bad.sim", std::ios::binary) << storage::ReadWholeFile(a, storage::kNoSizeLimit).substr(0, 3000);
  EXPECT_EQ(RunSimrun(md + " --load " + (dir / "bad.sim").string()), 1);
  EXPECT_EQ(RunSimrun(md + " --load " + (dir / "none.sim").string()), 1);
  EXPECT_EQ(RunSimrun(md + " --load " + a + " --save " + (dir / "no" / "x.sim").string()), 1);
  fs::remove_all(dir);
}

}  // namespace
