// Fuzz target: the simulation file reader, on one reused world.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/world.h"
#include "storage/sim_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static model::World* world = [] {
    auto* w = new model::World();
    w->MainDir = "C:\\fuzz";
    model::SetStartupDefaults(w->SimOpts);
    return w;
  }();
  try {
    storage::LoadSimulationBytes(*world, std::string(reinterpret_cast<const char*>(data), size));
  } catch (const storage::FileError&) {
  }
  return 0;
}
