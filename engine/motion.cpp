#include "engine/motion.h"

#include <cmath>

#include "model/memory_map.h"
#include "model/numeric.h"
#include "model/random.h"

namespace engine {

namespace {

using namespace cells;  // the memory map (model/memory_map.h)

// Brings a spin into -2pi .. 2pi by whole turns. Non-finite spins become 0, and very large ones
// are reduced with fmod first, since repeated subtraction cannot change them.
float WrapSpin(float spin) {
  if (!std::isfinite(spin)) return 0.0f;
  if (std::fabs(spin) > 1.0e4f) spin = std::fmod(spin, kTwoPi);
  while (spin > kTwoPi) spin -= kTwoPi;
  while (spin < -kTwoPi) spin += kTwoPi;
  return spin;
}

// A heading in cell units rounded to whole units and brought into 0 .. 1255, in radians.
float BaseHeading(float units) {
  int32_t u = RoundToInt32(units) % 1256;
  if (u < 0) u += 1256;
  return static_cast<float>(u) / 200.0f;
}

}  // namespace

void CalcMass(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  float mass = r.shell / 200.0f + r.body / 1000.0f;
  if (mass < 1.0f) mass = 1.0f;
  if (mass > 32000.0f) mass = 32000.0f;
  r.mass = mass;
}

float UpdateAim(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  auto& mem = r.mem;
  const float turn = static_cast<float>(static_cast<int32_t>(mem[kAimSx]) - mem[kAimDx]);

  float target;
  if (RoundHalfEven(r.aim * 200.0f) == static_cast<double>(mem[kSetAim])) {
    target = r.aim * 200.0f + turn;
  } else {
    target = static_cast<float>(mem[kSetAim]);
  }
  const float t = BaseHeading(target);

  // Charge the turn the commands made: the new base heading against the one the robot would
  // have had without them. The spin carried in the heading and its rounding to whole units
  // are no turn of the robot's own and are not charged.
  const float uncommanded = BaseHeading(r.aim * 200.0f);
  const float turned = std::fabs(AngleDiff(t, uncommanded));
  if (turned != 0.0f) {
    r.nrg -= turned * w.SimOpts.Costs[RotationCost] * w.SimOpts.Costs[CostX];
  }

  float spin = WrapSpin(r.spin);
  r.aim = t + spin;

  if (spin > 0.0f && turn < 0.0f) {
    spin += turn;
    if (spin < 0.0f) spin = 0.0f;
  }
  if (spin < 0.0f && turn > 0.0f) {
    spin += turn;
    if (spin > 0.0f) spin = 0.0f;
  }
  r.spin = spin;

  r.aimVector = VectorSet(std::cos(r.aim), std::sin(r.aim));
  mem[kAimSx] = 0;
  mem[kAimDx] = 0;
  const int16_t cell = RoundToInt16(r.aim * 200.0f);
  mem[kAim] = cell;
  mem[kSetAim] = cell;
  return t;
}

void UpdatePosition(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  auto& mem = r.mem;
  const float maxVel = w.SimOpts.MaxVel;

  if (r.mass + r.addedMass < 0.25f) r.mass = 0.25f - r.addedMass;

  float speed = 0.0f;
  if (r.fixed != kFalse) {
    r.vel = VectorSet(0.0f, 0.0f);
  } else {
    const float m = r.mass + r.addedMass;
    r.vel = VectorAdd(r.vel, VectorSet(r.impulse.x / m, r.impulse.y / m));
    if (VectorMagnitudeSquare(r.vel) > maxVel * maxVel) {
      r.vel = VectorScalar(VectorUnit(r.vel), maxVel);
    }
    r.pos = VectorAdd(r.pos, r.vel);
    speed = std::sqrt(VectorMagnitudeSquare(r.vel));
  }

  r.impulse = VectorSet(0.0f, 0.0f);
  r.resImpulse = VectorSet(0.0f, 0.0f);
  r.staticFriction = 0.0f;

  if (w.SimOpts.ZeroMomentum != kFalse) r.vel = VectorSet(0.0f, 0.0f);

  r.lastUp = mem[kUp];
  r.lastDn = mem[kDn];
  r.lastDx = mem[kDx];
  r.lastSx = mem[kSx];
  mem[kUp] = 0;
  mem[kDn] = 0;
  mem[kDx] = 0;
  mem[kSx] = 0;

  const float c = std::cos(r.aim);
  const float s = std::sin(r.aim);
  mem[kVelScalar] = ClampToShortRange(speed);
  float forward = r.vel.x * c - r.vel.y * s;
  mem[kVelUp] = ClampToShortRange(forward);
  float backward = -forward;
  mem[kVelDn] = ClampToShortRange(backward);
  float right = r.vel.x * s + r.vel.y * c;
  mem[kVelDx] = ClampToShortRange(right);
  float left = -right;
  mem[kVelSx] = ClampToShortRange(left);

  mem[kMass] = RoundToInt16(r.mass);
  mem[kMaxVel] = RoundToInt16(maxVel);
}

int16_t ClampToShortRange(float& value) {
  if (std::fabs(value) > 32000.0f) value = value < 0.0f ? -32000.0f : 32000.0f;
  return RoundToInt16(value);
}

int16_t AbsX(float angle, int16_t a, int16_t b, int16_t c, int16_t d) {
  const float p = static_cast<float>(static_cast<int32_t>(a) - b);
  const float q = static_cast<float>(static_cast<int32_t>(c) - d);
  return RoundToInt16(p * std::cos(angle) + q * std::sin(angle));
}

int16_t AbsY(float angle, int16_t a, int16_t b, int16_t c, int16_t d) {
  const float p = static_cast<float>(static_cast<int32_t>(a) - b);
  const float q = static_cast<float>(static_cast<int32_t>(c) - d);
  return RoundToInt16(-p * std::sin(angle) + q * std::cos(angle));
}

}  // namespace engine
