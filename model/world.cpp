#include "model/world.h"

namespace model {

namespace {
EngineHooks g_noHooks;                 // stateless: does nothing
platform::NullPrompt g_noPrompt;       // answers negatively, keeps nothing
platform::SystemClock g_systemClock;   // reads the system time
}  // namespace

World::World() : RobotArray(kRobotSlots), hooks(&g_noHooks), prompt(&g_noPrompt), clock(&g_systemClock) {
  model::LoadResStrings(ResText);
}

}  // namespace model
