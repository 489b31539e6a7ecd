// A robot's size and mass, its heading, and the integration of the cycle's impulse into
// velocity and position, with the motion cells the DNA reads.
#pragma once

#include <cstdint>

#include "engine/model_names.h"
#include "model/world.h"

namespace engine {


// mass = shell / 200 + body / 1000, within 1 .. 32000.
void CalcMass(World& w, int16_t n);

// Turns the heading from the turn cells or an absolute setaim command, charges the turn, keeps
// the spin in range and brakes it against the turn. Returns the new base heading.
float UpdateAim(World& w, int16_t n);

// Integrates impulse into velocity and position, then writes the motion cells.
void UpdatePosition(World& w, int16_t n);

// Clamps the value itself to +-32000 and returns it rounded to 16 bits.
int16_t ClampToShortRange(float& value);

// Field offsets of a displacement (a - b along the heading, c - d to its right).
int16_t AbsX(float angle, int16_t a, int16_t b = 0, int16_t c = 0, int16_t d = 0);
int16_t AbsY(float angle, int16_t a, int16_t b = 0, int16_t c = 0, int16_t d = 0);

}  // namespace engine
