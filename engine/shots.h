// Shooting and the shot table: turning a robot's shoot cells into a shot, making shots at a
// robot's edge or at a given point, the free-slot search with the table's growth, the per-cycle
// shot update and the compaction of the table.
#pragma once

#include <cstdint>

#include "engine/model_names.h"
#include "model/colors.h"
#include "model/memory_map.h"

namespace engine {

// Shot kinds with their own effect; 1..999 are information shots.
constexpr int16_t kShotFeeding = -1;
constexpr int16_t kShotEnergy = -2;
constexpr int16_t kShotVenom = -3;
constexpr int16_t kShotWaste = -4;
constexpr int16_t kShotPoison = -5;
constexpr int16_t kShotBody = -6;
constexpr int16_t kShotVirus = -7;
constexpr int16_t kShotDecorative = -100;

constexpr int32_t kColorWhite = colors::kWhite;    // energy shots
constexpr int32_t kColorCyan = colors::kCyan;      // virus shots
constexpr int32_t kColorYellow = colors::kYellow;  // poison shots sent back

// The cost of one shot: ShotFormationCost x CostX.
float ShotCost(const World& w);

// A cell index carried by a shot (target, poison or paralysis location): values above 1000 are
// brought into 1..1000; 1000 and below are kept (0 and below mean a random cell).
int16_t FoldCellAbove1000(int32_t t);

// The robot update's shoot step: shoots when the shoot cell is non-zero, then clears it.
void HandleShoot(World& w, int16_t robot);

// Turns the shoot cells into a shot, pays for it and clears shoot and shootval.
void Shoot(World& w, int16_t robot);

// Makes a shot leaving the robot's edge along its heading (or backshot/aimshoot). Returns its
// slot, or -1 when a virus shot cannot take its gene.
int32_t NewShot(World& w, int16_t robot, int16_t kind, int32_t value, float strength);

// Makes a shot at (x, y) with velocity (vx, vy) on behalf of the robot in slot shooter. A value
// above 32000 is lowered to 32000, in the caller's variable too.
void SpawnShot(World& w, int32_t x, int32_t y, int16_t vx, int16_t vy, int16_t kind, int16_t shooter,
               float& value, float energy, int32_t colour);

// A free slot, or ShotArrayBound + 1 when every slot is in use.
int32_t FirstFreeShot(World& w);

// One shot update: removes last cycle's impacts, hits, moves, ages and expires every shot,
// then compacts the table when it is mostly empty.
void UpdateShots(World& w);

// Packs the shots in use to the front of the table and re-attaches stored virus shots to their
// makers. Returns the number of shots packed.
int32_t CompactShots(World& w);

}  // namespace engine
