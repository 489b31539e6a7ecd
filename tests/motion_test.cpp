#include <gtest/gtest.h>

#include <cmath>

#include "engine/motion.h"
#include "engine/robot_table.h"
#include "model/world.h"

namespace {

using namespace engine;

constexpr int kUp = 1, kDn = 2, kSx = 3, kDx = 4, kAimDx = 5, kAimSx = 6;
constexpr int kMassCell = 10, kMaxVelCell = 11, kAimCell = 18, kSetAim = 19;
constexpr int kVelScalar = 196, kVelSx = 197, kVelDx = 198, kVelDn = 199, kVelUp = 200;

int16_t AddRobot(World& w, float aim = 0.0f) {
  int16_t n = AllocateRobot(w);
  Robot& r = w.RobotArray[n];
  r.exist = kTrue;
  r.body = 1000.0f;
  r.mass = 1.0f;
  r.aim = aim;
  r.mem[kAimCell] = static_cast<int16_t>(std::nearbyint(aim * 200.0f));
  r.mem[kSetAim] = r.mem[kAimCell];
  return n;
}

TEST(FindRadius, SmallBodiesFixedRadiusAndTheSphereFormula) {
  World w;
  EXPECT_EQ(FindRadius(w, 1.0f), 1.0f);
  EXPECT_EQ(FindRadius(w, 0.0f), 1.0f);
  EXPECT_EQ(FindRadius(w, -50.0f), 1.0f);
  // A sphere of volume 905 * b * ln b: body 1000 gives about 114.279.
  EXPECT_NEAR(FindRadius(w, 1000.0f), 114.279f, 0.001f);
  EXPECT_GT(FindRadius(w, 2000.0f), FindRadius(w, 1000.0f));
  w.SimOpts.FixBotRadius = kTrue;
  EXPECT_EQ(FindRadius(w, 0.5f), 60.0f);
  EXPECT_EQ(FindRadius(w, 30000.0f), 60.0f);
}

TEST(CalcMass, ShellAndBodyWithinOneAnd32000) {
  struct Case { float body, shell, mass; };
  const Case cases[] = {
      {1000.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, {3000.0f, 100.0f, 3.5f},
      {32000.0f, 32000.0f, 192.0f}, {32000.0f, 1.0e9f, 32000.0f},
  };
  for (const Case& c : cases) {
    World w;
    int16_t n = AddRobot(w);
    w.RobotArray[n].body = c.body;
    w.RobotArray[n].shell = c.shell;
    CalcMass(w, n);
    EXPECT_FLOAT_EQ(w.RobotArray[n].mass, c.mass) << c.body << " " << c.shell;
  }
}

TEST(UpdateAim, TurnCellsAndSetaimCommands) {
  struct Case {
    float aim;
    int16_t aimsx, aimdx;
    bool writeSetaim;
    int16_t setaim;
    float expected;
  };
  const Case cases[] = {
      {1.0f, 10, 0, false, 0, 1.05f},      // setaim untouched: turn left 10 units
      {1.0f, 7, 7, false, 0, 1.0f},        // equal turn cells: no turn
      {1.0f, 0, 30, false, 0, 0.85f},      // turn right
      {0.0f, 0, 10, false, 0, 6.23f},      // right from 0 wraps to 1246 units
      {1.0f, 50, 0, true, -100, 5.78f},    // setaim wins, turn cells ignored
      {1.0f, 0, 0, true, 1256, 0.0f},
      {1.0f, 0, 0, true, 1300, 0.22f},
  };
  for (const Case& c : cases) {
    World w;
    int16_t n = AddRobot(w, c.aim);
    Robot& r = w.RobotArray[n];
    r.mem[kAimSx] = c.aimsx;
    r.mem[kAimDx] = c.aimdx;
    if (c.writeSetaim) r.mem[kSetAim] = c.setaim;
    float t = UpdateAim(w, n);
    EXPECT_NEAR(t, c.expected, 1e-5f);
    EXPECT_NEAR(r.aim, c.expected, 1e-5f);
    EXPECT_EQ(r.mem[kAimSx], 0);
    EXPECT_EQ(r.mem[kAimDx], 0);
    EXPECT_EQ(r.mem[kAimCell], static_cast<int16_t>(std::nearbyint(c.expected * 200.0f)));
    EXPECT_EQ(r.mem[kSetAim], r.mem[kAimCell]);
    EXPECT_NEAR(r.aimVector.x, std::cos(c.expected), 1e-5f);
    EXPECT_NEAR(r.aimVector.y, std::sin(c.expected), 1e-5f);
  }
}

TEST(UpdateAim, SpinIsAddedWrappedAndBrakedByATurnAgainstIt) {
  World w;
  int16_t n = AddRobot(w, 1.0f);
  Robot& r = w.RobotArray[n];

  // A spin of 0.5 rad per cycle and one unit of right turn: the heading takes this cycle's
  // spin, then the spin stops.
  r.spin = 0.5f;
  r.mem[kAimDx] = 1;
  UpdateAim(w, n);
  EXPECT_NEAR(r.aim, 0.995f + 0.5f, 1e-5f);
  EXPECT_EQ(r.spin, 0.0f);

  // Spin beyond a full turn is brought back by whole turns; a turn with the spin keeps it.
  r.spin = -7.0f;
  r.mem[kAimDx] = 2;
  UpdateAim(w, n);
  EXPECT_NEAR(r.spin, -7.0f + 6.2831855f, 1e-5f);

  // A negative spin is braked by a left turn.
  r.spin = -1.5f;
  r.mem[kAimSx] = 1;
  UpdateAim(w, n);
  EXPECT_NEAR(r.spin, -0.5f, 1e-5f);

  // A non-finite spin cannot hang the wrap.
  r.spin = INFINITY;
  UpdateAim(w, n);
  EXPECT_EQ(r.spin, 0.0f);
  EXPECT_TRUE(std::isfinite(r.aim));
}

// A robot at heading 1 with energy 100 in a world that charges 2 x 0.5 per radian turned.
int16_t AddChargedRobot(World& w) {
  w.SimOpts.Costs[RotationCost] = 2.0f;
  w.SimOpts.Costs[CostX] = 0.5f;
  int16_t n = AddRobot(w, 1.0f);
  w.RobotArray[n].nrg = 100.0f;
  return n;
}

TEST(UpdateAim, ChargesTheAngleActuallyTurnedNotTheSpin) {
  World w;
  int16_t n = AddChargedRobot(w);
  Robot& r = w.RobotArray[n];

  r.mem[kAimSx] = 40;  // 0.2 rad
  UpdateAim(w, n);
  EXPECT_NEAR(r.nrg, 100.0f - 0.2f * 2.0f * 0.5f, 1e-4f);

  // No turn and no setaim: nothing charged.
  UpdateAim(w, n);
  EXPECT_NEAR(r.nrg, 99.8f, 1e-4f);

  // A setaim jump across 0 is charged by the short way round: 6.2 -> 0.1 is about 0.183 rad.
  r.aim = 6.2f;
  r.mem[kAimCell] = r.mem[kSetAim] = 1240;
  r.mem[kSetAim] = 20;
  float before = r.nrg;
  UpdateAim(w, n);
  EXPECT_NEAR(before - r.nrg, 0.1832f * 1.0f, 1e-3f);

  // Spin alone costs nothing.
  r.spin = 0.3f;
  before = r.nrg;
  UpdateAim(w, n);
  EXPECT_EQ(r.nrg, before);

  // With CostX 0 nothing is charged.
  w.SimOpts.Costs[CostX] = 0.0f;
  r.spin = 0.0f;
  r.mem[kAimSx] = 100;
  before = r.nrg;
  UpdateAim(w, n);
  EXPECT_EQ(r.nrg, before);
}

// Spin moves the heading between two heading updates; the update rounds it back to whole
// units. Neither is a turn made by the turn cells or setaim, so neither is charged, however
// many cycles the robot spins; a turn made while spinning is charged as the turn alone.
TEST(UpdateAim, SpinningWithoutTurnCommandsIsNeverCharged) {
  for (float spin : {0.0012f, -0.0012f, 0.3013f, -0.0251f, 1.7f}) {
    World w;
    int16_t n = AddChargedRobot(w);
    Robot& r = w.RobotArray[n];
    for (int cycle = 0; cycle < 300; ++cycle) {
      r.spin = spin;
      UpdateAim(w, n);
    }
    EXPECT_EQ(r.nrg, 100.0f) << spin;

    r.spin = spin;
    r.mem[kAimSx] = 40;  // 0.2 rad to the left, with the spin
    UpdateAim(w, n);
    EXPECT_NEAR(r.nrg, 100.0f - 0.2f * 2.0f * 0.5f, 1e-4f) << spin;
  }

  // A spin below half a unit per cycle is rounded away: the heading never changes.
  World w;
  int16_t n = AddRobot(w, 1.0f);
  Robot& r = w.RobotArray[n];
  for (int cycle = 0; cycle < 50; ++cycle) {
    r.spin = 0.0012f;
    UpdateAim(w, n);
  }
  EXPECT_EQ(r.mem[kAimCell], 200);
}

TEST(UpdatePosition, IntegratesImpulseAndWritesTheMotionCells) {
  World w;
  w.SimOpts.MaxVel = 60.0f;
  int16_t n = AddRobot(w, 0.0f);
  Robot& r = w.RobotArray[n];
  r.pos = VectorSet(1000.0f, 1000.0f);
  r.mass = 2.0f;
  r.impulse = VectorSet(8.0f, -6.0f);  // velocity (4, -3): forward 4, leftward 3
  r.resImpulse = VectorSet(1.0f, 1.0f);
  r.staticFriction = 3.0f;
  r.mem[kUp] = 5;
  r.mem[kDn] = 6;
  r.mem[kSx] = 7;
  r.mem[kDx] = 8;
  UpdatePosition(w, n);
  EXPECT_FLOAT_EQ(r.vel.x, 4.0f);
  EXPECT_FLOAT_EQ(r.vel.y, -3.0f);
  EXPECT_FLOAT_EQ(r.pos.x, 1004.0f);
  EXPECT_FLOAT_EQ(r.pos.y, 997.0f);
  EXPECT_EQ(r.impulse.x, 0.0f);
  EXPECT_EQ(r.resImpulse.y, 0.0f);
  EXPECT_EQ(r.staticFriction, 0.0f);
  EXPECT_EQ(r.lastUp, 5);
  EXPECT_EQ(r.lastDn, 6);
  EXPECT_EQ(r.lastSx, 7);
  EXPECT_EQ(r.lastDx, 8);
  for (int c : {kUp, kDn, kSx, kDx}) EXPECT_EQ(r.mem[c], 0);
  EXPECT_EQ(r.mem[kVelScalar], 5);
  EXPECT_EQ(r.mem[kVelUp], 4);
  EXPECT_EQ(r.mem[kVelDn], -4);
  EXPECT_EQ(r.mem[kVelDx], -3);
  EXPECT_EQ(r.mem[kVelSx], 3);
  EXPECT_EQ(r.mem[kMassCell], 2);
  EXPECT_EQ(r.mem[kMaxVelCell], 60);
}

TEST(UpdatePosition, SpeedLimitFixedRobotsZeroMomentumAndMassFloor) {
  {
    World w;
    w.SimOpts.MaxVel = 10.0f;
    int16_t n = AddRobot(w);
    Robot& r = w.RobotArray[n];
    r.impulse = VectorSet(300.0f, 400.0f);
    UpdatePosition(w, n);
    EXPECT_NEAR(r.vel.x, 6.0f, 1e-5f);
    EXPECT_NEAR(r.vel.y, 8.0f, 1e-5f);
    EXPECT_NEAR(r.pos.x, 6.0f, 1e-5f);
    EXPECT_EQ(r.mem[kVelScalar], 10);
  }
  {
    World w;
    w.SimOpts.MaxVel = 60.0f;
    int16_t n = AddRobot(w);
    Robot& r = w.RobotArray[n];
    r.fixed = kTrue;
    r.vel = VectorSet(3.0f, 3.0f);
    r.impulse = VectorSet(50.0f, 0.0f);
    UpdatePosition(w, n);
    EXPECT_EQ(r.pos.x, 0.0f);
    EXPECT_EQ(r.vel.x, 0.0f);
    EXPECT_EQ(r.impulse.x, 0.0f);
    EXPECT_EQ(r.mem[kVelScalar], 0);
  }
  {
    World w;
    w.SimOpts.MaxVel = 60.0f;
    w.SimOpts.ZeroMomentum = kTrue;
    int16_t n = AddRobot(w);
    Robot& r = w.RobotArray[n];
    r.impulse = VectorSet(0.0f, 7.0f);
    UpdatePosition(w, n);
    EXPECT_FLOAT_EQ(r.pos.y, 7.0f);  // moved once by this cycle's velocity
    EXPECT_EQ(r.vel.y, 0.0f);
    EXPECT_EQ(r.mem[kVelScalar], 7);  // the speed of the move
    UpdatePosition(w, n);
    EXPECT_FLOAT_EQ(r.pos.y, 7.0f);  // then stands
  }
  {
    World w;
    w.SimOpts.MaxVel = 60.0f;
    int16_t n = AddRobot(w);
    Robot& r = w.RobotArray[n];
    r.mass = 0.1f;
    r.addedMass = 0.05f;
    r.impulse = VectorSet(0.25f, 0.0f);
    UpdatePosition(w, n);
    EXPECT_FLOAT_EQ(r.mass, 0.2f);
    EXPECT_FLOAT_EQ(r.vel.x, 1.0f);
  }
}

// The impulse is divided by the mass: multiplying by its reciprocal differs in the last bit
// for a mass of 3 (10 * (1/3) is 3.33333349, 10 / 3 is 3.33333325), and the drift builds up.
TEST(UpdatePosition, DividesTheImpulseByTheMass) {
  World w;
  w.SimOpts.MaxVel = 60.0f;
  int16_t n = AddRobot(w);
  Robot& r = w.RobotArray[n];
  r.pos = VectorSet(100.0f, 100.0f);
  r.mass = 2.5f;
  r.addedMass = 0.5f;
  volatile float m = 3.0f;  // kept out of constant folding, as the engine computes it
  r.impulse = VectorSet(10.0f, 7.0f);
  UpdatePosition(w, n);
  EXPECT_EQ(r.vel.x, 10.0f / m);
  EXPECT_EQ(r.vel.y, 7.0f / m);
  EXPECT_EQ(r.pos.x, 100.0f + 10.0f / m);
  EXPECT_NE(r.vel.x, 10.0f * (1.0f / m));  // the two really differ here
}

TEST(ClampToShortRange, ClampsTheVariableAndRoundsHalfToEven) {
  struct Case { float in, out; int16_t cell; };
  const Case cases[] = {
      {2.5f, 2.5f, 2}, {3.5f, 3.5f, 4}, {-2.5f, -2.5f, -2},
      {40000.0f, 32000.0f, 32000}, {-1.0e9f, -32000.0f, -32000}, {32000.0f, 32000.0f, 32000},
  };
  for (const Case& c : cases) {
    float v = c.in;
    EXPECT_EQ(ClampToShortRange(v), c.cell) << c.in;
    EXPECT_EQ(v, c.out) << c.in;
  }
}

TEST(AbsXY, OffsetsOfAPointAheadAndToTheRight) {
  const float halfPi = 1.5707964f;
  EXPECT_EQ(AbsX(0.0f, 100), 100);
  EXPECT_EQ(AbsY(0.0f, 100), 0);
  EXPECT_EQ(AbsX(halfPi, 100), 0);
  EXPECT_EQ(AbsY(halfPi, 100), -100);  // straight up on screen
  EXPECT_EQ(AbsX(0.0f, 0, 0, 50, 0), 0);
  EXPECT_EQ(AbsY(0.0f, 0, 0, 50, 0), 50);  // right of a robot facing +x is down
  EXPECT_EQ(AbsX(0.0f, 150, 50), 100);
  EXPECT_EQ(AbsX(3.1415927f, 229), -229);
}

}  // namespace
