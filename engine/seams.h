// Calls between core modules whose owners are not built yet. Each block has an empty default
// in seams.cpp; the module that builds the real function deletes its block from both files.
#pragma once

#include <cstdint>
#include <string>

#include "engine/records.h"

namespace engine {

struct World;

// seam: InitBuckets — built by the vision module (senses)
void InitBuckets(World& w);

}  // namespace engine

