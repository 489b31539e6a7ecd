// The forces of the world on a robot (attraction, friction, fluid drag, Brownian kicks,
// buoyancy, gravity, voluntary thrust), the added mass of the fluid, and the environment grid
// whose cells give each place its own friction, buoyancy and Brownian strength.
#pragma once

#include <cstdint>

#include "engine/model_names.h"
#include "model/world.h"

namespace engine {

// Indexes of the used values of an environment-grid cell.
constexpr int kEGridFriction = 2;
constexpr int kEGridBuoyancy = 3;
constexpr int kEGridBrownian = 9;

// All forces on robot r, in their fixed order; called for live robots that are not fixed.
void ApplyForces(World& w, int16_t r);

void ApplyPlanetEaters(World& w, int16_t r);
void ApplyFriction(World& w, int16_t r);
void ApplyFluidDrag(World& w, int16_t r);
void ApplyBrownianMotion(World& w, int16_t r);
void ApplyBuoyancy(World& w, int16_t r);
void ApplyGravity(World& w, int16_t r);
void ApplyVoluntaryForces(World& w, int16_t r);

// Drag coefficient of a sphere by its Reynolds number.
float DragCoefficient(World& w, float speed, float radius);

// Half the mass of the fluid the robot displaces; 0 without a fluid.
void CalcAddedMass(World& w, int16_t r);

// Fills the environment grid from the settings (three draws per filled cell).
void InitEGrid(World& w);

// The grid cell of a position; indexes are kept inside the grid.
int16_t EGridCellX(const World& w, const Vector& position);
int16_t EGridCellY(const World& w, const Vector& position);

}  // namespace engine
