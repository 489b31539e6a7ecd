// Removing teleporters from their table (slots 1..TeleporterCount, without gaps).
#pragma once

#include <cstdint>

namespace model {

struct World;

// Removes teleporter i (1..TeleporterCount): the later ones move down by one, the freed last
// slot is marked free. When i is the selected teleporter the "Delete Teleporter" menu entry is
// disabled (the caller clears the selection). Other slots are left alone.
void DeleteTeleporter(World& w, int16_t i);

// Removes every teleporter and disables the "Delete Teleporter" menu entry.
void DeleteAllTeleporters(World& w);

}  // namespace model
