// Contest rounds: the tally of the species that fight a round, the check of each round, and its
// results window (shown through the hooks). The engine calls these at the simulation start and
// from the robot update; their state is World::contest (model/contest_state.h).
#pragma once

#include "sharing/model_names.h"

namespace sharing {

// Starts a contest round when a simulation starts in contest mode: clears the tally, shows the
// results window and counts the living species; with only one species, contest mode ends.
void InitContest(World& w);

// The check at the end of every contest period (the robot update calls it when ContestTimer
// reaches ContestPeriod): recounts and scores the round, may end the contest or take the
// league's next step, sets ContestTimer back to 0 and may ask for the next round
// (restarts.RestartRequest, RestartCount).
void CheckContestRound(World& w);

}  // namespace sharing
