// One simulation cycle: the counters, the energy ring, the population samples, the dynamic
// cost controller with cost suspension, and the world's movers in their fixed order.
#pragma once

#include "engine/model_names.h"
#include "model/world.h"

namespace engine {

void SimCycle(World& w);

// Adds an amount to the current cycle's energy total: the sum is taken in double and stored
// rounded (halves to even) and saturated to 32 bits. A NaN amount is ignored.
void AddToEnergyHistory(World& w, double amount);

// The cost controller and cost suspension of one cycle for controlled population p (steps 4 to
// 6 of the cycle); SimCycle calls it, tests drive it alone.
void AdjustCosts(World& w, int16_t p);

}  // namespace engine
