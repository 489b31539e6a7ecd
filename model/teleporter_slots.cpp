/*
 * Teleporters are kept packed in slots 1..TeleporterCount: adding fills the slot after the last,
 * deleting closes the gap. Slot numbers are therefore not lasting handles, since a deletion
 * renumbers the later ones.
 */
#include "model/teleporter_slots.h"

#include "model/colors.h"
#include "model/random.h"
#include "model/world.h"

namespace model {

namespace {

// Brings the count into 0..10 before it serves as an index or a loop bound: -3 gives 0, 15 gives
// 10.
int16_t UsedSlots(const World& w) {
  if (w.TeleporterCount < 0) return 0;
  return w.TeleporterCount > kMaxTeleporters ? static_cast<int16_t>(kMaxTeleporters)
                                             : w.TeleporterCount;
}

}  // namespace

int16_t AddTeleporter(World& w, int16_t inbound, int16_t outbound, float size, int16_t internet) {
  if (UsedSlots(w) + 1 > kMaxTeleporters) return -1;
  w.TeleporterCount = static_cast<int16_t>(UsedSlots(w) + 1);
  const int16_t k = w.TeleporterCount;
  Teleporter& t = w.TeleporterArray[k];
  // Nothing of a teleporter deleted from this slot lingers, except the highlight: the menu's
  // "Hilight Teleporters" sets it on all ten slots, so a new teleporter follows that choice.
  const Bool16 highlight = t.highlight;
  t = Teleporter{};
  t.highlight = highlight;
  t.exists = kTrue;
  const double fw = w.SimOpts.FieldWidth;
  const double fh = w.SimOpts.FieldHeight;
  // Width follows the field's proportions: a field 16000 by 12000 gives 0.75, so size 1000 becomes
  // 750 wide and 1000 high. A field of zero width gives 0 instead of a division by zero.
  const double a = fw != 0.0 ? fh / fw : 0.0;
  t.position.x = static_cast<float>(Random(w, 0, fw - w.shapeDialogs.NewTeleporterSize * a));
  t.position.y = static_cast<float>(Random(w, 0, fh - w.shapeDialogs.NewTeleporterSize));
  t.width = static_cast<float>(a * size);
  t.height = size;
  t.velocity = Vector{};
  t.color = colors::kWhite;
  t.inbound = inbound;
  t.outbound = outbound;
  t.internet = internet;
  t.driftx = kTrue;
  t.drifty = kTrue;
  t.teleportedout = 0;
  t.teleportedin = 0;
  return k;
}

void DeleteTeleporter(World& w, int16_t i) {
  // A count above 10 would make the loop below read past the array's last slot.
  if (i < 1 || i > w.TeleporterCount || w.TeleporterCount > kMaxTeleporters) return;
  // Deleting 2 of 4 copies 3 to 2 and 4 to 3, then frees slot 4.
  for (int k = i; k < w.TeleporterCount; ++k) w.TeleporterArray[k] = w.TeleporterArray[k + 1];
  w.TeleporterArray[w.TeleporterCount].exists = kFalse;
  w.TeleporterCount = static_cast<int16_t>(w.TeleporterCount - 1);
  if (i == w.SelectedTeleporter) w.Hooks().DisableDeleteTeleporterMenu();
}

void DeleteAllTeleporters(World& w) {
  // UsedSlots reads the count on each pass, so the count is zeroed only after the loop.
  for (int k = 1; k <= UsedSlots(w); ++k) w.TeleporterArray[k].exists = kFalse;
  w.TeleporterCount = 0;
  w.Hooks().DisableDeleteTeleporterMenu();
}

}  // namespace model
