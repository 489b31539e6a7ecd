// Numbers that differ between installations and runs, drawn from the system's random source
// (the clock where the system has none). For names that must not repeat across machines, such
// as a default nickname; never for the simulation, whose draws come from its own seeded
// generator.
#pragma once

namespace platform {

// A whole number from lo to hi (lo <= hi), each about equally likely.
int SystemRandom(int lo, int hi);

}  // namespace platform
