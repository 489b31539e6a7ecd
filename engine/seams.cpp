#include "engine/seams.h"

#include "engine/world.h"

namespace engine {

// seam: InitBuckets — built by the vision module (senses)
void InitBuckets(World&) {}

}  // namespace engine

