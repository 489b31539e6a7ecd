// The league ladder: 30 ranked species kept in a league table file, and a list of challengers
// taken from the species of the settings. Each challenger in turn enters the ladder from the
// bottom and plays one match after another against the species directly above it; a match is
// a contest (sharing/contest.h) between species 1 (the challenger) and species 2 (the
// defender) on a field that also holds species 0. A challenger that wins changes places with
// the defender and challenges the next rank; when it loses or holds the top, the next
// challenger begins. When the list is used up the league has finished: the simulation pauses
// and the user may save the ladder.
//
// The ladder, the list, the positions and the league window's model are World::league
// (model/league_state.h); the window follows its model on EngineHooks::RefreshLeagueForm. The
// DNA census's league tokens are in dna/league_tokens.h.
#pragma once

#include <string>

#include "sharing/model_names.h"

namespace sharing {

// Fills the challengers list from the non-vegetable species of the settings in force, with
// their mutations off; species past index 2 leave the settings. At most 30 play.
void LoadChallengers(World& w);

// Loads the league table, prepares a rerun when one is asked for, and sets up the first
// match. A missing table asks whether to make a new league; No ends it here.
void StartLeague(World& w);

// Puts the current challenger into species 1 and the current defender into species 2 of the
// settings in force, skipping empty entries, and gives species 0, 1 and 2 their league
// colours. A challenger that finds the top rank empty takes it without a match. When no
// challenger is left the league finishes.
void SetupLeagueMatch(World& w);

// The outcome of a decided match; `winner` is the contest's name of the winning species (its
// file name without the extension).
void ApplyLeagueOutcome(World& w, const std::string& winner);

// Ends a decided match: a new contest of 5 rounds, and while the simulation runs the next
// match is set up and a restart is requested.
void FinishLeagueMatch(World& w);

// Calls the next challenger from the list, or finishes the league when there is none.
void NextChallenger(World& w);

// What "Start new" does when the settings start a league: league mode on, the challengers,
// the league start and the ladder shown.
void BeginLeague(World& w);

// ---- the league table window ----

// Shows the window (at every simulation start while a league runs).
void ShowLeagueForm(World& w);
// Its rows show the ladder, with the defender (and a challenger in the ladder) highlighted.
void F1ChallengeOption_Click(World& w);
// Its rows show the challengers list, with a challenger from the list highlighted.
void ChallengersOption_Click(World& w);
void Erase_League_Highlights(World& w);
// Menu "Save": saves the ladder and says so.
void LeagueSave_Click(World& w);
// Menu "Reset": asks whether to reload everything; true when the user agreed, after which the
// caller runs the options dialog's "Start new".
bool LeagueReset_Click(World& w);

}  // namespace sharing
