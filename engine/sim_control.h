// Starting a simulation: the steps of the field window's load, of a new start and of the
// species insertion that do not draw, so that the desktop program and the headless runner
// start worlds the same way. The window steps (captions, timers, menus, pictures) are the
// front end's.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/model_names.h"

namespace engine {

// The field window's first load: the system-variable table, MaxMem, the selection, the shot table, the run flag, the
// shot colours, the obstacle count, contest mode, the chart interval and the mutation
// multiplier.
void PrepareFieldWindow(World& w);

// A new simulation from the settings in force: reseeds the generator, resets the robot,
// shot and obstacle tables and places every species' robots. The caller then starts its
// timers, draws and enables its menus, asks AskAboutVegEnergy and runs the main loop.
// `beforeSpecies`, when given, runs right before the species are placed (the headless runner
// places single robots there).
void StartSimulation(World& w, const std::function<void(World&)>& beforeSpecies = {});

// The last question of a new start: a vegetable energy allotment above 5000 is offered to be
// set to 10.
void AskAboutVegEnergy(World& w);

// Places the starting robots of every species, in species order and with the draws in the
// order of each robot's creation.
void InsertSpecies(World& w);

// One robot of species k as the insertion places it; its slot, storage::kDnaFileUnreadable when
// its DNA file cannot be loaded (the species is then marked not native), or
// storage::kRobotTableFull when no slot is free (the species keeps its mark).
int16_t InsertSpeciesRobot(World& w, int k);

// The distance within which a shot is tested against robots.
float ComputeShotHitRange(World& w);

// Resuming a simulation that a simulation file has just rebuilt in memory: reseeds the
// generator (the user seed when it is in use, else the clock's seconds since midnight), sets
// the view to the whole field, the run switches, MaxMem, the selection, the shot search start, the new shape size and the
// shot hit range, rebuilds the sight buckets and the environment grid, and primes the
// repopulation counter and the bot counts. Robots, shots, obstacles, teleporters, species and
// counters stay as the reader left them. The main loop is the caller's.
void ResumeLoadedSimulation(World& w);

// The fatal-error path's save: the running simulation as "error.sim" in the program's saves
// folder. The questions around it (whether to make a missing folder) are the front end's.
enum class ErrorSave { Saved, NoSavesFolder, Failed };
ErrorSave SaveErrorSimulation(World& w);
// Makes the program's saves folder; false when it cannot be made.
bool CreateSavesFolder(World& w);
// Releases the robot and shot tables when the program ends after a fatal error.
void ReleaseSimulationTables(World& w);

}  // namespace engine
