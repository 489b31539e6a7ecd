#include "tools/simrun/contest_run.h"

#include <cstdio>

#include "engine/cycle.h"
#include "engine/settings.h"
#include "sharing/contest.h"
#include "sharing/league.h"

namespace simrun {

namespace {

using engine::kFalse;
using engine::kTrue;

bool TallyCleared(const engine::World& w) {
  for (int k = 1; k < engine::kContestEntries; ++k)
    if (!w.svc.ContestTally[static_cast<size_t>(k)].name.empty()) return false;
  return true;
}

}  // namespace

platform::Answer YesPrompt::Question(const std::string& text, platform::Buttons buttons, const std::string& title) {
  using platform::Answer;
  using platform::Buttons;
  shown.push_back({Shown::Question, text, title});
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

void ContestPrinter::InitContest() {
  const engine::ServiceState& svc = w_.svc;
  if (svc.LeagueMode != kFalse && svc.ContestNumber == 0) {
    const std::string challenger = sharing::LessExtension(w_.SimOpts.Specie[1].Name);
    defender_ = sharing::LessExtension(w_.SimOpts.Specie[2].Name);
    std::printf("match %s %s\n", challenger.c_str(), defender_.c_str());
    matchOpen_ = true;
    drawn_ = false;
    lastRoundWinner_.clear();
  }
  ContestRoutes::InitContest();
}

void ContestPrinter::RefreshContestForm() {
  const engine::ServiceState& svc = w_.svc;
  for (int k = 1; k < engine::kContestEntries; ++k) {
    const engine::ContestEntry& e = svc.ContestTally[static_cast<size_t>(k)];
    if (!e.name.empty() && e.wins > wins_[static_cast<size_t>(k)]) {
      std::printf("round %d %s\n", svc.ContestNumber + 1, e.name.c_str());
      lastRoundWinner_ = e.name;
    }
    wins_[static_cast<size_t>(k)] = e.wins;
  }
  const engine::ContestFormModel& f = svc.Contest_Form;
  const bool changed = f.Winner != winner_ || f.Winner1 != winner1_ || svc.ContestRounds != rounds_;
  if (changed && !f.Winner.empty()) {
    std::printf("result %s: %s\n", f.Winner1.c_str(), f.Winner.c_str());
    if (f.Winner1 == "Win By Draw") drawn_ = true;
  }
  winner_ = f.Winner;
  winner1_ = f.Winner1;
  rounds_ = svc.ContestRounds;
}

void ContestPrinter::RefreshLeagueForm() {
  // A decided match clears the tally before the league window shows the new ladder.
  if (!matchOpen_ || !TallyCleared(w_)) return;
  matchOpen_ = false;
  std::printf("won %s\n", drawn_ ? defender_.c_str() : lastRoundWinner_.c_str());
}

void BeginContest(engine::World& w, const ContestArgs& a) {
  engine::ServiceState& svc = w.svc;
  engine::SimOptions& o = w.SimOpts;
  o.F1Conditions = kTrue;
  o.LeagueOnStart = engine::ToBool16(a.league.has_value());
  o.TotalCycles = -1;  // the first cycle of the new simulation counts 0
  if (a.rounds) svc.ContestRounds = static_cast<int16_t>(*a.rounds);
  svc.MaxRoundsToDraw = static_cast<int16_t>(a.maxRoundsToDraw);
  svc.RerunLeague = engine::ToBool16(a.rerunLeague);
  svc.ContestNumber = 0;
  svc.RestartCount = 0;
  svc.ContestMode = o.F1Conditions;
  engine::CopyLiveToWorking(w);
  if (a.league) {
    svc.LeagueName = *a.league;
    sharing::BeginLeague(w);
  }
}

Played PlayContest(engine::World& w, const ContestArgs& a, long long cycles, const std::function<void()>& start) {
  engine::ServiceState& svc = w.svc;
  Played played;
  long long& ran = played.cycles;
  svc.RestartRequest = kTrue;
  while (svc.RestartRequest != kFalse) {
    svc.RestartRequest = kFalse;
    start();
    while (ran < cycles && w.Active != kFalse) {
      for (int t = 1; t <= w.HighestRobotSlot; ++t)
        if (w.RobotArray[static_cast<size_t>(t)].exist) ++played.robotCycles;
      engine::SimCycle(w);
      ++ran;
      if (svc.RestartRequest != kFalse) break;
      if (svc.ContestDecided != kFalse && svc.LeagueMode == kFalse) break;
    }
    if (ran >= cycles) break;
  }
  if (a.league) {
    for (int k = 0; k < engine::kLeagueRows; ++k) {
      const std::string& name = svc.League[static_cast<size_t>(k)].Name;
      if (!name.empty() && name != "EMPTY.TXT") std::printf("rank %d %s\n", k + 1, sharing::LessExtension(name).c_str());
    }
    if (svc.LeagueMode == kFalse) std::printf("league finished\n");
  }
  return played;
}

}  // namespace simrun
