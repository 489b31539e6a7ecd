// Settings record, species table and the cost table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/records.h"

namespace engine {

struct SpeciesRecord {
  // temporary: replaced by the full species record
  std::string Path;
  std::string Name;
};

struct SimOptions {
  // temporary: replaced by the full settings record
  int16_t SpeciesCount = 0;
  std::array<SpeciesRecord, 77> Specie{};
};

}  // namespace engine
