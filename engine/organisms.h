// Organisms: robots joined by ties, listed breadth first through multibot members, and the
// operations that act on a whole organism (move, kill, select).
#pragma once

#include <array>
#include <cstdint>

#include "engine/model_names.h"

namespace engine {

// Member list of an organism: position 0 holds the robot it is taken from, the first 0 ends
// the list; at most 50 members (positions 0..49), position 50 is 0 when the list is complete.
using ClusterList = std::array<int16_t, 51>;
constexpr int kMaxOrganismMembers = 50;

// Fills the list from the robot at position 0 (the rest of the list is cleared first).
void ListOrganismMembers(World& w, ClusterList& list);

// Moves the organism so that its member nearest (x, y) arrives one unit short of that point.
void MoveOrganism(World& w, int16_t robot, int32_t x, int32_t y);

// Kills every member without death bursts.
void KillOrganism(World& w, int16_t robot);

// Marks every member for highlighting.
void SelectOrganism(World& w, int16_t robot);

}  // namespace engine
