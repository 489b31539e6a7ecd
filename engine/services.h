// State owned by the dialogs, inspection windows, contests, leagues and sharing that the
// engine reads, with the values it has when the program starts. The windows themselves are
// reached through EngineHooks; what lives here is the data they share with the engine.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/records.h"
#include "engine/settings.h"

namespace engine {

struct World;

// One event script of the options dialog (entries 1 to 9 are used); stored in settings files,
// never run.
struct ScriptEntry {
  std::string action;
  std::string condition;
  int16_t number = 0;
  std::string item;
};
constexpr int kScriptEntries = 10;  // ScriptArray 0..9, entry 0 unused

// A simulation seen in the internet-sharing mode.
struct InternetSim {
  std::string name;
  int32_t population = 0;
};

constexpr int kLeagueEntries = 31;      // League 0..30, rank 1 in element 0
constexpr int kInternetEntries = 101;   // InternetSpecies and InternetSims 0..100

struct ServiceState {
  // ---- settings dialogs ----
  struct OptionsForm {
    Bool16 Canc = kFalse;     // True after Cancel, False after OK or "Start new"
    int16_t CurrSpec = -1;    // working-settings species slot being edited, -1 for none
  } optionsform;
  std::array<ScriptEntry, kScriptEntries> ScriptArray{};
  Bool16 RestartWhenDead = kFalse;
  float NewShapeWidth = 0.2f;   // random obstacle size as fractions of the field
  float NewShapeHeight = 0.2f;
  int16_t MazeCorridor = 500;
  int16_t MazeWall = 50;
  int16_t NewTeleporterSize = 0;  // 0 until the teleporter dialog has been opened

  // ---- inspection windows ----
  struct InfoWindow {
    Bool16 ShowMemoryEarlyCycle = kFalse;  // refresh right after the DNA step, not after the cycle
  } datirob;
  Bool16 ConsoleTrace = kFalse;  // robots with an open console trace their executed genes

  // ---- restarts and contests ----
  Bool16 RestartRequest = kFalse;  // the running main loop returns after this cycle
  int32_t RestartCount = 0;
  Bool16 ContestMode = kFalse;
  float ContestTimer = 0.0f;  // cycles since the last contest check
  int16_t ContestPeriod = 10;
  int16_t ContestNumber = 0;  // current round, counted from 0
  int16_t ContestRounds = 5;
  Bool16 ContestDecided = kFalse;

  // ---- leagues ----
  Bool16 LeagueMode = kFalse;
  std::string LeagueName;
  std::array<SpeciesRecord, kLeagueEntries> League{};
  int16_t LeagueRefCount = 0;  // eye-reference count of the robot in slot 11

  // ---- internet sharing ----
  Bool16 InternetMode = kFalse;
  std::string Nickname;
  int16_t FtpWait = 0;  // seconds left for the sharing server's pending command
  Bool16 F1InternetChecked = kFalse;  // the check mark of "F1 Internet Mode": decides the switch
  // Texts of the options dialog's internet page kept in "intsett.ini"; stored and shown only.
  std::string FtpServer;
  std::string FtpPassword;
  std::string FtpFolder;
  std::string FtpLogin;
  std::array<SpeciesRecord, kInternetEntries> InternetSpecies{};
  int16_t InternetSpeciesCount = 0;
  std::array<InternetSim, kInternetEntries> InternetSims{};
  int16_t InternetSimCount = 0;
};

// League hook of the DNA census for the robot in slot 11: remembers its eye-reference count.
void StoreLeagueEyeCount(World& w, int16_t& count);

// League hook of the DNA census for the robots in slots 16 to 20, on a robot's DNA and its
// eye-reference count (count 8 of its occurrences): when the count equals LeagueRefCount, the
// DNA grows by six positions, the seven tokens {4,1} {1,505} {2,23} {3,4} {4,2} {4,3} {10,1}
// are written from pos (the end token's position) onward, the count rises by 1 and pos
// advances by 6. Otherwise, and when pos is not a position of the DNA, nothing happens.
// Returns whether the tokens were appended.
bool AppendLeagueTokens(World& w, DNAArray& dna, int16_t& eyeCount, int& pos);
// The same for the robot in slot `robot`, on its DNA and its count 8.
bool AppendLeagueTokens(World& w, int16_t robot, int& pos);

}  // namespace engine
