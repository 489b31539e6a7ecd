// What the robot windows ask of the field window and the main window. Every entry may be left
// empty: it then does nothing (or answers false).
#pragma once

#include <functional>
#include <string>

#include "inspect/lineage.h"

namespace ui {

struct FieldLink {
  // Form1.Redraw: the whole field drawn again.
  std::function<void()> Redraw;
  // The robots drawn again so that new marks (Robot.highlight) show.
  std::function<void()> RedrawMarked;
  // Lines drawn over the present field picture, until the field is next redrawn.
  std::function<void(const inspect::FamilyDrawing&)> DrawOverlay;
  // MDIForm1.EnableRobotsMenu.
  std::function<void()> EnableRobotsMenu;
  // Whether the main loop's cycle is under way (a yield or a transfer wait inside it).
  std::function<bool()> MainCycleRunning;
  // Form1.cyc + 1, and Form1.cyccaption with Form1.cyc, which starts the count again.
  std::function<void()> CountCycle;
  std::function<void()> ShowSpeed;
  // Form1.popcontrol.
  std::function<void()> PopControl;
  // Lets the user interface process pending events.
  std::function<void()> Yield;
  // Whether running cycles must stop (the program is closing).
  std::function<bool()> StopCycles;
  // The main loop's error path, for an error inside cycles a console runs.
  std::function<void(const std::string&)> ErrorPath;
  // Runs a command between two cycles of the main loop (at once when none is under way).
  std::function<void(std::function<void()>)> RunBetweenCycles;

  void Call(const std::function<void()>& f) const {
    if (f) f();
  }
  bool Ask(const std::function<bool()>& f) const { return f ? f() : false; }
};

}  // namespace ui
