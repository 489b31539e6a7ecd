#include "engine/seams.h"

#include "engine/world.h"

namespace engine {

// seam: UpdateTeleporters — built by the teleporters module
void UpdateTeleporters(World&) {}

// seam: CheckTeleport — built by the teleporters module
void CheckTeleport(World&, int16_t) {}

// seam: InitBuckets — built by the vision module (senses)
void InitBuckets(World&) {}

// seam: DrawTeleporters — built by the teleporters module
void DrawTeleporters(World&) {}

}  // namespace engine

