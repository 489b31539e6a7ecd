// The main window's menu bar: File, Edit, View, Robots, Objects, E-Grid, Internet and Help,
// every entry with its caption, shortcut and check mark. Each entry is a QAction named after
// its control ("newsim", "robinf", "DeleteShape", ...); choosing it runs
// MDIForm1::MenuCommand with that name.
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QString>
#include <QStringList>


class QAction;
class QMenu;
class QMenuBar;

namespace ui {

class MDIForm1;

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

  // Enables or disables an entry.
  void SetEnabled(const QString& control, bool enabled);
  // Sets a check mark without running the entry's command.
  void SetChecked(const QString& control, bool checked);
  bool Checked(const QString& control) const;
  // The eleven robot commands that EnableRobotsMenu and DisableRobotsMenu switch.
  static const QStringList& RobotCommands();

 private:
  QAction* Add(QMenu* menu, const char* control, const char* caption, QKeySequence key = {},
               bool checkable = false);

  MDIForm1& main_;
  QHash<QString, QAction*> entries_;
  QHash<QString, QMenu*> menus_;
};

}  // namespace ui
