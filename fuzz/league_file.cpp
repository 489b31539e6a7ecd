// Fuzzes the league table reader: any text gives one of its three results, and every entry it
// names points into the league's own robot folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/world.h"
#include "storage/league_file.h"

namespace {

model::World& TheWorld() {
  static model::World* w = [] {
    auto* world = new model::World();
    world->MainDir = "\\nonexistent-vz-folder";
    return world;
  }();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  model::World& w = TheWorld();
  const int result = storage::LoadLeagueFromText(w, "fz", std::string(reinterpret_cast<const char*>(data), size));
  if (result != 0 && result != -1 && result != -5) std::abort();
  for (const model::SpeciesRecord& e : w.league.League) {
    if (e.Name.empty()) continue;
    if (e.Path != "&#\\Leagues\\fzleague") std::abort();
    if (e.Name.find_first_of("\\/") != std::string::npos || e.Name == ".." || e.Name == ".") std::abort();
  }
  for (model::SpeciesRecord& e : w.league.League) e = model::SpeciesRecord{};
  w.SimOpts = model::SimOptions{};
  return 0;
}
