// The main window's menu bar: File, Edit, View, Robots, Objects, E-Grid, Internet and Help,
// every entry with its caption, shortcut and check mark. Each entry is a QAction named after
// its control ("newsim", "robinf", "DeleteShape", ...); choosing it runs
// MDIForm1::MenuCommand with that name. An entry whose window is not built yet (a host route
// that Host::Built denies) or whose command is not connected (FieldCommands) stays disabled.
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "ui/main/host.h"

class QAction;
class QMenu;
class QMenuBar;

namespace ui {

class MDIForm1;

// Commands that the field window's view and the file commands provide; the menus and the
// toolbar call them, and their entries stay disabled while a command is empty.
struct FieldCommands {
  std::function<void()> SaveSim_Click;                  // File, "Save Simulation"
  std::function<void()> SaveSimWithoutMutations_Click;  // File, "Save Sim Without Mutations"
  std::function<void()> SaveSimulationAs;               // the toolbar's save button
  std::function<void()> inssp_Click;                    // Edit, "Insert organism..."
  std::function<void()> saveorg_Click;                  // Robots, "Save entire organism"
  std::function<void()> sdna_Click;                     // Robots, "Save robot's DNA"
  // The toolbar's zoom buttons pressed and released, and the zoom lock changed.
  std::function<void()> czin_MouseDown, czin_MouseUp;
  std::function<void()> czo_MouseDown, czo_MouseUp;
  std::function<void()> ZoomLock_Click;
};

// An entry of the menus or a button of the toolbar, with what it needs to be available: the
// window behind a host route, or a connected field command.
struct CommandEntry {
  QAction* action = nullptr;
  std::optional<Host::Route> route;
  std::function<void()> FieldCommands::*command = nullptr;
  bool Available(MDIForm1& main) const;
};

class MainMenus {
 public:
  MainMenus(MDIForm1& main, QMenuBar& bar);

  // The entry of a control name; nullptr when there is none.
  QAction* action(const QString& control) const;
  // A menu by its control name: "file", "edit", "Backgrounds", "popup", "Objects", "EGrid",
  // "GridSize", "icqtrans", "help".
  QMenu* menu(const QString& control) const;
  // The "Robots" menu, which also pops up on a right click on a robot.
  QMenu* RobotsMenu() const { return menu("popup"); }

  // Enables or disables an entry; an entry that is not available stays disabled.
  void SetEnabled(const QString& control, bool enabled);
  // Sets a check mark without running the entry's command.
  void SetChecked(const QString& control, bool checked);
  bool Checked(const QString& control) const;
  // Whether the entry's window is built and its command connected.
  bool Available(const QString& control) const;
  // Disables every entry that is not available; called once the field commands are connected.
  void ApplyAvailability();

  // The eleven robot commands that EnableRobotsMenu and DisableRobotsMenu switch.
  static const QStringList& RobotCommands();

 private:
  QAction* Add(QMenu* menu, const char* control, const char* caption, QKeySequence key = {},
               bool checkable = false);

  MDIForm1& main_;
  QHash<QString, CommandEntry> entries_;
  QHash<QString, QMenu*> menus_;
};

}  // namespace ui
