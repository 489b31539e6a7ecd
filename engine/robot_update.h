// The robot half of a cycle: the opening pass and three passes over the robot table with
// every per-robot step in its fixed order, the census, the queued reproductions and removals,
// the pruning of extinct species and the restart when nobody is left.
#pragma once

#include <cstdint>

#include "engine/model_names.h"
#include "model/world.h"

namespace engine {

void UpdateRiru(World& w);

// The census step for one live robot.
void CountRobotAndDecayCorpse(World& w, int16_t t);

// Carries out the reproduction list, then the kill list.
void ReproduceAndKill(World& w);

// Removes every species without living robots that is not native.
void PurgeExtinctSpecies(World& w);

// Removes species slot k, moving the slots above it (and the spare slot) down one place.
void RemoveSpecies(World& w, int16_t k);

// Appends an entry to the reproduction list: a robot slot, or the negated slot of one member
// of a sexual-reproduction pair. The robot's uniqueId is kept beside it.
void QueueReproEntry(World& w, int16_t entry);

// Appends a robot marked dead to the kill list.
void QueueKill(World& w, int16_t slot);

}  // namespace engine
