// Fuzz target: the stored robot record reader, on one reused world.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/world.h"
#include "storage/robot_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static model::World* world = new model::World();
  static const model::Robot kEmpty;
  storage::ByteReader in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    // Records one after another, as an organism file holds them.
    for (int16_t slot = 1; slot <= 3 && !in.AtEnd(); ++slot) {
      world->RobotArray[slot] = kEmpty;
      storage::LoadRobot(*world, in, slot);
    }
  } catch (const storage::FileError&) {
  }
  return 0;
}
