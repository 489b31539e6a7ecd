// Openers of the settings sub-dialogs and of the two dialogs that change the running simulation.
//
// The four settings sub-dialogs are modal (no cycle runs while they are open), edit the working
// settings TmpOtps at once and have no cancel; each is made at its opening and gone when it
// closes. The shapes and teleporter dialogs are modeless: the simulation goes on while they are
// open, and they act on the settings in force and the live tables directly.
#pragma once

#include <cstdint>

class QWidget;

namespace model {
struct World;
}

namespace ui {

class ObstacleForm;
class TeleportForm;

// Mutation rates of working species slot `speciesSlot` (0..76; any other slot opens nothing).
// Called by the species tab's "Mutation rates" button.
void ShowMutationRatesDialog(model::World& w, int16_t speciesSlot, QWidget* parent);
// The robot menu's mutation rates command: the selected robot's rates, edited through working
// species slot 50, which is put back afterwards. Nothing when no live robot is selected.
void ShowRobotMutationRatesDialog(model::World& w, QWidget* parent);
// The options dialog's "Custom Physics", "Custom Simulation Costs" and "Energy Management".
void ShowAdvancedPhysicsDialog(model::World& w, QWidget* parent);
void ShowCostsDialog(model::World& w, QWidget* parent);
void ShowEnergyDialog(model::World& w, QWidget* parent);

// "New Shape...": fills the shapes dialog from the current values and shows it. One dialog per
// parent, kept while hidden; returned so that the caller can connect its shapesChanged().
ObstacleForm* ShowShapesDialog(model::World& w, QWidget* parent);
// "New Teleporter..." (properties false) and a double click on the selected teleporter
// (properties true, for SelectedTeleporter). One dialog per parent, kept while hidden;
// returned so that the caller can connect its teleportersChanged().
TeleportForm* ShowTeleporterDialog(model::World& w, bool properties, QWidget* parent);

}  // namespace ui
