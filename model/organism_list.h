// Organisms: robots joined by ties, listed breadth first through multibot members.
#pragma once

#include <array>
#include <cstdint>

namespace model {

struct World;

// Member list of an organism: position 0 holds the robot it is taken from, the first 0 ends
// the list; at most 50 members (positions 0..49), position 50 is 0 when the list is complete.
using ClusterList = std::array<int16_t, 51>;
constexpr int kMaxOrganismMembers = 50;

// Fills the list from the robot at position 0 (the rest of the list is cleared first).
void ListOrganismMembers(World& w, ClusterList& list);

}  // namespace model
