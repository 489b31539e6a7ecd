// Fuzzes the league table reader: any text gives one of its three results, and every entry it
// names points into the league's own robot folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/world.h"
#include "storage/league_file.h"

namespace {

engine::World& TheWorld() {
  static engine::World* w = [] {
    auto* world = new engine::World();
    world->MainDir = "\\nonexistent-vz-folder";
    return world;
  }();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::World& w = TheWorld();
  const int result = storage::LoadLeagueFromText(w, "fz", std::string(reinterpret_cast<const char*>(data), size));
  if (result != 0 && result != -1 && result != -5) std::abort();
  for (const engine::SpeciesRecord& e : w.svc.League) {
    if (e.Name.empty()) continue;
    if (e.Path != "&#\\Leagues\\fzleague") std::abort();
    if (e.Name.find_first_of("\\/") != std::string::npos || e.Name == ".." || e.Name == ".") std::abort();
  }
  for (engine::SpeciesRecord& e : w.svc.League) e = engine::SpeciesRecord{};
  w.SimOpts = engine::SimOptions{};
  return 0;
}
