// Stand-ins for the settings sub-dialogs until they are built; they show nothing.
#include "ui/options/subdialogs.h"

namespace ui {

void ShowMutationRatesDialog(engine::World&, int16_t, QWidget*) {}
void ShowAdvancedPhysicsDialog(engine::World&, QWidget*) {}
void ShowCostsDialog(engine::World&, QWidget*) {}
void ShowEnergyDialog(engine::World&, QWidget*) {}

}  // namespace ui
