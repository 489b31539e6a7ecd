// The world of one simulation: settings, robots, shots, obstacles, teleporters, counters,
// histories and the random generator. Engine and DNA functions are free functions that take
// it; nothing of the simulation lives in globals, so two worlds never interfere.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "model/contest_state.h"
#include "model/decoded_dna.h"
#include "model/hooks.h"
#include "model/inspection_state.h"
#include "model/internet_state.h"
#include "model/large_pages.h"
#include "model/league_state.h"
#include "model/options_state.h"
#include "model/random.h"
#include "model/records.h"
#include "model/restart_state.h"
#include "model/robot.h"
#include "model/settings.h"
#include "model/spatial.h"
#include "model/string_table.h"
#include "model/tables.h"
#include "model/workers.h"
#include "platform/clock.h"
#include "platform/prompt.h"

namespace sharing {
class FtpClient;  // the sharing server's client (sharing/ftp_client.h)
}

namespace model {

constexpr int kRobotSlots = 10001;  // RobotArray slots 0..10000
constexpr int kMaxRobots = 9999;

struct World {
  World();
  World(const World&) = default;
  World& operator=(const World&) = default;

  // ---- settings ----
  SimOptions SimOpts;
  SimOptions TmpOtps;

  // ---- robot table ----
  std::vector<Robot, LargePageAllocator<Robot>> RobotArray;  // kRobotSlots entries
  int16_t HighestRobotSlot = 0;
  int16_t SelectedRobot = 0;
  // No slot above both this and HighestRobotSlot has held anything since the table was last
  // emptied: slots there still equal an empty robot, so emptying the table can stop here.
  int16_t HighestSlotEverUsed = 0;

  // ---- random generator ----
  RandomState rng;

  // ---- what the dialogs, inspection windows, contests, leagues and sharing keep and the engine
  // reads (each header names the folder that owns the behaviour) ----
  OptionsFormState optionsform;   // the options dialog
  ScriptState scripts;            // its event scripts
  ShapeDialogState shapeDialogs;  // defaults of the shape, maze and teleporter dialogs
  RestartState restarts;
  InspectionState inspection;     // switches of the inspection windows
  ContestState contest;
  LeagueState league;
  InternetState internet;

  // ---- main-window switches the engine reads ----
  Bool16 Active = kFalse;  // Form1.Active: a simulation runs
  Bool16 nopoff = kFalse;
  Bool16 visualize = kTrue;
  Bool16 SaveWithoutMutations = kFalse;
  int16_t MaxMem = 1000;

  // ---- program folder (stored form, "\" separators) ----
  std::string MainDir;

  // ---- texts the core joins into messages and titles (filled from the string table when the
  // world is made, as start-up does first thing; never changed afterwards) ----
  model::ResText ResText;

  // ---- simulation cycle ----
  std::array<int32_t, 101> EnergyHistory{};  // slots 0..99 used; 100 never
  int16_t EnergyHistoryIndex = 0;
  int32_t LastTotalEnergy = 0;
  std::array<int16_t, 11> PopSamples{};  // 1 newest .. 10 oldest; 0 unused
  int16_t DynCostHold = 0;               // floored at 0 (only "<= 0" is ever tested)
  Bool16 CostsSuspended = kFalse;
  int32_t MutCyc = 0;  // Form1.MutCyc: cycles counted for the mutation-rate oscillation
  // The environment grid, 41 columns x 31 rows; a cell has room for eleven values, of which
  // friction (2), buoyancy gravity (3) and Brownian strength (9) are used.
  struct EGridCell {
    std::array<float, 11> v{};
  };
  static constexpr int kEGridCols = 41;
  static constexpr int kEGridRows = 31;
  std::array<std::array<EGridCell, kEGridRows>, kEGridCols> EGrid{};

  // ---- robot update ----
  struct RobotListEntry {
    int16_t slot = 0;       // robot slot; negative for a sexual-reproduction pair entry
    int32_t uniqueId = 0;   // the robot's number when it was queued
  };
  int16_t TotalRobots = 0;
  int16_t LastTotalRobots = 0;
  int16_t BotCount = 0;
  int16_t LastBotCount = 0;
  int16_t VegCount = 0;
  int16_t LastVegCount = 0;
  // Reproduction and kill lists, entries from 1 (entry 0 unused); Count is the next free
  // entry. Each entry keeps the robot's uniqueId so that a robot killed or replaced during a
  // yield is not acted on. Append with QueueReproEntry / QueueKill (engine/robot_update.h).
  std::vector<RobotListEntry> ReproList = std::vector<RobotListEntry>(2);
  int32_t ReproCount = 1;
  std::vector<RobotListEntry> KillList = std::vector<RobotListEntry>(2);
  int32_t KillCount = 1;

  // ---- DNA language and interpreter ----
  // System-variable table, entries 0..1000; filled by dna::LoadSysVars.
  std::vector<Variable> SysVars = std::vector<Variable>(1001);

  bool UsePlainInterpreter = false;  // run DNA with the plain walker instead of the decoded form
  // Decoded DNA per robot slot, checked against the DNA's stamp before every run: a cache,
  // not state.
  std::vector<DecodedDna> DecodedDnaCache;
  DecodedDnaCheck DecodedDnaCounts;
  // The last stamp given to a DNA (model/dna_array.h); stamps only tell versions apart.
  uint64_t LastDnaStamp = 0;
  uint64_t NextDnaStamp() { return ++LastDnaStamp; }

  // ---- simulation control ----
  // The field window's drawing scale in field units: the field point at the window's top left
  // and the units across and down it (the size is set to the field's at a start).
  float ScaleLeft = 0.0f;
  float ScaleTop = 0.0f;
  float ScaleWidth = 0.0f;
  float ScaleHeight = 0.0f;
  float visiblew = 0.0f;  // Form1.visiblew, Form1.visibleh: the visible part of the field
  int32_t visibleh = 0;

  // ---- mutations ----

  // ---- life: substances, ties, reproduction ----

  // ---- contacts: collisions, organisms, obstacles ----
  std::vector<Obstacle> ObstacleArray = std::vector<Obstacle>(kObstacleSlots);  // slots 0..1000
  int16_t ObstacleCount = 0;      // obstacles occupy slots 1..ObstacleCount
  int16_t SelectedObstacle = 0;   // 0 none
  int16_t CompactorLeft = 0;      // slots of the trash compactor's walls, 0 none
  int16_t CompactorRight = 0;

  // ---- senses, vision, vegetables ----
  int32_t RepopCounter = 0;            // cycles counted towards the next repopulation round
  Bool16 SunButtonPressed = kFalse;    // the toolbar's sun button; pressed means night

  // ---- shots ----
  std::vector<Shot> ShotArray = std::vector<Shot>(kShotStartBound + 1);  // slots 0..ShotArrayBound
  int32_t ShotArrayBound = kShotStartBound;
  int32_t ShotSearchStart = 1;
  int32_t LiveShotCount = 0;
  int32_t LastShotCount = 0;
  std::array<int32_t, kShotColorEntries> ShotColors{};  // impact colour by kind + 10
  float ShotHitRange = 0.0f;

  // ---- teleporters ----
  std::array<Teleporter, kTeleporterSlots> TeleporterArray{};  // slots 0..10
  int16_t TeleporterCount = 0;     // teleporters occupy slots 1..TeleporterCount
  int16_t SelectedTeleporter = 0;  // 0 none

  // ---- storage ----
  // The robot database while recording: the file open for appending (copies of the world
  // share it; never digested) and whether the last row failed, so that a run of failed rows
  // is reported once.
  // keepRecordsOf: the database file whose records the next simulation start keeps (the user
  // chose to append to it); that start alone reads it, and clears it.
  struct RobotDatabase {
    std::shared_ptr<std::FILE> file;
    bool failing = false;
    std::string keepRecordsOf;
  } Database;

  // ---- spatial index (a cache of positions: never saved, never digested) ----
  SpatialIndex Spatial;
  WorkerPool Workers;  // the threads of the passes that run side by side

  // ---- the outside: windows, dialogs, clock (not simulation state; not copied by value
  // semantics that matter, never digested) ----
  EngineHooks* hooks = nullptr;
  platform::Prompt* prompt = nullptr;
  platform::Clock* clock = nullptr;
  sharing::FtpClient* ftp = nullptr;  // none: no sharing server, every command fails

  EngineHooks& Hooks() { return *hooks; }
  platform::Prompt& Ask() { return *prompt; }
  platform::Clock& Time() { return *clock; }
};

}  // namespace model
