// Code of sharing/ names the records and base helpers of the model floor (model/) without
// qualification: World, Robot, Bool16, Random, RoundToInt32 and the rest.
#pragma once

namespace model {
struct World;
struct Robot;
struct Shot;
}  // namespace model

namespace sharing {
using namespace model;
}  // namespace sharing
