// Switches of the inspection windows that the engine reads (inspect/ owns their behaviour). The
// values are those the program starts with.
#pragma once

#include "model/records.h"

namespace model {

struct InspectionState {
  // The robot information window (datirob).
  struct InfoWindow {
    Bool16 ShowMemoryEarlyCycle = kFalse;  // refresh right after the DNA step, not after the cycle
  } datirob;
  Bool16 ConsoleTrace = kFalse;  // robots with an open console trace their executed genes
};

}  // namespace model
