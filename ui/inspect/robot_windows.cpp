/*
 * Connects the information window's two buttons to the sibling windows and runs single cycles
 * through the consoles.
 */
#include "ui/inspect/robot_windows.h"

#include "model/world.h"

namespace ui {

RobotWindows::RobotWindows(model::World& w, QWidget* owner)
    : w_(w), info_(w, link, owner), consoles_(w, link, info_, owner), genes_(owner), family_(w, link, owner) {
  info_.openConsole = [this] { OpenConsole(); };
  info_.showActivations = [this] { ShowGeneActivations(); };
}

bool RobotWindows::SingleCycle() {
  // Cleared even when the cycle is then refused.
  w_.inspection.ConsoleTrace = model::kFalse;
  return consoles_.cycle(1);
}

}  // namespace ui
