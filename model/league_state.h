// The league's state that the engine reads (sharing/league owns its behaviour). The values are
// those the program starts with.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/records.h"
#include "model/settings.h"

namespace model {

constexpr int kLeagueEntries = 31;  // League 0..30, rank 1 in element 0

struct LeagueState {
  Bool16 LeagueMode = kFalse;
  std::string LeagueName;
  std::array<SpeciesRecord, kLeagueEntries> League{};
  int16_t LeagueRefCount = 0;  // eye-reference count of the robot in slot 11
};

}  // namespace model
