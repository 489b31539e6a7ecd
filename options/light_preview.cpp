/*
 * Computes a brightness for each line from the falloff with depth; LightStrataLevels then caps it
 * at 1 and scales it to a level, so 0.5 becomes 127.5 and rounds to 128.
 */
#include "options/light_preview.h"

#include <cmath>

#include "model/numeric.h"
#include "options/options_model.h"

namespace options {

int16_t ScaleToByte(float x) {
  float v = x * 255.0f;
  if (v > 255.0f) v = 255.0f;
  return model::RoundToInt16(v);
}

float MinSingle(float a, float b) { return a > b ? b : a; }

std::array<double, kStrataLines> LightStrataBrightness(float light, float gradient, float scale, int32_t height) {
  const double g = gradient;
  const float s = ToSingle(2.0 * scale / std::pow(1.1, g));
  auto b = [&](double depth) { return 2.0 * light / std::pow(depth / 2000.0 + 1.0, g) / s; };
  const double h = height;
  std::array<double, kStrataLines> out{};
  out[15] = b(0.0);
  out[0] = b(h / 16.0);
  for (int i = 1; i <= 14; ++i) out[static_cast<size_t>(i)] = (b(h * i / 16.0) + b(h * (i + 1) / 16.0)) / 2.0;
  return out;
}

std::array<int16_t, kStrataLines> LightStrataLevels(float light, float gradient, float scale, int32_t height) {
  const std::array<double, kStrataLines> bright = LightStrataBrightness(light, gradient, scale, height);
  std::array<int16_t, kStrataLines> out{};
  for (int i = 0; i < kStrataLines; ++i) {
    const int16_t v = ScaleToByte(MinSingle(ToSingle(bright[static_cast<size_t>(i)]), 1.0f));
    // A negative level keeps only its size, so -40 gives 40, cut to 255 below.
    int t = v < 0 ? -v : v;
    if (t > 255) t = 255;
    out[static_cast<size_t>(i)] = static_cast<int16_t>(t);
  }
  return out;
}

}  // namespace options
