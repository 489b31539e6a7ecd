#include "engine/seams.h"

#include "engine/world.h"

namespace engine {

// seam: UpdateTeleporters — built by the teleporters module
void UpdateTeleporters(World&) {}

// seam: CheckTeleport — built by the teleporters module
void CheckTeleport(World&, int16_t) {}

// seam: MutateBot — built by the mutations module
void MutateBot(World&, int16_t, Bool16) {}

// seam: DeleteGene — built by the mutations module
bool DeleteGene(World&, int16_t, int16_t) { return false; }

// seam: InitBuckets — built by the vision module (senses)
void InitBuckets(World&) {}

// seam: DrawTeleporters — built by the teleporters module
void DrawTeleporters(World&) {}

}  // namespace engine

namespace dna {

// seam: MakeDnaGap — built by the mutations module (mutation_ops)
bool MakeDnaGap(engine::DNAArray&, int32_t, int32_t, int16_t&) { return false; }

// seam: NewSubSpecies — built by the mutations module
int16_t NewSubSpecies(engine::World&, int16_t) { return 0; }

// seam: SetDefaultMutationRates — built by the mutations module
void SetDefaultMutationRates(engine::MutationRates&) {}

}  // namespace dna
