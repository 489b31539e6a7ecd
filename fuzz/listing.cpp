// Fuzzes the parse of the sharing server's listings: whatever the server sends, the lists hold
// at most 150 names, each a plain name with its ending that stays inside the exchange folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/world.h"
#include "sharing/transfers.h"

namespace {

void Check(const sharing::FileNameList& list, const std::string& ending) {
  static model::World* w = [] {
    auto* world = new model::World();
    world->MainDir = "\\nonexistent-vz-folder";
    return world;
  }();
  const int n = sharing::ListedCount(list);
  if (list[0] != std::to_string(n) || n > sharing::kMaxListedNames) std::abort();
  for (int i = 1; i <= n; ++i) {
    const std::string& name = list[static_cast<size_t>(i)];
    if (name.size() <= ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0) std::abort();
    if (!sharing::SafeExchangeName(name) || !sharing::LocalFileIn(*w, sharing::InFolder(*w), name)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string listing(reinterpret_cast<const char*>(data), size);
  sharing::FileNameList list;
  sharing::ParseOrganismFileList(listing, list);
  Check(list, ".gnm");
  sharing::ParsePopFileList(listing, list);
  Check(list, ".pop");
  return 0;
}
