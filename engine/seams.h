// Calls between core modules whose owners are not built yet. Each block has an empty default
// in seams.cpp; the module that builds the real function deletes its block from both files.
#pragma once

#include <cstdint>
#include <string>

#include "engine/records.h"

namespace engine {

struct World;

// seam: ExecRobs — built by the dna interpreter module
void ExecRobs(World& w);

// seam: UpdateTeleporters — built by the teleporters module
void UpdateTeleporters(World& w);

// seam: CheckTeleport — built by the teleporters module
void CheckTeleport(World& w, int16_t n);

// seam: MutateBot — built by the mutations module
void MutateBot(World& w, int16_t n, Bool16 reproducing);

// seam: SpeciesIndex — built by the interpreter module (dna_counts)
int16_t SpeciesIndex(World& w, int16_t robot);

// seam: DeleteGene — built by the mutations module
bool DeleteGene(World& w, int16_t n, int16_t gene);

// seam: CountDnaCommands — built by the interpreter module (dna_counts)
void CountDnaCommands(World& w, int16_t robot);

}  // namespace engine

namespace dna {

// seam: LoadRobotFromDNA — built by the interpreter module (robot_dna)
int16_t LoadRobotFromDNA(engine::World& w, std::string& path);

// seam: DnaLength — built by the interpreter module (robot_dna)
int32_t DnaLength(const engine::DNAArray& dna);

// seam: GeneCount — built by the interpreter module (robot_dna)
int32_t GeneCount(const engine::DNAArray& dna);

// seam: GeneEnd — built by the interpreter module (robot_dna)
int32_t GeneEnd(const engine::DNAArray& dna, int32_t pos);

// seam: GenePosition — built by the interpreter module (robot_dna)
int32_t GenePosition(const engine::DNAArray& dna, int32_t n);

// seam: MakeDnaGap — built by the mutations module (mutation_ops)
bool MakeDnaGap(engine::DNAArray& dna, int32_t pos, int32_t n, int16_t& length);

// seam: NewSubSpecies — built by the mutations module
int16_t NewSubSpecies(engine::World& w, int16_t robot);

}  // namespace dna
