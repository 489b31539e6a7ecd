// The world's side of starting and ending the program: the state start-up sets, the files of
// the last exit and the saves at shut-down.
#pragma once

#include <string>

#include "control/model_names.h"

namespace control {

// The settings and the simulation saved at every exit and read at the next start (stored form).
std::string LastExitSettingsFile(const World& w);
std::string LastExitSimulationFile(const World& w);

// What start-up sets before it reads the last exit's settings: internet mode off, the maze
// sizes 500 and 50, every teleporter slot highlighted, and the built-in defaults of the working
// settings.
void SetStartupState(World& w);

// Whether "\saves\lastexit.sim" exists with a size above 0; false when that cannot be told.
bool HasLastExitSimulation(const World& w);

// The saves of the shut-down: the live settings into the working settings unless the options
// dialog is shown (then the settings are saved as the dialog holds them), the working settings
// to "\settings\lastexit.set", the running simulation to "\saves\lastexit.sim" (only when a
// simulation was started or loaded in this run: otherwise the world holds none, and the file of
// the last exit stays for the next start). A file that cannot be written is reported in a
// message (the settings writer shows its own); the other is still written. Returns whether
// what was to be written was.
bool SaveAtShutdown(World& w, bool optionsDialogVisible, bool simulationStarted);

}  // namespace control
