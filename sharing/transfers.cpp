#include "sharing/transfers.h"

#include "model/world.h"

namespace sharing {

// The file exchange is not built yet: no folder is polled and no summary is read.
void TeleporterTransfers(World& /*w*/) {}

void ScanPopulationFiles(World& /*w*/) {}

}  // namespace sharing
