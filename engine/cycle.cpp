/*
 * Advances the world by one cycle. SimCycle first opens a fresh slot in the energy ring, so that
 * amounts passed to AddToEnergyHistory during the cycle land in it. It then lets AdjustCosts steer
 * the cost multiplier by the previous cycle's population, before the robots run their DNA and the
 * movers follow.
 */
#include "engine/cycle.h"

#include <cmath>

#include "dna/interpreter.h"
#include "engine/obstacles.h"
#include "engine/robot_update.h"
#include "engine/shots.h"
#include "engine/teleporters.h"
#include "engine/vegetables.h"
#include "model/numeric.h"

namespace engine {

void AddToEnergyHistory(World& w, double amount) {
  if (std::isnan(amount)) return;  // a broken value must not wipe the cycle's total
  int32_t& entry = w.EnergyHistory[w.EnergyHistoryIndex];
  entry = RoundToInt32(static_cast<double>(entry) + amount);
}

void AdjustCosts(World& w, int16_t p) {
  auto& costs = w.SimOpts.Costs;
  SimOptions& o = w.SimOpts;

  if (w.SimOpts.TotalCycles % 10 == 0) {
    // Copies from the old end down, as the other direction would spread the newest sample over
    // all. With one call per cycle, entry 10 is then 90 to 99 cycles old.
    for (int k = 10; k >= 2; --k) w.PopSamples[k] = w.PopSamples[k - 1];
    w.PopSamples[1] = p;
  }

  if (costs[DynamicCosts] != 0.0f) {
    const float target = costs[DynamicCostTargetPopulation];
    const float d = static_cast<float>(p) - target;
    const float upper = target * costs[DynamicCostsRangeU] / 100.0f;
    const float lower = target * costs[DynamicCostsRangeL] / 100.0f;
    const int16_t oldest = w.PopSamples[10];

    if (p == oldest) {
      // The hold reaches 0 only after the population has equalled the oldest sample for ten cycles
      // in a row; any difference restarts it.
      if (w.DynCostHold > 0) --w.DynCostHold;  // only "<= 0" matters; never underflows
    } else {
      w.DynCostHold = 10;
    }

    // With target 100 and an upper range of 20, costs can rise from 121 robots on, but only if the
    // population has grown or the hold has run out. A population already shrinking is left alone.
    const bool raise = d > upper && (oldest < p || w.DynCostHold <= 0);
    const bool lower_ = d < -lower && (oldest > p || w.DynCostHold <= 0);
    if (raise || lower_) {
      const float excess = d > upper ? d - upper : std::fabs(d) - lower;
      const float sign = d > 0.0f ? 1.0f : (d < 0.0f ? -1.0f : 0.0f);
      // An excess of 10 at sensitivity 50 moves the multiplier by 0.00005.
      float costx = costs[CostX] + sign * excess * 0.0000001f * costs[DynamicCostSensitivity];
      if (costx < 0.0f) costx = 0.0f;
      costs[CostX] = costx;
      w.DynCostHold = 10;
    }
  }

  // The test for a nonzero multiplier keeps the next cycle from saving the suspended 0 over the
  // real value.
  if (static_cast<float>(p) < costs[BotNoCostThreshold] && costs[CostX] != 0.0f) {
    w.CostsSuspended = kTrue;
    o.SavedCostX = costs[CostX];
    costs[CostX] = 0.0f;
  } else if (static_cast<float>(p) > costs[CostReinstate] && w.CostsSuspended != kFalse) {
    w.CostsSuspended = kFalse;
    costs[CostX] = o.SavedCostX;
  }
}

void SimCycle(World& w) {
  SimOptions& o = w.SimOpts;

  // Counters.
  o.TotalCycles += 1;
  w.MutCyc += 1;

  // Energy ring: keep the total the previous cycle filled, start this cycle's slot.
  w.LastTotalEnergy = w.EnergyHistory[w.EnergyHistoryIndex];
  w.EnergyHistoryIndex = static_cast<int16_t>(o.TotalCycles % 100);
  // A remainder takes the sign of the dividend, so a negative cycle counter would give a negative
  // index: -5 becomes 95.
  if (w.EnergyHistoryIndex < 0) w.EnergyHistoryIndex += 100;
  w.EnergyHistory[w.EnergyHistoryIndex] = 0;

  // The population the cost controller steers.
  int32_t pop = w.LastBotCount;
  if (o.Costs[DynamicCostsIncludePlants] != 0.0f) pop += w.LastVegCount;
  const int16_t p = ClampToInt16(pop);

  // Population samples, cost controller, cost suspension.
  AdjustCosts(w, p);

  // Every robot runs its DNA.
  dna::ExecRobs(w);

  // The robot information window shows the memory right after the DNA ran.
  if (w.Hooks().InfoWindowVisible() && w.inspection.datirob.ShowMemoryEarlyCycle != kFalse) {
    w.Hooks().InfoUpdate(w.SelectedRobot);
  }

  UpdateShots(w);
  UpdateRiru(w);

  if (w.ObstacleCount > 0) MoveObstacles(w);
  if (w.TeleporterCount > 0) UpdateTeleporters(w);
  if (w.LastVegCount > 0 && w.LastVegCount < o.MinVeg) RepopulateVegs(w);
  FeedVegs(w, o.VegNrg);
}

}  // namespace engine
