// The league ladder: the defenders and challengers, the set-up and outcome of each match, and
// the league table window (shown through the hooks). Its state is World::league
// (model/league_state.h); the DNA census's league tokens are in dna/league_tokens.h.
#pragma once

#include "sharing/model_names.h"

namespace sharing {

// At every simulation start while a league runs: shows the league table window.
void ShowLeagueForm(World& w);

}  // namespace sharing
