// Stand-ins for the settings sub-dialogs until they are built; they show nothing.
#include "ui/options/subdialogs.h"

namespace ui {

void ShowMutationRatesDialog(model::World&, int16_t, QWidget*) {}
void ShowAdvancedPhysicsDialog(model::World&, QWidget*) {}
void ShowCostsDialog(model::World&, QWidget*) {}
void ShowEnergyDialog(model::World&, QWidget*) {}

}  // namespace ui
