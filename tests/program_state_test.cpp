/*
 * Checks what a newly built World holds, then how a stored league eye count decides whether tokens
 * are appended to a DNA. The stored count lives in the World, so one StoreLeagueEyeCount call
 * governs the append calls after it. AppendLeagueTokens takes DNA, count and position by
 * reference: on success it changes them together, on refusal it must leave them alone, so the
 * refused cases compare all three with their old values.
 */
#include <gtest/gtest.h>

#include "dna/league_tokens.h"
#include "model/world.h"

namespace {

using model::DNAArray;
using model::DNAToken;

TEST(ProgramState, StartValues) {
  model::World w;
  EXPECT_EQ(w.optionsform.CurrSpec, -1);
  EXPECT_EQ(w.optionsform.Canc, model::kFalse);
  EXPECT_EQ(w.restarts.RestartWhenDead, model::kFalse);
  EXPECT_EQ(w.shapeDialogs.NewShapeWidth, 0.2f);
  EXPECT_EQ(w.shapeDialogs.NewShapeHeight, 0.2f);
  EXPECT_EQ(w.shapeDialogs.MazeCorridor, 500);
  EXPECT_EQ(w.shapeDialogs.MazeWall, 50);
  EXPECT_EQ(w.shapeDialogs.NewTeleporterSize, 0);
  EXPECT_EQ(w.inspection.datirob.ShowMemoryEarlyCycle, model::kFalse);
  EXPECT_EQ(w.inspection.ConsoleTrace, model::kFalse);
  EXPECT_EQ(w.restarts.RestartRequest, model::kFalse);
  EXPECT_EQ(w.restarts.RestartCount, 0);
  EXPECT_EQ(w.contest.ContestMode, model::kFalse);
  EXPECT_EQ(w.contest.ContestTimer, 0.0f);
  EXPECT_EQ(w.contest.ContestPeriod, 10);
  EXPECT_EQ(w.contest.ContestNumber, 0);
  EXPECT_EQ(w.contest.ContestRounds, 5);
  EXPECT_EQ(w.contest.ContestDecided, model::kFalse);
  EXPECT_EQ(w.league.LeagueMode, model::kFalse);
  EXPECT_EQ(w.league.LeagueName, "");
  EXPECT_EQ(w.league.League.size(), 31u);
  EXPECT_EQ(w.league.LeagueRefCount, 0);
  EXPECT_EQ(w.internet.InternetMode, model::kFalse);
  EXPECT_EQ(w.internet.Nickname, "");
  EXPECT_EQ(w.internet.FtpWait, 0);
  EXPECT_EQ(w.internet.InternetSpecies.size(), 101u);
  EXPECT_EQ(w.internet.InternetSpeciesCount, 0);
  EXPECT_EQ(w.internet.InternetSims.size(), 101u);
  EXPECT_EQ(w.internet.InternetSimCount, 0);
  EXPECT_EQ(w.scripts.ScriptArray.size(), 10u);
  for (const auto& e : w.scripts.ScriptArray) {
    EXPECT_EQ(e.action, "");
    EXPECT_EQ(e.number, 0);
  }
}

// Puts the filler at index 0, so listed tokens count from 1: Dna({{0, 5}, {10, 1}}) has its end
// token at 2.
DNAArray Dna(std::initializer_list<DNAToken> tokens) {
  DNAArray d{{0, 0}};  // element 0 unused
  d.insert(d.end(), tokens);
  return d;
}

TEST(LeagueHooks, StoredEyeCountDecidesTheAppend) {
  model::World w;
  int16_t slot11Count = 3;
  dna::StoreLeagueEyeCount(w, slot11Count);
  EXPECT_EQ(w.league.LeagueRefCount, 3);

  // Matching count: the end token at 2 is overwritten, six positions are added.
  DNAArray dna = Dna({{0, 5}, {10, 1}});
  int16_t count = 3;
  int pos = 2;
  EXPECT_TRUE(dna::AppendLeagueTokens(w, dna, count, pos));
  EXPECT_EQ(dna, Dna({{0, 5}, {4, 1}, {1, 505}, {2, 23}, {3, 4}, {4, 2}, {4, 3}, {10, 1}}));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(pos, 8);

  // Spare elements after the end token are kept beyond the new end.
  DNAArray spare = Dna({{10, 1}, {0, 7}, {0, 8}});
  // The call above left count at 4 and pos at 8, so both are set back; 4 would not match the
  // stored 3.
  count = 3;
  pos = 1;
  EXPECT_TRUE(dna::AppendLeagueTokens(w, spare, count, pos));
  // Three tokens and the filler make 4 elements, plus six is 10. The assert ends the test on a
  // short array, before spare[7] is read.
  ASSERT_EQ(spare.size(), 10u);
  EXPECT_EQ(spare[7], (DNAToken{10, 1}));
  EXPECT_EQ(pos, 7);

  // Different count, or a position outside the DNA: nothing changes.
  struct Case {
    // Counts 2 and 4 miss the stored 3 from both sides. The DNA has three elements, so position 3
    // is the first one past its end.
    int16_t count;
    int pos;
  } unchanged[] = {{2, 2}, {4, 2}, {3, 3}, {3, -1}, {3, 100}};
  for (const auto& c : unchanged) {
    DNAArray d = Dna({{0, 5}, {10, 1}});
    const DNAArray before = d;
    int16_t n = c.count;
    int p = c.pos;
    EXPECT_FALSE(dna::AppendLeagueTokens(w, d, n, p)) << c.count << " " << c.pos;
    EXPECT_EQ(d, before);
    EXPECT_EQ(n, c.count);
    EXPECT_EQ(p, c.pos);
  }
}

}  // namespace
