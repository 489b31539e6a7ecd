#include "sharing/contest.h"

#include <cmath>
#include <string>

#include "engine/robot_table.h"
#include "engine/world.h"
#include "sharing/league.h"

namespace sharing {

namespace {

using engine::kFalse;
using engine::kTrue;

std::string ContestName(const engine::Robot& r) { return LessExtension(r.FName); }

// The robots a contest counts: alive, neither vegetables nor corpses.
bool Counted(const engine::Robot& r) {
  return r.exist != kFalse && r.veg == kFalse && r.corpse == kFalse;
}

// Visits the counted robots of slots 1 to HighestRobotSlot (as it is when the scan begins).
template <typename Visit>
void RoundCensus(engine::World& w, Visit visit) {
  const int last = w.HighestRobotSlot;
  for (int t = 1; t <= last && t < engine::kRobotSlots; ++t) {
    engine::Robot& r = w.RobotArray[static_cast<size_t>(t)];
    if (Counted(r)) visit(static_cast<int16_t>(t), r);
  }
}

engine::ContestEntry& Entry(engine::World& w, int k) { return w.svc.ContestTally[static_cast<size_t>(k)]; }

// Rows 1 to 5 of the results window from the tally; with `layout` also the name colours'
// rows and the visibility of the InstaWin buttons.
void FillRows(engine::World& w, bool layout) {
  engine::ContestFormModel& f = w.svc.Contest_Form;
  for (int k = 1; k <= engine::kContestRows; ++k) {
    const engine::ContestEntry& e = Entry(w, k);
    engine::ContestFormModel::Row& row = f.rows[static_cast<size_t>(k)];
    const bool named = !e.name.empty();
    row.name = named ? e.name : std::string();
    row.wins = named ? std::to_string(e.wins) : std::string();
    row.pop = named ? std::to_string(e.population) : std::string();
    if (layout) row.button = named;
  }
}

void Refresh(engine::World& w) { w.Hooks().RefreshContestForm(); }

int16_t Clamp16(int32_t v) { return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v)); }

}  // namespace

std::string LessExtension(const std::string& fileName) {
  return fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
}

void ResetContestTally(engine::World& w) {
  w.svc.ContestNumber = 0;
  w.svc.Contest_Form.Winner.clear();
  w.svc.Contest_Form.Winner1.clear();
  for (int k = 1; k < engine::kContestEntries; ++k) {
    engine::ContestEntry& e = Entry(w, k);
    e.name.clear();
    e.population = 0;
    e.wins = 0;
  }
}

void InitContest(engine::World& w) {
  engine::ServiceState& svc = w.svc;
  engine::ContestFormModel& f = svc.Contest_Form;
  svc.ContestSpecies = 0;
  if (svc.ContestNumber == 0) ResetContestTally(w);
  for (int k = 1; k < engine::kContestEntries; ++k) {
    Entry(w, k).name.clear();
    Entry(w, k).population = 0;
  }
  f.visible = true;
  f.Contests = std::to_string(svc.ContestNumber + 1);
  RoundCensus(w, [&](int16_t, const engine::Robot& r) {
    const std::string name = ContestName(r);
    for (int k = 1; k < engine::kContestEntries; ++k) {
      engine::ContestEntry& e = Entry(w, k);
      if (e.name == name) {
        e.population = Clamp16(e.population + 1);
        return;
      }
      if (e.name.empty()) {
        ++svc.ContestSpecies;
        e.name = name;
        e.population = Clamp16(e.population + 1);
        if (k <= engine::kContestRows) f.rows[static_cast<size_t>(k)].color = r.color;
        return;
      }
    }
    // A 21st species is not counted.
  });
  if (svc.ContestSpecies == 1) {
    svc.ContestMode = kFalse;
    w.Hooks().SetContestIndicator(false);
    f.visible = false;
    Refresh(w);
    w.Ask().Message("You have only selected one species for combat. Formula 1 mode disabled");
    return;
  }
  FillRows(w, true);
  if (svc.ContestMode != kFalse) f.visible = true;
  Refresh(w);
}

void CheckContestRound(engine::World& w) {
  engine::ServiceState& svc = w.svc;
  engine::ContestFormModel& f = svc.Contest_Form;
  const int species = svc.ContestSpecies < engine::kContestEntries ? svc.ContestSpecies : engine::kContestEntries - 1;

  for (int k = 1; k < engine::kContestEntries; ++k) {
    Entry(w, k).population = 0;
    Entry(w, k).present = 0;
  }
  RoundCensus(w, [&](int16_t, const engine::Robot& r) {
    const std::string name = ContestName(r);
    for (int k = 1; k <= species; ++k) {
      engine::ContestEntry& e = Entry(w, k);
      if (e.name == name) {
        e.population = Clamp16(e.population + 1);
        e.present = 1;
        return;
      }
    }
  });
  if (svc.ContestNumber < svc.ContestRounds) f.Contests = std::to_string(svc.ContestNumber + 1);
  f.Maxrounds = std::to_string(svc.ContestRounds);
  Refresh(w);

  int alive = 0;  // species still alive
  for (int k = 1; k <= species; ++k) alive += Entry(w, k).present;
  const int thisRound = svc.ContestNumber + 1;
  if (alive == 1 && thisRound <= svc.ContestRounds && svc.ContestDecided == kFalse) {
    for (int k = 1; k <= species; ++k) {
      engine::ContestEntry& e = Entry(w, k);
      if (e.population != 0) e.wins = Clamp16(e.wins + 1);
    }
  }

  // A window the user closed comes back.
  f.visible = true;
  FillRows(w, false);
  Refresh(w);
  svc.ContestTimer = 0.0f;

  if (alive != 1) return;  // the round goes on
  const int rounds = svc.ContestRounds;
  if (thisRound > rounds) return;
  if (thisRound == rounds && svc.ContestDecided == kFalse) {
    const float threshold = std::sqrt(static_cast<float>(rounds)) + static_cast<float>(rounds) / 2.0f;
    int winner = 0;
    for (int k = 1; k <= species && winner == 0; ++k)
      if (static_cast<float>(Entry(w, k).wins) > threshold) winner = k;
    if (winner != 0) {
      svc.ContestDecided = kTrue;
      if (svc.LeagueMode == kFalse) {
        f.Winner = Entry(w, winner).name;
        f.Winner1 = "Winner";
        Refresh(w);
        return;
      }
      ApplyLeagueOutcome(w, Entry(w, winner).name);
      FinishLeagueMatch(w);
      Refresh(w);
      return;
    }
    f.Winner = "Statistical Draw. Extending contest.";
    svc.ContestRounds = Clamp16(svc.ContestRounds + 1);
    if (svc.MaxRoundsToDraw != 0 && svc.ContestRounds >= 10 && svc.ContestRounds > svc.MaxRoundsToDraw) {
      f.Winner = "Maximum Rounds Reached.";
      svc.ContestDecided = kTrue;
      if (svc.LeagueMode != kFalse) {
        // The drawn match goes to the defender, who keeps its rank.
        f.Winner1 = "Win By Draw";
        Refresh(w);
        svc.DefenderRank = 29;
        svc.ChallengerPos = -1;
        NextChallenger(w);
        FinishLeagueMatch(w);
        Refresh(w);
        return;
      }
      // Without a league nobody is credited and the contest ends here.
      f.Winner1 = "No Winner";
    } else {
      f.Winner1 = "No Winner";
      svc.ContestDecided = kFalse;
    }
  }

  // The next round, unless the contest is over.
  Refresh(w);
  if (svc.ContestNumber + 1 <= svc.ContestRounds && svc.ContestDecided == kFalse) {
    svc.ContestNumber = Clamp16(svc.ContestNumber + 1);
    svc.RestartRequest = kTrue;
  } else {
    svc.RestartRequest = kFalse;
  }
}

void Option1_Click(engine::World& w, int16_t index) {
  engine::ContestFormModel& f = w.svc.Contest_Form;
  if (index <= 0 || index > engine::kContestRows || f.selected != index) return;
  const std::string keep = Entry(w, index).name;
  RoundCensus(w, [&](int16_t t, const engine::Robot& r) {
    if (ContestName(r) != keep) engine::KillRobot(w, t);
  });
  f.selected = 0;
  Refresh(w);
  CheckContestRound(w);
}

}  // namespace sharing
