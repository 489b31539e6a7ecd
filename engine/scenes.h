// Small worlds built by code, shared by the tests, the benchmarks and the headless runner so
// that every tool measures the same thing.
#pragma once

#include <cstdint>

#include "engine/model_names.h"
#include "model/records.h"

namespace engine {

namespace scenes {

// A DNA of `genes` genes drawn from `seed`: mostly well-formed genes (conditions, bodies with
// arithmetic and stores to cells all over the memory), with stray tokens of every type and
// value mixed in. The same seed gives the same DNA.
DNAArray RandomGenome(uint64_t seed, int genes);

// Fills slots 1..count with live robots, each with its own random genome, random memory and a
// place in a 16000 x 12000 field, and gives conditions and stores a cost.
void FillWithRandomGenomes(World& w, int count, uint64_t seed, int genes);

// As FillWithRandomGenomes, but the genomes descend from `ancestors` random genomes, each
// robot's copy changed by a few point changes of tokens, as a population of a few species
// with mutations has them.
void FillWithGenomeFamilies(World& w, int count, uint64_t seed, int genes, int ancestors);

// A running 16000 x 12000 world of the start-up settings with `robots` robots of random
// genomes (as FillWithRandomGenomes), shapes and teleporters: six shapes of random size and
// colour, the trash compactor's two walls closing in, and three teleporters — a drifting
// intra-simulation one, a fixed inbound one of size 500 and an outbound one that takes only
// vegetables and corpses. Shape drift is on. Built from `seed` without drawing from the
// world's random stream; working settings equal the live ones.
void FillWithShapesAndTeleporters(World& w, uint64_t seed, int robots);

}  // namespace scenes
}  // namespace engine
