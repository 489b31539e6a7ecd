// Handing out robot slots and robot numbers. Robots are known everywhere by their slot in
// RobotArray; 0 means none.
#pragma once

#include <cstdint>

namespace model {

struct World;

// Hands out the lowest free slot, reset to an empty robot with a new unique number; its
// `exist` stays False until the caller has filled it. Returns 0 when slots 1..9999 all hold
// live robots: nothing is changed then, and the caller abandons what it was creating.
int16_t AllocateRobot(World& w);

// Gives the slot the next robot number: the counter grows by one and the robot takes it.
void AssignRobotNumber(World& w, int16_t slot);

}  // namespace model
