#include "engine/seams.h"

#include "engine/world.h"

namespace engine {

// seam: InitBuckets — built by the vision module (senses)
void InitBuckets(World&) {}

// seam: DrawTeleporters — built by the teleporters module
void DrawTeleporters(World&) {}

}  // namespace engine

