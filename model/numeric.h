// Number rules shared by the whole core: half-even rounding into 16 and 32 bits, the lenient
// reading of typed numbers, the "number form" of shown numbers and memory addressing.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace model {

// Round to nearest with halves to even (the default floating-point rounding mode), as a
// double; NaN stays NaN.
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

// Half-even rounding into 32 bits; values outside the range saturate, NaN gives 0.
inline int32_t RoundToInt32(double v) {
  if (std::isnan(v)) return 0;
  double r = std::nearbyint(v);
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

// Half-even rounding into 16 bits; values outside the range saturate, NaN gives 0.
inline int16_t RoundToInt16(double v) {
  if (std::isnan(v)) return 0;
  double r = std::nearbyint(v);
  if (r >= 32767.0) return 32767;
  if (r <= -32768.0) return -32768;
  return static_cast<int16_t>(r);
}

// Whether half-even rounding of v fits 16 bits (what a conversion that would overflow tests).
inline bool FitsInt16(double v) {
  if (std::isnan(v)) return false;
  double r = std::nearbyint(v);
  return r >= -32768.0 && r <= 32767.0;
}

// Truncation toward zero into 32 bits without undefined behaviour.
inline int32_t TruncToInt32(double v) {
  if (std::isnan(v)) return 0;
  double t = std::trunc(v);
  if (t >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (t <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(t);
}

// Floor into 32 bits without undefined behaviour.
inline int32_t FloorToInt32(double v) {
  if (std::isnan(v)) return 0;
  double t = std::floor(v);
  if (t >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (t <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(t);
}

// Clamp a wide integer into 16 bits.
inline int16_t ClampToInt16(int64_t v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<int16_t>(v);
}

// Clamp a wide integer into 32 bits.
inline int32_t ClampToInt32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Memory addressing: the cell selected by a location is |loc| mod 1000, a remainder of 0
// selecting cell 1000. Computed in 64 bits so that INT_MIN is safe.
inline int MemoryCell(int64_t loc) {
  int64_t a = loc < 0 ? -loc : loc;
  int r = static_cast<int>(a % 1000);
  return r == 0 ? 1000 : r;
}

// Lenient number reading of typed text: the leading number (optional blanks, sign, digits,
// "." decimal point, exponent), independent of the locale; 0 when there is none.
double ReadLenientNumber(std::string_view text);

// The "number form" of a number shown to the user: a leading blank when not negative, a minus
// sign otherwise. Integers only; see NumberFormReal for reals.
std::string NumberForm(int64_t v);

// The "number form" of a real: decimal text with a leading blank when not negative, no zero
// before the point of a fraction (" .5", "-.25") and no trailing zeros; whole values have no
// point. Magnitudes from 1e-6 up to 1e15 are written out; others in scientific form
// (" 1.5E-07", "-2E+20"). Infinities and NaN read " Inf", "-Inf" and " NaN".
// A double shows 15 significant digits, so arithmetic noise in the last bits stays hidden.
std::string NumberFormReal(double v);
// The same for a single float, with the fewest digits that read back to the same float.
std::string NumberFormSingle(float v);

}  // namespace model
