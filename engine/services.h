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
constexpr int kChallengerSlots = 32;    // Challengers 0..31
constexpr int kLeagueRows = 30;         // ranks 0..29 take part and have a row in the league window
constexpr int kInternetEntries = 101;   // InternetSpecies and InternetSims 0..100

// One species of a contest.
struct ContestEntry {
  std::string name;        // the robots' FName less its last four characters
  int16_t population = 0;  // living robots found by the latest census
  int16_t wins = 0;        // rounds won in the current contest
  int16_t present = 0;     // 1 when the latest round check found a living robot of it
};
constexpr int kContestEntries = 21;  // ContestTally 0..20, entry 0 unused
constexpr int kContestRows = 5;      // rows 1..5 of the results window

// What the contest results window shows; the contest code writes it and the window follows
// it whenever EngineHooks::RefreshContestForm is called. Texts are the labels' captions.
struct ContestFormModel {
  bool visible = false;
  std::string Contests = "1";   // the current round, counted from 1
  std::string Maxrounds = "5";  // the rounds of the contest
  std::string Winner1;          // kind of result: "Winner", "No Winner", "Win By Draw"
  std::string Winner;           // the result line
  struct Row {
    std::string name;   // Robname1..Robname5
    std::string wins;   // wins1, Wins2..Wins5
    std::string pop = "0";
    int32_t color = 0;  // of the name, 24-bit blue-green-red
    bool button = true; // the InstaWin button Option1(k) is visible
  };
  std::array<Row, kContestRows + 1> rows{};  // 1..5; 0 unused
  int16_t selected = 0;  // the selected InstaWin button; 0 is the one off the window's edge
  ContestFormModel() {
    for (int k = 1; k <= kContestRows; ++k) {
      rows[static_cast<size_t>(k)].name = "Robname" + std::to_string(k);
      rows[static_cast<size_t>(k)].wins = "Wins" + std::to_string(k);
    }
  }
};

// What the league table window shows; the league code writes it and the window follows it
// whenever EngineHooks::RefreshLeagueForm is called.
struct LeagueFormModel {
  bool visible = false;
  bool ladderShown = true;  // F1ChallengeOption pressed (the ladder), else ChallengersOption
  std::string F1ChallengeOption = "F1 Challange League";
  struct Row {
    std::string name = "Robname";  // Robname1(i)
    bool visible = true;           // the name and its rank number Label2(i)
    bool highlighted = false;      // opaque, so its dark red background shows
  };
  std::array<Row, kLeagueRows> rows{};
  std::string CurrentChallenger = "Robname";  // Robname1(30)
};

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
  std::array<ContestEntry, kContestEntries> ContestTally{};
  int16_t ContestSpecies = 0;   // entries of ContestTally in use
  int16_t MaxRoundsToDraw = 0;  // a drawn league match goes to the defender after this; 0 never
  ContestFormModel Contest_Form;

  // ---- leagues ----
  Bool16 LeagueMode = kFalse;
  std::string LeagueName;
  std::array<SpeciesRecord, kLeagueEntries> League{};
  int16_t LeagueRefCount = 0;  // eye-reference count of the robot in slot 11
  std::array<SpeciesRecord, kChallengerSlots> Challengers{};  // slot 0: the current challenger
  int16_t DefenderRank = 0;   // rank of the current match's defender
  int16_t ChallengerPos = 0;  // -k: challengers slot k - 1; 1..29: a rank; 0: nowhere
  Bool16 RerunLeague = kFalse;
  LeagueFormModel LeagueForm;

  // ---- internet sharing ----
  Bool16 InternetMode = kFalse;
  std::string Nickname;
  int16_t FtpWait = 0;  // seconds left for the sharing server's pending command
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
