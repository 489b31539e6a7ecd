// The contest's state that the engine reads (sharing/contest owns its behaviour). The values are
// those the program starts with.
#pragma once

#include <cstdint>

#include "model/records.h"

namespace model {

struct ContestState {
  Bool16 ContestMode = kFalse;
  float ContestTimer = 0.0f;  // cycles since the last contest check
  int16_t ContestPeriod = 10;
  int16_t ContestNumber = 0;  // current round, counted from 0
  int16_t ContestRounds = 5;
  Bool16 ContestDecided = kFalse;
};

}  // namespace model
