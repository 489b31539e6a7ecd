/*
 * Opens the settings and simulation dialogs in one of two ways. The settings dialogs live on the
 * stack and run modally, so each is gone when its function returns. The shapes and teleporter
 * dialogs are found again among the parent's children or created there, then filled and brought to
 * the front.
 */
#include "ui/options/subdialogs.h"

#include <QWidget>

#include "model/settings.h"
#include "model/world.h"
#include "options/mutation_rates_model.h"
#include "ui/main/qt_prompt.h"
#include "ui/options/advanced_physics_dialog.h"
#include "ui/options/costs_dialog.h"
#include "ui/options/energy_dialog.h"
#include "ui/options/mutation_rates_dialog.h"
#include "ui/options/shapes_dialog.h"
#include "ui/options/teleporter_dialog.h"

namespace ui {

namespace {

// The dialog of this kind that `parent` holds, made on first use. A dialog that was closed
// (and is about to be deleted) has given up its name.
template <typename Dialog>
Dialog* KeptDialog(model::World& w, QWidget* parent, const char* name) {
  // Only direct children count. Without a parent nothing can be found, so each call makes a new
  // dialog that no parent owns.
  Dialog* d = parent != nullptr ? parent->findChild<Dialog*>(name, Qt::FindDirectChildrenOnly) : nullptr;
  return d != nullptr ? d : new Dialog(w, parent);
}

void Raise(QWidget* d) {
  d->show();
  // show() does nothing for a window already visible, so one hidden behind others must also be
  // raised and activated.
  d->raise();
  d->activateWindow();
}

}  // namespace

void ShowMutationRatesDialog(model::World& w, int16_t speciesSlot, QWidget* parent) {
  if (speciesSlot < 0 || speciesSlot >= model::kSpeciesSlots) return;
  MutationsProbability dialog(w, speciesSlot, parent);
  ExecAboveEveryWindow(dialog);
}

void ShowRobotMutationRatesDialog(model::World& w, QWidget* parent) {
  options::EditRobotMutationRates(w, w.SelectedRobot, [&] {
    ShowMutationRatesDialog(w, options::kRobotRatesSlot, parent);
  });
}

void ShowAdvancedPhysicsDialog(model::World& w, QWidget* parent) {
  PhysicsOptions dialog(w, parent);
  ExecAboveEveryWindow(dialog);
}

void ShowCostsDialog(model::World& w, QWidget* parent) {
  CostsForm dialog(w, parent);
  ExecAboveEveryWindow(dialog);
}

void ShowEnergyDialog(model::World& w, QWidget* parent) {
  EnergyForm dialog(w, parent);
  ExecAboveEveryWindow(dialog);
}

ObstacleForm* ShowShapesDialog(model::World& w, QWidget* parent) {
  ObstacleForm* d = KeptDialog<ObstacleForm>(w, parent, "ObstacleForm");
  // Runs at every opening, since a kept dialog would otherwise show its earlier values.
  d->InitShapesDialog();
  Raise(d);
  return d;
}

TeleportForm* ShowTeleporterDialog(model::World& w, bool properties, QWidget* parent) {
  TeleportForm* d = KeptDialog<TeleportForm>(w, parent, "TeleportForm");
  // Set before the dialog is raised, because the activation that follows refills it.
  d->model().teleporterFormMode = properties ? 1 : 0;
  Raise(d);
  d->Activated();  // already the active window: no activation to refill it
  return d;
}

}  // namespace ui
