// The settings sub-dialogs the options dialog opens: each is modal, writes every change into the
// working settings at once and has no cancel.
#pragma once

#include <QWidget>
#include <cstdint>

#include "model/world.h"

namespace ui {

// The mutation rates of working species slot `speciesSlot` (slot 50 is borrowed for a robot).
void ShowMutationRatesDialog(model::World& w, int16_t speciesSlot, QWidget* parent);
void ShowAdvancedPhysicsDialog(model::World& w, QWidget* parent);
void ShowCostsDialog(model::World& w, QWidget* parent);
// Day, night and sun.
void ShowEnergyDialog(model::World& w, QWidget* parent);

}  // namespace ui
