/*
 * Checks the obstacle layouts against coordinates worked out by hand from the field size. Each
 * test starts with a new World, calls builders on it and reads the result back through
 * ObstacleArray, numbered from 1 to ObstacleCount. Builders add to what is already there, so
 * DeleteAllObstacles has to come between two layouts if the numbering is to start at 1 again.
 * Scripted random numbers fix the door positions where exact pieces are compared, and the
 * compactor tests also run MoveObstacles to follow its walls over time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/layouts.h"
#include "engine/obstacles.h"
#include "model/random.h"
#include "model/world.h"

using namespace engine;

namespace {

struct Layouts : ::testing::Test {
  World w;
  void SetUp() override {
    w.SimOpts.FieldWidth = 16000;
    w.SimOpts.FieldHeight = 12000;
    w.SimOpts.ShapesBlack = kTrue;
  }
  Obstacle& Ob(int i) { return w.ObstacleArray[i]; }
};

}  // namespace

// Walls stand 550 apart, so a width of 16000 gives round(29.09) - 1 = 28 of them, the first at x =
// 550.
TEST_F(Layouts, HorizontalMazeHasTwentyEightWallsWithOneDoorEach) {
  MakeHorizontalMaze(w);
  // The pieces of one wall share their x, so the set counts walls while ObstacleCount counts
  // pieces.
  std::set<float> xs;
  for (int i = 1; i <= w.ObstacleCount; ++i) {
    xs.insert(Ob(i).position.x);
    EXPECT_EQ(Ob(i).width, 50.0f);
  }
  EXPECT_EQ(xs.size(), 28u);
  EXPECT_EQ(*xs.begin(), 550.0f);
  EXPECT_GE(w.ObstacleCount, 28);
  // A door splits a wall into two pieces at most: 2 * 28 = 56.
  EXPECT_LE(w.ObstacleCount, 56);

  // A door at the very bottom leaves a lower piece of height 100 wholly outside the field.
  DeleteAllObstacles(w);
  w.SimOpts.FieldWidth = 1100;  // round(1100 / 550) - 1 = one wall
  w.rng.scripted = {0.99996f};  // floor(0.99996 * 11501) = 11500 = H - g
  MakeHorizontalMaze(w);
  ASSERT_EQ(w.ObstacleCount, 2);
  EXPECT_EQ(Ob(1).position.y, -100.0f);
  EXPECT_EQ(Ob(1).height, 11500.0f);
  EXPECT_EQ(Ob(2).position.y, 12000.0f);
  EXPECT_EQ(Ob(2).height, 100.0f);

  DeleteAllObstacles(w);
  w.SimOpts.FieldHeight = 1100;
  w.rng.scripted = {0.0f};
  MakeVerticalMaze(w);
  ASSERT_EQ(w.ObstacleCount, 2);  // left piece of width 0, right piece from 500
  EXPECT_EQ(Ob(1).position.x, -100.0f);
  EXPECT_EQ(Ob(1).position.y, 550.0f);
  EXPECT_EQ(Ob(1).width, 0.0f);
  EXPECT_EQ(Ob(2).position.x, 500.0f);
  // The right piece ends 100 beyond the field, at 1200, and is therefore 700 wide.
  EXPECT_EQ(Ob(2).width, 1100.0f + 100.0f - 500.0f);
  EXPECT_EQ(Ob(2).height, 50.0f);
}

// Blocks of 1600 with gaps of 500 take 7 * 1600 + 6 * 500 = 14200 across and 5 * 1600 + 4 * 500 =
// 10000 down. Half of what remains gives the margins 900 and 1000.
TEST_F(Layouts, CheckerboardIsCentred) {
  MakeCheckerMaze(w);
  ASSERT_EQ(w.ObstacleCount, 35);  // 7 columns, 5 rows
  EXPECT_EQ(Ob(1).position.x, 900.0f);
  EXPECT_EQ(Ob(1).position.y, 1000.0f);
  EXPECT_EQ(Ob(1).width, 1600.0f);
  EXPECT_EQ(Ob(1).height, 1600.0f);
  const Obstacle& last = Ob(35);
  EXPECT_EQ(16000.0f - (last.position.x + last.width), 900.0f);
  EXPECT_EQ(12000.0f - (last.position.y + last.height), 1000.0f);
  EXPECT_EQ(Ob(2).position.x, 900.0f);  // columns outside, rows inside
  EXPECT_EQ(Ob(2).position.y, 3100.0f);
}

TEST_F(Layouts, SpiralHasTenRings) {
  MakeSpiral(w);
  ASSERT_EQ(w.ObstacleCount, 40);
  // First ring: top, bottom, right, left.
  EXPECT_EQ(Ob(1).position.x, 0.0f);
  EXPECT_EQ(Ob(1).position.y, 500.0f);
  EXPECT_EQ(Ob(1).width, 15500.0f);
  EXPECT_EQ(Ob(2).position.y, 11500.0f);
  EXPECT_EQ(Ob(2).width, 16000.0f - 950.0f);
  EXPECT_EQ(Ob(3).position.x, 15500.0f);
  EXPECT_EQ(Ob(3).height, 11000.0f);
  // The left wall starts 500 below the top one and ends at 1000 + 10500 = 11500, the level of the
  // bottom wall.
  EXPECT_EQ(Ob(4).position.y, 1000.0f);
  EXPECT_EQ(Ob(4).height, 12000.0f - 1500.0f);
}

// The floes share one rectangle, half the field each way and centred: (16000 - 8000) / 2 = 4000.
TEST_F(Layouts, PolarIceStacksNineFloesAndSwitchesDriftOn) {
  MakePolarIce(w);
  ASSERT_EQ(w.ObstacleCount, 9);
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(Ob(i).position.x, 4000.0f);
    EXPECT_EQ(Ob(i).position.y, 3000.0f);
    EXPECT_EQ(Ob(i).width, 8000.0f);
    EXPECT_EQ(Ob(i).height, 6000.0f);
  }
  EXPECT_EQ(w.SimOpts.DriftRate, 20);
  EXPECT_EQ(w.SimOpts.HorizontalDrift, kTrue);
  EXPECT_EQ(w.SimOpts.VerticalDrift, kTrue);
}

TEST_F(Layouts, FullTableLeavesLayoutsIncomplete) {
  // These fillers leave ten places for 35 blocks, so the checkerboard stops at the limit of 1000
  // and the spiral adds nothing.
  for (int i = 0; i < 990; ++i) AddObstacle(w, 0.0f, 0.0f, 1.0f, 1.0f);
  MakeCheckerMaze(w);
  EXPECT_EQ(w.ObstacleCount, 1000);
  MakeSpiral(w);
  EXPECT_EQ(w.ObstacleCount, 1000);
}

TEST_F(Layouts, TrashCompactorClosesOverlapsByFourHundredAndParts) {
  w.SimOpts.FieldWidth = 2000;
  w.SimOpts.DriftRate = 100;  // walls at 10 per cycle
  MakeTrashCompactor(w);
  ASSERT_EQ(w.CompactorLeft, 1);
  ASSERT_EQ(w.CompactorRight, 2);
  EXPECT_EQ(Ob(1).position.x, -999.0f);
  EXPECT_FLOAT_EQ(Ob(1).position.y, -1200.0f);
  EXPECT_FLOAT_EQ(Ob(1).height, 14400.0f);
  EXPECT_EQ(Ob(2).position.x, 1999.0f);
  EXPECT_FLOAT_EQ(Ob(1).velocity.x, 10.0f);
  EXPECT_FLOAT_EQ(Ob(2).velocity.x, -10.0f);

  w.SimOpts.HorizontalDrift = kTrue;  // drift leaves the walls alone
  float maxOverlap = -1e9f;
  bool parted = false, closedAgain = false;
  for (int c = 0; c < 400; ++c) {
    MoveObstacles(w);
    // The difference of the left edges is negative while the walls are apart. It starts at -999 -
    // 1999 = -2998 and grows by 20 a cycle, so it first passes 400 after 170 cycles, at 402.
    maxOverlap = std::max(maxOverlap, Ob(1).position.x - Ob(2).position.x);
    if (Ob(1).velocity.x < 0.0f) parted = true;
    if (parted && Ob(1).velocity.x > 0.0f) closedAgain = true;
  }
  EXPECT_TRUE(parted);
  EXPECT_TRUE(closedAgain);
  EXPECT_GT(maxOverlap, 400.0f);
  EXPECT_LE(maxOverlap, 410.0f);
}

// The slots hold obstacle numbers, with 0 for no wall, and are filled only as a pair.
TEST_F(Layouts, CompactorSlotsNeverNameMissingWalls) {
  for (int i = 0; i < 999; ++i) AddObstacle(w, 0.0f, 0.0f, 1.0f, 1.0f);
  MakeTrashCompactor(w);  // room for one wall only: none is kept
  EXPECT_EQ(w.ObstacleCount, 999);
  EXPECT_EQ(w.CompactorLeft, 0);
  EXPECT_EQ(w.CompactorRight, 0);
  AddObstacle(w, 0.0f, 0.0f, 1.0f, 1.0f);
  MakeTrashCompactor(w);
  EXPECT_EQ(w.CompactorLeft, 0);
  EXPECT_EQ(w.CompactorRight, 0);

  // Stale slots (as a loaded file may hold) are forgotten before use.
  DeleteAllObstacles(w);
  AddObstacle(w, 0.0f, 0.0f, 1.0f, 1.0f);
  w.CompactorLeft = 1;
  w.CompactorRight = 7;
  // Slot 7 names nothing in a table of one obstacle; slot 1 is cleared with it although its
  // obstacle exists.
  MoveObstacles(w);
  EXPECT_EQ(w.CompactorLeft, 0);
  EXPECT_EQ(w.CompactorRight, 0);
  InitObstacles(w);
  EXPECT_EQ(w.ObstacleCount, 0);
}
