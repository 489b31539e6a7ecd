// Code of dna/ names the records and base helpers of the model floor (model/) without
// qualification: World, Robot, Bool16, Random, RoundToInt32 and the rest.
#pragma once

#include "model/fwd.h"

namespace dna {
using namespace model;
}  // namespace dna
