// What a flying shot reaches and what it does there, and the two shot makers that live beside
// the robot update: the decay of corpses and the dumping of excess waste.
#pragma once

#include <cstdint>

#include "engine/model_names.h"

namespace engine {

// Folds the shot into the field at its edges and returns the robot it reaches during this
// cycle's move (0: none); on a hit the shot's position becomes the point of contact.
int16_t FindShotTarget(World& w, int32_t shot);

// The strength of a shot at impact: nrg / (range x 40) x value, 0 for a range of 0.
float ShotStrength(const Shot& s);

// The impacts, by shot kind, of shot `shot` on robot `target`.
void FeedingShotHit(World& w, int16_t target, int32_t shot);
void EnergyShotHit(World& w, int16_t target, int32_t shot);
void VenomShotHit(World& w, int16_t target, int32_t shot);
void WasteShotHit(World& w, int16_t target, int32_t shot);
void PoisonShotHit(World& w, int16_t target, int32_t shot);
void BodyShotHit(World& w, int16_t target, int32_t shot);

// One cycle of decay of a corpse whose body is above 0.
void DecayCorpse(World& w, int16_t robot);

// Throws out 500 waste as a waste shot (the waste ends at 31000).
void DumpWaste(World& w, int16_t robot);

}  // namespace engine
