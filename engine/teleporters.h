// Teleporters: removing one from the table.
#pragma once

#include <cstdint>

namespace engine {

struct World;

// Removes teleporter i (1..TeleporterCount): the later ones move down by one, the freed last
// slot is marked free. When i is the selected teleporter the "Delete Teleporter" menu entry is
// disabled (the caller clears the selection). Other slots are left alone.
void DeleteTeleporter(World& w, int16_t i);

}  // namespace engine
