#include "sharing/contest.h"

#include "model/world.h"

namespace sharing {

// Contests are not built yet: no round is tallied and no window is shown.
void InitContest(World& /*w*/) {}

void CheckContestRound(World& /*w*/) {}

}  // namespace sharing
