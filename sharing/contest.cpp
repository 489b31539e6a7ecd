#include "sharing/contest.h"

#include <cmath>
#include <string>

#include "model/world.h"
#include "sharing/league.h"

namespace sharing {

namespace {

using model::kFalse;
using model::kTrue;

std::string ContestName(const model::Robot& r) { return LessExtension(r.FName); }

// The robots a contest counts: alive, neither vegetables nor corpses.
bool Counted(const model::Robot& r) {
  return r.exist != kFalse && r.veg == kFalse && r.corpse == kFalse;
}

// Visits the counted robots of slots 1 to HighestRobotSlot (as it is when the scan begins).
template <typename Visit>
void RoundCensus(model::World& w, Visit visit) {
  const int last = w.HighestRobotSlot;
  for (int t = 1; t <= last && t < model::kRobotSlots; ++t) {
    model::Robot& r = w.RobotArray[static_cast<size_t>(t)];
    if (Counted(r)) visit(static_cast<int16_t>(t), r);
  }
}

model::ContestEntry& Entry(model::World& w, int k) { return w.contest.ContestTally[static_cast<size_t>(k)]; }

// Rows 1 to 5 of the results window from the tally; with `layout` also the name colours'
// rows and the visibility of the InstaWin buttons.
void FillRows(model::World& w, bool layout) {
  model::ContestFormModel& f = w.contest.Contest_Form;
  for (int k = 1; k <= model::kContestRows; ++k) {
    const model::ContestEntry& e = Entry(w, k);
    model::ContestFormModel::Row& row = f.rows[static_cast<size_t>(k)];
    const bool named = !e.name.empty();
    row.name = named ? e.name : std::string();
    row.wins = named ? std::to_string(e.wins) : std::string();
    row.pop = named ? std::to_string(e.population) : std::string();
    if (layout) row.button = named;
  }
}

void Refresh(model::World& w) { w.Hooks().RefreshContestForm(); }

int16_t Clamp16(int32_t v) { return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v)); }

}  // namespace

std::string LessExtension(const std::string& fileName) {
  return fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
}

void ResetContestTally(model::World& w) {
  w.contest.ContestNumber = 0;
  w.contest.Contest_Form.Winner.clear();
  w.contest.Contest_Form.Winner1.clear();
  for (int k = 1; k < model::kContestEntries; ++k) {
    model::ContestEntry& e = Entry(w, k);
    e.name.clear();
    e.population = 0;
    e.wins = 0;
  }
}

void InitContest(model::World& w) {
  model::ContestFormModel& f = w.contest.Contest_Form;
  w.contest.ContestSpecies = 0;
  if (w.contest.ContestNumber == 0) ResetContestTally(w);
  for (int k = 1; k < model::kContestEntries; ++k) {
    Entry(w, k).name.clear();
    Entry(w, k).population = 0;
  }
  f.visible = true;
  f.Contests = std::to_string(w.contest.ContestNumber + 1);
  RoundCensus(w, [&](int16_t, const model::Robot& r) {
    const std::string name = ContestName(r);
    for (int k = 1; k < model::kContestEntries; ++k) {
      model::ContestEntry& e = Entry(w, k);
      if (e.name == name) {
        e.population = Clamp16(e.population + 1);
        return;
      }
      if (e.name.empty()) {
        ++w.contest.ContestSpecies;
        e.name = name;
        e.population = Clamp16(e.population + 1);
        if (k <= model::kContestRows) f.rows[static_cast<size_t>(k)].color = r.color;
        return;
      }
    }
    // A 21st species is not counted.
  });
  if (w.contest.ContestSpecies == 1) {
    w.contest.ContestMode = kFalse;
    w.Hooks().SetContestIndicator(false);
    f.visible = false;
    Refresh(w);
    w.Ask().Message("You have only selected one species for combat. Formula 1 mode disabled");
    return;
  }
  FillRows(w, true);
  if (w.contest.ContestMode != kFalse) f.visible = true;
  Refresh(w);
}

void CheckContestRound(model::World& w) {
  model::ContestFormModel& f = w.contest.Contest_Form;
  const int species = w.contest.ContestSpecies < model::kContestEntries ? w.contest.ContestSpecies : model::kContestEntries - 1;

  for (int k = 1; k < model::kContestEntries; ++k) {
    Entry(w, k).population = 0;
    Entry(w, k).present = 0;
  }
  RoundCensus(w, [&](int16_t, const model::Robot& r) {
    const std::string name = ContestName(r);
    for (int k = 1; k <= species; ++k) {
      model::ContestEntry& e = Entry(w, k);
      if (e.name == name) {
        e.population = Clamp16(e.population + 1);
        e.present = 1;
        return;
      }
    }
  });
  if (w.contest.ContestNumber < w.contest.ContestRounds) f.Contests = std::to_string(w.contest.ContestNumber + 1);
  f.Maxrounds = std::to_string(w.contest.ContestRounds);
  Refresh(w);

  int alive = 0;  // species still alive
  for (int k = 1; k <= species; ++k) alive += Entry(w, k).present;
  const int thisRound = w.contest.ContestNumber + 1;
  if (alive == 1 && thisRound <= w.contest.ContestRounds && w.contest.ContestDecided == kFalse) {
    for (int k = 1; k <= species; ++k) {
      model::ContestEntry& e = Entry(w, k);
      if (e.population != 0) e.wins = Clamp16(e.wins + 1);
    }
  }

  // A window the user closed comes back.
  f.visible = true;
  FillRows(w, false);
  Refresh(w);
  w.contest.ContestTimer = 0.0f;

  if (alive != 1) return;  // the round goes on
  const int rounds = w.contest.ContestRounds;
  if (thisRound > rounds) return;
  if (thisRound == rounds && w.contest.ContestDecided == kFalse) {
    const float threshold = std::sqrt(static_cast<float>(rounds)) + static_cast<float>(rounds) / 2.0f;
    int winner = 0;
    for (int k = 1; k <= species && winner == 0; ++k)
      if (static_cast<float>(Entry(w, k).wins) > threshold) winner = k;
    if (winner != 0) {
      w.contest.ContestDecided = kTrue;
      if (w.league.LeagueMode == kFalse) {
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
    w.contest.ContestRounds = Clamp16(w.contest.ContestRounds + 1);
    if (w.contest.MaxRoundsToDraw != 0 && w.contest.ContestRounds >= 10 && w.contest.ContestRounds > w.contest.MaxRoundsToDraw) {
      f.Winner = "Maximum Rounds Reached.";
      w.contest.ContestDecided = kTrue;
      if (w.league.LeagueMode != kFalse) {
        // The drawn match goes to the defender, who keeps its rank.
        f.Winner1 = "Win By Draw";
        Refresh(w);
        w.league.DefenderRank = 29;
        w.league.ChallengerPos = -1;
        NextChallenger(w);
        FinishLeagueMatch(w);
        Refresh(w);
        return;
      }
      // Without a league nobody is credited and the contest ends here.
      f.Winner1 = "No Winner";
    } else {
      f.Winner1 = "No Winner";
      w.contest.ContestDecided = kFalse;
    }
  }

  // The next round, unless the contest is over.
  Refresh(w);
  if (w.contest.ContestNumber + 1 <= w.contest.ContestRounds && w.contest.ContestDecided == kFalse) {
    w.contest.ContestNumber = Clamp16(w.contest.ContestNumber + 1);
    w.restarts.RestartRequest = kTrue;
  } else {
    w.restarts.RestartRequest = kFalse;
  }
}

void Option1_Click(model::World& w, int16_t index, const std::function<void(World&, int16_t)>& killRobot) {
  model::ContestFormModel& f = w.contest.Contest_Form;
  if (index <= 0 || index > model::kContestRows || f.selected != index) return;
  const std::string keep = Entry(w, index).name;
  RoundCensus(w, [&](int16_t t, const model::Robot& r) {
    if (ContestName(r) != keep) killRobot(w, t);
  });
  f.selected = 0;
  Refresh(w);
  CheckContestRound(w);
}

}  // namespace sharing
