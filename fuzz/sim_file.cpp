// Fuzz target: the simulation file reader, and a few cycles of every world it takes, so that
// settings no engine code expected (a vast field, odd counts) are run as well as read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/cycle.h"
#include "engine/sim_control.h"
#include "model/settings.h"
#include "model/world.h"
#include "storage/sim_file.h"

namespace {

constexpr int kCycles = 3;

model::World& TheWorld() {
  static model::World* w = [] {
    auto* world = new model::World();
    world->MainDir = "C:\\fuzz";
    engine::PrepareFieldWindow(*world);
    model::SetStartupDefaults(world->SimOpts);
    return world;
  }();
  return *w;
}

// The world as it was before any input, without its robot table (which is emptied in place
// instead of copied: it is by far the largest part).
const model::World& Pristine() {
  static const model::World* p = [] {
    auto* copy = new model::World(TheWorld());
    copy->RobotArray.clear();
    return copy;
  }();
  return *p;
}

void Reset(model::World& w) {
  static const model::Robot kEmpty;
  auto robots = std::move(w.RobotArray);
  const int used = std::max<int>(w.HighestSlotEverUsed, w.HighestRobotSlot);
  const int last = std::min<int>(used, static_cast<int>(robots.size()) - 1);
  for (int k = 0; k <= last; ++k) robots[static_cast<size_t>(k)] = kEmpty;
  w = Pristine();
  w.RobotArray = std::move(robots);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  model::World& w = TheWorld();
  (void)Pristine();
  try {
    storage::LoadSimulationBytes(w, std::string(reinterpret_cast<const char*>(data), size));
  } catch (const storage::FileError&) {
    return 0;  // a refused file leaves the world as it was
  }
  w.SimOpts.UseUserSeed = model::kTrue;  // the seed of the file, never the clock
  engine::ResumeLoadedSimulation(w);
  for (int c = 0; c < kCycles; ++c) engine::SimCycle(w);
  Reset(w);
  return 0;
}
