// Random numbers, vectors and angles.
#pragma once

#include <cstdint>

namespace engine {

// The uniform generator's state and the Gauss spare, kept in the world.
struct RandomState {
  uint64_t state = 0;
};

}  // namespace engine
