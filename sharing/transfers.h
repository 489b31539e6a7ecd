// The teleporters' file exchange and the population summaries of the other simulations: what
// runs once per cycle after the teleporters moved, and the scan that refills the internet
// species and simulations (World::internet).
#pragma once

#include "sharing/model_names.h"

namespace sharing {

// Once per cycle after every teleporter has moved: inbound teleporters poll their folders and
// bring organisms in; the internet teleporter runs the periodic exchange with the sharing
// server.
void TeleporterTransfers(World& w);

// Rereads the population summaries (".pop") of the other simulations in "\Transfers\F1\":
// resets InternetSpeciesCount and InternetSimCount, then loads every summary that is not stale.
void ScanPopulationFiles(World& w);

}  // namespace sharing
