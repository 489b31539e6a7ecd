#include "model/robot_slots.h"

#include "model/spatial.h"
#include "model/world.h"

namespace model {

namespace {

// The record of a slot just handed out. Copy-assigning it keeps the capacity of the slot's
// texts and arrays, so reusing a slot does not touch the heap once it has been used.
const Robot& EmptyRobot() {
  static const Robot empty;
  return empty;
}

}  // namespace

void AssignRobotNumber(World& w, int16_t slot) {
  // Wraps instead of overflowing after 2^31 - 1 numbers.
  int32_t& counter = w.SimOpts.RobotNumberCounter;
  counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
  w.RobotArray[slot].uniqueId = counter;
}

int16_t AllocateRobot(World& w) {
  int i = 1;
  while (i <= kMaxRobots && w.RobotArray[i].exist != kFalse) ++i;
  if (i > kMaxRobots) return 0;  // full: slot 10000 is never handed out
  if (i > w.HighestRobotSlot) w.HighestRobotSlot = static_cast<int16_t>(i);
  if (i > w.HighestSlotEverUsed) w.HighestSlotEverUsed = static_cast<int16_t>(i);
  w.RobotArray[i] = EmptyRobot();
  AssignRobotNumber(w, static_cast<int16_t>(i));
  SpatialAdded(w, static_cast<int16_t>(i));
  return static_cast<int16_t>(i);
}

}  // namespace model
