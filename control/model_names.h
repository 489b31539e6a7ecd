// Code of control/ names the records and base helpers of the model floor (model/) without
// qualification: World, Robot, Bool16, RoundToInt32 and the rest.
//
// control/ holds the Qt-free side of the main window: start-up and shut-down, the one-second
// and one-minute timers with the autosaves, the status bar's texts and the menu commands'
// effects on the world. Its windows and widgets are in ui/main/.
#pragma once

#include "model/fwd.h"

namespace control {
using namespace model;
}  // namespace control
