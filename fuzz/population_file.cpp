// Fuzzes the population summary reader (files that arrive from the sharing server): any bytes
// either fill the internet tables within their bounds or are refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/world.h"
#include "storage/binio.h"
#include "storage/population_file.h"

namespace {

engine::World& TheWorld() {
  static engine::World* w = new engine::World();
  return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::World& w = TheWorld();
  // The first byte chooses where in the tables the summary lands, as the scan of many files does.
  const int start = size > 0 ? data[0] % 102 : 0;
  w.svc.InternetSimCount = static_cast<int16_t>(start);
  w.svc.InternetSpeciesCount = static_cast<int16_t>(start);
  try {
    storage::LoadPopulationFileFromBytes(w, std::string(reinterpret_cast<const char*>(data), size));
  } catch (const storage::FileError&) {
  }
  if (w.svc.InternetSpeciesCount < 0 || w.svc.InternetSpeciesCount > engine::kInternetEntries) std::abort();
  return 0;
}
