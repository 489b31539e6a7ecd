// The settings sub-dialogs the options dialog and its species tab open.
#pragma once

#include <cstdint>

class QWidget;

namespace model {
struct World;
}

namespace ui {

// The mutation rates of working species slot `speciesSlot`, edited at once; modal.
void ShowMutationRatesDialog(model::World& w, int16_t speciesSlot, QWidget* parent);

}  // namespace ui
