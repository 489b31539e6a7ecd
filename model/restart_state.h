// Restarts of the simulation (the main loop in ui/main and the contests in sharing/ request
// them; engine/sim_control starts the new simulation). The values are those the program starts
// with.
#pragma once

#include <cstdint>

#include "model/records.h"

namespace model {

struct RestartState {
  Bool16 RestartWhenDead = kFalse;  // the options dialog's "restart when all are dead"
  Bool16 RestartRequest = kFalse;   // the running main loop returns after this cycle
  int32_t RestartCount = 0;
};

}  // namespace model
