// The number form of shown reals: a leading blank when not negative, no zero before a
// fraction's point, no trailing zeros, 15 significant digits for doubles and the shortest
// round-trip digits for singles.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "model/numeric.h"

namespace {

using model::NumberFormReal;
using model::NumberFormSingle;

TEST(NumberForm, RealsAsShown) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0.0, " 0"},           {-0.0, " 0"},         {5.0, " 5"},
      {-5.0, "-5"},          {0.5, " .5"},         {-0.25, "-.25"},
      {1200.0, " 1200"},     {12.75, " 12.75"},    {0.0005, " .0005"},
      {0.000001, " .000001"}, {1e-7, " 1E-07"},    {-2e20, "-2E+20"},
      {123456789012345.0, " 123456789012345"},     {1e15, " 1E+15"},
      // Noise below the 15th digit is not shown.
      {50.00000000000001, " 50"}, {0.1 + 0.2, " .3"},
      {std::numeric_limits<double>::infinity(), " Inf"},
      {-std::numeric_limits<double>::infinity(), "-Inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberFormReal(c.v), c.text) << c.v;
}

TEST(NumberForm, SinglesUseTheirOwnDigits) {
  struct Case {
    float v;
    const char* text;
  } cases[] = {
      {0.1f, " .1"}, {0.75f, " .75"}, {0.004f, " .004"}, {0.00001f, " .00001"},
      {3.4028235e38f, " 3.4028235E+38"}, {-1.5f, "-1.5"}, {16777216.0f, " 16777216"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberFormSingle(c.v), c.text) << c.v;
}

// What a box shows reads back as the value it was filled from.
TEST(NumberForm, ShownSinglesReadBackExactly) {
  for (float v : {0.1f, 0.3f, 1e-5f, 2.5f, 123.456f, -7.25e-3f, 1e30f}) {
    const std::string text = NumberFormSingle(v);
    EXPECT_EQ(static_cast<float>(model::ReadLenientNumber(text)), v) << text;
  }
}

}  // namespace
