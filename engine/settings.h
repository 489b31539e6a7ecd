// Settings record, species table and the cost table.
#pragma once

#include <cstdint>

#include "engine/records.h"

namespace engine {

struct SpeciesRecord {};

struct SimOptions {
  // temporary: replaced by the full settings record
  Bool16 DBEnable = kFalse;
  Bool16 DBExcludeVegs = kFalse;
  int32_t RobotNumberCounter = 0;
};

}  // namespace engine
