// Fuzz target: the population summary reader (such files come from the sharing server).
// Whatever the bytes, the internet tables stay within their bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/world.h"
#include "storage/binio.h"
#include "storage/population_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static model::World* world = new model::World();
  model::InternetState& internet = world->internet;
  // Two summaries in a row, as a scan of the exchange folder reads them.
  internet.InternetSpeciesCount = 0;
  for (int16_t sim = 0; sim < 2; ++sim) {
    internet.InternetSimCount = sim;
    storage::ByteReader in(std::string(reinterpret_cast<const char*>(data), size));
    try {
      storage::LoadPopulationFrom(*world, in);
    } catch (const storage::FileError&) {
    }
    if (internet.InternetSpeciesCount < 0 || internet.InternetSpeciesCount > model::kInternetEntries) std::abort();
  }
  return 0;
}
