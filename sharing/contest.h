// Contest rounds: a contest between the non-vegetable species on the field, played as a run of
// the simulation per round. A round ends when exactly one species has living robots left and
// is credited to it; the round check then asks for a restart (RestartRequest), and the driver
// that started the simulation starts the next round from the same settings. At the last
// round a species wins the contest when its wins exceed sqrt(R) + R / 2; otherwise the contest
// is a statistical draw and gets one round more. In a league every match is one contest.
//
// The tally and the results window's model are World::contest (model/contest_state.h); the
// window follows its model on EngineHooks::RefreshContestForm. The engine calls InitContest at
// a simulation start and CheckContestRound from the robot update.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sharing/model_names.h"

namespace sharing {

// The name of a species as contests and leagues show it: its file name less the four
// characters of the extension ("" for a shorter name).
std::string LessExtension(const std::string& fileName);

// The start of every round, after the robots of the new simulation exist (while ContestMode
// is on): clears the tally at the first round, counts the species and shows the results
// window; with only one species, contest mode goes off with a message.
void InitContest(World& w);

// The round check, every ContestPeriod cycles from the robot update and after an instant win:
// counts the species, credits a round won by the one species left, decides or extends the
// contest at its last round and asks for the next round.
void CheckContestRound(World& w);

// Begins a new contest: round 0, no result, every tally entry empty with no wins.
void ResetContestTally(World& w);

// The InstaWin button of results row `index` (1 to 5), which the window has just selected:
// every contestant robot of another species is removed with `killRobot` (the engine's
// KillRobot, which this layer does not reach) and the round check runs at once. Does nothing
// unless that button is the selected one.
void Option1_Click(World& w, int16_t index, const std::function<void(World&, int16_t)>& killRobot);

}  // namespace sharing
