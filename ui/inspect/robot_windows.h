// The windows on one robot — information window, consoles, family ties, gene activations —
// gathered for the program: the routes of what the engine shows in them, and the commands of
// the menus, toolbar and field that open and drive them. Each window keeps its data in a model
// that lives here, so it outlives the widget.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "inspect/console.h"
#include "inspect/lineage.h"
#include "model/fwd.h"
#include "ui/inspect/console_window.h"
#include "ui/inspect/family_window.h"
#include "ui/inspect/gene_window.h"
#include "ui/inspect/info_window.h"

namespace ui {

class RobotWindows {
 public:
  // The windows are top-level windows kept with `owner` (the main window; may be null).
  RobotWindows(model::World& w, QWidget* owner);
  RobotWindows(const RobotWindows&) = delete;
  RobotWindows& operator=(const RobotWindows&) = delete;

  // What the windows ask of the field and main windows; set by the program.
  FieldLink link;

  InfoWindow& info() { return info_; }
  ConsoleWindows& consoles() { return consoles_; }
  GeneWindow& genes() { return genes_; }
  FamilyWindow& family() { return family_; }

  // ---- what the engine shows (the hooks' routes) ----
  void ConsoleTextOut(model::ConsoleId console, const std::string& text) { consoles_.TextOut(console, text); }
  bool InfoWindowVisible() const { return info_.Visible(); }
  void InfoUpdate(int16_t robot) { info_.infoupdate(robot); }
  bool GeneActivationWindowVisible() const { return genes_.Visible(); }
  void DrawGeneActivations(const std::vector<int16_t>& flags) { genes_.DrawGrid(flags); }

  // ---- commands of the menus, toolbar and field ----
  // "Show robot info".
  void ShowRobotInfo() { info_.ShowRobotInfo(); }
  // A double click on a robot (the caller has selected it and enabled the robot menu).
  void ShowRobotOnDoubleClick() { info_.ShowOnDoubleClick(); }
  // A click or double click on an empty spot: the information window hides; the caller then
  // clears the selection and disables the robot menu, and calls NoFocus.
  void HideRobotInfo() { info_.Form_Unload(0); }
  // The selection was cleared: the gene activations window blanks its strips when visible.
  void NoFocus() {
    if (genes_.Visible()) genes_.NoFocus();
  }
  // "Open console".
  void OpenConsole() { consoles_.openconsole(); }
  // The toolbar's single-cycle button; false when refused because a cycle is running.
  bool SingleCycle();
  // "Show family ties": the modal family-ties window.
  void ShowFamilyTies() { family_.mostra(); }
  // "View genes activations".
  void ShowGeneActivations() { genes_.Show(); }
  // The main window's exit: the information window is unloaded.
  void Unload() { info_.Form_Unload(1); }

 private:
  model::World& w_;
  InfoWindow info_;
  ConsoleWindows consoles_;
  GeneWindow genes_;
  FamilyWindow family_;
};

}  // namespace ui
