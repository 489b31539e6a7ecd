/*
 * Checks how field obstacles are stored, moved, pushed against, hit by shots and drawn, by calling
 * the engine functions directly on a World. The fixture sets a 16000 by 12000 field and black
 * shapes; the cases then fill the obstacle, robot or shot table, run a step and read the table
 * back. Steps that use chance are made exact by queueing values in w.rng.scripted before the call.
 * Drawing goes to a canvas that stores the rectangles instead of painting them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/layouts.h"
#include "engine/obstacles.h"
#include "model/random.h"
#include "model/world.h"

using namespace engine;

namespace {

// Index of the robot memory cell that reads 1 after a touch and stays 0 after a push from deep
// inside.
constexpr int kHit = 201;

struct Obstacles : ::testing::Test {
  World w;
  void SetUp() override {
    w.SimOpts.FieldWidth = 16000;
    w.SimOpts.FieldHeight = 12000;
    w.SimOpts.ShapesBlack = kTrue;
  }
  Obstacle& Ob(int i) { return w.ObstacleArray[i]; }
  // Overwrites slot 1 with a fresh robot, so velocity, impulse and memory start clean. The
  // returned reference is to that slot: a second call in the same test changes what the first
  // reference shows, so check results before calling again.
  Robot& Bot(float x, float y, float r = 60.0f) {
    Robot& b = w.RobotArray[1];
    b = Robot{};
    b.exist = kTrue;
    b.pos = VectorSet(x, y);
    b.radius = r;
    w.HighestRobotSlot = 1;
    return b;
  }
  void Fill(int n) {
    for (int i = 0; i < n; ++i) AddObstacle(w, 0.0f, 0.0f, 1.0f, 1.0f);
  }
};

struct Rect {
  float x1, y1, x2, y2;
  int32_t color;
  bool filled;
};
// Records rectangles in drawing order. Lines, circles and teleporter frames are dropped, so a test
// on this canvas sees rectangles alone.
class Canvas : public model::FieldCanvas {
 public:
  std::vector<Rect> rects;
  void FieldRectangle(float x1, float y1, float x2, float y2, int32_t c, bool f) override {
    rects.push_back({x1, y1, x2, y2, c, f});
  }
  void FieldLine(float, float, float, float, int32_t) override {}
  void FieldCircle(float, float, float, int32_t) override {}
  void TeleporterFrame(float, float, float, float, int16_t) override {}
};

}  // namespace

TEST_F(Obstacles, AddUntilTheTableIsFull) {
  EXPECT_EQ(AddObstacle(w, 1.0f, 2.0f, 3.0f, 4.0f), 1);
  EXPECT_EQ(Ob(1).exists, kTrue);
  EXPECT_EQ(Ob(1).color, 0);
  w.SimOpts.ShapesBlack = kFalse;
  w.rng.scripted = {0.5f, 0.5f, 0.5f};
  EXPECT_EQ(AddObstacle(w, 1.0f, 2.0f, 3.0f, 4.0f), 2);
  EXPECT_EQ(Ob(2).color, 32896);  // 32768 + 127.5 + 0.5
  w.SimOpts.ShapesBlack = kTrue;
  // Two obstacles exist already, so 998 more reach the limit of 1000 and the next add must answer
  // -1 without raising the count.
  Fill(998);
  EXPECT_EQ(w.ObstacleCount, 1000);
  EXPECT_EQ(AddObstacle(w, 1.0f, 2.0f, 3.0f, 4.0f), -1);
  EXPECT_EQ(w.ObstacleCount, 1000);

  // The count is passed by reference and goes down with each attempt, the refused one included: 5
  // becomes 4 and 3 for the two that fit, then 2 for the third.
  int16_t n = 5;
  DeleteObstacle(w, 1000);
  DeleteObstacle(w, 999);
  EXPECT_EQ(AddRandomObstacles(w, n), -1);  // two fit, the third is refused
  EXPECT_EQ(n, 2);
  // The table is full again here, and a request for none answers -1 as well.
  n = 0;
  EXPECT_EQ(AddRandomObstacles(w, n), -1);
}

// For the draws of 0.99 the left side is 15840 - 1600 = 14240, which leaves 1760 up to the right
// edge, and the expected width is exactly that. The height works the same way: 11880 - 1200 =
// 10680 leaves 1320.
TEST_F(Obstacles, RandomObstaclesStayInsideTheField) {
  struct Case {
    float ux, uy, uw, uh;
    float x, y, width, height;
  } cases[] = {
      {0.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.0f, 1600.0f, 1200.0f},  // near the top-left: raised to 0
      {0.99f, 0.99f, 0.99f, 0.99f, 16000.0f * 0.99f - 1600.0f, 12000.0f * 0.99f - 1200.0f,
       16000.0f - (16000.0f * 0.99f - 1600.0f), 12000.0f - (12000.0f * 0.99f - 1200.0f)},
  };
  for (const Case& c : cases) {
    DeleteAllObstacles(w);
    w.rng.scripted = {c.ux, c.uy, c.uw, c.uh};
    int16_t n = 1;
    EXPECT_EQ(AddRandomObstacles(w, n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_FLOAT_EQ(Ob(1).position.x, c.x);
    EXPECT_FLOAT_EQ(Ob(1).position.y, c.y);
    EXPECT_FLOAT_EQ(Ob(1).width, c.width);
    EXPECT_FLOAT_EQ(Ob(1).height, c.height);
  }
}

TEST_F(Obstacles, DeletionShiftsAndTheCompactorFollowsOrGoes) {
  for (int i = 1; i <= 4; ++i) AddObstacle(w, static_cast<float>(i), 0.0f, 1.0f, 1.0f);
  w.CompactorLeft = 3;
  w.CompactorRight = 4;
  // Indexes 0 and 5 lie outside the used range 1 to 4, so both calls must leave the table alone.
  DeleteObstacle(w, 0);
  DeleteObstacle(w, 5);
  EXPECT_EQ(w.ObstacleCount, 4);
  // Removing the first obstacle moves the others down one slot. The compactor's indexes 3 and 4
  // must drop to 2 and 3 with them, or they would point at the wrong obstacles.
  DeleteObstacle(w, 1);
  EXPECT_EQ(w.ObstacleCount, 3);
  EXPECT_EQ(Ob(1).position.x, 2.0f);
  EXPECT_EQ(Ob(4).exists, kFalse);
  EXPECT_EQ(w.CompactorLeft, 2);  // still the walls
  EXPECT_EQ(w.CompactorRight, 3);
  // Slot 3 is now the right wall. Losing one wall clears both indexes, as half a compactor cannot
  // work.
  DeleteObstacle(w, 3);
  EXPECT_EQ(w.CompactorLeft, 0);
  EXPECT_EQ(w.CompactorRight, 0);

  w.CompactorLeft = 1;
  w.CompactorRight = 2;
  DeleteAllObstacles(w);
  EXPECT_EQ(w.ObstacleCount, 0);
  EXPECT_EQ(w.CompactorLeft, 0);
  EXPECT_EQ(Ob(1).exists, kFalse);

  Fill(3);
  DeleteTenObstacles(w);  // more deletions than obstacles
  EXPECT_EQ(w.ObstacleCount, 0);
}

TEST_F(Obstacles, DriftTurnsBackOutsideAndIsLimitedToMaxVel) {
  w.SimOpts.DriftRate = 20;
  // The obstacle lies wholly past the left edge. It is put back at minus its own width, -500, so
  // that its right side sits on the edge, and its velocity of -3 is replaced by 20 / 100 = 0.2
  // towards the field.
  AddObstacle(w, -1000.0f, 100.0f, 500.0f, 100.0f);
  Ob(1).velocity = VectorSet(-3.0f, 0.0f);
  MoveObstacles(w);
  EXPECT_EQ(Ob(1).position.x, -500.0f);
  EXPECT_FLOAT_EQ(Ob(1).velocity.x, 0.2f);
  AddObstacle(w, 16001.0f, 12001.0f, 10.0f, 10.0f);
  MoveObstacles(w);
  EXPECT_EQ(Ob(2).position.x, 16000.0f);
  EXPECT_EQ(Ob(2).position.y, 12000.0f);
  EXPECT_FLOAT_EQ(Ob(2).velocity.x, -0.2f);
  EXPECT_FLOAT_EQ(Ob(2).velocity.y, -0.2f);

  DeleteAllObstacles(w);
  AddObstacle(w, 5000.0f, 5000.0f, 10.0f, 10.0f);
  w.SimOpts.HorizontalDrift = kTrue;
  w.SimOpts.VerticalDrift = kTrue;
  // Each component grows from 0.2 to 0.3, a length of about 0.42. Scaling down to 0.25 keeps the
  // direction, so both components stay equal at about 0.18.
  w.SimOpts.MaxVel = 0.25f;
  Ob(1).velocity = VectorSet(0.2f, 0.2f);
  w.rng.scripted = {0.5f, 0.99f, 0.5f, 0.99f};  // +0.1 in x and in y
  DriftObstacles(w);
  EXPECT_NEAR(std::hypot(Ob(1).velocity.x, Ob(1).velocity.y), 0.25f, 1e-6f);
  EXPECT_FLOAT_EQ(Ob(1).velocity.x, Ob(1).velocity.y);

  StopHorizontalDrift(w);
  EXPECT_EQ(Ob(1).velocity.x, 0.0f);
  StopVerticalDrift(w);
  EXPECT_EQ(Ob(1).velocity.y, 0.0f);
}

TEST_F(Obstacles, PushOutAlongTheShallowAxisThenTheOther) {
  // Obstacle 1 overlapped 40 from the left: pushed left along x, with a touch.
  AddObstacle(w, 1000.0f, 500.0f, 400.0f, 1000.0f);
  // Obstacle 2 below the new position: the next push is along y.
  AddObstacle(w, 800.0f, 1030.0f, 200.0f, 400.0f);
  // With radius 60 the right side of the robot is at 1040, 40 inside obstacle 1, so x becomes 1000
  // - 60 = 940. Its lower side at 1060 is then 30 inside obstacle 2, so y becomes 1030 - 60 = 970.
  // Each push gives an impulse of half the velocity along its axis.
  Robot& r = Bot(980.0f, 1000.0f);
  r.vel = VectorSet(4.0f, 2.0f);
  PushBotOutOfObstacles(w, 1);
  EXPECT_EQ(r.pos.x, 940.0f);
  EXPECT_EQ(r.pos.y, 970.0f);
  EXPECT_FLOAT_EQ(r.resImpulse.x, 2.0f);
  EXPECT_FLOAT_EQ(r.resImpulse.y, 1.0f);
  EXPECT_EQ(r.mem[kHit], 1);

  // A third overlapping obstacle jolts the robot instead.
  DeleteAllObstacles(w);
  AddObstacle(w, 0.0f, 0.0f, 2000.0f, 2000.0f);  // deep: pushed down to y = 2060
  AddObstacle(w, 0.0f, 0.0f, 2000.0f, 4000.0f);  // then along x, to x = 2060
  AddObstacle(w, 0.0f, 0.0f, 4000.0f, 4000.0f);  // the third: jolted
  w.SimOpts.TotalCycles = 10;  // sign(10 - 20) = -1, sign(10 - 25) = -1
  Robot& j = Bot(1000.0f, 1000.0f);
  PushBotOutOfObstacles(w, 1);
  EXPECT_EQ(j.pos.x, 2060.0f - 200.0f);
  EXPECT_EQ(j.pos.y, 2060.0f - 200.0f);
  // For the x sign cycle 45 counts as 5, while for y it stays 45. The two signs therefore turn at
  // different cycles, and the jolt changes direction as the run goes on.
  w.SimOpts.TotalCycles = 45;  // sign(5 - 20) = -1, sign(45 - 25) = 1
  Robot& k = Bot(1000.0f, 1000.0f);
  PushBotOutOfObstacles(w, 1);
  EXPECT_EQ(k.pos.x, 2060.0f - 200.0f);
  EXPECT_EQ(k.pos.y, 2060.0f + 200.0f);
}

TEST_F(Obstacles, DeepInsideGetsNoTouchAndFieldEdgesDecideTheSide) {
  AddObstacle(w, 1000.0f, 1000.0f, 1000.0f, 1000.0f);
  // The left side is 300 away and the top and bottom 500, so the robot goes left to 1000 - 60 =
  // 940. It stands still, and the impulse is half of the 360 moved.
  Robot& r = Bot(1300.0f, 1500.0f);  // deep inside, nearer the left side
  PushBotOutOfObstacles(w, 1);
  EXPECT_EQ(r.pos.x, 940.0f);
  EXPECT_FLOAT_EQ(r.resImpulse.x, 0.5f * 360.0f);
  EXPECT_EQ(r.mem[kHit], 0);

  // An obstacle reaching past the right edge pushes to its left side, even from the right.
  DeleteAllObstacles(w);
  AddObstacle(w, 15000.0f, 1000.0f, 1500.0f, 3000.0f);
  // The right side at 16500 is nearer, but a push that way would end at 16560, beyond the field
  // width of 16000.
  Robot& s = Bot(16100.0f, 2500.0f);
  PushBotOutOfObstacles(w, 1);
  EXPECT_EQ(s.pos.x, 15000.0f - 60.0f);

  // One touching the top field edge pushes down.
  DeleteAllObstacles(w);
  AddObstacle(w, 0.0f, 0.0f, 2000.0f, 1000.0f);
  // The top is only 100 away, yet leaving that way would put the robot at -60, so it goes below
  // the obstacle instead.
  Robot& t = Bot(1000.0f, 100.0f);
  PushBotOutOfObstacles(w, 1);
  EXPECT_EQ(t.pos.y, 1060.0f);
  EXPECT_EQ(t.pos.x, 1000.0f);
}

TEST_F(Obstacles, ShotsBounceOrAreAbsorbed) {
  AddObstacle(w, 1000.0f, 1000.0f, 100.0f, 100.0f);
  struct Case {
    float px, py;  // previous position; the shot is now at (1010, 1010)
    float vx, vy;
  } cases[] = {
      {1010.0f, 990.0f, 1.0f, -1.0f},  // through the top
      {990.0f, 990.0f, -1.0f, -1.0f},  // through the corner
      {1010.0f, 1005.0f, 1.0f, 1.0f},  // already inside
  };
  // The previous position tells which side was crossed: from y = 990 only the vertical velocity
  // turns, from (990, 990) both do, and a shot that was inside already keeps its course.
  for (const Case& c : cases) {
    Shot& s = w.ShotArray[1];
    s.exists = kTrue;
    s.position = VectorSet(1010.0f, 1010.0f);
    s.prevposition = VectorSet(c.px, c.py);
    s.velocity = VectorSet(1.0f, 1.0f);
    ShotHitsObstacles(w, 1);
    EXPECT_EQ(s.velocity.x, c.vx);
    EXPECT_EQ(s.velocity.y, c.vy);
    EXPECT_EQ(s.exists, kTrue);
  }
  // The shot still has the previous position inside the obstacle from the last case, and
  // absorption removes it all the same.
  w.SimOpts.ShapesAbsorbShots = kTrue;
  ShotHitsObstacles(w, 1);
  EXPECT_EQ(w.ShotArray[1].exists, kFalse);
}

TEST_F(Obstacles, PickAndDraw) {
  AddObstacle(w, 0.0f, 0.0f, 100.0f, 100.0f);
  AddObstacle(w, 50.0f, 50.0f, 100.0f, 100.0f);
  // Both obstacles cover this point; the one with the higher index is picked.
  EXPECT_EQ(ObstacleAt(w, 75.0f, 75.0f), 2);
  EXPECT_EQ(ObstacleAt(w, 10.0f, 10.0f), 1);
  EXPECT_EQ(ObstacleAt(w, 150.0f, 150.0f), 2);  // closed rectangle
  EXPECT_EQ(ObstacleAt(w, 151.0f, 10.0f), 0);

  Canvas canvas;
  w.SelectedObstacle = 2;
  SetObstacleColors(w, 255);
  DrawObstacles(w, canvas);
  // Two filled obstacles and then, last, the outline of the selected one. It stands 2 outside the
  // shape on each side: 50 - 2 = 48 and 150 + 2 = 152.
  ASSERT_EQ(canvas.rects.size(), 3u);
  EXPECT_EQ(canvas.rects[0].color, 255);
  EXPECT_TRUE(canvas.rects[0].filled);
  EXPECT_EQ(canvas.rects[2].x1, 48.0f);
  EXPECT_EQ(canvas.rects[2].x2, 152.0f);
  EXPECT_EQ(canvas.rects[2].color, 0xFFFFFF);
  EXPECT_FALSE(canvas.rects[2].filled);
}
