// Calls between core modules whose owners are not built yet. Each block has an empty default
// in seams.cpp; the module that builds the real function deletes its block from both files.
#pragma once

#include <cstdint>

namespace engine {

struct World;

// ---- ties: removes every tie of the robot at both ends ----
void DeleteAllTies(World& w, int16_t robot);

// ---- reproduction and death: the decorative burst of shots of a dying robot ----
void EmitDeathBurst(World& w, int16_t robot);

// seam: FindRadius — built by the motion module (cycle)
float FindRadius(World& w, float body);

// seam: SpeciesIndex — built by the interpreter module (dna_counts)
int16_t SpeciesIndex(World& w, int16_t robot);

// seam: AddRobotOfSpecies — built by the life module (reproduction)
void AddRobotOfSpecies(World& w, int16_t k, float& x, float& y);

}  // namespace engine
