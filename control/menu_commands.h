// What the main window's menu and toolbar commands do to the world, apart from their windows:
// the environment-grid entries, deleting the selected shape or teleporter, the object switches
// kept in both settings records, and the run commands.
#pragma once

#include <cstdint>

#include "control/model_names.h"

namespace control {

// The grid-size entry that shows a check mark.
enum class EGridEntry { Large, Medium, Small };

// The check of the grid-size entries for `size`: 10000 Large, 5000 Medium, 2500 Small; any
// other size becomes 5000 in the live settings and checks Medium.
EGridEntry SetEgridMenu(World& w, int16_t size);

// "Enable" of the E-Grid menu with its new check state: copied to the live settings; the grid
// itself is not rebuilt.
void SetEGridEnabled(World& w, bool enabled);
// "Large", "Medium", "Small": the live grid size (10000, 5000, 2500 twips), then the grid is
// rebuilt, which shows the size's check mark.
void ChooseEGridSize(World& w, int16_t size);

// "Delete Shape": deletes the selected obstacle and clears the selection; false, with nothing
// done, when no obstacle is selected.
bool DeleteShape(World& w);
// "Delete Teleporter": the same for the selected teleporter.
bool DeleteSelectedTeleporter(World& w);

// "Don't decay nrg shots" and "Disable Ties": the new check state goes into both settings records.
void SetDontDecayNrgShots(World& w, bool on);
void SetDisableTies(World& w, bool on);

// The toolbar's "play" and "stop" (the one-second timer and the highlights are the window's):
// the console trace off and the simulation running; or the console trace off and the
// simulation paused.
void Play(World& w);
void Stop(World& w);

}  // namespace control
