// The league's state: what the engine reads, the ladder, the challengers and the league
// window's model (sharing/league owns its behaviour). The values are those the program
// starts with.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/records.h"
#include "model/settings.h"

namespace model {

constexpr int kLeagueEntries = 31;    // League 0..30, rank 1 in element 0
constexpr int kChallengerSlots = 32;  // Challengers 0..31
constexpr int kLeagueRows = 30;       // ranks 0..29 take part and have a row in the league window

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

struct LeagueState {
  Bool16 LeagueMode = kFalse;
  std::string LeagueName;
  Bool16 RerunLeague = kFalse;  // the league's own entrants play it again as challengers
  std::array<SpeciesRecord, kLeagueEntries> League{};
  int16_t LeagueRefCount = 0;  // eye-reference count of the robot in slot 11
  std::array<SpeciesRecord, kChallengerSlots> Challengers{};  // slot 0: the current challenger
  int16_t DefenderRank = 0;   // rank of the current match's defender
  int16_t ChallengerPos = 0;  // -k: challengers slot k - 1; 1..29: a rank; 0: nowhere
  LeagueFormModel LeagueForm;
};

}  // namespace model
