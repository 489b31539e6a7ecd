// Bit arithmetic of the DNA bit commands on a 32-element array of booleans (-1 set, 0 clear),
// element 0 the least significant bit and element 31 the sign bit of the two's-complement
// form. Every routine gives the same result as the matching native 32-bit operation with
// wraparound.
#pragma once

#include <array>
#include <cstdint>

#include "dna/model_names.h"

namespace dna {

using BitArray = std::array<int16_t, 32>;

BitArray ToBits(int32_t value);
int32_t FromBits(const BitArray& bits);
void BitsNot(BitArray& bits);
void BitsIncrement(BitArray& bits);
void BitsDecrement(BitArray& bits);
void BitsShiftLeft(BitArray& bits);
void BitsShiftRight(BitArray& bits);
BitArray BitsAnd(const BitArray& a, const BitArray& b);
BitArray BitsOr(const BitArray& a, const BitArray& b);
BitArray BitsXor(const BitArray& a, const BitArray& b);

}  // namespace dna
