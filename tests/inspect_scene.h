// A small world for the tests of the robot windows: a temporary program folder with DNA files,
// species placed by the normal start, a scripted prompt and a clock that stands still.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/sim_control.h"
#include "model/world.h"
#include "platform/clock.h"
#include "platform/prompt.h"

namespace inspect_test {

// Two genes: the first runs every time, the second never.
inline constexpr const char* kTwoGenes =
    "cond\n 1 1 =\nstart\n 10 .up store\nstop\n"
    "cond\n 1 2 =\nstart\n 5 .dn store\nstop\n";

// The lines of a text whose lines are joined by CR LF (an empty rest after the last break is
// no line).
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t brk; (brk = text.find("\r\n", start)) != std::string::npos; start = brk + 2)
    lines.push_back(text.substr(start, brk - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// A live robot made by hand for a family: its unique id and its parent's, at a place of its own.
inline model::Robot& AddRelative(model::World& w, int16_t slot, int32_t id, int32_t par) {
  model::Robot& r = w.RobotArray[static_cast<size_t>(slot)];
  r.exist = model::kTrue;
  r.uniqueId = id;
  r.par = par;
  r.pos = model::Vector{100.0f * slot, 50.0f * slot, 0.0f};
  if (slot > w.HighestRobotSlot) w.HighestRobotSlot = slot;
  return r;
}

class Scene {
 public:
  Scene() {
    static int counter = 0;
    dir = std::filesystem::temp_directory_path() /
          ("vz-inspect-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(dir);
    w.prompt = &prompt;
    w.clock = &clock;
    w.MainDir = Stored(dir.string());
    engine::PrepareFieldWindow(w);
    w.SimOpts.FieldWidth = 16000;
    w.SimOpts.FieldHeight = 12000;
    w.SimOpts.UseUserSeed = model::kTrue;
    w.SimOpts.UserSeedValue = 7;
    w.SimOpts.MaxVel = 60.0f;
  }
  ~Scene() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A species of `qty` robots running `dna`, without mutations.
  model::SpeciesRecord& AddSpecies(const std::string& name, const std::string& dna, int qty, bool veg = false) {
    std::ofstream(dir / name) << dna;
    model::SimOptions& o = w.SimOpts;
    model::SpeciesRecord& s = o.Specie[static_cast<size_t>(o.SpeciesCount++)];
    s = model::SpeciesRecord{};
    s.Name = name;
    s.Path = Stored(dir.string());
    s.Qty = static_cast<int16_t>(qty);
    s.StartNrg = 3000;
    s.PosRight = 1.0f;
    s.PosBottom = 1.0f;
    s.Native = model::kTrue;
    s.Veg = veg ? model::kTrue : model::kFalse;
    s.Mutables.MutEnabled = model::kFalse;
    return s;
  }

  // Starts the simulation from the species.
  void Start() { engine::StartSimulation(w); }

  static std::string Stored(std::string s) {
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  }

  std::filesystem::path dir;
  model::World w;
  platform::ScriptedPrompt prompt;
  platform::FixedClock clock;
};

}  // namespace inspect_test
