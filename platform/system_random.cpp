/*
 * Draws a whole number in a range from 64 bits of the system's random source, falling back to the
 * clocks when that source throws.
 */
#include "platform/system_random.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <random>

namespace platform {

namespace {

uint64_t SystemBits() {
  try {
    std::random_device device;
    // Two draws fill the upper and lower 32 bits.
    return (static_cast<uint64_t>(device()) << 32) ^ device();
  } catch (const std::exception&) {
    // No random device: the clock's nanoseconds, mixed so that nearby times spread apart.
    uint64_t z = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                 static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
}

}  // namespace

int SystemRandom(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widened first, since hi - lo can overflow an int; 1 to 6 gives a span of 6.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  return static_cast<int>(lo + static_cast<int64_t>(SystemBits() % span));
}

}  // namespace platform
