/*
 * Pins the random draws and the vector and angle arithmetic to exact results. Script queues
 * uniform values in the World, and draws take these before the generator runs, so a chosen value
 * can be followed through each rounding rule, and what is left in the queue shows how many draws
 * were made. Generator state, queue and the spare normal deviate belong to the World, so cases
 * that must not affect each other build their own. The generator itself is tested by reseeding, by
 * copying a world and by counting values in ten buckets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "model/random.h"
#include "model/world.h"

namespace {

using model::Vector;
using model::World;

// Floats from 0.5 up to 1 lie 2^-24 apart, so this is the last one before 1.
constexpr float kJustBelowOne = 1.0f - 0x1p-24f;  // the largest value the generator returns

// Queues the uniform values that the next draws return.
void Script(World& w, std::initializer_list<float> us) {
  // Values are used in the order listed; a second call adds behind those still waiting.
  for (float u : us) w.rng.scripted.push_back(u);
}

struct RandomCase {
  const char* what;
  // Double, so that a case can hold 50.5 or 1e12 although the result has 32 bits.
  double lo, hi;
  float u;
  int32_t expected;
};

// The ordinary cases follow floor(u * (hi - lo + 1) + lo): 0..10 at 0.5 gives floor(5.5) = 5, and
// the reversed 5..3 at 0.9 gives floor(4.1) = 4. With hi 0 below lo that formula would give 2 for
// u = 0.7, but the result is 0.
TEST(Random, DrawsOfTheRangeRoutines) {
  const RandomCase cases[] = {
      {"single value, low u", 1, 1, 0.0f, 1},
      {"single value, mid u", 1, 1, 0.5f, 1},
      {"single value, top u", 1, 1, kJustBelowOne, 1},
      {"0..10 bottom", 0, 10, 0.0f, 0},
      {"0..10 top", 0, 10, kJustBelowOne, 10},
      {"0..10 middle", 0, 10, 0.5f, 5},
      {"hi 0 below lo gives 0", 5, 0, 0.7f, 0},
      {"hi 0 below lo gives 0 at u 0", 5, 0, 0.0f, 0},
      {"reversed bounds, u 0", 5, 3, 0.0f, 5},
      {"reversed bounds, u 0.5", 5, 3, 0.5f, 4},
      {"reversed bounds, high u", 5, 3, 0.9f, 4},
      {"negative range floors down", -10, -1, 0.05f, -10},
      {"real bounds as they are", 50.5, 100.25, 0.0f, 50},
      {"real bounds, top", 50.5, 100.25, kJustBelowOne, 101},
      {"bounds beyond 32 bits saturate", 0, 1e12, kJustBelowOne, 2147483647},
  };
  for (const auto& c : cases) {
    World w;
    Script(w, {c.u});
    EXPECT_EQ(model::Random(w, c.lo, c.hi), c.expected) << c.what;
    // Cases whose result does not depend on u must use a draw as well, or all later draws of a run
    // would shift.
    EXPECT_TRUE(w.rng.scripted.empty()) << c.what << ": exactly one draw";
  }
}

TEST(Random, RangeIsInclusiveAndNothingOutside) {
  World w;
  model::Reseed(w, 7);
  std::set<int32_t> seen;
  for (int i = 0; i < 5000; ++i) seen.insert(model::Random(w, 0, 10));
  // Eleven different values with ends 0 and 10 leave no integer between them out.
  EXPECT_EQ(seen.size(), 11u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 10);
}

// Here u * (b - a + 1) + a is rounded to the nearest integer instead of down: 101 * kJustBelowOne
// is just under 101 and becomes 101.
TEST(RandomLong, RoundsHalfToEvenAndReachesUpperBoundPlusOne) {
  struct Case {
    // The last case spans all 32-bit values: 2^32 * (1 - 2^-24) is 2^32 - 256, and added to -2^31
    // this gives 2147483392. The span itself needs more than 32 bits.
    int32_t a, b;
    float u;
    int32_t expected;
  } cases[] = {
      {0, 100, kJustBelowOne, 101},  // the bound + 1 occurs
      {0, 100, 0.0f, 0},
      {0, 1, 0.25f, 0},   // 0.5 goes to the even 0
      {0, 1, 0.75f, 2},   // 1.5 goes to the even 2
      {10, 13, 0.125f, 10},  // 10.5 -> 10
      {10, 13, 0.375f, 12},  // 11.5 -> 12
      {-2147483647 - 1, 2147483647, kJustBelowOne, 2147483647 - 255},  // the span does not overflow
  };
  for (const auto& c : cases) {
    World w;
    Script(w, {c.u});
    EXPECT_EQ(model::RandomLong(w, c.a, c.b), c.expected) << c.a << ".." << c.b << " u=" << c.u;
    EXPECT_TRUE(w.rng.scripted.empty());
  }
}

TEST(Gauss, OutOfRangeArgumentsGiveOneWithoutADraw) {
  // The spread comes first, then the mean; both must lie in 0 to 32000. NaN has to be refused too,
  // although a test such as x < 0 || x > 32000 is false for it.
  const float cases[][2] = {{-1, 50}, {10, 40000}, {32001, 0}, {0, -0.5f}, {NAN, 10}, {10, NAN}};
  for (const auto& c : cases) {
    World w;
    model::Reseed(w, 3);
    uint64_t before = w.rng.state;
    EXPECT_EQ(model::Gauss(w, c[0], c[1]), 1.0f) << c[0] << " " << c[1];
    EXPECT_EQ(w.rng.state, before);
    EXPECT_EQ(w.rng.GaussSpareHeld, 0);
  }
}

TEST(Gauss, PolarMethodWithSpareAndLimits) {
  World w;
  // (0.5, 0.5) gives w = 0 and (0, 0) gives w = 2: both rejected; (0.75, 0.5) is taken.
  Script(w, {0.5f, 0.5f, 0.0f, 0.0f, 0.75f, 0.5f, 0.9f});
  // A uniform u becomes x = 2u - 1, so 0.75 and 0.5 give x1 = 0.5, x2 = 0 and w = 0.25. The factor
  // is about 3.33 and the spare about 1.67. It is computed in float because the checks below have
  // no tolerance.
  const float f = std::sqrt(-2.0f * std::log(0.25f) / 0.25f);
  EXPECT_EQ(model::GaussDeviate(w), 0.0f);  // f * x2, x2 = 0
  EXPECT_EQ(w.rng.scripted.size(), 1u) << "six draws on the first call";
  EXPECT_EQ(w.rng.GaussSpareHeld, 1);
  EXPECT_EQ(w.rng.GaussSpare, f * 0.5f);
  // The spare survives reseeding and is returned without a draw.
  model::Reseed(w, 99);
  // Mean 100 and spread 2 give about 103.33.
  EXPECT_EQ(model::Gauss(w, 2.0f, 100.0f), 100.0f + 2.0f * (f * 0.5f));
  EXPECT_EQ(w.rng.scripted.size(), 1u) << "no draw on the second call";
  EXPECT_EQ(w.rng.GaussSpareHeld, 0);

  // Limits: a deviate of about +1.67 and -1.67 times 32000 are cut at +-32000.
  World hi;
  Script(hi, {0.75f, 0.5f});
  EXPECT_EQ(model::Gauss(hi, 32000, 32000), 32000.0f);  // 32000 + 32000 * 0
  EXPECT_EQ(model::Gauss(hi, 32000, 32000), 32000.0f);  // spare +1.67: limited
  World lo;
  // 0.25 maps to x1 = -0.5, the mirror image of the case above; uncut, the second result would be
  // about -53300.
  Script(lo, {0.25f, 0.5f});
  EXPECT_EQ(model::Gauss(lo, 32000, 0), 0.0f);
  EXPECT_EQ(model::Gauss(lo, 32000, 0), -32000.0f);  // spare -1.67: limited
}

TEST(Generator, SeedingRepeatsAndSeparates) {
  World a, b, c;
  model::Reseed(a, 1);
  model::Reseed(b, 1);
  model::Reseed(c, 2);
  int differ = 0;
  for (int i = 0; i < 1000; ++i) {
    float ua = model::NextUniform(a);
    float ub = model::NextUniform(b);
    float uc = model::NextUniform(c);
    ASSERT_EQ(ua, ub);
    ASSERT_GE(ua, 0.0f);
    ASSERT_LT(ua, 1.0f);
    // A value times 2^24 must be whole.
    ASSERT_EQ(std::ldexp(ua, 24), std::floor(std::ldexp(ua, 24))) << "24-bit values";
    // A few equal values in the same place are chance, so the check below asks for more than 990
    // of 1000, not for all.
    differ += ua != uc;
  }
  EXPECT_GT(differ, 990);

  // Reseeding restarts the sequence whatever was drawn before.
  World fresh;
  model::Reseed(fresh, 1);
  float first = model::NextUniform(fresh);
  model::Reseed(a, 1);
  EXPECT_EQ(model::NextUniform(a), first);

  // Fractional seeds (seconds since midnight) are seeds of their own.
  World f1, f2;
  model::Reseed(f1, 43210.0);
  // Half a second must count: a seed cut to a whole number would make both streams equal.
  model::Reseed(f2, 43210.5);
  EXPECT_NE(model::NextUniform(f1), model::NextUniform(f2));

  // Copies of a world continue the same stream; a scripted value takes precedence without
  // advancing the generator.
  World copy = fresh;
  Script(copy, {0.125f});
  EXPECT_EQ(model::NextUniform(copy), 0.125f);
  // The copy was made after fresh had drawn once, so both now give their second value.
  EXPECT_EQ(model::NextUniform(copy), model::NextUniform(fresh));
}

TEST(Generator, RoughlyUniform) {
  World w;
  model::Reseed(w, 12345);
  int buckets[10] = {};
  double sum = 0;
  const int n = 100000;
  for (int i = 0; i < n; ++i) {
    float u = model::NextUniform(w);
    sum += u;
    // The index stays within 0 to 9: even the largest u times 10 rounds to a float below 10.
    ++buckets[static_cast<int>(u * 10)];
  }
  EXPECT_NEAR(sum / n, 0.5, 0.01);
  // Each bucket expects 10000 with a standard deviation near 95, so the margin of 1000 only
  // catches a gross bias.
  for (int k : buckets) EXPECT_NEAR(k, n / 10, n / 100);
}

TEST(Vectors, EdgeCases) {
  // The 7 is a deliberately wrong mag: the results must come from x and y, giving length 5.
  Vector v34{3, 4, 7};
  // A zero vector has no inverse length, and -1 marks that instead of a division by 0.
  EXPECT_EQ(model::VectorInvMagnitude({0, 0, 0}), -1.0f);
  EXPECT_EQ(model::VectorInvMagnitude(v34), 0.2f);
  // VectorMagnitude writes mag into its argument, so it gets a copy and v34 keeps its 7.
  Vector m = v34;
  EXPECT_EQ(model::VectorMagnitude(m), 5.0f);
  EXPECT_EQ(m.mag, 5.0f);
  EXPECT_EQ(model::VectorMagnitudeSquare(v34), 25.0f);

  struct Case {
    const char* what;
    Vector got, expected;
  } cases[] = {
      {"set", model::VectorSet(1, 2), {1, 2, 0}},
      {"add", model::VectorAdd({1, 2, 9}, {3, -5, 9}), {4, -3, 0}},
      {"sub", model::VectorSub({1, 2, 9}, {3, -5, 9}), {-2, 7, 0}},
      {"scalar", model::VectorScalar({1.5f, -2, 9}, 2), {3, -4, 0}},
      {"unit", model::VectorUnit(v34), {0.6f, 0.8f, 0}},
      {"unit of zero", model::VectorUnit({0, 0, 3}), {0, 0, 0}},
      {"max", model::VectorMax({1, 5, 2}, {3, -1, 2}), {3, 5, 0}},
      {"min", model::VectorMin({1, 5, 2}, {3, -1, 2}), {1, -1, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(c.got.x, c.expected.x) << c.what;
    EXPECT_FLOAT_EQ(c.got.y, c.expected.y) << c.what;
    // Several inputs carry a mag of 9, 3 or 2, which must not pass into the result.
    EXPECT_EQ(c.got.mag, 0.0f) << c.what << ": mag is written only by VectorMagnitude";
  }
  EXPECT_EQ(model::Dot({1, 2, 0}, {3, 4, 0}), 11.0f);
  // 1 * 4 - 2 * 3; swapping the arguments would turn the sign.
  EXPECT_EQ(model::Cross({1, 2, 0}, {3, 4, 0}), -2.0f);
  EXPECT_EQ(model::SngMax(2, 2), 2.0f);
  EXPECT_EQ(model::SngMin(-1, 3), -1.0f);
}

// Screen y grows downward, so a target at y = -100 lies at pi / 2. AngleTo does not normalise:
// down-right gives -pi / 4, not 7 * pi / 4. AngleDiff corrects by one turn at most, which is
// enough for two angles within 0 to 2 pi; 10 - 0 only comes down to about 3.72, still above pi.
TEST(Angles, EdgeCases) {
  const float pi = model::kPi, twoPi = model::kTwoPi;
  struct Case {
    const char* what;
    // The expected values repeat the float steps in order, such as (0.1f - 6.2f) + twoPi, because
    // they are compared without tolerance and another grouping may round differently.
    float got, expected;
  } cases[] = {
      {"AngleTo right", model::AngleTo(0, 0, 100, 0), 0.0f},
      {"AngleTo up on screen", model::AngleTo(0, 0, 0, -100), pi / 2},
      {"AngleTo down on screen", model::AngleTo(0, 0, 0, 100), 3 * pi / 2},
      {"AngleTo same point", model::AngleTo(5, 5, 5, 5), 3 * pi / 2},
      {"AngleTo left", model::AngleTo(0, 0, -100, 0), pi},
      {"AngleTo up-right", model::AngleTo(0, 0, 100, -100), std::atan(1.0f)},
      {"AngleTo down-left", model::AngleTo(0, 0, -100, 100), std::atan(1.0f) + pi},
      {"AngleTo up-left", model::AngleTo(0, 0, -100, -100), std::atan(-1.0f) + pi},
      {"AngleTo down-right is negative", model::AngleTo(0, 0, 100, 100), -std::atan(1.0f)},
      {"NormaliseAngle negative", model::NormaliseAngle(-0.5f), -0.5f + twoPi},
      {"NormaliseAngle far negative", model::NormaliseAngle(-13.0f), (-13.0f + twoPi) + twoPi + twoPi},
      {"NormaliseAngle 2pi stays", model::NormaliseAngle(twoPi), twoPi},
      {"NormaliseAngle 0 stays", model::NormaliseAngle(0.0f), 0.0f},
      {"NormaliseAngle above", model::NormaliseAngle(7.0f), 7.0f - twoPi},
      {"NormaliseAngle two turns", model::NormaliseAngle(2 * twoPi + 0.25f), (2 * twoPi + 0.25f) - twoPi - twoPi},
      {"AngleDiff across zero", model::AngleDiff(0.1f, 6.2f), (0.1f - 6.2f) + twoPi},
      {"AngleDiff across zero, other way", model::AngleDiff(6.2f, 0.1f), (6.2f - 0.1f) - twoPi},
      {"AngleDiff small", model::AngleDiff(1.0f, 0.5f), 0.5f},
      {"AngleDiff beyond 3pi stays outside", model::AngleDiff(10.0f, 0.0f), 10.0f - twoPi},
      {"AngleDiff far negative, one correction", model::AngleDiff(-10.0f, 0.0f), -10.0f + twoPi},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
  EXPECT_NEAR(model::AngleDiff(0.1f, 6.2f), 0.183f, 0.001f);
  EXPECT_NEAR(model::AngleDiff(6.2f, 0.1f), -0.183f, 0.001f);
}

TEST(Angles, NormaliseAngleEndsForHugeValues) {
  // Near 3e9 floats are 256 apart, so taking away 2 pi changes nothing and a plain loop of
  // subtractions would not end.
  for (float a : {1e30f, -1e30f, 3e9f, INFINITY, -INFINITY}) {
    float r = model::NormaliseAngle(a);
    // For the infinities it is enough that the call returns.
    if (std::isfinite(a)) {
      EXPECT_GE(r, 0.0f) << a;
      EXPECT_LE(r, model::kTwoPi) << a;
    }
  }
  EXPECT_TRUE(std::isnan(model::NormaliseAngle(NAN)));
}

}  // namespace
