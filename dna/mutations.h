// Mutation settings and the mutation schedule: the default rates, the driver that runs the
// operators of a cycle or of a birth, point mutations on their geometric waiting time, the
// drift of the rates themselves, copy errors, the names of the mutation types and the
// numbering of sub-species. The operators themselves are in dna/mutation_ops.h.
#pragma once

#include <cstdint>
#include <string>

#include "dna/model_names.h"
#include "model/records.h"

namespace dna {

// Fills the rates, lengths and percentages with their defaults; MutEnabled is left as it is.
void SetDefaultMutationRates(model::MutationRates& rates);

// The name of a mutation type as the log shows it; "" outside 0..7.
std::string MutationTypeName(int32_t type);

// The next sub-species number of the robot's species (after 32000 comes -32000). A robot whose
// species lies outside the table keeps its sub-species.
int16_t NewSubSpecies(model::World& w, int16_t robot);

// Once per cycle for a living robot whose DNA runs (reproducing false), and once for each
// newborn (reproducing true). Nothing happens while the robot's mutations are disabled.
void MutateBot(model::World& w, int16_t n, model::Bool16 reproducing);

// MutateBot of a newborn whose parent asked for it through mrepro: every rate divided by 10 (a
// rate of 0 running at one in 1000) for this one call; the whole record is put back after.
void MutateBotBoosted(model::World& w, int16_t child);

// The steps of MutateBot.
void PointMutation(model::World& w, int16_t n);
void SchedulePointMutation(model::World& w, float u, int16_t n);
void DeltaMutation(model::World& w, int16_t n);
void CopyError(model::World& w, int16_t n);

// ---- shared by the operators ----

// How often a "draw again until it differs" loop may draw before the operation is given up.
constexpr int kRedrawLimit = 1000;

// Counts one mutation in Robot.mut and Robot.mo (each held at 32767 at most).
void CountMutation(model::Robot& r);

// A length drawn by Gauss(sd, mean), rounded, again until it is above 0. False when the draw
// limit passed without one (a mean below one half with no spread can never give one).
bool DrawPositiveLength(model::World& w, float sd, float mean, int32_t& length);

}  // namespace dna

namespace engine {
// Other engine modules call these by their plain names.
using dna::MutateBot;
using dna::SetDefaultMutationRates;
}  // namespace engine
