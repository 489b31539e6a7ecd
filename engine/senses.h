// What a robot feels: the sun, touch and taste by sector, pain and pleasure, body gain and loss,
// its own state and the time of day. The per-robot sense update also runs the eyes (vision.h).
#pragma once

#include <cstdint>

#include "engine/model_names.h"

namespace engine {

// Angle from the robot's heading to the point (x, y), clockwise as seen on the field, in
// 0..6.28 (the constants are 6.28, 3.14 and 1.57, not 2*pi and its fractions).
float RelativeBearing(const Robot& r, int32_t x, int32_t y);

// Sector of a relative bearing: 0 front, 1 right, 2 back, 3 left, -1 none (exactly on a bound).
int BearingSector(float bearing);

void SetSunSense(World& w, int16_t n);
void SetTouchSenses(World& w, int16_t n, int32_t x, int32_t y);
void SetTasteSenses(World& w, int16_t n, int32_t x, int32_t y, int16_t flavour);
void EraseSenses(World& w, int16_t n);
void UpdateSenses(World& w, int16_t n);

}  // namespace engine
