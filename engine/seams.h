// Calls between core modules whose owners are not built yet. Each block has an empty default
// in seams.cpp; the module that builds the real function deletes its block from both files.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct World;

// ---- ties: removes every tie of the robot at both ends ----
void DeleteAllTies(World& w, int16_t robot);

// ---- reproduction and death: the decorative burst of shots of a dying robot ----
void EmitDeathBurst(World& w, int16_t robot);

// seam: FindRadius — built by the motion module (cycle)
float FindRadius(World& w, float body);

// seam: InitEGrid — built by the forces module (cycle)
void InitEGrid(World& w);

// seam: SimCycle — built by the cycle module
void SimCycle(World& w);

// seam: InitBuckets — built by the vision module (senses)
void InitBuckets(World& w);

}  // namespace engine

namespace dna {

// seam: LoadDNA — built by the DNA file module (dnalang)
bool LoadDNA(engine::World& w, std::string& path, int16_t slot);

}  // namespace dna

namespace storage {

// seam: AbsolutePath — built by the paths module (dnalang)
std::string AbsolutePath(const engine::World& w, const std::string& path);

}  // namespace storage
