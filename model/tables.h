// Records of shots, obstacles and teleporters. Fields in their stored order and widths;
// booleans are 16-bit, -1 true and 0 false.
#pragma once

#include <cstdint>
#include <string>

#include "model/records.h"

namespace model {

// One entry of ShotArray. Kinds: 1..999 information (writes `value` into that cell),
// 0 empty information, -1 feeding, -2 energy, -3 venom, -4 waste, -5 poison, -6 body,
// -7 virus, -100 decorative.
struct Shot {
  Bool16 exists = kFalse;
  Vector position;
  Vector prevposition;
  Vector velocity;
  int16_t shooter = 0;  // robot slot of the maker, 0 for decorative shots
  int16_t age = 0;
  float nrg = 0.0f;
  float range = 0.0f;   // life in cycles
  int16_t value = 0;
  int32_t color = 0;    // blue-green-red
  int16_t kind = 0;
  Bool16 fromveg = kFalse;
  std::string fromspecies;
  int16_t targetloc = 0;
  int16_t targetval = 0;
  DNAArray dna;         // a virus shot's gene, from element 0, closed by the end token
  int16_t gene = 0;
  Bool16 stored = kFalse;
  Bool16 flash = kFalse;
};

constexpr int32_t kShotStartBound = 50;  // ShotArray starts with slots 0..50
constexpr int kShotColorEntries = 11;    // ShotColors indexed by kind + 10

// One axis-aligned rectangle of the field: [x, x + width] x [y, y + height].
struct Obstacle {
  Bool16 exists = kFalse;
  Vector position;  // top-left corner
  float width = 0.0f;
  float height = 0.0f;
  int32_t color = 0;  // blue-green-red
  Vector velocity;
};

constexpr int kObstacleSlots = 1001;  // ObstacleArray slots 0..1000, used from 1 without gaps
constexpr int kMaxObstacles = 1000;

struct Teleporter {
  Bool16 exists = kFalse;
  Vector position;  // top-left corner
  float width = 0.0f;
  float height = 0.0f;
  int32_t color = 0;
  Vector velocity;
  std::string path;  // folder of an outbound or inbound teleporter, stored form
  Bool16 inbound = kFalse;
  Bool16 outbound = kFalse;
  Bool16 intrasim = kFalse;
  Bool16 internet = kFalse;
  Bool16 driftx = kFalse;
  Bool16 drifty = kFalse;
  Bool16 highlight = kFalse;
  Bool16 teleportvegs = kFalse;
  Bool16 teleportcorpses = kFalse;
  Bool16 respectshapes = kFalse;
  int32_t teleportedout = 0;
  int32_t teleportedin = 0;
  Vector center;
  Bool16 teleportheterotrophs = kFalse;
  int16_t pollperiod = 0;
  int16_t botsperpoll = 0;
  int16_t pollcountdown = 0;
  int16_t sendquota = 0;
  Bool16 sendallowed = kFalse;
};

constexpr int kTeleporterSlots = 11;  // TeleporterArray slots 0..10, used from 1 without gaps
constexpr int kMaxTeleporters = 10;

}  // namespace model
