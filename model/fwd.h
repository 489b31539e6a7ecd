// Declarations of the floor's main records, for headers that only name them.
#pragma once

namespace model {
struct World;
struct Robot;
struct Shot;
}  // namespace model
