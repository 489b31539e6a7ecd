/*
 * Checks the dna bit routines, which hold a 32-bit integer as 32 elements of 0 or -1, lowest bit
 * first and sign bit last. Conversions are tested first, because the later tests reach the
 * operations through ToBits and read them back through FromBits. Hand-worked cases then pin down
 * overflow and sign behaviour, and a larger run compares the routines with the processor's own
 * integer arithmetic.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>

#include "dna/bits.h"

namespace {

using dna::BitArray;

// Keeps the low 32 bits, so INT32_MAX + 1, computed in 64 bits, becomes INT32_MIN without signed
// overflow.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

TEST(DnaBits, ToBitsAndBack) {
  BitArray zero = dna::ToBits(0);
  for (int16_t b : zero) EXPECT_EQ(b, 0);
  BitArray minus1 = dna::ToBits(-1);
  for (int16_t b : minus1) EXPECT_EQ(b, -1);
  BitArray five = dna::ToBits(5);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(five[k], (k == 0 || k == 2) ? -1 : 0) << k;
  BitArray minInt = dna::ToBits(INT32_MIN);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(minInt[k], k == 31 ? -1 : 0) << k;
  for (int32_t v : {0, -1, 5, -5, INT32_MIN, INT32_MAX, INT32_MIN + 1, 1 << 30}) {
    EXPECT_EQ(dna::FromBits(dna::ToBits(v)), v) << v;
  }
}

TEST(DnaBits, WorkedExamples) {
  auto un = [](int32_t a, void (*op)(BitArray&)) {
    BitArray b = dna::ToBits(a);
    op(b);
    return dna::FromBits(b);
  };
  EXPECT_EQ(un(0, dna::BitsNot), -1);
  EXPECT_EQ(un(-1, dna::BitsNot), 0);
  EXPECT_EQ(dna::FromBits(dna::BitsAnd(dna::ToBits(5), dna::ToBits(3))), 1);
  EXPECT_EQ(dna::FromBits(dna::BitsOr(dna::ToBits(5), dna::ToBits(3))), 7);
  EXPECT_EQ(dna::FromBits(dna::BitsXor(dna::ToBits(5), dna::ToBits(3))), 6);
  EXPECT_EQ(un(-1, dna::BitsIncrement), 0);
  EXPECT_EQ(un(INT32_MAX, dna::BitsIncrement), INT32_MIN);
  EXPECT_EQ(un(0, dna::BitsDecrement), -1);
  EXPECT_EQ(un(INT32_MIN, dna::BitsDecrement), INT32_MAX);
  EXPECT_EQ(un(1073741824, dna::BitsShiftLeft), INT32_MIN);
  EXPECT_EQ(un(-1, dna::BitsShiftLeft), -2);
  EXPECT_EQ(un(INT32_MIN, dna::BitsShiftLeft), 0);
  EXPECT_EQ(un(-1, dna::BitsShiftRight), -1);
  // Shifting right copies the sign bit and so rounds down: -3 gives -2, where division by two
  // would give -1.
  EXPECT_EQ(un(-3, dna::BitsShiftRight), -2);
  EXPECT_EQ(un(3, dna::BitsShiftRight), 1);
  EXPECT_EQ(un(INT32_MIN, dna::BitsShiftRight), -1073741824);
}

// The array routines agree with native 32-bit operations on random and boundary values.
TEST(DnaBits, AgreeWithNativeOperations) {
  std::mt19937 gen(12345);
  std::uniform_int_distribution<int32_t> dist(INT32_MIN, INT32_MAX);
  std::vector<int32_t> values = {0, 1, -1, 2, -2, INT32_MIN, INT32_MAX, INT32_MIN + 1, INT32_MAX - 1, 1 << 30};
  for (int i = 0; i < 2000; ++i) values.push_back(dist(gen));
  for (size_t i = 0; i < values.size(); ++i) {
    const int32_t a = values[i];
    // The 2010 values share no factor with 7, so b also runs through each index once, and never
    // the index of a: the first pair is 0 and 2.
    const int32_t b = values[(i * 7 + 3) % values.size()];
    BitArray x = dna::ToBits(a);
    BitArray t = x;
    dna::BitsNot(t);
    ASSERT_EQ(dna::FromBits(t), ~a);
    t = x;
    dna::BitsIncrement(t);
    ASSERT_EQ(dna::FromBits(t), Wrap(int64_t{a} + 1));
    t = x;
    dna::BitsDecrement(t);
    ASSERT_EQ(dna::FromBits(t), Wrap(int64_t{a} - 1));
    t = x;
    dna::BitsShiftLeft(t);
    ASSERT_EQ(dna::FromBits(t), Wrap(static_cast<int64_t>(static_cast<uint32_t>(a)) << 1));
    t = x;
    dna::BitsShiftRight(t);
    ASSERT_EQ(dna::FromBits(t), a >> 1);  // arithmetic shift in C++20
    const BitArray y = dna::ToBits(b);
    ASSERT_EQ(dna::FromBits(dna::BitsAnd(x, y)), a & b);
    ASSERT_EQ(dna::FromBits(dna::BitsOr(x, y)), a | b);
    ASSERT_EQ(dna::FromBits(dna::BitsXor(x, y)), a ^ b);
    // FromBits alone might not reveal an element outside 0 and -1, so the elements are checked
    // directly.
    for (int16_t e : dna::BitsXor(x, y)) ASSERT_TRUE(e == 0 || e == -1);
  }
}

}  // namespace
