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

// Population control: while more robots are counted (TotalRobots) than MaxPop allows, kills one
// picked by PopLimitMode (1 a random robot, 2 the oldest); stops when no robot can be picked.
void popcontrol(World& w);
// A live robot drawn at random from slots 1..HighestRobotSlot (draws until one is live); 0 when
// none is live.
int16_t PickRandomRobot(World& w);
// The live robot of the greatest age (the first of equals); 0 when none is older than 0.
int16_t PickOldestRobot(World& w);

}  // namespace engine
