// A hash of the world state that later cycles depend on, for comparing runs.
#pragma once

#include <cstdint>

#include "engine/model_names.h"

namespace engine {

// FNV-1a over the robots, shots, obstacles, teleporters, the settings' counters and costs,
// the population counters and the random generator with its Gauss spare. Caches and indexes
// (decoded DNA, grids) are left out, so plain and accelerated runs must agree.
uint64_t WorldDigest(const World& w);

}  // namespace engine
