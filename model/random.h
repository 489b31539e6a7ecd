// Random numbers, vectors and angles.
//
// All randomness of a world comes from one uniform generator held in the world (`World::rng`),
// so two worlds never share a stream and the same seed repeats the same run. The number and
// order of draws of every routine here are fixed: callers rely on them for reproducibility.
#pragma once

#include <cstdint>
#include <deque>

#include "model/records.h"

namespace model {

struct World;

// The uniform generator's state and the Gauss spare, kept in the world.
struct RandomState {
  // Generator state (a 64-bit counter stepped by a fixed odd constant and mixed on output).
  uint64_t state = 0;

  // Spare value of GaussDeviate's polar method: flag 0 or 1, and the value. Survives reseeding.
  int16_t GaussSpareHeld = 0;
  float GaussSpare = 0.0f;

  // Test seam: values queued here are returned by the next draws, in order, before the
  // generator is consulted again; the generator does not advance for them. Reseeding keeps
  // them, so a test can pin the draws of an operation that reseeds first. Values must lie in
  // [0, 1).
  std::deque<float> scripted;
};

// Constants of the angle routines, as single floats.
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// ---- the generator ----

// Back to the generator's initial state (the sequence restarts); the Gauss spare is kept.
void ResetRandomSequence(RandomState& r);
// Mixes a seed into the current state. Equal seeds from the same state give equal sequences.
void SeedRandom(RandomState& r, double seed);
// Reseeding as a simulation start does it: reset the sequence, then seed.
void Reseed(World& w, double seed);

// The next uniform value u, 0 <= u < 1, with 24 random bits (a scripted value first, if any).
float NextUniform(World& w);

// ---- random draws ----

// floor(u * (hi - lo + 1) + lo) as a 32-bit int; 0 when hi = 0 and hi < lo. Always one draw.
int32_t Random(World& w, double lo, double hi);
// u * (b - a + 1) + a rounded half to even: a .. b + 1, the end values half as likely.
int32_t RandomLong(World& w, int32_t a, int32_t b);
// mean + sd * GaussDeviate, limited to -32000 .. 32000; 1 (and no draw) when sd or mean lies
// outside 0 .. 32000.
float Gauss(World& w, float sd, float mean);
// A standard normal deviate by the polar method, every second one from the cached spare.
float GaussDeviate(World& w);

// ---- vectors ----

Vector VectorSet(float x, float y);
Vector VectorAdd(const Vector& a, const Vector& b);
Vector VectorSub(const Vector& a, const Vector& b);
Vector VectorScalar(const Vector& v, float s);
Vector VectorUnit(const Vector& v);
// The length of v; also stored into v.mag (the only routine that writes mag).
float VectorMagnitude(Vector& v);
// 1 / length, or -1 for the zero vector.
float VectorInvMagnitude(const Vector& v);
float VectorMagnitudeSquare(const Vector& v);
float Dot(const Vector& a, const Vector& b);
float Cross(const Vector& a, const Vector& b);
Vector VectorMax(const Vector& a, const Vector& b);
Vector VectorMin(const Vector& a, const Vector& b);
float SngMax(float a, float b);
float SngMin(float a, float b);

// ---- angles (radians, counter-clockwise with y up; positions have y down) ----

// Direction from point 1 to point 2, between -pi/2 and 3pi/2.
float AngleTo(float x1, float y1, float x2, float y2);
// The angle brought into 0 .. 2pi (2pi itself stays).
float NormaliseAngle(float angle);
// a - b folded once each way towards -pi .. pi.
float AngleDiff(float a, float b);

}  // namespace model
