/*
 * Turns the surroundings and a robot's own movement commands into changes of its velocity, spin,
 * impulse and energy. Friction and fluid drag reduce the velocity at once; attraction, Brownian
 * kicks, buoyancy, gravity and thrust only add to the impulse, which UpdatePosition later divides
 * by mass plus added mass and then clears. With the environment grid on, friction, Brownian motion
 * and buoyancy take their strength from the robot's cell, so InitEGrid has to fill the grid first.
 * Random draws come from the world's own generator, so their number and order affect every later
 * result.
 */
#include "engine/forces.h"

#include <cmath>

#include "model/memory_map.h"
#include "model/numeric.h"
#include "model/random.h"

namespace engine {

namespace {

using namespace cells;  // the memory map (model/memory_map.h)

const World::EGridCell& CellOf(const World& w, const Vector& pos) {
  return w.EGrid[EGridCellX(w, pos)][EGridCellY(w, pos)];
}

// Rounds to the nearest index rather than down: with size 5000, coordinate 2400 gives 0 and 2600
// gives 1. Positions outside the field land in the nearest edge cell.
int16_t GridIndex(float coordinate, int16_t size, int limit) {
  if (size <= 0) return 0;  // no cells before the grid is sized
  const double q = static_cast<double>(coordinate / static_cast<float>(size));
  const int32_t i = RoundToInt32(q);
  if (i < 0) return 0;
  if (i > limit) return static_cast<int16_t>(limit);
  return static_cast<int16_t>(i);
}

float Magnitude(const Vector& v) { return std::sqrt(VectorMagnitudeSquare(v)); }

}  // namespace

int16_t EGridCellX(const World& w, const Vector& position) {
  return GridIndex(position.x, w.SimOpts.EGridSize, World::kEGridCols - 1);
}

int16_t EGridCellY(const World& w, const Vector& position) {
  return GridIndex(position.y, w.SimOpts.EGridSize, World::kEGridRows - 1);
}

// Tiny velocities become exactly 0 first because friction and drag compare with 0 to tell rest
// from motion. Friction runs before drag, so a robot it stops gets no drag in the same pass.
void ApplyForces(World& w, int16_t r) {
  Robot& rob = w.RobotArray[r];
  if (std::fabs(rob.vel.x) < 1e-7f) rob.vel.x = 0.0f;
  if (std::fabs(rob.vel.y) < 1e-7f) rob.vel.y = 0.0f;
  ApplyPlanetEaters(w, r);
  ApplyFriction(w, r);
  ApplyFluidDrag(w, r);
  ApplyBrownianMotion(w, r);
  ApplyBuoyancy(w, r);
  ApplyGravity(w, r);
  ApplyVoluntaryForces(w, r);
}

void ApplyPlanetEaters(World& w, int16_t r) {
  if (w.SimOpts.PlanetEaters == kFalse) return;
  Robot& a = w.RobotArray[r];
  if (a.mass == 0.0f) return;
  const float g = w.SimOpts.PlanetEatersG;
  const int16_t last = w.HighestRobotSlot;
  // Starting after r meets each pair only from its lower slot, and both robots get their equal and
  // opposite impulse here. With g 10, masses 2 and 3 and distance 10, the pull is 10 * 2 * 3 / 100
  // = 0.6.
  for (int j = r + 1; j <= last; ++j) {
    Robot& b = w.RobotArray[j];
    if (b.exist == kFalse || b.mass == 0.0f) continue;
    const Vector d = VectorSub(b.pos, a.pos);
    const float dist2 = VectorMagnitudeSquare(d);
    if (dist2 == 0.0f) continue;
    const float force = g * a.mass * b.mass / dist2;
    const Vector pull = VectorScalar(VectorUnit(d), force);
    a.impulse = VectorAdd(a.impulse, pull);
    b.impulse = VectorSub(b.impulse, pull);
  }
}

void ApplyFriction(World& w, int16_t r) {
  const SimOptions& o = w.SimOpts;
  if (o.ZGravity == 0.0f) return;
  Robot& rob = w.RobotArray[r];
  const float g = o.EGridEnabled != kFalse ? CellOf(w, rob.pos).v[kEGridFriction] : o.ZGravity;

  float k = 0.0f;
  if (rob.vel.x == 0.0f && rob.vel.y == 0.0f) {
    // A robot at rest only has its static friction recorded; UpdatePosition resets it to 0 after
    // the move.
    rob.staticFriction = g * rob.mass * o.StaticCoef;
  } else {
    const float speed = Magnitude(rob.vel);
    k = g * rob.mass * o.KineticCoef;
    if (k > speed) k = speed;
    if (k < 1e-7f) k = 0.0f;
    if (k > 0.0f && k >= speed) {
      rob.vel = VectorSet(0.0f, 0.0f);  // friction takes all the speed: stop exactly
    } else {
      rob.vel = VectorSub(rob.vel, VectorScalar(VectorUnit(rob.vel), k));
    }
  }

  if (std::fabs(rob.spin) > 0.0f) {
    // The k taken from the speed also serves as the fraction of spin lost: 0.3 leaves 70 percent,
    // and 1 or more stops the spin. At rest k is 0 and the spin stays.
    rob.spin = k < 1.0f ? rob.spin * (1.0f - k) : 0.0f;
    if (std::fabs(rob.spin) < 1e-7f) rob.spin = 0.0f;
  }
}

void ApplyFluidDrag(World& w, int16_t r) {
  const SimOptions& o = w.SimOpts;
  Robot& rob = w.RobotArray[r];
  if ((rob.vel.x == 0.0f && rob.vel.y == 0.0f) || o.Density == 0.0) return;

  if (std::fabs(rob.spin) > 0.0f) {
    // From this density on, the factor below would be 0 or negative and would reverse the spin. A
    // density of 1e-7 keeps 0.9 of it.
    if (o.Density >= 1e-6) {
      rob.spin = 0.0f;
    } else {
      rob.spin = static_cast<float>(rob.spin * (1.0 - o.Density * 1000000.0));
    }
    if (std::fabs(rob.spin) < 1e-7f) rob.spin = 0.0f;
  }

  const float v = Magnitude(rob.vel);
  if (v < 1e-7f) return;
  const float cd = DragCoefficient(w, v, rob.radius);
  const double rr = static_cast<double>(rob.radius);
  float drag = static_cast<float>(static_cast<double>(kPi) * rr * rr * cd * 0.5 * o.Density *
                                  static_cast<double>(v) * static_cast<double>(v));
  // Drag leaves at least one percent of the speed in this case, so it cannot turn the robot back.
  if (drag > v) drag = 0.99f * v;
  rob.vel = VectorSub(rob.vel, VectorScalar(VectorUnit(rob.vel), drag));
}

float DragCoefficient(World& w, float speed, float radius) {
  const SimOptions& o = w.SimOpts;
  if (o.Viscosity == 0.0) return 0.0f;
  float v = speed < 1e-5f ? 1e-5f : speed;
  const float re = static_cast<float>(2.0 * radius * v * o.Density / o.Viscosity);
  if (re == 0.0f) return 0.0f;
  // The value of the low-range formula at 300000, about 0.411, so that the fall to 0.09 begins
  // without a jump. At 325000 a quarter of the fall is done, giving about 0.331.
  static const float c1 = 6.0f / (std::sqrt(300000.0f) + 1.0f) + 24.0f / 300000.0f + 0.4f;
  if (re < 300000.0f) return 24.0f / re + 6.0f / (1.0f + std::sqrt(re)) + 0.4f;
  if (re < 350000.0f) {
    const float x = re - 300000.0f;
    return c1 + (0.09f - c1) * (x * x) / (50000.0f * 50000.0f);
  }
  if (re < 600000.0f) return 0.09f;
  if (re < 4000000.0f) return 0.09f * std::pow(re / 600000.0f, 0.55f);
  return 0.255f;
}

void ApplyBrownianMotion(World& w, int16_t r) {
  const SimOptions& o = w.SimOpts;
  if (o.Brownian == 0.0f) return;
  Robot& rob = w.RobotArray[r];
  const float b = o.EGridEnabled != kFalse ? CellOf(w, rob.pos).v[kEGridBrownian] : o.Brownian;
  // Three draws in fixed order: strength, direction, spin. For b = 10 the kick stays within 5 and
  // the spin change within 0.025 either way. When Brownian motion is off nothing is drawn, so
  // switching it shifts the random sequence.
  const float m = NextUniform(w) * 0.5f * b;
  const float a = NextUniform(w) * kTwoPi;
  rob.impulse = VectorAdd(rob.impulse, VectorSet(m * std::cos(a), m * std::sin(a)));
  rob.spin += (NextUniform(w) - 0.5f) * m / 100.0f;
}

void ApplyBuoyancy(World& w, int16_t r) {
  const SimOptions& o = w.SimOpts;
  if (o.YGravity == 0.0f) return;
  Robot& rob = w.RobotArray[r];
  const float g = o.EGridEnabled != kFalse ? CellOf(w, rob.pos).v[kEGridBuoyancy] : o.YGravity;
  const double r3 = static_cast<double>(rob.radius) * rob.radius * rob.radius;
  const double lift = -(r3 * o.Density) * 4.0 / 3.0 * static_cast<double>(kPi) * g;
  rob.impulse.y += static_cast<float>(lift);
}

void ApplyGravity(World& w, int16_t r) {
  Robot& rob = w.RobotArray[r];
  rob.impulse.y += w.SimOpts.YGravity * rob.mass;
}

void ApplyVoluntaryForces(World& w, int16_t r) {
  const SimOptions& o = w.SimOpts;
  Robot& rob = w.RobotArray[r];
  const auto& mem = rob.mem;
  if (mem[kUp] == 0 && mem[kDn] == 0 && mem[kSx] == 0 && mem[kDx] == 0) return;
  if (rob.corpse != kFalse || rob.DisableMovementSysvars != kFalse || rob.DisableDNA != kFalse ||
      rob.exist == kFalse) {
    return;
  }
  // Scaling by mass cancels the later division by mass, apart from the added mass, so heavy robots
  // respond like light ones. With NewMove the factor is 1 and heavier robots accelerate less.
  const float m = rob.NewMove != kFalse ? 1.0f : rob.mass;
  const Vector local =
      VectorSet(static_cast<float>(static_cast<int32_t>(mem[kUp]) - mem[kDn]) * m,
                static_cast<float>(static_cast<int32_t>(mem[kDx]) - mem[kSx]) * m);
  Vector thrust = VectorSet(Dot(rob.aimVector, local), Cross(rob.aimVector, local));
  float mag = Magnitude(thrust);
  if (mag > o.MaxVel) {
    thrust = VectorScalar(VectorUnit(thrust), o.MaxVel);
    mag = Magnitude(thrust);
  }
  rob.impulse = VectorAdd(rob.impulse, VectorScalar(thrust, o.BangEfficiency));
  // The charge uses the capped thrust before BangEfficiency: at an efficiency of 0.6, a thrust of
  // 50 adds 30 to the impulse but is paid as 50.
  float cost = mag * o.Costs[MovementCost] * o.Costs[CostX];
  if (cost > 100.0f) cost = 100.0f;
  if (cost < -100.0f) cost = -100.0f;
  rob.nrg -= cost;
}

void CalcAddedMass(World& w, int16_t r) {
  Robot& rob = w.RobotArray[r];
  const double density = w.SimOpts.Density;
  if (density == 0.0) {
    rob.addedMass = 0.0f;
    return;
  }
  const double r3 = static_cast<double>(rob.radius) * rob.radius * rob.radius;
  // 4.18879 is four thirds of pi. Radius 60 and density 0.00001 give about 4.52, which
  // UpdatePosition adds to the inertia but ApplyGravity does not weigh.
  rob.addedMass = static_cast<float>(density * 0.5 * 4.18879 * r3);
}

void InitEGrid(World& w) {
  SimOptions& o = w.SimOpts;
  if (o.EGridEnabled == kFalse) {
    w.Hooks().EGridMenuOff();
    return;
  }
  if (o.EGridSize == 0) o.EGridSize = 5000;
  w.Hooks().SetEgridMenu(o.EGridSize);
  int32_t cols = RoundToInt32(static_cast<double>(o.FieldWidth) / o.EGridSize);
  int32_t rows = RoundToInt32(static_cast<double>(o.FieldHeight) / o.EGridSize);
  // A field too large for the grid fills only the cells the grid has.
  if (cols > World::kEGridCols) cols = World::kEGridCols;
  if (rows > World::kEGridRows) rows = World::kEGridRows;
  for (int32_t c = 0; c < cols; ++c) {
    for (int32_t row = 0; row < rows; ++row) {
      World::EGridCell& cell = w.EGrid[c][row];
      // The draw order within a cell and the column-by-column loops decide which random number
      // lands where; reordering them changes the grid for the same generator state.
      cell.v[kEGridBuoyancy] = NextUniform(w) * o.YGravity;
      cell.v[kEGridBrownian] = NextUniform(w) * o.Brownian;
      cell.v[kEGridFriction] = NextUniform(w) * o.ZGravity;
    }
  }
}

}  // namespace engine
