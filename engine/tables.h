// Records of shots, obstacles and teleporters.
#pragma once

#include "engine/records.h"

namespace engine {

struct Shot {};
struct Obstacle {};
struct Teleporter {};

}  // namespace engine
