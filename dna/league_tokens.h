// The league's additions to the DNA census: the eye-reference count of the league's reference
// robot, and the tokens appended to the challengers' DNA while their count matches it.
#pragma once

#include <cstdint>

#include "dna/model_names.h"
#include "model/records.h"

namespace dna {

// The league's addition to the DNA census for the robot in slot 11: remembers its
// eye-reference count.
void StoreLeagueEyeCount(World& w, int16_t& count);

// The league's addition to the DNA census for the robots in slots 16 to 20, on a robot's DNA and its
// eye-reference count (count 8 of its occurrences): when the count equals LeagueRefCount, the
// DNA grows by six positions, the seven tokens {4,1} {1,505} {2,23} {3,4} {4,2} {4,3} {10,1}
// are written from pos (the end token's position) onward, the count rises by 1 and pos
// advances by 6. Otherwise, and when pos is not a position of the DNA, nothing happens.
// Returns whether the tokens were appended.
bool AppendLeagueTokens(World& w, DNAArray& dna, int16_t& eyeCount, int& pos);
// The same for the robot in slot `robot`, on its DNA and its count 8.
bool AppendLeagueTokens(World& w, int16_t robot, int& pos);

}  // namespace dna
