/*
 * Checks the helpers that measure DNA and locate its genes, the set-up of a robot loaded from a
 * DNA file, the command counts copied into robot memory, and the species lookup. DNA is built by
 * Tokens() with an unused element 0, so positions run from 1. The gene helpers work on plain
 * arrays, while the other tests share one World and therefore reset whatever they read and undo
 * the modes they switch on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dna/robot_dna.h"
#include "storage/dna_file.h"
#include "dna/dna_counts.h"
#include "model/world.h"

using model::DNAArray;
using model::DNAToken;
using model::World;

namespace {

const DNAToken kCond{9, 1}, kStart{9, 2}, kElse{9, 3}, kStop{9, 4}, kEnd{10, 1};

// Element 0 is a blank filler, so the first token passed in lands at position 1, matching what the
// gene functions return.
DNAArray Tokens(std::vector<DNAToken> t) {
  DNAArray d(1);
  d.insert(d.end(), t.begin(), t.end());
  return d;
}

World& SharedWorld() {
  static World* w = new World;  // building a world is costly; the tests reset what they use
  return *w;
}

TEST(GeneUtilities, MeasureAndLocateGenes) {
  const DNAArray onlyEnd = Tokens({kEnd});
  EXPECT_EQ(dna::DnaLength(onlyEnd), 1);
  EXPECT_EQ(dna::GeneCount(onlyEnd), 0);
  EXPECT_EQ(dna::GenePosition(onlyEnd, 1), 0);

  const DNAArray two = Tokens({kCond, kStart, kStop, kCond, kStart, kElse, kStop, kEnd});
  EXPECT_EQ(dna::DnaLength(two), 8);
  // The count is 3 although only genes 1 and 2 can be located, at 4 at the latest. GeneCount is
  // therefore no safe upper bound for GenePosition, which returns 0 for a gene it does not find.
  EXPECT_EQ(dna::GeneCount(two), 3);
  EXPECT_EQ(dna::GenePosition(two, 1), 1);
  EXPECT_EQ(dna::GenePosition(two, 2), 4);
  EXPECT_EQ(dna::GenePosition(two, 3), 0);
  EXPECT_EQ(dna::GenePosition(two, 0), 0);
  EXPECT_EQ(dna::GeneEnd(two, 4), 7);
  EXPECT_EQ(dna::GeneEnd(two, 3), 3);  // a position that holds "stop" is its own end
  EXPECT_EQ(dna::GeneEnd(two, 8), 8);  // any type-10 token ends a gene

  // Tokens after the end token are not counted; a type-10 token that is not the end ends a gene.
  const DNAArray tail = Tokens({kCond, kStart, DNAToken{10, 3}, kEnd, kCond, kStart, kEnd});
  EXPECT_EQ(dna::GeneCount(tail), 1);
  EXPECT_EQ(dna::GeneEnd(tail, 1), 3);
  EXPECT_EQ(dna::GenePosition(tail, 2), 0);

  // Without an end token: the scans stop at the array's end.
  const DNAArray open = Tokens({kCond, kStart, kCond});
  EXPECT_EQ(dna::DnaLength(open), 4);
  // Here the mismatch runs the other way: the final "cond" has no "start" and is not counted, yet
  // GenePosition finds it at 3.
  EXPECT_EQ(dna::GeneCount(open), 1);
  // With no closing token GeneEnd returns 32001, one past the scan limit, even for a short array.
  // Callers must not use it as an index unchecked.
  EXPECT_EQ(dna::GeneEnd(open, 1), 32001);
  EXPECT_EQ(dna::GenePosition(open, 2), 3);
  const DNAArray empty;
  EXPECT_EQ(dna::DnaLength(empty), 1);
  EXPECT_EQ(dna::GeneCount(empty), 0);
  EXPECT_EQ(dna::GenePosition(empty, 1), 0);

  // Beyond 32000 positions nothing is read.
  DNAArray big(1);
  // Element 0 plus 32004 tokens, four more than the scans may visit.
  big.resize(32005, DNAToken{9, 2});
  EXPECT_EQ(dna::DnaLength(big), 32001);
  EXPECT_EQ(dna::GeneCount(big), 32000);
  EXPECT_EQ(dna::GeneEnd(big, 5), 32001);

  EXPECT_FALSE(dna::ArrayHasElements(std::vector<int16_t>{}));
  EXPECT_TRUE(dna::ArrayHasElements(std::vector<int16_t>(1)));
}

TEST(RobotDna, InitialValuesDrawSixValuesInOrder) {
  World& w = SharedWorld();
  w.ScaleWidth = 16000.0f;
  w.ScaleHeight = 12000.0f;
  // x, y, heading, then the three colour components.
  w.rng.scripted = {0.5f, 0.25f, 0.75f, 0.0f, 0.5f, 0.999f};
  w.RobotArray[3] = model::Robot{};
  storage::InitLoadedRobot(w, 3, "C:\\dna\\Example.txt");
  const model::Robot& r = w.RobotArray[3];
  EXPECT_EQ(r.pos.x, 8025.0f);  // floor(0.5 * 15951 + 50)
  EXPECT_EQ(r.pos.y, 3037.0f);  // floor(0.25 * 11951 + 50)
  EXPECT_EQ(r.aim, 471.0f / 100.0f);  // floor(0.75 * 629)
  // The first component drawn goes into the highest byte. The results fit floor(v * 206 + 50): 0
  // gives 50, 0.5 gives 153 and 0.999 gives 255.
  EXPECT_EQ(r.color, 50 * 65536 + 153 * 256 + 255);
  EXPECT_EQ(r.exist, model::kTrue);
  EXPECT_EQ(r.nextDef, 1);
  EXPECT_EQ(r.nrg, 20000.0f);
  EXPECT_EQ(r.veg, model::kFalse);
  EXPECT_EQ(r.FName, "Example.txt");
  EXPECT_FLOAT_EQ(r.aimVector.x, std::cos(r.aim));
  EXPECT_FLOAT_EQ(r.aimVector.y, std::sin(r.aim));
  storage::InitLoadedRobot(w, 3, "plainname.txt");
  EXPECT_EQ(w.RobotArray[3].FName, "plainname.txt");
  w.rng.scripted.clear();

  // With the same seed two robots in a row repeat their values.
  auto two = [&]() {
    model::Reseed(w, 7);
    storage::InitLoadedRobot(w, 3, "a.txt");
    storage::InitLoadedRobot(w, 4, "a.txt");
    return std::vector<float>{w.RobotArray[3].pos.x, w.RobotArray[3].aim, w.RobotArray[4].pos.x,
                              w.RobotArray[4].aim, static_cast<float>(w.RobotArray[4].color)};
  };
  const std::vector<float> first = two();
  EXPECT_EQ(first, two());
  // The second robot must continue the random sequence; equal positions would mean the generator
  // restarted for each robot.
  EXPECT_NE(first[0], first[2]);
}

TEST(RobotDna, UnreadableFileLeavesNoRobot) {
  World& w = SharedWorld();
  // Robots left by earlier tests are cleared so that slot 1 is free and would reveal a robot
  // created by the failed load.
  for (int t = 1; t <= w.HighestRobotSlot; ++t) w.RobotArray[static_cast<size_t>(t)].exist = model::kFalse;
  w.HighestRobotSlot = 0;
  w.ScaleWidth = 1000.0f;
  w.ScaleHeight = 1000.0f;
  std::string path = "\\no\\such\\folder\\missing.txt";
  EXPECT_EQ(storage::LoadRobotFromDNA(w, path), -1);
  EXPECT_EQ(w.RobotArray[1].exist, model::kFalse);
}

TEST(DnaCounts, CountsCommandsAndCopiesThemIntoMemory) {
  World& w = SharedWorld();
  model::Robot& r = w.RobotArray[5];
  r = model::Robot{};
  // A number followed by a type-7 token counts under its own index, as 5, 1 and 2 do. The 3 is
  // followed by a type-5 token, so index 3 stays 0. The last 501 stands after the end token and
  // must not raise index 8 above 2.
  r.dna = Tokens({{0, 5}, {7, 1}, {0, 1}, {7, 1}, {0, 2}, {7, 2}, {1, 501}, {1, 505}, {1, 330}, {1, 824}, {1, 826},
                  {0, 8}, {7, 1}, {0, 3}, {5, 1}, {1, 1501}, {1, 827}, {1, 825}, kEnd, {1, 501}});
  r.occurrences[12] = 9;
  r.occurrences[13] = 4;
  dna::CountDnaCommands(w, 5);
  // Index 12 is cleared from 9 to 0, whereas index 13 keeps its 4, so a recount does not reset the
  // whole array.
  const std::vector<int> want = {0, 1, 1, 0, 0, 1, 0, 0, 2, 1, 2, 2, 0, 4};
  for (int i = 0; i <= 13; ++i) EXPECT_EQ(r.occurrences[static_cast<size_t>(i)], want[static_cast<size_t>(i)]) << i;
  const std::vector<int> cells = {1, 1, 0, 0, 1, 0, 0, 2, 1, 2, 2};
  // Cell 720 + i mirrors count i for 1 to 11, so cell 721 holds index 1 and cell 731 index 11.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(r.mem[static_cast<size_t>(721 + i)], cells[static_cast<size_t>(i)]) << 721 + i;
}

TEST(DnaCounts, LeagueHooksRaiseTheEyeCountOfChallengers) {
  World& w = SharedWorld();
  w.league.LeagueMode = model::kTrue;
  model::Robot& ref = w.RobotArray[11];
  ref = model::Robot{};
  ref.dna = Tokens({{1, 501}, kEnd});
  dna::CountDnaCommands(w, 11);
  EXPECT_EQ(w.league.LeagueRefCount, 1);
  model::Robot& c = w.RobotArray[16];
  c = model::Robot{};
  c.dna = Tokens({{1, 502}, kEnd});
  // The challenger has one eye token against a reference count of 1. Counting lifts it to 2 and
  // also lengthens the DNA itself, from 2 tokens to 8.
  dna::CountDnaCommands(w, 16);
  EXPECT_EQ(c.occurrences[8], 2);
  EXPECT_EQ(c.mem[728], 2);
  EXPECT_EQ(dna::DnaLength(c.dna), 8);
  // The world is shared, so league mode left on would alter later counts.
  w.league.LeagueMode = model::kFalse;
}

TEST(DnaCounts, SpeciesIndexMatchesNamesExactly) {
  World& w = SharedWorld();
  w.SimOpts.SpeciesCount = 5;
  for (int k = 0; k < 5; ++k) w.SimOpts.Specie[static_cast<size_t>(k)].Name = "sp" + std::to_string(k) + ".txt";
  model::Robot& r = w.RobotArray[6];
  r.FName = "sp2.txt";
  EXPECT_EQ(dna::SpeciesIndex(w, 6), 2);
  r.FName = "SP2.txt";
  // A failed lookup returns the species count, here 5, which is one past the last valid index.
  EXPECT_EQ(dna::SpeciesIndex(w, 6), 5);
  w.SimOpts.Specie[7].Name = "beyond.txt";  // a name beyond the count is not a species
  r.FName = "beyond.txt";
  EXPECT_EQ(dna::SpeciesIndex(w, 6), 5);
  w.SimOpts.SpeciesCount = 0;
}

}  // namespace
