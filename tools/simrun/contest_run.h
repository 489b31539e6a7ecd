// simrun's contests and leagues: the settings that start them, the driver loop that starts
// every round again while a restart is requested, and the lines it prints from what the
// contest and league windows would show.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "model/world.h"
#include "platform/prompt.h"
#include "model/hooks.h"

namespace simrun {

struct ContestArgs {
  std::optional<int> rounds;          // --contest ROUNDS
  int maxRoundsToDraw = 0;            // --max-rounds-to-draw N
  std::optional<std::string> league;  // --league NAME
  bool rerunLeague = false;           // --rerun-league
  bool Plays() const { return rounds.has_value() || league.has_value(); }
};

// Answers every question with its positive choice (Yes, OK, Retry, Ignore) and writes
// messages to standard error.
class YesPrompt : public platform::StderrPrompt {
 public:
  platform::Answer Question(const std::string& text, platform::Buttons buttons, const std::string& title = "",
                            platform::Icon icon = platform::Icon::Question) override;
};

// The hooks of a contest run: what the contest and league windows show becomes lines on
// standard output:
//   match CHALLENGER DEFENDER   a league match begins
//   round K NAME                round K was won by NAME
//   result KIND: TEXT           the results window's result (a decision, a draw, the limit)
//   won NAME                    a league match has ended, won by NAME
class ContestPrinter : public model::EngineHooks {
 public:
  explicit ContestPrinter(model::World& w) : w_(w) {}
  // After every start of the simulation: a league's new match says who plays.
  void SimulationStarted();
  void RefreshContestForm() override;
  void RefreshLeagueForm() override;

 private:
  model::World& w_;
  std::array<int16_t, model::kContestEntries> wins_{};
  std::string winner1_, winner_;
  int16_t rounds_ = 0;
  bool matchOpen_ = false;
  std::string lastRoundWinner_;
  std::string defender_;
  bool drawn_ = false;
};

// Puts the contest or league into the settings in force, as "Start new" does with contest
// conditions (and "Run League on Start"): round 0, contest mode, and for a league the
// challengers from the species, the league table and the first match.
void BeginContest(model::World& w, const ContestArgs& a);

// The driver loop: starts the simulation with `start` (then tells `printer`) and runs it while
// a restart is requested, at most `cycles` cycles in all. A run ends when a contest without a league is
// decided, when the simulation is paused (a finished league) or when the cycles are used up.
// Prints the ladder at the end of a league ("rank N NAME" per entrant, then "league finished"
// when it has finished).
struct Played {
  long long cycles = 0;
  long long robotCycles = 0;
};
Played PlayContest(model::World& w, const ContestArgs& a, long long cycles, const std::function<void()>& start,
                   ContestPrinter& printer);

}  // namespace simrun
