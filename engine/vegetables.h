// Vegetables and the sun: day and night, the energy thresholds that raise or set the sun, the
// feeding of vegetables by light (with pond light falling with depth), and repopulation when too
// few vegetables are left.
#pragma once

#include <cstdint>

#include "engine/model_names.h"

namespace engine {

// Vegetable energy methods (SimOptions.VegNrgType).
enum VegEnergyType : int16_t {
  VegNrgPerCycle = 0,     // the light as it is
  VegNrgPerKiloBody = 1,  // per 1000 body points
  VegNrgQuadratic = 2,    // growing with the square of the body
};

// What the sun thresholds do (SimOptions.ThresholdMode).
enum SunThresholdMode : int16_t {
  ThresholdSuspendDayCycles = 0,
  ThresholdToggleSun = 1,
  ThresholdAdvanceSun = 2,
};

void RepopulateVegs(World& w);
void FeedVegs(World& w, int32_t light);

// The toolbar's sun button (pressed means night). Setting it to a new state runs its click
// action, which sets SimOptions.Daytime to whether the button is released; setting the state it
// already has does nothing. A user's click sets it to the other state.
void SetSunButtonPressed(World& w, bool pressed);

// Light a vegetable receives in one cycle: in pond mode it falls with depth and is 1 at night;
// otherwise it is the given light. Never negative.
float VegetableLight(const World& w, const Robot& r, int32_t light);

// Multiplier of the light by the vegetable energy method, as a double (the quadratic method is
// computed in double); 0 for an unknown method.
double VegetableEnergyFactor(int16_t method, float body);

}  // namespace engine
