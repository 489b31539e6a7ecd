// The contest's state: what the engine reads, the tally and the results window's model
// (sharing/contest owns its behaviour). The values are those the program starts with.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/records.h"

namespace model {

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
    std::string name;    // Robname1..Robname5
    std::string wins;    // wins1, Wins2..Wins5
    std::string pop = "0";
    int32_t color = 0;   // of the name, 24-bit blue-green-red
    bool button = true;  // the InstaWin button Option1(k) is visible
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

struct ContestState {
  Bool16 ContestMode = kFalse;
  float ContestTimer = 0.0f;  // cycles since the last contest check
  int16_t ContestPeriod = 10;
  int16_t ContestNumber = 0;  // current round, counted from 0
  int16_t ContestRounds = 5;
  Bool16 ContestDecided = kFalse;
  std::array<ContestEntry, kContestEntries> ContestTally{};
  int16_t ContestSpecies = 0;   // entries of ContestTally in use
  // A statistical draw that takes the rounds to 10 or more and past this number ends the
  // contest instead of adding a round (a league match goes to its defender); 0: no limit.
  int16_t MaxRoundsToDraw = 0;
  ContestFormModel Contest_Form;
  int32_t MaxCycles = 0;        // set by the options dialog; nothing reads it
};

}  // namespace model
