#include "model/random.h"

#include <cmath>
#include <cstring>

#include "model/numeric.h"
#include "model/world.h"

namespace model {

namespace {

// The generator is a 64-bit Weyl sequence whose values pass through a strong 64-bit mixer
// (SplitMix64): one addition and a few multiplications per draw, a period of 2^64 and good
// statistical quality, with the whole state in one word that files and digests can hold.
constexpr uint64_t kInitialState = 0x853C49E6748FEA9BULL;
constexpr uint64_t kWeylStep = 0x9E3779B97F4A7C15ULL;

uint64_t Mix64(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

uint64_t SeedBits(double seed) {
  if (seed == 0.0) seed = 0.0;                        // -0 and +0 seed alike
  if (std::isnan(seed)) return 0x7FF8000000000000ULL;  // every NaN seeds alike
  uint64_t bits = 0;
  std::memcpy(&bits, &seed, sizeof bits);
  return bits;
}

}  // namespace

void ResetRandomSequence(RandomState& r) { r.state = kInitialState; }

void SeedRandom(RandomState& r, double seed) { r.state = Mix64(r.state ^ Mix64(SeedBits(seed) + kWeylStep)); }

void Reseed(World& w, double seed) {
  ResetRandomSequence(w.rng);
  SeedRandom(w.rng, seed);
}

float NextUniform(World& w) {
  RandomState& r = w.rng;
  if (!r.scripted.empty()) {
    float u = r.scripted.front();
    r.scripted.pop_front();
    return u;
  }
  r.state += kWeylStep;
  // The top 24 bits give every float in [0, 1) that is a multiple of 2^-24, each equally likely.
  return static_cast<float>(Mix64(r.state) >> 40) * 0x1p-24f;
}

int32_t Random(World& w, double lo, double hi) {
  float u = NextUniform(w);
  double r = std::floor(static_cast<double>(u) * (hi - lo + 1.0) + lo);
  if (hi == 0 && hi < lo) return 0;
  return FloorToInt32(r);
}

int32_t RandomLong(World& w, int32_t a, int32_t b) {
  float u = NextUniform(w);
  double span = static_cast<double>(b) - static_cast<double>(a) + 1.0;  // no 32-bit overflow
  return RoundToInt32(static_cast<double>(u) * span + a);
}

float Gauss(World& w, float sd, float mean) {
  // Written as "not inside" so that NaN arguments also take the guard and never reach a draw.
  if (!(sd >= 0.0f && sd <= 32000.0f && mean >= 0.0f && mean <= 32000.0f)) return 1.0f;
  float v = mean + sd * GaussDeviate(w);
  if (v > 32000.0f) v = 32000.0f;
  if (v < -32000.0f) v = -32000.0f;
  return v;
}

float GaussDeviate(World& w) {
  RandomState& r = w.rng;
  if (r.GaussSpareHeld != 0) {
    r.GaussSpareHeld = 0;
    return r.GaussSpare;
  }
  float x1, x2, s;
  do {
    float u1 = NextUniform(w);
    float u2 = NextUniform(w);
    x1 = 2.0f * u1 - 1.0f;
    x2 = 2.0f * u2 - 1.0f;
    s = x1 * x1 + x2 * x2;
  } while (!(s < 1.0f && s != 0.0f));
  float f = std::sqrt(-2.0f * std::log(s) / s);
  r.GaussSpare = f * x1;
  r.GaussSpareHeld = 1;
  return f * x2;
}

Vector VectorSet(float x, float y) { return Vector{x, y, 0.0f}; }

Vector VectorAdd(const Vector& a, const Vector& b) { return Vector{a.x + b.x, a.y + b.y, 0.0f}; }

Vector VectorSub(const Vector& a, const Vector& b) { return Vector{a.x - b.x, a.y - b.y, 0.0f}; }

Vector VectorScalar(const Vector& v, float s) { return Vector{v.x * s, v.y * s, 0.0f}; }

Vector VectorUnit(const Vector& v) { return VectorScalar(v, VectorInvMagnitude(v)); }

float VectorMagnitude(Vector& v) {
  v.mag = std::sqrt(v.x * v.x + v.y * v.y);
  return v.mag;
}

float VectorInvMagnitude(const Vector& v) {
  if (v.x == 0.0f && v.y == 0.0f) return -1.0f;
  return 1.0f / std::sqrt(v.x * v.x + v.y * v.y);
}

float VectorMagnitudeSquare(const Vector& v) { return v.x * v.x + v.y * v.y; }

float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y; }

float Cross(const Vector& a, const Vector& b) { return a.x * b.y - a.y * b.x; }

float SngMax(float a, float b) { return a > b ? a : b; }

float SngMin(float a, float b) { return a < b ? a : b; }

Vector VectorMax(const Vector& a, const Vector& b) { return Vector{SngMax(a.x, b.x), SngMax(a.y, b.y), 0.0f}; }

Vector VectorMin(const Vector& a, const Vector& b) { return Vector{SngMin(a.x, b.x), SngMin(a.y, b.y), 0.0f}; }

float AngleTo(float x1, float y1, float x2, float y2) {
  float dx = x2 - x1;
  float dy = y1 - y2;  // y of positions points down, y of angles up
  if (dx != 0.0f) {
    float a = std::atan(dy / dx);
    if (dx < 0.0f) a += kPi;
    return a;
  }
  return dy > 0.0f ? kPi / 2.0f : kPi * 3.0f / 2.0f;
}

float NormaliseAngle(float angle) {
  // Repeated steps of 2pi as the rule says; once a step no longer changes the value (huge or
  // infinite angles, whose steps round away) the remainder is taken directly, so the loop
  // always ends.
  while (angle < 0.0f) {
    float next = angle + kTwoPi;
    if (next == angle) {
      double m = std::fmod(static_cast<double>(angle), static_cast<double>(kTwoPi));
      return static_cast<float>(m < 0.0 ? m + kTwoPi : m);
    }
    angle = next;
  }
  while (angle > kTwoPi) {
    float next = angle - kTwoPi;
    if (next == angle) return static_cast<float>(std::fmod(static_cast<double>(angle), static_cast<double>(kTwoPi)));
    angle = next;
  }
  return angle;
}

float AngleDiff(float a, float b) {
  float x = a - b;
  if (x > kPi) x -= kTwoPi;
  if (x < -kPi) x += kTwoPi;
  return x;
}

}  // namespace model
