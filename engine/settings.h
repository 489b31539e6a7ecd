// Settings record, species table and the cost table.
#pragma once

#include "engine/records.h"

namespace engine {

struct SpeciesRecord {};

struct SimOptions {};

}  // namespace engine
