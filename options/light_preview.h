// The light-strata preview of pond mode: how the light falls off with depth, as the colours of
// sixteen lines, the water surface first.
#pragma once

#include <array>
#include <cstdint>

namespace options {

inline constexpr int kStrataLines = 16;  // line 15 is the surface, lines 0..14 lie below it

// x * 255 limited to at most 255, rounded half to even.
int16_t ScaleToByte(float x);
// b when a > b, else a.
float MinSingle(float a, float b);

// The brightness of each line for light intensity `light`, sediment level `gradient`, scaling
// factor `scale` and field height `height`: b(d) = 2 L / (d / 2000 + 1)^g / S with
// S = 2 E / 1.1^g; line 15 shows b(0), line 0 b(H / 16), line i the mean of b(H i / 16) and
// b(H (i + 1) / 16). A line reaches 1 where the light there, times 1.1^g, equals E.
std::array<double, kStrataLines> LightStrataBrightness(float light, float gradient, float scale, int32_t height);

// The green and blue level 0..255 of each line (its red is 0).
std::array<int16_t, kStrataLines> LightStrataLevels(float light, float gradient, float scale, int32_t height);

}  // namespace options
