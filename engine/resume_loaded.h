// Resuming a simulation that a simulation file has just rebuilt in memory: the steps that do
// not belong to the field window, shared by the window and the headless runner.
#pragma once

namespace engine {

struct World;

// Reseeds the generator (the user seed when it is in use, else the clock's seconds since
// midnight), sets the run switches, MaxMem, the selection, the shot search start, the new
// shape size and ShotHitRange, rebuilds the environment grid, and primes the repopulation
// counter and the bot counts. Robots, shots, obstacles, teleporters, species and counters stay
// as the reader left them. Does not run any cycle.
void ResumeLoadedSimulation(World& w);

}  // namespace engine
