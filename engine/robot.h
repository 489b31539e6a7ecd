// Robot record.
#pragma once

#include "engine/records.h"

namespace engine {

struct Robot {
  Bool16 exist = kFalse;
};

}  // namespace engine
