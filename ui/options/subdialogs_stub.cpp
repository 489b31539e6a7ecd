// Stand-in for the mutation-rates dialog until it is built: opens nothing.
#include "ui/options/subdialogs.h"

namespace ui {

void ShowMutationRatesDialog(model::World&, int16_t, QWidget*) {}

}  // namespace ui
