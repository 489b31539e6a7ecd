#include "engine/seams.h"

#include "engine/world.h"

namespace engine {

// ---- ties (engine/ties) ----
void DeleteAllTies(World&, int16_t) {}

// ---- reproduction and death (engine/reproduction) ----
void EmitDeathBurst(World&, int16_t) {}

// seam: FindRadius — built by the motion module (cycle)
float FindRadius(World&, float) { return 0.0f; }

// seam: SpeciesIndex — built by the interpreter module (dna_counts)
int16_t SpeciesIndex(World&, int16_t) { return 0; }

// seam: AddRobotOfSpecies — built by the life module (reproduction)
void AddRobotOfSpecies(World&, int16_t, float&, float&) {}

}  // namespace engine
