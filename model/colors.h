// Colours as stored: 24-bit values in blue-green-red order (red + 256 * green + 65536 * blue).
#pragma once

#include <cstdint>

namespace model::colors {

constexpr int32_t kBlack = 0x000000;
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kCyan = 0xFFFF00;
constexpr int32_t kWhite = 0xFFFFFF;

}  // namespace model::colors
