// Organisms: robots joined by ties, listed breadth first through multibot members, and the
// operations that act on a whole organism (move, kill, select).
#pragma once

#include <array>
#include <cstdint>

#include "engine/model_names.h"
#include "model/organism_list.h"

namespace engine {

// Moves the organism so that its member nearest (x, y) arrives one unit short of that point.
void MoveOrganism(World& w, int16_t robot, int32_t x, int32_t y);

// Kills every member without death bursts.
void KillOrganism(World& w, int16_t robot);

// Marks every member for highlighting.
void SelectOrganism(World& w, int16_t robot);

}  // namespace engine
