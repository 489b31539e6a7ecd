// Birth and death: reproduction requests, the death test, the split of a parent into parent
// and child, the free-place test, the burst of a dying robot and the creation of a robot of a
// species at a given place.
#pragma once

#include <cstdint>

#include "engine/model_names.h"
#include "model/world.h"

namespace engine {

// Puts robot t's reproduction requests on the reproduction list.
void QueueReproduction(World& w, int16_t t);

// Turns a starved robot into a corpse (corpse mode) or marks it dead; robots marked dead go on
// the kill list.
void CheckDeath(World& w, int16_t t);

// Robot p (-1: the selected robot) gives birth with `share` percent of itself. Any failed
// condition leaves everything unchanged.
void Reproduce(World& w, int16_t p, int16_t share);

// Whether a robot of robot p's radius centred at (x, y) would overlap another robot, an
// obstacle or a field edge that does not wrap.
bool PlaceIsTaken(World& w, int32_t x, int32_t y, int16_t p);

// The twenty decorative shots of a dying robot.
void EmitDeathBurst(World& w, int16_t t);

// Adds a robot of species slot k at (x, y); k = -1 picks a random native vegetable species
// and a random place in its area, written back into x and y.
void AddRobotOfSpecies(World& w, int16_t k, float& x, float& y);

// During its first 15 cycles a child copies the early-life cell of its age (976 + age) from
// its parent, while its own cell is 0 and the parent's is not. The parent is the partner of
// the child's first tie when the child holds its passive end and the partner's number is the
// child's `par`.
void InheritEarlyLifeMemory(World& w, int16_t n);

}  // namespace engine
