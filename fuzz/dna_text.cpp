// Fuzz target: the DNA text reader and the listing of what it read.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dna/dna_file.h"
#include "dna/sysvars.h"
#include "dna/tokenizer.h"
#include "model/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The world and its system variables are set up at the first call and kept for all later ones,
  // so an input pays only for its own read.
  static std::unique_ptr<model::World> world = [] {
    auto w = std::make_unique<model::World>();
    dna::LoadSysVars(*w);
    return w;
  }();
  model::Robot& robot = world->RobotArray[1];
  // Slot 1 serves every input, so the robot an earlier one left there is replaced by an empty one
  // first.
  robot = model::Robot{};
  dna::DnaFileContents contents = dna::StartDnaLoad(robot);
  std::string error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (dna::ReadDnaText(*world, text, contents, error)) {
    dna::ApplyDnaLoad(contents, robot);
    robot.exist = model::kTrue;
    (void)dna::DnaFileText(*world, 1);
  }
  return 0;
}
