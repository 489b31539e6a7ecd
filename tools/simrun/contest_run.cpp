/*
 * Sets up a contest or league in the world, runs it round by round and prints its progress.
 * BeginContest has to come before PlayContest, which calls the caller's start function for each
 * requested restart and then tells the printer. The printer keeps the wins and result texts of its
 * previous refresh, so a repeated refresh with nothing new prints nothing. For a league,
 * SimulationStarted opens a match and RefreshLeagueForm closes it.
 */
#include "tools/simrun/contest_run.h"

#include <cstdio>

#include "engine/cycle.h"
#include "model/settings.h"
#include "sharing/contest.h"
#include "sharing/league.h"

namespace simrun {

namespace {

using model::kFalse;
using model::kTrue;

bool TallyCleared(const model::World& w) {
  for (int k = 1; k < model::kContestEntries; ++k)
    if (!w.contest.ContestTally[static_cast<size_t>(k)].name.empty()) return false;
  return true;
}

}  // namespace

platform::Answer YesPrompt::Question(const std::string& text, platform::Buttons buttons, const std::string& title,
                                    platform::Icon icon) {
  using platform::Answer;
  using platform::Buttons;
  shown.push_back({Shown::Question, text, title, icon, platform::Overwrite::Confirm});
  switch (buttons) {
    case Buttons::OK:
    case Buttons::OKCancel: return Answer::OK;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
    case Buttons::AbortRetryIgnore: return Answer::Ignore;
  }
  return Answer::OK;
}

void ContestPrinter::SimulationStarted() {
  // Later rounds of a match also pass through here; only round number 0 may announce it and reset
  // the draw state.
  if (w_.league.LeagueMode == kFalse || w_.contest.ContestMode == kFalse || w_.contest.ContestNumber != 0) return;
  const std::string challenger = sharing::LessExtension(w_.SimOpts.Specie[1].Name);
  defender_ = sharing::LessExtension(w_.SimOpts.Specie[2].Name);
  std::printf("match %s %s\n", challenger.c_str(), defender_.c_str());
  matchOpen_ = true;
  drawn_ = false;
  lastRoundWinner_.clear();
}

void ContestPrinter::RefreshContestForm() {
  for (int k = 1; k < model::kContestEntries; ++k) {
    const model::ContestEntry& e = w_.contest.ContestTally[static_cast<size_t>(k)];
    // Only a rise counts as a won round: with ContestNumber 4, a tally going from 2 wins to 3
    // prints round 5.
    if (!e.name.empty() && e.wins > wins_[static_cast<size_t>(k)]) {
      std::printf("round %d %s\n", w_.contest.ContestNumber + 1, e.name.c_str());
      lastRoundWinner_ = e.name;
    }
    // Stored even when lower, so a cleared tally brings the count back to 0 and the next match's
    // first win shows as a rise.
    wins_[static_cast<size_t>(k)] = e.wins;
  }
  const model::ContestFormModel& f = w_.contest.Contest_Form;
  const bool changed = f.Winner != winner_ || f.Winner1 != winner1_ || w_.contest.ContestRounds != rounds_;
  if (changed && !f.Winner.empty()) {
    std::printf("result %s: %s\n", f.Winner1.c_str(), f.Winner.c_str());
    if (f.Winner1 == "Win By Draw") drawn_ = true;
  }
  winner_ = f.Winner;
  winner1_ = f.Winner1;
  rounds_ = w_.contest.ContestRounds;
}

void ContestPrinter::RefreshLeagueForm() {
  // A decided match clears the tally before the league window shows the new ladder.
  if (!matchOpen_ || !TallyCleared(w_)) return;
  matchOpen_ = false;
  // A draw leaves the ladder place with the defender, whoever won the last round.
  std::printf("won %s\n", drawn_ ? defender_.c_str() : lastRoundWinner_.c_str());
}

void BeginContest(model::World& w, const ContestArgs& a) {
  model::SimOptions& o = w.SimOpts;
  o.F1Conditions = kTrue;
  o.LeagueOnStart = model::ToBool16(a.league.has_value());
  o.TotalCycles = -1;  // the first cycle of the new simulation counts 0
  if (a.rounds) w.contest.ContestRounds = static_cast<int16_t>(*a.rounds);
  w.contest.MaxRoundsToDraw = static_cast<int16_t>(a.maxRoundsToDraw);
  w.league.RerunLeague = model::ToBool16(a.rerunLeague);
  w.contest.ContestNumber = 0;
  w.restarts.RestartCount = 0;
  w.contest.ContestMode = o.F1Conditions;
  // Has to follow the assignments above, so the working copy holds them too.
  model::CopyLiveToWorking(w);
  if (a.league) {
    w.league.LeagueName = *a.league;
    sharing::BeginLeague(w);
  }
}

Played PlayContest(model::World& w, const ContestArgs& a, long long cycles, const std::function<void()>& start,
                   ContestPrinter& printer) {
  Played played;
  long long& ran = played.cycles;
  // Set by hand so that the loop makes its first start.
  w.restarts.RestartRequest = kTrue;
  while (w.restarts.RestartRequest != kFalse) {
    // Cleared before the start, so a request found later belongs to this round.
    w.restarts.RestartRequest = kFalse;
    start();
    printer.SimulationStarted();
    while (ran < cycles && w.Active != kFalse) {
      // Robots are counted before the cycle, so one born in it counts from the next.
      for (int t = 1; t <= w.HighestRobotSlot; ++t)
        if (w.RobotArray[static_cast<size_t>(t)].exist) ++played.robotCycles;
      engine::SimCycle(w);
      ++ran;
      if (w.restarts.RestartRequest != kFalse) break;
      // In a league a decided contest ends just one match, so the run goes on.
      if (w.contest.ContestDecided != kFalse && w.league.LeagueMode == kFalse) break;
    }
    // Without this, a restart requested in the last allowed cycle would start a round that runs no
    // cycles.
    if (ran >= cycles) break;
  }
  if (a.league) {
    for (int k = 0; k < model::kLeagueRows; ++k) {
      const std::string& name = w.league.League[static_cast<size_t>(k)].Name;
      if (!name.empty() && name != "EMPTY.TXT") std::printf("rank %d %s\n", k + 1, sharing::LessExtension(name).c_str());
    }
    if (w.league.LeagueMode == kFalse) std::printf("league finished\n");
  }
  return played;
}

}  // namespace simrun
