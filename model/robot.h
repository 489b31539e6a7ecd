// Robot record: one slot of the robot table. Fields in their stored order and widths;
// booleans are 16-bit, -1 true and 0 false.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/records.h"
#include "model/settings.h"

namespace model {

constexpr int kMemCells = 1001;     // mem 0..1000; DNA reaches 1..1000
constexpr int kOccurrences = 21;    // occurrences 0..20
constexpr int kDefSlots = 101;      // defs 0..100, filled from 1

struct Robot {
  Bool16 exist = kFalse;
  float radius = 0.0f;
  int16_t shape = 0;
  Bool16 veg = kFalse;
  Bool16 wall = kFalse;
  Bool16 corpse = kFalse;
  Bool16 fixed = kFalse;
  Bool16 eyesRead = kFalse;
  Bool16 NewMove = kFalse;
  Vector pos;
  Vector vel;
  Vector impulse;
  Vector resImpulse;
  float staticFriction = 0.0f;
  float addedMass = 0.0f;
  float aim = 0.0f;
  Vector aimVector;
  float skinCacheAim = 0.0f;
  float spin = 0.0f;
  float spare = 0.0f;
  std::array<Tie, kTieSlots> ties{};
  std::array<int16_t, kOccurrences> occurrences{};
  float nrg = 0.0f;
  float prevNrg = 0.0f;
  float body = 0.0f;
  float prevBody = 0.0f;
  float clusterBody = 0.0f;
  float mass = 0.0f;
  float shell = 0.0f;
  float slime = 0.0f;
  float waste = 0.0f;
  float pwaste = 0.0f;
  float poison = 0.0f;
  float venom = 0.0f;
  Bool16 paralyzed = kFalse;
  float paralyzeTime = 0.0f;
  float numties = 0.0f;
  Bool16 multibot = kFalse;
  Bool16 poisoned = kFalse;
  float poisonTime = 0.0f;
  float buoyancy = 0.0f;
  int16_t decayCount = 0;
  int32_t kills = 0;
  Bool16 dead = kFalse;
  int16_t poisonLoc = 0;
  int16_t paralyzeLoc = 0;
  int16_t paralyzeVal = 0;
  int32_t vtimer = 0;
  std::array<Variable, kDefSlots> defs{};
  int16_t nextDef = 0;
  std::array<int16_t, kMemCells> mem{};
  DNAArray dna = DNAArray(1);  // element 0 only: an empty DNA
  int32_t lastSeen = 0;
  int16_t lastSeenKind = 0;
  int32_t uniqueId = 0;
  MutationRates Mutables;
  int32_t pointMutAge = 0;
  int32_t pointMutPos = 0;
  int16_t condNum = 0;
  ConsoleId console = kNoConsole;  // the robot's console window; a reused slot starts with none
  int16_t son = 0;
  int16_t mut = 0;
  int16_t mo = 0;
  int32_t par = 0;
  int32_t age = 0;
  int32_t birthCycle = 0;
  int16_t gn = 0;
  int16_t gennum = 0;
  std::string lastown;
  std::string FName;
  int16_t DnaLen = 0;
  std::string mutDetails;
  std::array<int16_t, kSkinPoints> skin{};
  std::array<int16_t, kSkinPoints> skinCache{};
  int32_t color = 0;
  Bool16 highlight = kFalse;
  int16_t lastUp = 0;
  int16_t lastDn = 0;
  int16_t lastDx = 0;
  int16_t lastSx = 0;
  int32_t virusShot = 0;
  std::vector<Bool16> geneActive = std::vector<Bool16>(1);  // elements 0..gn
  int16_t savedSlot = 0;
  Bool16 DisableVision = kFalse;
  Bool16 DisableDNA = kFalse;
  Bool16 DisableMovementSysvars = kFalse;
  Bool16 DisableReproduction = kFalse;
  Bool16 VirusImmune = kFalse;
  int16_t subspecies = 0;
};

struct World;

// Radius of a robot with this body (60 for all with the fixed-radius option).
float FindRadius(World& w, float body);

}  // namespace model
