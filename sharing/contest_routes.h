// Hooks that carry the engine's contest calls (the round start, the round check, the league
// window at a simulation start) to the contest and league code. Front ends without windows
// use it as their hooks, or derive from it to watch the windows' models.
#pragma once

#include "engine/hooks.h"
#include "engine/world.h"
#include "sharing/contest.h"
#include "sharing/league.h"

namespace sharing {

class ContestRoutes : public engine::EngineHooks {
 public:
  explicit ContestRoutes(engine::World& w) : w_(w) {}
  void InitContest() override { sharing::InitContest(w_); }
  void CheckContestRound() override { sharing::CheckContestRound(w_); }
  void ShowLeagueForm() override { sharing::ShowLeagueForm(w_); }

 protected:
  engine::World& w_;
};

}  // namespace sharing
