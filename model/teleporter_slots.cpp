#include "model/teleporter_slots.h"

#include "model/world.h"

namespace model {

namespace {

int16_t UsedSlots(const World& w) {
  if (w.TeleporterCount < 0) return 0;
  return w.TeleporterCount > kMaxTeleporters ? static_cast<int16_t>(kMaxTeleporters)
                                             : w.TeleporterCount;
}

}  // namespace

void DeleteTeleporter(World& w, int16_t i) {
  if (i < 1 || i > w.TeleporterCount || w.TeleporterCount > kMaxTeleporters) return;
  for (int k = i; k < w.TeleporterCount; ++k) w.TeleporterArray[k] = w.TeleporterArray[k + 1];
  w.TeleporterArray[w.TeleporterCount].exists = kFalse;
  w.TeleporterCount = static_cast<int16_t>(w.TeleporterCount - 1);
  if (i == w.SelectedTeleporter) w.Hooks().DisableDeleteTeleporterMenu();
}

void DeleteAllTeleporters(World& w) {
  for (int k = 1; k <= UsedSlots(w); ++k) w.TeleporterArray[k].exists = kFalse;
  w.TeleporterCount = 0;
  w.Hooks().DisableDeleteTeleporterMenu();
}

}  // namespace model
