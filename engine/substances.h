// What a robot pays every cycle and what it makes: upkeep, shell, slime, venom and poison,
// waste and the memory damage it does, energy and body, ageing, the fixed and buoyancy
// commands, the virus timer, and sharing through the ties of a multibot.
//
// Each routine acts on one robot slot for one cycle: it reads the command cells the DNA left,
// clamps them, acts, clears them and mirrors the results into their cells.
#pragma once

#include <cstdint>

#include "engine/model_names.h"
#include "model/world.h"

namespace engine {

// Age, body and DNA upkeep; slime decay.
void ApplyUpkeepCosts(World& w, int16_t n);

// This cycle's paralysis and poisoning.
void ApplyVenomPoisonEffects(World& w, int16_t n);

// Venom, then poison, then shell, then slime, each when its command cell is not 0.
void ProduceSubstances(World& w, int16_t n);
void MakeShell(World& w, int16_t n);
void MakeSlime(World& w, int16_t n);
void MakeVenom(World& w, int16_t n);
void MakePoison(World& w, int16_t n);

// Vegetable waste, memory damage by waste, the waste limits.
void ManageWaste(World& w, int16_t n);
void CorruptMemoryByWaste(World& w, int16_t n);

// Energy-body conversion by the strbody and fdbody commands.
void ManageBody(World& w, int16_t n);
void StoreBody(World& w, int16_t n);
void FeedBody(World& w, int16_t n);

void ApplyEnergyCollapse(World& w, int16_t n);
void SetBuoyancy(World& w, int16_t n);
void SetFixed(World& w, int16_t n);
void AgeRobot(World& w, int16_t n);

// Virus timer and firing, the dnalen and genes cells, gene deletion.
void ManageVirusAndGenes(World& w, int16_t n);

// Length of gene number `gene` from its opening token to its "stop"; 0 when there is none.
int16_t GeneLength(World& w, int16_t n, int16_t gene);

// Sharing with the partner of tie slot `k`, run by the tie update.
void ShareEnergy(World& w, int16_t n, int16_t k);
void ShareWaste(World& w, int16_t n, int16_t k);
void ShareShell(World& w, int16_t n, int16_t k);
void ShareSlime(World& w, int16_t n, int16_t k);

// A vegetable turns half of its waste into energy while that keeps it below 32000.
void ConvertVegWaste(World& w, int16_t n);

}  // namespace engine
