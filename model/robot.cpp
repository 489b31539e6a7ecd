/*
 * Treats body as a sphere's volume, 905 * b * ln b, and solves for its radius.
 */
#include "model/robot.h"

#include <cmath>

#include "model/random.h"
#include "model/world.h"

namespace model {

float FindRadius(World& w, float body) {
  if (w.SimOpts.FixBotRadius != kFalse) return 60.0f;
  // Keeps the logarithm non-negative: body 0 gives ln 1 = 0, then radius 1.
  float b = body < 1.0f ? 1.0f : body;
  float radius = std::cbrt(b * std::log(b) * 905.0f * 3.0f * 0.25f / kPi);
  if (radius < 1.0f) radius = 1.0f;
  return radius;
}

}  // namespace model
