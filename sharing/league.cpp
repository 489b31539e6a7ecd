#include "sharing/league.h"

#include "model/world.h"

namespace sharing {

// Leagues are not built yet: there is no league table to show.
void ShowLeagueForm(World& /*w*/) {}

}  // namespace sharing
