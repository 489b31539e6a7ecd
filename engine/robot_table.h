// The robot table: removing robots (model/robot_slots.h hands out slots and numbers). Robots
// are known everywhere by their slot in RobotArray; 0 means none, and -1 stands for
// SelectedRobot where an operation says so.
#pragma once

#include <cstdint>

#include "engine/model_names.h"
#include "model/robot_slots.h"

namespace engine {

// Removes a live robot (-1: the selected robot). A slot outside 1..10000, as -1 gives when
// no robot is selected, is left alone.
void KillRobot(World& w, int16_t n);

}  // namespace engine
