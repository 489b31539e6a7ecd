// Fuzz target: the simulation file reader, on one reused world.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/world.h"
#include "storage/sim_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::World* world = [] {
    auto* w = new engine::World();
    w->MainDir = "C:\\fuzz";
    engine::SetStartupDefaults(w->SimOpts);
    return w;
  }();
  try {
    storage::LoadSimulationBytes(*world, std::string(reinterpret_cast<const char*>(data), size));
  } catch (const storage::FileError&) {
  }
  return 0;
}
