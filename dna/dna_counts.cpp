/*
 * Tallies certain token patterns in a robot's DNA, publishes the tallies in its memory, and finds
 * a robot's species by name. The counting walk starts at position 1, and the position where it
 * stops is handed to the league step for robots 16 to 20 in league mode. Memory is written last,
 * from the occurrences as they stand after that step.
 */
#include "dna/dna_counts.h"

#include "dna/league_tokens.h"
#include "dna/tokens.h"
#include "model/memory_map.h"
#include "model/world.h"

namespace dna {

void CountDnaCommands(World& w, int16_t robot) {
  Robot& r = w.RobotArray[static_cast<size_t>(robot)];
  for (int i = 1; i <= 12; ++i) r.occurrences[static_cast<size_t>(i)] = 0;
  const model::DNAArray& dna = r.dna;  // read only: a write would cost a rebuild of the decoded form
  const int64_t last = static_cast<int64_t>(dna.size()) - 1;
  int64_t p = 1;
  for (; p <= 32000 && p <= last; ++p) {
    const DNAToken& t = dna[static_cast<size_t>(p)];
    if (IsEndToken(t)) break;
    if (t.type == 0) {
      // A number counts only when a store token follows directly: 3 and then type 7 raises count
      // 3. The test against last keeps the look-ahead inside the array.
      if (t.value >= 1 && t.value <= 7 && p + 1 <= last && dna[static_cast<size_t>(p + 1)].type == 7)
        ++r.occurrences[static_cast<size_t>(t.value)];
    } else if (t.type == 1) {
      const int16_t v = t.value;
      if (v >= cells::kEye1 && v <= cells::kEye9) ++r.occurrences[8];
      else if (v == cells::kTie) ++r.occurrences[9];
      else if (v == cells::kStrPoison || v == cells::kPoison) ++r.occurrences[10];
      else if (v == cells::kStrVenom || v == cells::kVenom) ++r.occurrences[11];
    }
  }
  // The walk stopped at the end token, at position 32001 or past the array's end.
  if (p > 32000) p = 32000;
  if (robot == 11) StoreLeagueEyeCount(w, r.occurrences[8]);
  if (robot >= 16 && robot <= 20 && w.league.LeagueMode) {
    int pos = static_cast<int>(p);
    AppendLeagueTokens(w, robot, pos);
  }
  for (int i = 1; i <= 8; ++i) r.mem[static_cast<size_t>(cells::kMyUp - 1 + i)] = r.occurrences[static_cast<size_t>(i)];
  r.mem[cells::kMyTies] = r.occurrences[9];
  r.mem[cells::kMyPoison] = r.occurrences[10];
  r.mem[cells::kMyVenom] = r.occurrences[11];
}

int16_t SpeciesIndex(World& w, int16_t robot) {
  const Robot& r = w.RobotArray[static_cast<size_t>(robot)];
  // Bounds the scan by the table size, even if SpeciesCount is larger.
  const int n = w.SimOpts.SpeciesCount < kSpeciesSlots ? w.SimOpts.SpeciesCount : kSpeciesSlots;
  for (int i = 0; i < n; ++i) {
    if (w.SimOpts.Specie[static_cast<size_t>(i)].Name == r.FName) return static_cast<int16_t>(i);
  }
  // This is one past the last species, so callers must check the result before indexing with it.
  return w.SimOpts.SpeciesCount;
}

}  // namespace dna
