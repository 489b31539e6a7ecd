// Robot record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/records.h"

namespace engine {

struct Robot {
  Bool16 exist = kFalse;

  // temporary: replaced by the full robot record
  int16_t shape = 0;
  Bool16 NewMove = kFalse;
  std::array<Variable, 101> defs{};
  int16_t nextDef = 0;
  std::array<int16_t, 1001> mem{};
  DNAArray dna;
  int16_t mut = 0;
  int16_t gennum = 0;
  std::string FName;
  int16_t DnaLen = 0;
};

}  // namespace engine
