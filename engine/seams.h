// Calls between core modules whose owners are not built yet. Each block has an empty default
// in seams.cpp; the module that builds the real function deletes its block from both files.
#pragma once

#include <cstdint>
#include <string>

#include "engine/records.h"

namespace engine {

struct World;

// seam: UpdateTeleporters — built by the teleporters module
void UpdateTeleporters(World& w);

// seam: CheckTeleport — built by the teleporters module
void CheckTeleport(World& w, int16_t n);

// seam: MutateBot — built by the mutations module
void MutateBot(World& w, int16_t n, Bool16 reproducing);

// seam: DeleteGene — built by the mutations module
bool DeleteGene(World& w, int16_t n, int16_t gene);

// seam: InitBuckets — built by the vision module (senses)
void InitBuckets(World& w);

// seam: DrawTeleporters — built by the teleporters module
void DrawTeleporters(World& w);

}  // namespace engine

namespace dna {

// seam: MakeDnaGap — built by the mutations module (mutation_ops)
bool MakeDnaGap(engine::DNAArray& dna, int32_t pos, int32_t n, int16_t& length);

// seam: NewSubSpecies — built by the mutations module
int16_t NewSubSpecies(engine::World& w, int16_t robot);

// seam: SetDefaultMutationRates — built by the mutations module
void SetDefaultMutationRates(engine::MutationRates& rates);

}  // namespace dna
