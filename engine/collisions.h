// Robots held together and apart: tie springs with their countdowns, the sideways push of
// angle-fixed ties, the field's edges (stop or wrap the organism) and elastic collisions.
// All of it runs in the first pass of the robot update and writes impulses, spins, velocities
// and positions; the motion step integrates afterwards.
#pragma once

#include <cstdint>

#include "engine/model_names.h"

namespace engine {

// Countdowns, breaking and spring impulses of the robot's ties.
void ApplyTieSprings(World& w, int16_t robot);

// Sideways pushes and spin from the robot's angle-fixed ties.
void ApplyTieAngleTorque(World& w, int16_t robot);

// Edge contact: the robot stops at an edge, or its organism wraps to the other side.
void HandleFieldEdges(World& w, int16_t robot);

// Contacts of the robot with every live robot in a higher slot.
void CheckBotCollisions(World& w, int16_t robot);

// Momentum exchange along the line between the two centres, and the touch senses.
void CollideRiru(World& w, int16_t a, int16_t b);

}  // namespace engine
