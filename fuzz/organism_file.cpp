// Fuzzes the organism reader: any bytes either place a whole organism or nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/world.h"
#include "storage/organism_file.h"

namespace {

model::World& TheWorld() {
  static model::World* w = [] {
    auto* world = new model::World();
    world->SimOpts.FieldWidth = 16000;
    world->SimOpts.FieldHeight = 12000;
    world->MainDir = "\\nonexistent-vz-folder";
    return world;
  }();
  return *w;
}

// Back to an empty table after each input, without copying the whole world.
void Reset(model::World& w) {
  for (int i = 1; i <= w.HighestRobotSlot; ++i) w.RobotArray[i] = model::Robot{};
  w.HighestRobotSlot = 0;
  w.SimOpts.SpeciesCount = 0;
  w.TmpOtps.SpeciesCount = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  model::World& w = TheWorld();
  const int16_t last = storage::LoadOrganismFromBytes(
      w, std::string(reinterpret_cast<const char*>(data), size), 100.0f, 200.0f);
  if (last != 0) {
    // Every placed tie leads to a live member or nowhere.
    for (int i = 1; i <= w.HighestRobotSlot; ++i) {
      const model::Robot& r = w.RobotArray[i];
      if (r.exist == model::kFalse) std::abort();
      for (int k = 1; k < model::kTieSlots; ++k) {
        const model::Tie& t = r.ties[k];
        if (t.partner > 0 &&
            (t.partner > w.HighestRobotSlot || w.RobotArray[t.partner].exist == model::kFalse)) {
          std::abort();
        }
      }
    }
  } else if (w.HighestRobotSlot != 0) {
    std::abort();
  }
  Reset(w);
  return 0;
}
