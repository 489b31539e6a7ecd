// Adding teleporters to their table and removing them (slots 1..TeleporterCount, without gaps).
#pragma once

#include <cstdint>

namespace model {

struct World;

// Appends a teleporter at a random place of the field (the room left for it is taken from the
// dialog's NewTeleporterSize); returns its slot, or -1 when there are already 10. The caller
// sets the path, the intra-simulation flag, drift flags, what it takes and the polling. The
// slot's highlight (set on all slots by "Hilight Teleporters") is kept.
int16_t AddTeleporter(World& w, int16_t inbound, int16_t outbound, float size, int16_t internet);

// Removes teleporter i (1..TeleporterCount): the later ones move down by one, the freed last
// slot is marked free. When i is the selected teleporter the "Delete Teleporter" menu entry is
// disabled (the caller clears the selection). Other slots are left alone.
void DeleteTeleporter(World& w, int16_t i);

// Removes every teleporter and disables the "Delete Teleporter" menu entry.
void DeleteAllTeleporters(World& w);

}  // namespace model
