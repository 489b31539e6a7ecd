// Stand-in for the mutation-rates dialog until it is built: opens nothing.
#include "ui/options/subdialogs.h"

namespace ui {

void ShowMutationRatesDialog(engine::World&, int16_t, QWidget*) {}

}  // namespace ui
