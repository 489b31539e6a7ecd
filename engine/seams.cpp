#include "engine/seams.h"

#include "engine/world.h"

namespace engine {

// ---- ties (engine/ties) ----
void DeleteAllTies(World&, int16_t) {}

// ---- reproduction and death (engine/reproduction) ----
void EmitDeathBurst(World&, int16_t) {}

}  // namespace engine
