// The robot table: handing out slots, removing robots and numbering them. Robots are known
// everywhere by their slot in RobotArray; 0 means none, and -1 stands for SelectedRobot where
// an operation says so.
#pragma once

#include <cstdint>

#include "engine/model_names.h"

namespace engine {

// Hands out the lowest free slot, reset to an empty robot with a new unique number; its
// `exist` stays False until the caller has filled it. Returns 0 when slots 1..9999 all hold
// live robots: nothing is changed then, and the caller abandons what it was creating.
int16_t AllocateRobot(World& w);

// Removes a live robot (-1: the selected robot). A slot outside 1..10000, as -1 gives when
// no robot is selected, is left alone.
void KillRobot(World& w, int16_t n);

// Gives the slot the next robot number: the counter grows by one and the robot takes it.
void AssignRobotNumber(World& w, int16_t slot);

}  // namespace engine
