/*
 * Decides each cycle whether the sun is up, feeds living vegetables from its light, and adds new
 * robots in batches after a cooldown. FeedVegs settles the sun from the energy thresholds and the
 * day cycle, passes the result to SetSunButtonPressed, and only then hands out light as energy and
 * body. VegetableLight gives the light at a robot's place and VegetableEnergyFactor scales it by
 * body. RepopulateVegs runs apart from this, with its own counter kept in the world.
 */
#include "engine/vegetables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/motion.h"
#include "engine/reproduction.h"
#include "model/numeric.h"
#include "model/world.h"

namespace engine {

namespace {

// a of the quadratic method: 8246337 / 2^47, so that the factor is exactly 1 at 1000 body points.
constexpr double kQuadraticA = 8246337.0 / 140737488355328.0;

}  // namespace

void RepopulateVegs(World& w) {
  int64_t counter = static_cast<int64_t>(w.RepopCounter) + 1;
  w.RepopCounter = ClampToInt32(counter);
  if (w.RepopCounter < w.SimOpts.RepopCooldown) return;

  for (int i = 0; i < w.SimOpts.RepopAmount; ++i) {
    if (w.Active == kFalse) continue;
    float x = 0.0f;
    float y = 0.0f;
    AddRobotOfSpecies(w, -1, x, y);
    // Raised for the attempt even when no vegetable could be added; the next census recounts.
    w.VegCount = static_cast<decltype(w.VegCount)>(w.VegCount + 1);
  }

  // Subtracting the cooldown, not zeroing, keeps any excess: a counter of 25 with a cooldown of 10
  // leaves 15, so the next call adds robots again.
  counter = static_cast<int64_t>(w.RepopCounter) - w.SimOpts.RepopCooldown;
  w.RepopCounter = ClampToInt32(counter);
}

void SetSunButtonPressed(World& w, bool pressed) {
  const Bool16 state = ToBool16(pressed);
  if (w.SunButtonPressed == state) return;
  w.SunButtonPressed = state;
  // The click action: released means the sun is up.
  w.SimOpts.Daytime = ToBool16(!pressed);
}

float VegetableLight(const World& w, const Robot& r, int32_t light) {
  float L;
  if (w.SimOpts.PondMode != kFalse) {
    // Depth steps are 2000 units: y = 6000 gives d = 4, and a Gradient of 2 then divides the light
    // by 16. The floor of 1 keeps places above the top from getting a zero or negative base.
    int32_t d = RoundToInt32(r.pos.y / 2000.0f + 1.0f);
    if (d < 1) d = 1;
    const float day = w.SimOpts.Daytime != kFalse ? 1.0f : 0.0f;
    const float fall =
        static_cast<float>(std::pow(static_cast<double>(d), static_cast<double>(w.SimOpts.Gradient)));
    L = static_cast<float>(w.SimOpts.LightIntensity) / fall * day + 1.0f;
  } else {
    L = static_cast<float>(light);
  }
  // The negated test also turns NaN into 0, which a plain L < 0 would let through.
  if (!(L >= 0.0f)) L = 0.0f;
  return L;
}

double VegetableEnergyFactor(int16_t method, float body) {
  switch (method) {
    case VegNrgPerCycle:
      return 1.0;
    case VegNrgPerKiloBody:
      return static_cast<double>(body / 1000.0f);
    case VegNrgQuadratic: {
      const double b = static_cast<double>(body);
      // The constant term keeps a small body fed: the factor is about 0.94 at body 0, 1 at 1000
      // and about 1.18 at 2000.
      return kQuadraticA * b * b + (1.0 - 1000000.0 * kQuadraticA);
    }
    default:
      return 0.0;
  }
}

void FeedVegs(World& w, int32_t light) {
  SimOptions& so = w.SimOpts;
  bool sun = so.Daytime != kFalse;
  bool suspended = false;

  if (static_cast<double>(w.LastTotalEnergy) < static_cast<double>(so.SunUpThreshold) &&
      so.SunUp != kFalse) {
    switch (so.ThresholdMode) {
      case ThresholdSuspendDayCycles:
        sun = true;
        suspended = true;
        break;
      case ThresholdToggleSun:
        so.Daytime = kTrue;
        sun = true;
        break;
      case ThresholdAdvanceSun:
        so.Daytime = kTrue;
        sun = true;
        // Restarting the counter makes the day cycle measure its period from this sunrise.
        so.DayCounter = 0;
        break;
      default:
        break;
    }
  } else if (static_cast<double>(w.LastTotalEnergy) > static_cast<double>(so.SunDownThreshold) &&
             so.SunDown != kFalse) {
    switch (so.ThresholdMode) {
      case ThresholdSuspendDayCycles:
        sun = false;
        suspended = true;
        break;
      case ThresholdToggleSun:
        so.Daytime = kFalse;
        sun = false;
        break;
      case ThresholdAdvanceSun:
        so.Daytime = kFalse;
        sun = false;
        so.DayCounter = 0;
        break;
      default:
        break;
    }
  }

  // With both thresholds enabled in this mode, the day cycle stays halted even while the energy
  // lies between them.
  if (so.ThresholdMode == ThresholdToggleSun && so.SunUp != kFalse && so.SunDown != kFalse) suspended = true;

  if (so.DayCycles != kFalse && !suspended) {
    so.DayCounter = ClampToInt32(static_cast<int64_t>(so.DayCounter) + 1);
    // The test is strict, so a period of 100 flips the sun on the 101st counted cycle.
    if (so.DayCounter > so.DayPeriod) {
      so.Daytime = ToBool16(so.Daytime == kFalse);
      so.DayCounter = 0;
    }
    sun = so.Daytime != kFalse;
  }

  // Must come before the return, so that nightfall reaches the button too.
  SetSunButtonPressed(w, !sun);
  if (!sun) return;

  // The share of the light that goes to body, at ten units a point: share 0.5, light 40 and factor
  // 1 add 20 energy and 2 body.
  const float share = so.BodyNrgDist;
  const int high = std::min<int>(w.HighestRobotSlot, static_cast<int>(w.RobotArray.size()) - 1);
  for (int i = 1; i <= high; ++i) {
    Robot& r = w.RobotArray[i];
    if (r.exist == kFalse || r.veg == kFalse || !(r.nrg > 0.0f)) continue;
    const float L = VegetableLight(w, r, light);
    if (so.VegNrgType == VegNrgQuadratic) {
      // The quadratic method works in double throughout.
      const double k = VegetableEnergyFactor(so.VegNrgType, r.body);
      const double l = static_cast<double>(L);
      r.nrg = static_cast<float>(static_cast<double>(r.nrg) + static_cast<double>(1.0f - share) * l * k);
      r.body = static_cast<float>(static_cast<double>(r.body) + static_cast<double>(share) * l * k / 10.0);
    } else {
      // Narrowed to float before multiplying, so merging this with the double branch could change
      // the rounding.
      const float k = static_cast<float>(VegetableEnergyFactor(so.VegNrgType, r.body));
      r.nrg = r.nrg + (1.0f - share) * L * k;
      r.body = r.body + share * L * k / 10.0f;
    }
    if (r.nrg > 32000.0f) r.nrg = 32000.0f;
    if (r.body > 32000.0f) r.body = 32000.0f;
    // Computed after the cap, so the radius matches the stored body.
    r.radius = FindRadius(w, r.body);
  }
}

}  // namespace engine
