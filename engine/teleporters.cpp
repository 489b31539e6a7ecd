#include "engine/teleporters.h"

#include "engine/world.h"

namespace engine {

void DeleteTeleporter(World& w, int16_t i) {
  if (i < 1 || i > w.TeleporterCount || w.TeleporterCount > kMaxTeleporters) return;
  for (int k = i; k < w.TeleporterCount; ++k) w.TeleporterArray[k] = w.TeleporterArray[k + 1];
  w.TeleporterArray[w.TeleporterCount].exists = kFalse;
  w.TeleporterCount = static_cast<int16_t>(w.TeleporterCount - 1);
  if (i == w.SelectedTeleporter) w.Hooks().DisableDeleteTeleporterMenu();
}

}  // namespace engine
