/*
 * Builds the menu bar in one pass in the constructor, then answers look-ups and state changes by
 * control name. Add makes the entries that run commands and files them in entries_, while the
 * lambdas top and sub file menus in menus_. The string given to Add is both the look-up key and
 * the command MenuCommand receives, so renaming an entry means changing every user of that name.
 */
#include "ui/main/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "ui/main/main_window.h"

namespace ui {

namespace {

// Both keys form one stroke: Ctrl(Qt::Key_F3) is Ctrl+F3 pressed together, not two strokes in
// turn.
QKeySequence Ctrl(int key) { return QKeySequence(Qt::CTRL | key); }

}  // namespace

// These names must match the ones given to Add for the Robots menu, since SetEnabled passes over
// an unknown name silently. "fittest" is in that menu but not in this list.
const QStringList& MainMenus::RobotCommands() {
  static const QStringList commands = {"robinf", "par",  "mutrat", "col",     "cons",   "genact",
                                       "ucci",   "sdna", "selorg", "saveorg", "killorg"};
  return commands;
}

QAction* MainMenus::Add(QMenu* menu, const char* control, const char* caption, QKeySequence key,
                        bool checkable) {
  QAction* a = menu->addAction(QString::fromLatin1(caption));
  a->setObjectName(QString::fromLatin1(control));
  // Shortcuts must stay unique across the bar: Qt treats a sequence shared by two enabled actions
  // as ambiguous and triggers neither.
  if (!key.isEmpty()) a->setShortcut(key);
  a->setCheckable(checkable);
  const QString name = a->objectName();
  // The lambda reaches main_ through this, so the MainMenus object must stay alive and in place
  // while its actions can fire. With main_ as context, Qt drops the connection when the window is
  // destroyed. Qt flips a checkable entry's mark before it emits triggered, so MenuCommand already
  // sees the new state in Checked.
  QObject::connect(a, &QAction::triggered, &main_, [this, name] { main_.MenuCommand(name); });
  // A second entry of the same name would replace the first here, though both would still show in
  // the menu.
  entries_[name] = a;
  return a;
}

MainMenus::MainMenus(MDIForm1& main, QMenuBar& bar) : main_(main) {
  auto top = [&](const char* control, const char* caption) {
    QMenu* m = bar.addMenu(QString::fromLatin1(caption));
    m->setObjectName(QString::fromLatin1(control));
    menus_[m->objectName()] = m;
    return m;
  };
  // A submenu goes into menus_ only, so action and SetEnabled cannot reach it; menu can.
  auto sub = [&](QMenu* parent, const char* control, const char* caption) {
    QMenu* m = parent->addMenu(QString::fromLatin1(caption));
    m->setObjectName(QString::fromLatin1(control));
    menus_[m->objectName()] = m;
    return m;
  };

  QMenu* file = top("file", "&File");
  Add(file, "newsim", "New Simulation", Qt::Key_F1);
  Add(file, "loadsim", "Load Simulation", Qt::Key_F2);
  Add(file, "SaveSim", "Save Simulation", Qt::Key_F3);
  Add(file, "SaveSimWithoutMutations", "Save Sim Without Mutations", Ctrl(Qt::Key_F3));
  Add(file, "pause", "Pause simulation", Qt::Key_F12);
  Add(file, "autos", "Autosave...", Qt::Key_F4);
  file->addSeparator();
  Add(file, "quit", "Quit", Ctrl(Qt::Key_Q));

  QMenu* edit = top("edit", "&Edit");
  Add(edit, "inssp", "Insert organism...", Ctrl(Qt::Key_I));
  edit->addSeparator();
  Add(edit, "Species", "Species...", Ctrl(Qt::Key_X));
  Add(edit, "fisica", "General settings...", Ctrl(Qt::Key_P));
  Add(edit, "costi", "Physics and Costs...", Qt::Key_F5);
  Add(edit, "moltiplicatore", "Global mutation rates...", Ctrl(Qt::Key_G));
  Add(edit, "Leagues", "Restart and Leagues...", Ctrl(Qt::Key_F));
  Add(edit, "Recording", "Recording options...", Ctrl(Qt::Key_V));

  QMenu* view = top("Backgrounds", "&View");
  Add(view, "LoadPiccy", "Import Background Picture");
  Add(view, "removepiccy", "Remove Background Picture");
  view->addSeparator();
  // Entries that are never shown nor enabled and offer no command.
  for (const char* c : {"ScreenSaverMode:Screen Saver Mode", "Lens:Lens..."}) {
    // "Lens:Lens..." splits at the colon into the name "Lens" and the caption "Lens...". Because
    // these bypass Add, action("Lens") gives nullptr and SetEnabled cannot switch them on.
    const QString s = QString::fromLatin1(c);
    QAction* a = view->addAction(s.section(':', 1));
    a->setObjectName(s.section(':', 0, 0));
    a->setVisible(false);
    a->setEnabled(false);
  }
  // Hidden along with the two entries it would set apart.
  view->addSeparator()->setVisible(false);
  Add(view, "ShowVisionGrid", "Show Vision Grid", {}, true);
  Add(view, "DisplayShotImpacts", "Display Shot Impacts", {}, true);
  Add(view, "DisplayMovementVectors", "Display Movement Vectors", {}, true);
  Add(view, "DisplayResourceGuages", "Display Resource Guages", {}, true);

  // RobotsMenu looks this menu up as "popup"; under another name it would return nullptr.
  QMenu* robots = top("popup", "&Robots");
  Add(robots, "robinf", "Show robot info", Ctrl(Qt::Key_R));
  Add(robots, "par", "Show family ties", Ctrl(Qt::Key_T));
  Add(robots, "mutrat", "Mutation rates", Ctrl(Qt::Key_M));
  Add(robots, "col", "Change color", Ctrl(Qt::Key_C));
  Add(robots, "cons", "Open console", Ctrl(Qt::Key_Y));
  Add(robots, "genact", "View genes activations", Ctrl(Qt::Key_Z));
  robots->addSeparator();
  Add(robots, "ucci", "Kill robot", Ctrl(Qt::Key_K));
  Add(robots, "sdna", "Save robot's DNA", Ctrl(Qt::Key_S));
  robots->addSeparator();
  Add(robots, "selorg", "Select entire organism", Ctrl(Qt::Key_F1));
  Add(robots, "saveorg", "Save entire organism", Ctrl(Qt::Key_F2));
  Add(robots, "killorg", "Kill entire organism", Ctrl(Qt::Key_E));
  robots->addSeparator();
  Add(robots, "fittest", "Find best", Ctrl(Qt::Key_B));

  QMenu* objects = top("Objects", "&Objects");
  QMenu* shots = sub(objects, "Shots", "Shots");
  Add(shots, "DontDecayNrgShots", "Don't decay nrg shots", {}, true);
  QMenu* ties = sub(objects, "Ties", "Ties");
  Add(ties, "DisableTies", "Disable Ties", {}, true);
  QMenu* teleporters = sub(objects, "Teleporters", "Teleporters");
  Add(teleporters, "NewTeleportMenu", "New Teleporter...");
  Add(teleporters, "HighLightTeleportersMenu", "Hilight Teleporters", {}, true);
  Add(teleporters, "DeleteTeleporterMenu", "Delete Teleporter");
  Add(teleporters, "DeleteTeleportersMenu", "Delete All Teleporters");
  QMenu* shapes = sub(objects, "Shapes", "Shapes");
  // Distinct from the "Shapes" submenu: keys are case-sensitive, and entries and menus have
  // separate tables.
  Add(shapes, "shapes", "New Shape...");
  Add(shapes, "AddTenObstacles", "Add Ten Random Shapes");
  Add(shapes, "DeleteTenObstacles", "Delete 10 Random Shapes");
  Add(shapes, "DeleteShape", "Delete Shape");
  Add(shapes, "DeleteAllShapes", "Delete All Shapes");
  QMenu* mazes = sub(objects, "Mazes", "Mazes");
  Add(mazes, "HorizontalMaze", "Simple Horizontal Maze");
  Add(mazes, "VerticaMaze", "Simple Vertical Maze");
  Add(mazes, "DrawSpiral", "Sprial");
  Add(mazes, "CheckerMaze", "Checkerboard");
  Add(mazes, "PolarIce", "Polar Ice");
  Add(mazes, "TrashCompactor", "Trash Compactor");

  QMenu* egrid = top("EGrid", "E-&Grid");
  Add(egrid, "EGridEnabled", "Enable", {}, true);
  QMenu* size = sub(egrid, "GridSize", "Grid Size");
  // No QActionGroup joins the three sizes, so ticking Large leaves Medium and Small as they were;
  // an exclusive choice has to be kept through SetChecked.
  Add(size, "EGridLarge", "Large", {}, true);
  Add(size, "EGridMedium", "Medium", {}, true);
  Add(size, "EGridSmall", "Small", {}, true);

  QMenu* internet = top("icqtrans", "&Internet");
  Add(internet, "F1Internet", "F1 Internet Mode", {}, true);
  Add(internet, "AdHocInternet", "Ad Hoc Mode");
  Add(internet, "listcont", "Show Internet options", Ctrl(Qt::Key_O));
  Add(internet, "showlogs", "Show Internet logs", Ctrl(Qt::Key_L));

  QMenu* help = top("help", "&Help");
  Add(help, "about", "About", Ctrl(Qt::Key_A));
  Add(help, "DNAexp", "DNA Help", Ctrl(Qt::Key_D));
}

// Unlike operator[], value adds no empty entry for an unknown name.
QAction* MainMenus::action(const QString& control) const { return entries_.value(control, nullptr); }

QMenu* MainMenus::menu(const QString& control) const { return menus_.value(control, nullptr); }

void MainMenus::SetEnabled(const QString& control, bool enabled) {
  if (QAction* a = action(control)) a->setEnabled(enabled);
}

void MainMenus::SetChecked(const QString& control, bool checked) {
  // setChecked emits toggled but not triggered, the one signal Add connects, so no command runs.
  if (QAction* a = action(control)) a->setChecked(checked);
}

// False means either unticked or unknown; action tells the two apart.
bool MainMenus::Checked(const QString& control) const {
  QAction* a = action(control);
  return a != nullptr && a->isChecked();
}

}  // namespace ui
