// The DNA counts that the senses show a robot about its own DNA (and other robots about it),
// and the species a robot belongs to.
#pragma once

#include <cstdint>

#include "dna/model_names.h"

namespace dna {

// Rebuilds `Robot.occurrences` 1..12 from the robot's DNA, runs the league's additions
// (dna/league_tokens.h) and copies counts 1..11 into cells 721..731.
void CountDnaCommands(World& w, int16_t robot);

// The first species whose name equals the robot's file name exactly, else `SpeciesCount`.
int16_t SpeciesIndex(World& w, int16_t robot);

}  // namespace dna
