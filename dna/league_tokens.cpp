#include "dna/league_tokens.h"

#include "model/world.h"

namespace dna {

void StoreLeagueEyeCount(World& w, int16_t& count) { w.league.LeagueRefCount = count; }

bool AppendLeagueTokens(World& w, DNAArray& dna, int16_t& eyeCount, int& pos) {
  if (eyeCount != w.league.LeagueRefCount) return false;
  // The seven tokens end six places beyond pos, inside the grown array only while pos is a
  // position of the array as it was.
  if (pos < 0 || static_cast<size_t>(pos) >= dna.size()) return false;
  static constexpr DNAToken kTokens[7] = {{4, 1}, {1, 505}, {2, 23}, {3, 4}, {4, 2}, {4, 3}, {10, 1}};
  dna.resize(dna.size() + 6);
  for (int i = 0; i < 7; ++i) dna[static_cast<size_t>(pos + i)] = kTokens[i];
  if (eyeCount < 32767) eyeCount = static_cast<int16_t>(eyeCount + 1);
  pos += 6;
  return true;
}

bool AppendLeagueTokens(World& w, int16_t robot, int& pos) {
  if (robot < 1 || robot >= static_cast<int>(w.RobotArray.size())) return false;
  Robot& r = w.RobotArray[robot];
  return AppendLeagueTokens(w, r.dna, r.occurrences[8], pos);
}

}  // namespace dna
