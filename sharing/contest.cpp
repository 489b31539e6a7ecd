/*
 * Runs a contest between robot species and keeps the score in the tally that World holds.
 * InitContest names the tally entries from the robots of a fresh simulation; CheckContestRound
 * recounts against those names, credits the last species standing and then settles the contest,
 * lengthens it or raises RestartRequest for the next round. Entry indexes start at 1, while
 * ContestNumber counts from 0, so the round in play is ContestNumber + 1. Both functions copy the
 * tally into the form's rows before calling the refresh hook, so the window sees the new values.
 */
#include "sharing/contest.h"

#include <cmath>
#include <string>

#include "model/world.h"
#include "sharing/league.h"

namespace sharing {

namespace {

std::string ContestName(const Robot& r) { return LessExtension(r.FName); }

// The robots a contest counts: alive, neither vegetables nor corpses.
bool Counted(const Robot& r) {
  return r.exist != kFalse && r.veg == kFalse && r.corpse == kFalse;
}

// Visits the counted robots of slots 1 to HighestRobotSlot (as it is when the scan begins).
template <typename Visit>
void RoundCensus(World& w, Visit visit) {
  // Held fixed because the visitor may remove robots; each slot is still tested as it is reached.
  const int last = w.HighestRobotSlot;
  for (int t = 1; t <= last && t < kRobotSlots; ++t) {
    Robot& r = w.RobotArray[static_cast<size_t>(t)];
    if (Counted(r)) visit(static_cast<int16_t>(t), r);
  }
}

ContestEntry& Entry(World& w, int k) { return w.contest.ContestTally[static_cast<size_t>(k)]; }

// Rows 1 to 5 of the results window from the tally; with `layout` also the name colours'
// rows and the visibility of the InstaWin buttons.
void FillRows(World& w, bool layout) {
  ContestFormModel& f = w.contest.Contest_Form;
  for (int k = 1; k <= kContestRows; ++k) {
    const ContestEntry& e = Entry(w, k);
    ContestFormModel::Row& row = f.rows[static_cast<size_t>(k)];
    const bool named = !e.name.empty();
    row.name = named ? e.name : std::string();
    row.wins = named ? std::to_string(e.wins) : std::string();
    row.pop = named ? std::to_string(e.population) : std::string();
    if (layout) row.button = named;
  }
}

void Refresh(World& w) { w.Hooks().RefreshContestForm(); }

// Holds counts at the 16-bit limits instead of letting them wrap.
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v)); }

}  // namespace

// Cuts four characters whatever they are: "Alga.txt" gives "Alga", and a name of exactly four
// gives an empty text.
std::string LessExtension(const std::string& fileName) {
  return fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
}

void ResetContestTally(World& w) {
  ContestState& c = w.contest;
  c.ContestNumber = 0;
  c.Contest_Form.Winner.clear();
  c.Contest_Form.Winner1.clear();
  for (int k = 1; k < kContestEntries; ++k) {
    ContestEntry& e = Entry(w, k);
    e.name.clear();
    e.population = 0;
    e.wins = 0;
  }
}

void InitContest(World& w) {
  ContestState& c = w.contest;
  ContestFormModel& f = c.Contest_Form;
  c.ContestSpecies = 0;
  if (c.ContestNumber == 0) ResetContestTally(w);
  // Wins stay untouched here, as they add up over the rounds while names and counts are gathered
  // afresh.
  for (int k = 1; k < kContestEntries; ++k) {
    Entry(w, k).name.clear();
    Entry(w, k).population = 0;
  }
  f.visible = true;
  f.Contests = std::to_string(c.ContestNumber + 1);
  RoundCensus(w, [&](int16_t, const Robot& r) {
    const std::string name = ContestName(r);
    for (int k = 1; k < kContestEntries; ++k) {
      ContestEntry& e = Entry(w, k);
      if (e.name == name) {
        e.population = Clamp16(e.population + 1);
        return;
      }
      // Names fill the tally from the front, so reaching an empty entry means this species is new.
      if (e.name.empty()) {
        ++c.ContestSpecies;
        e.name = name;
        e.population = Clamp16(e.population + 1);
        if (k <= kContestRows) f.rows[static_cast<size_t>(k)].color = r.color;
        return;
      }
    }
    // A 21st species is not counted.
  });
  // With nobody to beat the contest cannot run; the window made visible above is hidden again
  // before the message appears.
  if (c.ContestSpecies == 1) {
    c.ContestMode = kFalse;
    w.Hooks().SetContestIndicator(false);
    f.visible = false;
    Refresh(w);
    w.Ask().Message("You have only selected one species for combat. Formula 1 mode disabled");
    return;
  }
  FillRows(w, true);
  if (c.ContestMode != kFalse) f.visible = true;
  Refresh(w);
}

void CheckContestRound(World& w) {
  ContestState& c = w.contest;
  ContestFormModel& f = c.Contest_Form;
  const int species = c.ContestSpecies < kContestEntries ? c.ContestSpecies : kContestEntries - 1;

  // Names are kept from the start of the round and only the head counts begin again, so a species
  // that died out simply stays at 0.
  for (int k = 1; k < kContestEntries; ++k) {
    Entry(w, k).population = 0;
    Entry(w, k).present = 0;
  }
  RoundCensus(w, [&](int16_t, const Robot& r) {
    const std::string name = ContestName(r);
    for (int k = 1; k <= species; ++k) {
      ContestEntry& e = Entry(w, k);
      if (e.name == name) {
        e.population = Clamp16(e.population + 1);
        e.present = 1;
        return;
      }
    }
  });
  if (c.ContestNumber < c.ContestRounds) f.Contests = std::to_string(c.ContestNumber + 1);
  f.Maxrounds = std::to_string(c.ContestRounds);
  Refresh(w);

  int alive = 0;  // species still alive
  for (int k = 1; k <= species; ++k) alive += Entry(w, k).present;
  const int thisRound = c.ContestNumber + 1;
  // The credit comes before the verdict below, so the last round's own win counts towards the
  // threshold.
  if (alive == 1 && thisRound <= c.ContestRounds && c.ContestDecided == kFalse) {
    for (int k = 1; k <= species; ++k) {
      ContestEntry& e = Entry(w, k);
      if (e.population != 0) e.wins = Clamp16(e.wins + 1);
    }
  }

  // A window the user closed comes back.
  f.visible = true;
  FillRows(w, false);
  Refresh(w);
  c.ContestTimer = 0.0f;

  if (alive != 1) return;  // the round goes on
  const int rounds = c.ContestRounds;
  if (thisRound > rounds) return;
  if (thisRound == rounds && c.ContestDecided == kFalse) {
    // Five rounds need more than 2.24 + 2.5 = 4.74, so all five wins; sixteen need more than 4 + 8
    // = 12, so thirteen.
    const float threshold = std::sqrt(static_cast<float>(rounds)) + static_cast<float>(rounds) / 2.0f;
    int winner = 0;
    for (int k = 1; k <= species && winner == 0; ++k)
      if (static_cast<float>(Entry(w, k).wins) > threshold) winner = k;
    if (winner != 0) {
      c.ContestDecided = kTrue;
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
    c.ContestRounds = Clamp16(c.ContestRounds + 1);
    // The limit is compared with the lengthened contest: with MaxRoundsToDraw at 12, a draw in
    // round 12 makes 13 rounds and ends it. A limit of 0 means none, and below 10 rounds it has no
    // effect.
    if (c.MaxRoundsToDraw != 0 && c.ContestRounds >= 10 && c.ContestRounds > c.MaxRoundsToDraw) {
      f.Winner = "Maximum Rounds Reached.";
      c.ContestDecided = kTrue;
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
      c.ContestDecided = kFalse;
    }
  }

  // The next round, unless the contest is over.
  Refresh(w);
  // After a draw ContestRounds has already grown, so this test passes and the extra round is asked
  // for in the same way as an ordinary one.
  if (c.ContestNumber + 1 <= c.ContestRounds && c.ContestDecided == kFalse) {
    c.ContestNumber = Clamp16(c.ContestNumber + 1);
    w.restarts.RestartRequest = kTrue;
  } else {
    w.restarts.RestartRequest = kFalse;
  }
}

void Option1_Click(World& w, int16_t index, const std::function<void(World&, int16_t)>& killRobot) {
  ContestFormModel& f = w.contest.Contest_Form;
  if (index <= 0 || index > kContestRows || f.selected != index) return;
  const std::string keep = Entry(w, index).name;
  RoundCensus(w, [&](int16_t t, const Robot& r) {
    if (ContestName(r) != keep) killRobot(w, t);
  });
  // Cleared so that the button must be selected again before it acts a second time.
  f.selected = 0;
  Refresh(w);
  CheckContestRound(w);
}

}  // namespace sharing
