// Fuzz target: the simulation file reader, and a few cycles of every world it takes, so that
// settings no engine code expected (a vast field, odd counts) are run as well as read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/cycle.h"
#include "engine/settings.h"
#include "engine/sim_control.h"
#include "engine/world.h"
#include "storage/sim_file.h"

namespace {

constexpr int kCycles = 3;

engine::World& TheWorld() {
  static engine::World* w = [] {
    auto* world = new engine::World();
    world->MainDir = "C:\\fuzz";
    engine::PrepareFieldWindow(*world);
    engine::SetStartupDefaults(world->SimOpts);
    return world;
  }();
  return *w;
}

// The world as it was before any input, without its robot table (which is emptied in place
// instead of copied: it is by far the largest part).
const engine::World& Pristine() {
  static const engine::World* p = [] {
    auto* copy = new engine::World(TheWorld());
    copy->RobotArray.clear();
    return copy;
  }();
  return *p;
}

void Reset(engine::World& w) {
  static const engine::Robot kEmpty;
  std::vector<engine::Robot> robots = std::move(w.RobotArray);
  const int used = std::max<int>(w.HighestSlotEverUsed, w.HighestRobotSlot);
  const int last = std::min<int>(used, static_cast<int>(robots.size()) - 1);
  for (int k = 0; k <= last; ++k) robots[static_cast<size_t>(k)] = kEmpty;
  w = Pristine();
  w.RobotArray = std::move(robots);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::World& w = TheWorld();
  (void)Pristine();
  try {
    storage::LoadSimulationBytes(w, std::string(reinterpret_cast<const char*>(data), size));
  } catch (const storage::FileError&) {
    return 0;  // a refused file leaves the world as it was
  }
  w.SimOpts.UseUserSeed = engine::kTrue;  // the seed of the file, never the clock
  engine::ResumeLoadedSimulation(w);
  for (int c = 0; c < kCycles; ++c) engine::SimCycle(w);
  Reset(w);
  return 0;
}
