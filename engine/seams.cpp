#include "engine/seams.h"

#include "engine/world.h"

namespace engine {

// seam: ExecRobs — built by the dna interpreter module
void ExecRobs(World&) {}

// seam: UpdateTeleporters — built by the teleporters module
void UpdateTeleporters(World&) {}

// seam: CheckTeleport — built by the teleporters module
void CheckTeleport(World&, int16_t) {}

// seam: MutateBot — built by the mutations module
void MutateBot(World&, int16_t, Bool16) {}

// seam: SpeciesIndex — built by the interpreter module (dna_counts)
int16_t SpeciesIndex(World&, int16_t) { return 0; }

// seam: DeleteGene — built by the mutations module
bool DeleteGene(World&, int16_t, int16_t) { return false; }

// seam: CountDnaCommands — built by the interpreter module (dna_counts)
void CountDnaCommands(World&, int16_t) {}

}  // namespace engine

namespace dna {

// seam: GenePosition — built by the interpreter module (robot_dna)
int32_t GenePosition(const engine::DNAArray&, int32_t) { return 0; }

// seam: MakeDnaGap — built by the mutations module (mutation_ops)
bool MakeDnaGap(engine::DNAArray&, int32_t, int32_t, int16_t&) { return false; }

// seam: NewSubSpecies — built by the mutations module
int16_t NewSubSpecies(engine::World&, int16_t) { return 0; }

// seam: LoadRobotFromDNA — built by the interpreter module (robot_dna)
int16_t LoadRobotFromDNA(engine::World&, std::string&) { return -1; }

// seam: DnaLength — built by the interpreter module (robot_dna)
int32_t DnaLength(const engine::DNAArray& dna) {
  for (size_t p = 1; p < dna.size() && p <= 32000; ++p) {
    if (dna[p].type == 10 && dna[p].value == 1) return static_cast<int32_t>(p);
  }
  return dna.size() > 32000 ? 32001 : static_cast<int32_t>(dna.size());
}

// seam: GeneCount — built by the interpreter module (robot_dna)
int32_t GeneCount(const engine::DNAArray& dna) {
  int32_t n = 0;
  for (size_t p = 1; p < dna.size() && p <= 32000; ++p) {
    if (dna[p].type == 10 && dna[p].value == 1) break;
    if (dna[p].type == 9 && (dna[p].value == 2 || dna[p].value == 3)) ++n;
  }
  return n;
}

// seam: GeneEnd — built by the interpreter module (robot_dna)
int32_t GeneEnd(const engine::DNAArray& dna, int32_t pos) {
  for (size_t p = pos < 1 ? 1 : static_cast<size_t>(pos); p < dna.size() && p <= 32000; ++p) {
    if ((dna[p].type == 9 && dna[p].value == 4) || dna[p].type == 10) return static_cast<int32_t>(p);
  }
  return 32001;
}

}  // namespace dna
