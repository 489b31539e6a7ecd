/*
 * Turns a loaded world into a running one: it reseeds before anything else, then sets switches and
 * derived values, and primes the counts that the next cycle carries forward.
 */
#include "engine/resume_loaded.h"

#include <cmath>

#include "engine/forces.h"
#include "engine/motion.h"
#include "engine/numeric.h"
#include "engine/random.h"
#include "engine/world.h"

namespace engine {

void ResumeLoadedSimulation(World& w) {
  const double seed = w.SimOpts.UseUserSeed != kFalse ? static_cast<double>(w.SimOpts.UserSeedValue)
                                                      : w.Time().SecondsSinceMidnight();
  Reseed(w, seed);

  w.visualize = kTrue;
  w.Active = kTrue;
  w.MaxMem = 1000;
  w.SelectedRobot = 0;
  w.Hooks().DisableRobotsMenu();

  w.ShotSearchStart = 1;
  w.svc.NewShapeWidth = 0.2f;
  w.svc.NewShapeHeight = 0.2f;
  const float r = FindRadius(w, 32000.0f);
  // With MaxVel 60, reach is 2 * 60 + 40 = 160; an r of 120 then makes ShotHitRange 200.
  const float reach = 2.0f * w.SimOpts.MaxVel + 40.0f;
  w.ShotHitRange = std::sqrt(r * r + reach * reach);

  InitEGrid(w);

  w.RepopCounter = -static_cast<int32_t>(w.SimOpts.RepopCooldown);
  w.BotCount = RoundToInt16(w.SimOpts.Costs[DynamicCostTargetPopulation]);
  w.LastBotCount = w.BotCount;
}

}  // namespace engine
