// Small records embedded in robots, species and the settings: a 2-D vector, one end of a tie,
// a name-value pair and the mutation settings (DNA tokens are in model/dna_array.h). Field order
// and widths are the stored layouts; booleans are 16-bit, -1 true and 0 false.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/dna_array.h"

namespace model {

// Boolean as stored in records and files: -1 true, 0 false.
using Bool16 = int16_t;
constexpr Bool16 kTrue = -1;
constexpr Bool16 kFalse = 0;
inline Bool16 ToBool16(bool b) { return b ? kTrue : kFalse; }

// A robot's console window, by the number the host gave it when the console opened.
using ConsoleId = int32_t;
constexpr ConsoleId kNoConsole = 0;

struct Vector {
  float x = 0.0f;    // twips, to the right
  float y = 0.0f;    // twips, downwards
  float mag = 0.0f;  // cache written only by VectorMagnitude
};

// One end of a tie, held in one of the robot's eleven tie slots (0 unused, at most 9 used).
struct Tie {
  int16_t id = 0;
  int16_t partner = 0;      // slot of the robot at the other end; <= 0 ends the list
  int16_t partnerslot = 0;  // slot of the matching end in the partner
  float angle = 0.0f;
  float bend = 0.0f;
  Bool16 anglefixed = kFalse;
  int32_t presetlength = 0;
  int32_t lengthcommand = 0;
  int16_t spare1 = 0;
  int16_t countdown = 0;
  int16_t spare2 = 0;
  Bool16 passive = kFalse;
  Bool16 transferflag = kFalse;
  Bool16 memoryflag = kFalse;
  Bool16 shareflag = kFalse;
  float length = 0.0f;
  float springk = 0.0f;
  float damping = 0.0f;
  int8_t kind = 0;  // 0 normal, 3 hardened
};

constexpr int kTieSlots = 11;  // slots 0..10

struct Variable {
  std::string name;
  int16_t value = 0;
};

constexpr int kMutationTypes = 21;  // indexes 0..20

// Mutation type indexes.
enum MutationType : int {
  MutPoint = 0,
  MutMinorDeletion = 1,
  MutReversal = 2,
  MutInsertion = 3,
  MutAmplification = 4,
  MutMajorDeletion = 5,
  MutCopyError = 6,
  MutDelta = 7,
  MutTranslocation = 8,
};

struct MutationRates {
  Bool16 MutEnabled = kFalse;
  std::array<float, kMutationTypes> Probs{};
  std::array<float, kMutationTypes> Mean{};
  std::array<float, kMutationTypes> StdDev{};
  int16_t PointValuePct = 0;
  int16_t CopyErrorValuePct = 0;
};

}  // namespace model
