// Ties between robots: making, hardening and deleting them, the per-cycle tie update with its
// commands and transfers, writing into a tied robot's memory and the tie senses.
//
// A robot's ties fill its slots 1, 2, ... without gaps (slot 0 unused, slot 10 always empty);
// each tie has an end in both robots, pointing at each other by robot slot.
#pragma once

#include <cstdint>

#include "engine/model_names.h"
#include "model/world.h"

namespace engine {

// The `tie` command: ties the robot to the robot it last saw, when close enough.
void HandleTieCommand(World& w, int16_t a);

// Ties robot a to robot b with the given natural length limit, countdown and number at a's
// end. The attempt costs b 20 slime and a the tie formation cost whether or not it holds.
// Always returns 0.
int16_t MakeTie(World& w, int16_t a, int16_t b, int32_t length, int16_t countdown, int16_t port);

// Hardens robot a's end in slot k into a rigid joint; a becomes part of a multibot.
void BindTie(World& w, int16_t a, int16_t k);

// Removes the tie between a and b at both ends.
void DeleteTie(World& w, int16_t a, int16_t b);
// Removes every tie of the robot.
void DeleteAllTies(World& w, int16_t robot);

// The first slot of robot k whose partner is n and whose countdown is below 1; 0 when none.
int16_t FindReverseTie(World& w, int16_t k, int16_t n);

// The per-cycle tie update of one live robot.
void UpdateTies(World& w, int16_t a);

// The `tieang` and `tielen` commands for one tie, taken from `cell` and clearing it.
void SetTieAngle(World& w, int16_t a, int16_t k, int cell);
void SetTieLength(World& w, int16_t a, int16_t k, int cell);

// The positive `tieloc` command: writes into the partner's memory.
void WriteTiedMemory(World& w, int16_t a);

// The partner senses of the tie selected by `readtie`.
void ReadTie(World& w, int16_t a);
void CopyTiedRobotSenses(World& w, int16_t a, int16_t k);

// The `tieang` and `tielen` senses.
void UpdateTieSenses(World& w, int16_t a);

// The colour halfway to white.
int32_t LightenColour(int32_t colour);

}  // namespace engine
