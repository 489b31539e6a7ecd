// Code of inspect/ names the records and base helpers of the model floor (model/) without
// qualification: World, Robot, Bool16, Random, RoundToInt32 and the rest.
#pragma once

#include "model/fwd.h"

namespace inspect {
using namespace model;
}  // namespace inspect
