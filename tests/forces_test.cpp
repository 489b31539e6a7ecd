#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/forces.h"
#include "model/random.h"
#include "engine/robot_table.h"
#include "engine/robot_update.h"
#include "model/world.h"

namespace {

using namespace engine;

constexpr int kUp = 1, kDn = 2, kSx = 3, kDx = 4;

int16_t AddRobot(World& w, float x = 1000.0f, float y = 1000.0f) {
  int16_t n = AllocateRobot(w);
  Robot& r = w.RobotArray[n];
  r.exist = kTrue;
  r.body = 1000.0f;
  r.mass = 1.0f;
  r.radius = 100.0f;
  r.pos = VectorSet(x, y);
  r.aimVector = VectorSet(1.0f, 0.0f);
  return n;
}

class GridHooks : public EngineHooks {
 public:
  int menuOff = 0;
  std::vector<int16_t> sizes;
  void EGridMenuOff() override { ++menuOff; }
  void SetEgridMenu(int16_t size) override { sizes.push_back(size); }
};

TEST(Friction, StaticThresholdHoldsARobotUntilItsImpulseReachesIt) {
  // ZGravity 2, mass 1, static coefficient 0.6: threshold 1.2. Thrust of up = 1 or 2 with
  // efficiency 0.66 gives 0.66 (stays) or 1.32 (moves with all of it).
  struct Case { int16_t up; float speed; };
  for (const Case& c : {Case{1, 0.0f}, Case{2, 1.32f}}) {
    World w;
    w.SimOpts.ZGravity = 2.0f;
    w.SimOpts.StaticCoef = 0.6f;
    w.SimOpts.BangEfficiency = 0.66f;
    w.SimOpts.MaxVel = 60.0f;
    int16_t n = AddRobot(w);
    w.RobotArray[n].mem[kUp] = c.up;
    UpdateRiru(w);
    EXPECT_NEAR(w.RobotArray[n].vel.x, c.speed, 1e-5f) << c.up;
    EXPECT_EQ(w.RobotArray[n].staticFriction, 0.0f);  // cleared by the position step
  }
  World w;
  w.SimOpts.ZGravity = 2.0f;
  w.SimOpts.StaticCoef = 0.6f;
  int16_t n = AddRobot(w);
  ApplyFriction(w, n);
  EXPECT_FLOAT_EQ(w.RobotArray[n].staticFriction, 1.2f);
}

TEST(Friction, StaticFrictionComesBeforeTheResistiveImpulse) {
  // The thrust is cancelled by static friction; the resistive impulse is subtracted after it,
  // so it still acts.
  World w;
  w.SimOpts.ZGravity = 2.0f;
  w.SimOpts.StaticCoef = 0.6f;
  w.SimOpts.BangEfficiency = 0.66f;
  w.SimOpts.MaxVel = 60.0f;
  int16_t n = AddRobot(w);
  w.RobotArray[n].mem[kUp] = 1;
  w.RobotArray[n].resImpulse = VectorSet(-0.5f, 0.0f);
  UpdateRiru(w);
  EXPECT_FLOAT_EQ(w.RobotArray[n].vel.x, 0.5f);
  EXPECT_EQ(w.RobotArray[n].resImpulse.x, 0.0f);
}

TEST(Friction, KineticFrictionSlowsStopsExactlyAndDampsSpin) {
  World w;
  w.SimOpts.ZGravity = 1.0f;
  w.SimOpts.KineticCoef = 0.5f;
  int16_t n = AddRobot(w);
  Robot& r = w.RobotArray[n];
  r.mass = 2.0f;  // removes 1 per cycle
  r.vel = VectorSet(3.0f, 4.0f);
  r.spin = 0.5f;
  ApplyFriction(w, n);
  EXPECT_NEAR(r.vel.x, 2.4f, 1e-5f);
  EXPECT_NEAR(r.vel.y, 3.2f, 1e-5f);
  EXPECT_EQ(r.spin, 0.0f);  // removed amount 1: spin cleared
  EXPECT_EQ(r.staticFriction, 0.0f);

  r.vel = VectorSet(0.3f, 0.4f);  // speed 0.5 < 1: stops exactly
  r.spin = 0.5f;
  ApplyFriction(w, n);
  EXPECT_EQ(r.vel.x, 0.0f);
  EXPECT_EQ(r.vel.y, 0.0f);
  EXPECT_FLOAT_EQ(r.spin, 0.25f);  // k = 0.5

  w.SimOpts.ZGravity = 0.0f;  // no normal force: no friction at all
  r.vel = VectorSet(3.0f, 0.0f);
  ApplyFriction(w, n);
  EXPECT_EQ(r.vel.x, 3.0f);
}

TEST(FluidDrag, CoefficientBands) {
  World w;
  w.SimOpts.Density = 1.0;
  w.SimOpts.Viscosity = 1.0;
  // With radius 0.5 the Reynolds number equals the speed.
  const float c1 = 6.0f / (std::sqrt(300000.0f) + 1.0f) + 24.0f / 300000.0f + 0.4f;
  EXPECT_NEAR(DragCoefficient(w, 1.0f, 0.5f), 24.0f + 3.0f + 0.4f, 1e-4f);
  EXPECT_NEAR(DragCoefficient(w, 299999.0f, 0.5f), c1, 1e-4f);
  EXPECT_FLOAT_EQ(DragCoefficient(w, 300000.0f, 0.5f), c1);
  EXPECT_NEAR(c1, 0.411f, 1e-3f);
  EXPECT_NEAR(DragCoefficient(w, 325000.0f, 0.5f), c1 + (0.09f - c1) * 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(DragCoefficient(w, 350000.0f, 0.5f), 0.09f);
  EXPECT_FLOAT_EQ(DragCoefficient(w, 599999.0f, 0.5f), 0.09f);
  EXPECT_NEAR(DragCoefficient(w, 600000.0f, 0.5f), 0.09f, 1e-6f);
  EXPECT_NEAR(DragCoefficient(w, 3999999.0f, 0.5f), 0.2555f, 1e-4f);
  EXPECT_FLOAT_EQ(DragCoefficient(w, 4000000.0f, 0.5f), 0.255f);
  // Speeds below 1e-5 count as 1e-5.
  EXPECT_FLOAT_EQ(DragCoefficient(w, 0.0f, 0.5f), DragCoefficient(w, 1e-5f, 0.5f));
  w.SimOpts.Viscosity = 0.0;
  EXPECT_EQ(DragCoefficient(w, 1000.0f, 0.5f), 0.0f);
}

TEST(FluidDrag, SlowsWithoutReversingAndStopsSpin) {
  World w;
  w.SimOpts.Density = 1.0;  // a thick fluid: drag far beyond the speed
  w.SimOpts.Viscosity = 1.0;
  int16_t n = AddRobot(w);
  Robot& r = w.RobotArray[n];
  r.vel = VectorSet(10.0f, 0.0f);
  r.spin = 0.2f;
  ApplyFluidDrag(w, n);
  EXPECT_NEAR(r.vel.x, 0.1f, 1e-4f);  // at most 0.99 of the speed removed
  EXPECT_EQ(r.spin, 0.0f);            // density >= 1e-6 clears spin

  // A thin fluid only scales the spin.
  w.SimOpts.Density = 1e-7;
  r.vel = VectorSet(10.0f, 0.0f);
  r.spin = 0.2f;
  ApplyFluidDrag(w, n);
  EXPECT_NEAR(r.spin, 0.18f, 1e-6f);
  EXPECT_LT(r.vel.x, 10.0f);
  EXPECT_GT(r.vel.x, 0.0f);

  // Drag as pi r^2 Cd / 2 * density * v^2 when it stays below the speed.
  w.SimOpts.Density = 1e-9;
  w.SimOpts.Viscosity = 1e-4;
  r.vel = VectorSet(0.0f, 5.0f);
  r.spin = 0.0f;
  const float cd = DragCoefficient(w, 5.0f, 100.0f);
  const double drag = 3.1415927 * 100.0 * 100.0 * cd * 0.5 * 1e-9 * 25.0;
  ApplyFluidDrag(w, n);
  EXPECT_NEAR(r.vel.y, 5.0 - drag, 1e-5);

  // No fluid or no motion: nothing.
  w.SimOpts.Density = 0.0;
  r.vel = VectorSet(3.0f, 0.0f);
  r.spin = 0.5f;
  ApplyFluidDrag(w, n);
  EXPECT_EQ(r.vel.x, 3.0f);
  EXPECT_EQ(r.spin, 0.5f);
}

TEST(Brownian, ThreeDrawsInOrderMagnitudeDirectionSpin) {
  World w;
  w.SimOpts.Brownian = 2.0f;
  int16_t n = AddRobot(w);
  w.rng.scripted = {0.5f, 0.25f, 0.75f, 0.125f};
  ApplyBrownianMotion(w, n);
  const Robot& r = w.RobotArray[n];
  // m = 0.5 * 0.5 * 2 = 0.5; direction a quarter turn; spin (0.75 - 0.5) * 0.5 / 100.
  EXPECT_NEAR(r.impulse.x, 0.0f, 1e-6f);
  EXPECT_NEAR(r.impulse.y, 0.5f, 1e-6f);
  EXPECT_NEAR(r.spin, 0.00125f, 1e-7f);
  ASSERT_EQ(w.rng.scripted.size(), 1u);  // exactly three draws

  w.SimOpts.Brownian = 0.0f;
  ApplyBrownianMotion(w, n);
  EXPECT_EQ(w.rng.scripted.size(), 1u);  // none when off
}

TEST(Buoyancy, GravityAndGridValues) {
  World w;
  w.SimOpts.YGravity = 2.0f;
  w.SimOpts.Density = 1e-6;
  int16_t n = AddRobot(w);
  Robot& r = w.RobotArray[n];
  r.mass = 3.0f;
  ApplyBuoyancy(w, n);
  const double lift = -(1.0e6 * 1e-6) * 4.0 / 3.0 * 3.1415927 * 2.0;
  EXPECT_NEAR(r.impulse.y, lift, 1e-4);
  r.impulse = VectorSet(0.0f, 0.0f);
  ApplyGravity(w, n);
  EXPECT_FLOAT_EQ(r.impulse.y, 6.0f);

  // The grid replaces the buoyancy gravity only; gravity keeps the setting.
  w.SimOpts.EGridEnabled = kTrue;
  w.SimOpts.EGridSize = 1000;
  w.EGrid[1][1].v[kEGridBuoyancy] = 0.5f;
  r.impulse = VectorSet(0.0f, 0.0f);
  ApplyBuoyancy(w, n);
  EXPECT_NEAR(r.impulse.y, lift / 4.0, 1e-4);
  r.impulse = VectorSet(0.0f, 0.0f);
  ApplyGravity(w, n);
  EXPECT_FLOAT_EQ(r.impulse.y, 6.0f);

  // Without vertical gravity nothing acts, whatever the grid holds.
  w.SimOpts.YGravity = 0.0f;
  r.impulse = VectorSet(0.0f, 0.0f);
  ApplyBuoyancy(w, n);
  ApplyGravity(w, n);
  EXPECT_EQ(r.impulse.y, 0.0f);
}

TEST(VoluntaryForces, ThrustMassFactorSpeedCapAndCost) {
  struct Case {
    int16_t up, dn, sx, dx;
    float mass;
    bool newMove;
    float aim;
    float ix, iy;  // expected impulse
    float cost;
  };
  // Efficiency 0.5, MaxVel 60, MovementCost 2, CostX 1.5.
  const Case cases[] = {
      {10, 0, 0, 0, 2.0f, false, 0.0f, 10.0f, 0.0f, 20.0f * 3.0f},
      {10, 0, 0, 0, 2.0f, true, 0.0f, 5.0f, 0.0f, 10.0f * 3.0f},
      {0, 0, 0, 4, 1.0f, false, 0.0f, 0.0f, 2.0f, 4.0f * 3.0f},       // right of +x is down
      {3, 0, 0, 0, 1.0f, false, 1.5707964f, 0.0f, -1.5f, 9.0f},       // facing up
      {100, 0, 0, 0, 1.0f, false, 0.0f, 30.0f, 0.0f, 100.0f},         // cut to 60; cost capped
      {0, 0, 0, 0, 5.0f, false, 0.0f, 0.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    World w;
    w.SimOpts.BangEfficiency = 0.5f;
    w.SimOpts.MaxVel = 60.0f;
    w.SimOpts.Costs[MovementCost] = 2.0f;
    w.SimOpts.Costs[CostX] = 1.5f;
    int16_t n = AddRobot(w);
    Robot& r = w.RobotArray[n];
    r.mem[kUp] = c.up;
    r.mem[kDn] = c.dn;
    r.mem[kSx] = c.sx;
    r.mem[kDx] = c.dx;
    r.mass = c.mass;
    r.NewMove = c.newMove ? kTrue : kFalse;
    r.aimVector = VectorSet(std::cos(c.aim), std::sin(c.aim));
    r.nrg = 500.0f;
    ApplyVoluntaryForces(w, n);
    EXPECT_NEAR(r.impulse.x, c.ix, 1e-4f) << c.up << " " << c.dx;
    EXPECT_NEAR(r.impulse.y, c.iy, 1e-4f) << c.up << " " << c.dx;
    EXPECT_NEAR(500.0f - r.nrg, c.cost, 1e-3f) << c.up << " " << c.dx;
  }
  // Corpses and robots whose movement cells are disabled get nothing and pay nothing.
  for (int which = 0; which < 3; ++which) {
    World w;
    w.SimOpts.BangEfficiency = 1.0f;
    w.SimOpts.MaxVel = 60.0f;
    w.SimOpts.Costs[MovementCost] = 1.0f;
    w.SimOpts.Costs[CostX] = 1.0f;
    int16_t n = AddRobot(w);
    Robot& r = w.RobotArray[n];
    r.mem[kUp] = 10;
    if (which == 0) r.corpse = kTrue;
    if (which == 1) r.DisableMovementSysvars = kTrue;
    if (which == 2) r.DisableDNA = kTrue;
    ApplyVoluntaryForces(w, n);
    EXPECT_EQ(r.impulse.x, 0.0f);
    EXPECT_EQ(r.nrg, 0.0f);
  }
}

TEST(PlanetEaters, PairsAttractOnceFromTheLowerRobot) {
  World w;
  w.SimOpts.PlanetEaters = kTrue;
  w.SimOpts.PlanetEatersG = 10.0f;
  int16_t a = AddRobot(w, 0.0f, 0.0f);
  int16_t b = AddRobot(w, 10.0f, 0.0f);
  int16_t c = AddRobot(w, 10.0f, 0.0f);  // same point as b
  w.RobotArray[b].mass = 2.0f;
  w.RobotArray[c].mass = 3.0f;
  ApplyPlanetEaters(w, a);
  // F = G m_a m_j / d^2: 0.2 toward b, 0.3 toward c.
  EXPECT_NEAR(w.RobotArray[a].impulse.x, 0.5f, 1e-6f);
  EXPECT_NEAR(w.RobotArray[b].impulse.x, -0.2f, 1e-6f);
  EXPECT_NEAR(w.RobotArray[c].impulse.x, -0.3f, 1e-6f);
  ApplyPlanetEaters(w, b);  // b and c share a point: no pull
  EXPECT_NEAR(w.RobotArray[b].impulse.x, -0.2f, 1e-6f);
  EXPECT_NEAR(w.RobotArray[c].impulse.x, -0.3f, 1e-6f);
}

TEST(AddedMass, HalfTheDisplacedFluid) {
  World w;
  int16_t n = AddRobot(w);
  w.RobotArray[n].addedMass = 7.0f;
  CalcAddedMass(w, n);
  EXPECT_EQ(w.RobotArray[n].addedMass, 0.0f);
  w.SimOpts.Density = 1e-6;
  CalcAddedMass(w, n);
  EXPECT_NEAR(w.RobotArray[n].addedMass, 1e-6 * 0.5 * 4.18879 * 1e6, 1e-5);
}

TEST(EGrid, FillOrderCellsAndClampedIndexes) {
  World w;
  GridHooks hooks;
  w.hooks = &hooks;
  w.SimOpts.FieldWidth = 16000;
  w.SimOpts.FieldHeight = 12000;
  w.SimOpts.YGravity = 1.0f;
  w.SimOpts.Brownian = 10.0f;
  w.SimOpts.ZGravity = 100.0f;

  InitEGrid(w);  // disabled: nothing filled, menu off
  EXPECT_EQ(hooks.menuOff, 1);
  EXPECT_TRUE(hooks.sizes.empty());

  w.SimOpts.EGridEnabled = kTrue;
  w.SimOpts.EGridSize = 0;  // becomes 5000: 3 columns (16000/5000 = 3.2) x 2 rows (2.4)
  std::vector<float> draws;
  for (int i = 0; i < 18; ++i) draws.push_back(static_cast<float>(i + 1) / 64.0f);
  w.rng.scripted.assign(draws.begin(), draws.end());
  w.rng.scripted.push_back(0.99f);
  InitEGrid(w);
  EXPECT_EQ(w.SimOpts.EGridSize, 5000);
  ASSERT_EQ(hooks.sizes.size(), 1u);
  EXPECT_EQ(hooks.sizes[0], 5000);
  EXPECT_EQ(w.rng.scripted.size(), 1u);  // 6 cells x 3 draws
  int i = 0;
  for (int c = 0; c < 3; ++c) {
    for (int row = 0; row < 2; ++row) {
      const auto& cell = w.EGrid[c][row].v;
      EXPECT_FLOAT_EQ(cell[kEGridBuoyancy], draws[i++] * 1.0f);
      EXPECT_FLOAT_EQ(cell[kEGridBrownian], draws[i++] * 10.0f);
      EXPECT_FLOAT_EQ(cell[kEGridFriction], draws[i++] * 100.0f);
    }
  }
  EXPECT_EQ(w.EGrid[3][0].v[kEGridFriction], 0.0f);
  EXPECT_EQ(w.EGrid[0][2].v[kEGridFriction], 0.0f);

  // A robot at x = 15000 reads column 3; halves round to even (2500 -> 0, 7500 -> 2).
  EXPECT_EQ(EGridCellX(w, VectorSet(15000.0f, 0.0f)), 3);
  EXPECT_EQ(EGridCellX(w, VectorSet(2500.0f, 0.0f)), 0);
  EXPECT_EQ(EGridCellX(w, VectorSet(7500.0f, 0.0f)), 2);
  EXPECT_EQ(EGridCellY(w, VectorSet(0.0f, 7499.0f)), 1);
  // Outside the grid the indexes stay inside it.
  EXPECT_EQ(EGridCellX(w, VectorSet(1.0e9f, 0.0f)), 40);
  EXPECT_EQ(EGridCellY(w, VectorSet(0.0f, 1.0e9f)), 30);
  EXPECT_EQ(EGridCellX(w, VectorSet(-20000.0f, 0.0f)), 0);

  // A field too large for the grid fills only the grid's 41 x 31 cells.
  w.SimOpts.FieldWidth = 200000;
  w.SimOpts.FieldHeight = 200000;
  w.SimOpts.EGridSize = 1000;
  w.rng.scripted.clear();
  Reseed(w, 1.0);
  InitEGrid(w);
  EXPECT_GT(w.EGrid[40][30].v[kEGridFriction], 0.0f);

  // Friction reads the cell's strength when the grid is on.
  w.SimOpts.EGridSize = 5000;
  w.EGrid[0][0].v[kEGridFriction] = 0.5f;
  w.SimOpts.StaticCoef = 2.0f;
  int16_t n = AddRobot(w, 100.0f, 100.0f);
  ApplyFriction(w, n);
  EXPECT_FLOAT_EQ(w.RobotArray[n].staticFriction, 1.0f);
}

}  // namespace
