/*
 * Turns box text into bounded numbers and back: TypedNumber reads the text, and the other readers
 * narrow its result, replacing what the field cannot hold.
 */
#include "options/dialog_controls.h"

#include <cmath>
#include <limits>

#include "model/numeric.h"
#include "options/model_names.h"

namespace options {

double TypedNumber(std::string_view text) { return ReadLenientNumber(text); }

float ToSingle(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  // NaN goes first: it fails both comparisons below and would reach the cast.
  if (std::isnan(v)) return 0.0f;
  if (v > kMax) return std::numeric_limits<float>::max();
  if (v < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(v);
}

float TypedSingle(std::string_view text) { return ToSingle(TypedNumber(text)); }

double TypedDouble(std::string_view text) {
  const double v = TypedNumber(text);
  return std::isfinite(v) ? v : 0.0;
}

std::string ShownNumber(double v) { return NumberFormReal(std::isfinite(v) ? v : 0.0); }

std::string ShownSingle(float v) { return NumberFormSingle(std::isfinite(v) ? v : 0.0f); }

int16_t TypedInt16(std::string_view text) { return RoundToInt16(TypedNumber(text)); }

int32_t TypedInt32(std::string_view text) { return RoundToInt32(TypedNumber(text)); }

std::string UpDown::Stepped(std::string_view boxText, int direction) const {
  // Rounded before the step, so "2.5" with step 10 goes up to "12"; 64 bits keep the sum from
  // overflowing at the ends of int32_t.
  int64_t v = RoundToInt32(TypedNumber(boxText));
  v += direction >= 0 ? step : -step;
  if (v < min) v = min;
  if (v > max) v = max;
  return std::to_string(v);
}

}  // namespace options
