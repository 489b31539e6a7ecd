#include "engine/seams.h"

#include "engine/world.h"

namespace engine {

// ---- ties (engine/ties) ----
void DeleteAllTies(World&, int16_t) {}

// ---- reproduction and death (engine/reproduction) ----
void EmitDeathBurst(World&, int16_t) {}

// seam: ExecRobs — built by the dna interpreter module
void ExecRobs(World&) {}

// seam: UpdateShots — built by the shots module
void UpdateShots(World&) {}

// seam: HandleShoot — built by the shots module
void HandleShoot(World&, int16_t) {}

// seam: DecayCorpse — built by the shots module
void DecayCorpse(World&, int16_t) {}

// seam: DeleteTie — built by the life module (ties)
void DeleteTie(World&, int16_t, int16_t) {}

// seam: BindTie — built by the life module (ties)
void BindTie(World&, int16_t, int16_t) {}

// seam: UpdateTeleporters — built by the teleporters module
void UpdateTeleporters(World&) {}

// seam: CheckTeleport — built by the teleporters module
void CheckTeleport(World&, int16_t) {}

// seam: ApplyUpkeepCosts — built by the life module
void ApplyUpkeepCosts(World&, int16_t) {}

// seam: ApplyVenomPoisonEffects — built by the life module
void ApplyVenomPoisonEffects(World&, int16_t) {}

// seam: SetFixed — built by the life module
void SetFixed(World&, int16_t) {}

// seam: ManageVirusAndGenes — built by the life module
void ManageVirusAndGenes(World&, int16_t) {}

// seam: ProduceSubstances — built by the life module
void ProduceSubstances(World&, int16_t) {}

// seam: ManageWaste — built by the life module
void ManageWaste(World&, int16_t) {}

// seam: ManageBody — built by the life module
void ManageBody(World&, int16_t) {}

// seam: ApplyEnergyCollapse — built by the life module
void ApplyEnergyCollapse(World&, int16_t) {}

// seam: SetBuoyancy — built by the life module
void SetBuoyancy(World&, int16_t) {}

// seam: AgeRobot — built by the life module
void AgeRobot(World&, int16_t) {}

// seam: WriteTiedMemory — built by the life module
void WriteTiedMemory(World&, int16_t) {}

// seam: ReadTie — built by the life module
void ReadTie(World&, int16_t) {}

// seam: UpdateTies — built by the life module
void UpdateTies(World&, int16_t) {}

// seam: UpdateTieSenses — built by the life module
void UpdateTieSenses(World&, int16_t) {}

// seam: HandleTieCommand — built by the life module
void HandleTieCommand(World&, int16_t) {}

// seam: QueueReproduction — built by the life module
void QueueReproduction(World&, int16_t) {}

// seam: CheckDeath — built by the life module
void CheckDeath(World&, int16_t) {}

// seam: Reproduce — built by the life module
void Reproduce(World&, int16_t, int16_t) {}

// seam: InheritEarlyLifeMemory — built by the life module
void InheritEarlyLifeMemory(World&, int16_t) {}

// seam: SpeciesIndex — built by the interpreter module (dna_counts)
int16_t SpeciesIndex(World&, int16_t) { return 0; }

// seam: AddRobotOfSpecies — built by the life module (reproduction)
void AddRobotOfSpecies(World&, int16_t, float&, float&) {}

// seam: CountDnaCommands — built by the interpreter module (dna_counts)
void CountDnaCommands(World&, int16_t) {}

}  // namespace engine

namespace dna {

// seam: DnaLength — built by the interpreter module (robot_dna)
int32_t DnaLength(const engine::DNAArray&) { return 0; }

// seam: GeneCount — built by the interpreter module (robot_dna)
int32_t GeneCount(const engine::DNAArray&) { return 0; }

// seam: GeneEnd — built by the interpreter module (robot_dna)
int32_t GeneEnd(const engine::DNAArray&, int32_t) { return 0; }

// seam: GenePosition — built by the interpreter module (robot_dna)
int32_t GenePosition(const engine::DNAArray&, int32_t) { return 0; }

}  // namespace dna
