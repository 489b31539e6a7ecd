/*
 * Converts 32-bit integers to an array of flags and back, and does increments, shifts and logic
 * directly on that array. ToBits and FromBits handle negative numbers by flipping bits and adding
 * or subtracting one, so both depend on BitsNot with BitsIncrement or BitsDecrement. An element
 * counts as set when it is nonzero, while the values written are -1 or 0.
 */
#include "dna/bits.h"

namespace dna {

namespace {
constexpr int16_t kSet = -1;
constexpr int16_t kClear = 0;
int16_t Bit(bool b) { return b ? kSet : kClear; }
}  // namespace

BitArray ToBits(int32_t value) {
  BitArray bits{};
  // INT32_MIN has no positive counterpart, so the negation below would overflow for it.
  if (value == INT32_MIN) {
    bits[31] = kSet;
    return bits;
  }
  const uint32_t magnitude = value < 0 ? static_cast<uint32_t>(-value) : static_cast<uint32_t>(value);
  for (int k = 0; k < 31; ++k) bits[k] = Bit((magnitude >> k) & 1u);
  // For -6 the array holds 6 (bits 1 and 2); flipping clears just those two, and adding one leaves
  // bits 1 and 3 to 31 set.
  if (value < 0) {
    BitsNot(bits);
    BitsIncrement(bits);
  }
  return bits;
}

int32_t FromBits(const BitArray& bits) {
  if (bits[31] == kClear) {
    int32_t v = 0;
    for (int k = 0; k < 31; ++k) {
      if (bits[k] != kClear) v |= int32_t{1} << k;
    }
    return v;
  }
  BitArray m = bits;
  BitsDecrement(m);
  BitsNot(m);
  if (m[31] != kClear) return INT32_MIN;  // only the sign bit was set
  int32_t v = 0;
  for (int k = 0; k < 31; ++k) {
    if (m[k] != kClear) v |= int32_t{1} << k;
  }
  return -v;
}

void BitsNot(BitArray& bits) {
  for (auto& b : bits) b = Bit(b == kClear);
}

void BitsIncrement(BitArray& bits) {
  for (auto& b : bits) {
    if (b != kClear) {
      // The carry moves on past set bits; if all are set it drops off the end, so -1 becomes 0.
      b = kClear;
    } else {
      b = kSet;
      return;
    }
  }
}

void BitsDecrement(BitArray& bits) {
  for (auto& b : bits) {
    if (b == kClear) {
      b = kSet;
    } else {
      b = kClear;
      return;
    }
  }
}

void BitsShiftLeft(BitArray& bits) {
  // Runs from the top down so that each source bit is read before it is overwritten.
  for (int k = 31; k >= 1; --k) bits[k] = Bit(bits[k - 1] != kClear);
  bits[0] = kClear;
}

void BitsShiftRight(BitArray& bits) {
  // Bit 31 stays as it is, which keeps the sign: -5 becomes -3.
  for (int k = 0; k <= 30; ++k) bits[k] = Bit(bits[k + 1] != kClear);
}

BitArray BitsAnd(const BitArray& a, const BitArray& b) {
  BitArray r{};
  for (int k = 0; k < 32; ++k) r[k] = Bit(a[k] != kClear && b[k] != kClear);
  return r;
}

BitArray BitsOr(const BitArray& a, const BitArray& b) {
  BitArray r{};
  for (int k = 0; k < 32; ++k) r[k] = Bit(a[k] != kClear || b[k] != kClear);
  return r;
}

BitArray BitsXor(const BitArray& a, const BitArray& b) {
  BitArray r{};
  for (int k = 0; k < 32; ++k) r[k] = Bit((a[k] != kClear) != (b[k] != kClear));
  return r;
}

}  // namespace dna
