#include "engine/seams.h"

#include "engine/world.h"

namespace engine {

// ---- ties (engine/ties) ----
void DeleteAllTies(World&, int16_t) {}

// ---- reproduction and death (engine/reproduction) ----
void EmitDeathBurst(World&, int16_t) {}

// seam: FindRadius — built by the motion module (cycle)
float FindRadius(World&, float) { return 0.0f; }

// seam: InitEGrid — built by the forces module (cycle)
void InitEGrid(World&) {}

// seam: SimCycle — built by the cycle module
void SimCycle(World&) {}

// seam: InitBuckets — built by the vision module (senses)
void InitBuckets(World&) {}

}  // namespace engine

namespace dna {

// seam: LoadDNA — built by the DNA file module (dnalang)
bool LoadDNA(engine::World&, std::string&, int16_t) { return false; }

}  // namespace dna

namespace storage {

// seam: AbsolutePath — built by the paths module (dnalang)
std::string AbsolutePath(const engine::World&, const std::string& path) { return path; }

}  // namespace storage
