// The main window's menu and toolbar commands. Each runs between two cycles of the main loop
// (a command given during a cycle's yield waits for the end of the cycle) and acts on the world
// directly; the windows of other families are reached through the host's routes.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <exception>

#include "control/menu_commands.h"
#include "engine/layouts.h"
#include "engine/obstacles.h"
#include "engine/organisms.h"
#include "engine/robot_table.h"
#include "engine/teleporters.h"
#include "engine/vegetables.h"
#include "model/teleporter_slots.h"
#include "sharing/internet_mode.h"
#include "storage/robot_database.h"
#include "ui/inspect/about_window.h"
#include "ui/inspect/graph_window.h"
#include "ui/inspect/help_window.h"
#include "ui/main/main_window.h"
#include "ui/options/shapes_dialog.h"
#include "ui/options/teleporter_dialog.h"

namespace ui {

namespace {

// Commands whose change shows in the field: a paused field is drawn again after them.
bool ChangesTheField(const QString& control) {
  // One list serves two callers: menu control names from MenuCommand and button keys from
  // Toolbar1_ButtonClick. The comparison is exact and case sensitive, so an entry must be spelled
  // just as the dispatch code spells it ("VerticaMaze"). A command left out still runs, but while
  // the simulation is paused this path does not draw its effect.
  static const QStringList controls = {
      "ShowVisionGrid", "DisplayShotImpacts", "DisplayMovementVectors", "DisplayResourceGuages", "col",
      "ucci", "selorg", "killorg", "fittest", "HighLightTeleportersMenu", "DeleteTeleporterMenu",
      "DeleteTeleportersMenu", "AddTenObstacles", "DeleteTenObstacles", "DeleteShape", "DeleteAllShapes",
      "HorizontalMaze", "VerticaMaze", "DrawSpiral", "CheckerMaze", "PolarIce", "TrashCompactor", "F1Internet",
      // toolbar buttons
      "best", "noskin", "smileymode", "F1InternetButton"};
  return controls.contains(control);
}

// The graph menu's entries and their graph numbers.
int16_t GraphNumber(const QString& key) {
  // The order is the contract: the position in this array plus one is the graph number, so "pop"
  // gives 1, "avgnrg" gives 5 and "internetsimpopulations" gives 13. Inserting a key in the middle
  // would renumber those after it.
  static const char* const keys[] = {"pop",     "avgmut",  "avgage", "avgsons",  "avgnrg",
                                     "avglen",  "avgcond", "avgmutlen", "simnrg", "autocost",
                                     "speciesdiversity", "internetpopulation", "internetsimpopulations"};
  // The bound must equal the number of keys above; it has to change together with the array.
  for (int i = 0; i < 13; ++i)
    if (key == QLatin1String(keys[i])) return static_cast<int16_t>(i + 1);
  // Zero stands for "not a graph entry"; Toolbar1_ButtonMenuClick opens a graph only for numbers
  // above it.
  return 0;
}

}  // namespace

void MDIForm1::OpenOptions(int16_t tab, bool modal) { host_.OpenOptionsDialog(tab, modal); }

void MDIForm1::MenuCommand(const QString& control) {
  // A checkable entry's click has already inverted its check mark; "F1 Internet Mode" inverts
  // its own (the toolbar button runs the same command).
  if (control == "F1Internet") menus_->SetChecked(control, !menus_->Checked(control));
  // The mark is read now and handed over by value, so a command that has to wait for the end of a
  // cycle still acts on the state the click produced. For "F1Internet" this is the mark as it
  // stood before the click.
  const bool checked = menus_->Checked(control);
  // The name is captured by copy because the command may run after this call has returned. For the
  // same reason the try block stands inside the lambda: one around this call would not catch an
  // error from a command that runs later.
  form1_->RunBetweenCycles([this, control, checked] {
    try {
      DoMenuCommand(control, checked);
      // Inside the try block and after the command, so a command that throws is reported without a
      // redraw.
      if (ChangesTheField(control)) RedrawPausedField();
    } catch (const std::exception& e) {
      world_.Ask().Message(std::string(kCannotContinue) + e.what() + ".");
    }
  });
}

// Dispatches on the exact control name through a single else-if chain; a name that matches no
// branch does nothing. Errors are not handled here but pass up to MenuCommand, which shows the
// message.
void MDIForm1::DoMenuCommand(const QString& control, bool checked) {
  model::World& w = world_;
  RenderSwitches& sw = form1_->renderer.sw;
  // A copy taken before the dispatch: "fittest" assigns the world's SelectedRobot and leaves this
  // value alone.
  const int16_t robot = w.SelectedRobot;
  // The robot commands act on the selected robot; they are enabled only while there is one.
  if (MainMenus::RobotCommands().contains(control) && robot <= 0) return;
  // File
  if (control == "newsim") newsim_Click();
  else if (control == "loadsim") OpenSimulation(std::string());
  else if (control == "SaveSim") SaveSim_Click();
  else if (control == "SaveSimWithoutMutations") SaveSimWithoutMutations_Click();
  else if (control == "pause") {
    // Active is a 16-bit flag, so it is inverted by comparing it with kFalse and converting the
    // result back. The timer is inverted from its own state rather than set from Active, whereas
    // the toolbar's "play" and "stop" set it outright.
    w.Active = model::ToBool16(w.Active == model::kFalse);
    form1_->timers.SetSecTimerEnabled(!form1_->timers.SecTimerEnabled());
  } else if (control == "autos") OpenOptions(6, true);
  else if (control == "quit") quit_Click();
  // Edit
  else if (control == "inssp") inssp_Click();
  else if (control == "Species") OpenOptions(0, true);
  else if (control == "fisica") OpenOptions(1, true);
  else if (control == "costi") OpenOptions(2, true);
  else if (control == "moltiplicatore") OpenOptions(3, true);
  else if (control == "Leagues") OpenOptions(4, true);
  else if (control == "Recording") OpenOptions(6, true);
  // View
  else if (control == "LoadPiccy") LoadPiccy_Click();
  else if (control == "removepiccy") removepiccy_Click();
  else if (control == "ShowVisionGrid") sw.showVisionGridToggle = checked;
  else if (control == "DisplayShotImpacts") sw.displayShotImpactsToggle = checked;
  else if (control == "DisplayMovementVectors") sw.displayMovementVectorsToggle = checked;
  else if (control == "DisplayResourceGuages") sw.displayResourceGuagesToggle = checked;
  // Robots
  else if (control == "robinf") host_.ShowRobotInfo();
  else if (control == "par") host_.ShowFamilyTies();
  else if (control == "mutrat") robmutchange();
  else if (control == "col") changerobcol();
  else if (control == "cons") host_.OpenConsole();
  else if (control == "genact") host_.ShowGeneActivations();
  else if (control == "ucci") engine::KillRobot(w, robot);
  else if (control == "sdna") sdna_Click();
  else if (control == "selorg") engine::SelectOrganism(w, robot);
  else if (control == "saveorg") saveorg_Click();
  else if (control == "killorg") engine::KillOrganism(w, robot);
  else if (control == "fittest") w.SelectedRobot = host_.Fittest();
  // Objects
  else if (control == "DontDecayNrgShots") control::SetDontDecayNrgShots(w, checked);
  else if (control == "DisableTies") control::SetDisableTies(w, checked);
  else if (control == "NewTeleportMenu") RedrawWhenPaused(host_.ShowTeleporterDialog(false), &TeleportForm::teleportersChanged);
  else if (control == "HighLightTeleportersMenu") {
    if (checked) engine::HighlightTeleporters(w);
    else engine::UnhighlightTeleporters(w);
  } else if (control == "DeleteTeleporterMenu") {
    // The entry is greyed out only when the call reports true; otherwise it stays available.
    if (control::DeleteSelectedTeleporter(w)) DisableDeleteTeleporterMenu();
  } else if (control == "DeleteTeleportersMenu") model::DeleteAllTeleporters(w);
  else if (control == "shapes") RedrawWhenPaused(host_.ShowShapesDialog(), &ObstacleForm::shapesChanged);
  else if (control == "AddTenObstacles") {
    int16_t n = 10;
    engine::AddRandomObstacles(w, n);
  } else if (control == "DeleteTenObstacles") engine::DeleteTenObstacles(w);
  else if (control == "DeleteShape") {
    if (control::DeleteShape(w)) SetDeleteShapeEnabled(false);
  } else if (control == "DeleteAllShapes") engine::DeleteAllObstacles(w);
  else if (control == "HorizontalMaze") engine::MakeHorizontalMaze(w);
  else if (control == "VerticaMaze") engine::MakeVerticalMaze(w);
  else if (control == "DrawSpiral") engine::MakeSpiral(w);
  else if (control == "CheckerMaze") engine::MakeCheckerMaze(w);
  else if (control == "PolarIce") engine::MakePolarIce(w);
  else if (control == "TrashCompactor") engine::MakeTrashCompactor(w);
  // E-Grid
  else if (control == "EGridEnabled") {
    control::SetEGridEnabled(w, checked);
    // The size submenu follows the grid's switch. When the grid is turned on, SetEgridMenu also
    // ticks the size that matches the stored EGridSize; when it is turned off, this branch leaves
    // the size marks alone.
    menus_->menu("GridSize")->setEnabled(checked);
    if (checked) SetEgridMenu(w.SimOpts.EGridSize);
  } else if (control == "EGridLarge") control::ChooseEGridSize(w, 10000);
  else if (control == "EGridMedium") control::ChooseEGridSize(w, 5000);
  else if (control == "EGridSmall") control::ChooseEGridSize(w, 2500);
  // Internet
  else if (control == "F1Internet") F1Internet_Click();
  else if (control == "listcont") OpenOptions(5, true);
  else if (control == "showlogs") host_.ShowLogWindow();
  // Help
  else if (control == "about") ShowAboutBox(this);
  else if (control == "DNAexp") ShowDnaHelp(this);
}

// Shares the deferral and error handling of MenuCommand, but works on button keys. Most toggles
// first invert the stored switch and then set the button's pressed look from it, so the switch and
// not the button holds the state.
void MDIForm1::Toolbar1_ButtonClick(const QString& key) {
  form1_->RunBetweenCycles([this, key] {
    try {
      model::World& w = world_;
      RenderSwitches& sw = form1_->renderer.sw;
      FieldTimers& timers = form1_->timers;
      if (key == "newsim") {
        // Calls the host directly instead of OpenOptions because the result is needed: the field
        // window is shown only when the dialog returns true.
        if (host_.OpenOptionsDialog(-1, true)) form1_->show();
      } else if (key == "loadsim") OpenSimulation(std::string());
      else if (key == "savesim") SaveSimulationAs();
      else if (key == "play") {
        control::Play(w);
        timers.SetSecTimerEnabled(true);
        form1_->unfocus();
      } else if (key == "cycle") {
        host_.ConsoleCycle();
        form1_->RefreshPanels();  // the step shows in the counters at once
      } else if (key == "stop") {
        control::Stop(w);
        timers.SetSecTimerEnabled(false);
      } else if (key == "limit") {
        switches.limitgraphics = !switches.limitgraphics;
        toolbar_->SetPressed(key, switches.limitgraphics);
      } else if (key == "fast") {
        switches.oneonten = !switches.oneonten;
        toolbar_->SetPressed(key, switches.oneonten);
      } else if (key == "Flickermode") {
        sw.Flickermode = !sw.Flickermode;
        toolbar_->SetPressed(key, sw.Flickermode);
      } else if (key == "noskin") {
        sw.dispskin = !sw.dispskin;
        // Pressed means the opposite of the switch: with dispskin true, a click makes it false and
        // the button goes down. "Novideo" and visualize are paired the same way.
        toolbar_->SetPressed(key, !sw.dispskin);
      } else if (key == "nopoff") {
        w.nopoff = model::ToBool16(w.nopoff == model::kFalse);
        toolbar_->SetPressed(key, w.nopoff != model::kFalse);
      } else if (key == "Novideo") {
        w.visualize = model::ToBool16(w.visualize == model::kFalse);
        toolbar_->SetPressed(key, w.visualize == model::kFalse);
        if (w.visualize == model::kFalse) ShowVideoOffLabel();
        else HideVideoOffLabel();
      } else if (key == "insert") {
        insrob = !insrob;
        toolbar_->SetPressed(key, insrob);
        // The cursor tells the user which mode is on, so it must change together with insrob.
        form1_->setCursor(insrob ? Qt::CrossCursor : Qt::ArrowCursor);
      } else if (key == "best") w.SelectedRobot = host_.Fittest();
      else if (key == "snapshot") storage::TakeSnapshot(w);
      else if (key == "smileymode") sw.Smileys = !sw.Smileys;
      else if (key == "Stealth") Stealth_Click();
      else if (key == "Ignore") {
        switches.ignoreerror = !switches.ignoreerror;
        toolbar_->SetPressed(key, switches.ignoreerror);
      } else if (key == "SunButton") engine::SetSunButtonPressed(w, toolbar_->SunButton->isChecked());
      else if (key == "F1InternetButton") F1Internet_Click();
      if (ChangesTheField(key)) RedrawPausedField();
    } catch (const std::exception& e) {
      world_.Ask().Message(std::string(kCannotContinue) + e.what() + ".");
    }
  });
}

void MDIForm1::Toolbar1_ButtonMenuClick(const QString& key) {
  form1_->RunBetweenCycles([this, key] {
    try {
      // Handled before the lookup because "resgraph" is not among GraphNumber's keys and would
      // come back as 0.
      if (key == "resgraph") {
        host_.graphWindows().ResetGraphsCommand();
        return;
      }
      const int16_t n = GraphNumber(key);
      if (n > 0) host_.graphWindows().OpenGraph(n);
    } catch (const std::exception& e) {
      world_.Ask().Message(std::string(kCannotContinue) + e.what() + ".");
    }
  });
}

void MDIForm1::robmutchange() { host_.ShowRobotMutationRates(); }

// The template is defined here, after its uses in DoMenuCommand, which works because those uses
// are in the same source file. A call from another source file would find no definition to
// instantiate. A null dialog is accepted and ignored.
template <typename Dialog>
void MDIForm1::RedrawWhenPaused(Dialog* dialog, void (Dialog::*changed)()) {
  // One connection for each dialog (they are kept while hidden).
  if (dialog == nullptr || dialog->property("redrawsPausedField").toBool()) return;
  // The marker is stored on the dialog itself, so opening the same dialog again adds no second
  // connection, while a newly created dialog has no marker and is connected afresh. Without it,
  // each opening would add one more redraw per change.
  dialog->setProperty("redrawsPausedField", true);
  connect(dialog, changed, this, [this] { RedrawPausedField(); });
}

// Does nothing during shut-down, while the simulation runs, or while drawing is switched off, so
// callers may call it without checking any of these.
void MDIForm1::RedrawPausedField() {
  if (!shuttingDown_ && world_.Active == model::kFalse && world_.visualize != model::kFalse) form1_->Redraw();
}

// Uses SelectedRobot as an index without checking it, so a robot must be selected before the call.
// When the colour picker returns no value, the robot keeps its colour.
void MDIForm1::changerobcol() {
  model::Robot& r = world_.RobotArray[world_.SelectedRobot];
  if (const std::optional<int32_t> colour = host_.PickColour(r.color)) r.color = *colour;
}

// Reached from the menu and from the toolbar button. MenuCommand has already undone the inversion
// made by the menu click, so both ways arrive here with the mark unchanged.
void MDIForm1::F1Internet_Click() {
  // The menu entry's check mark alone decides the direction; the switch sets it.
  sharing::F1Internet_Click(world_);
}

// The three size marks are compared with one and the same result, so at most one of them ends up
// ticked. The grid's own mark and the submenu are switched on as well, which lets a caller other
// than the menu entry bring the whole menu into line.
void MDIForm1::SetEgridMenu(int16_t size) {
  const control::EGridEntry checked = control::SetEgridMenu(world_, size);
  menus_->SetChecked("EGridLarge", checked == control::EGridEntry::Large);
  menus_->SetChecked("EGridMedium", checked == control::EGridEntry::Medium);
  menus_->SetChecked("EGridSmall", checked == control::EGridEntry::Small);
  menus_->SetChecked("EGridEnabled", true);
  menus_->menu("GridSize")->setEnabled(true);
}

// Counterpart of SetEgridMenu; the size marks keep their state in the disabled submenu.
void MDIForm1::EGridMenuOff() {
  menus_->SetChecked("EGridEnabled", false);
  menus_->menu("GridSize")->setEnabled(false);
}

void MDIForm1::DisableDeleteTeleporterMenu() { menus_->SetEnabled("DeleteTeleporterMenu", false); }

void MDIForm1::SetDeleteShapeEnabled(bool enabled) { menus_->SetEnabled("DeleteShape", enabled); }

void MDIForm1::SetInternetGraphEntriesEnabled(bool enabled) {
  // These are the keys that GraphNumber maps to 12 and 13.
  for (const char* key : {"internetpopulation", "internetsimpopulations"})
    toolbar_->graphEntry(key)->setEnabled(enabled);
}

// Appends without looking for the name first, so adding the same name twice lists it twice.
void MDIForm1::AddInsertableSpecies(const std::string& name) { toolbar_->Combo1->addItem(FromBytes(name)); }

void MDIForm1::FillSpeciesChooser(const std::vector<std::string>& entries) {
  QComboBox* box = toolbar_->Combo1;
  // The list is rebuilt from scratch, so the earlier choice is lost. The fixed text takes index 0,
  // which puts entry i of the vector at index i + 1.
  box->clear();
  box->addItem(FromBytes(world_.ResText.Text(20012)));
  for (const std::string& e : entries) box->addItem(FromBytes(e));
}

void MDIForm1::SyncSunButton() {
  const bool night = world_.SunButtonPressed != model::kFalse;
  // Leaves early when the button already agrees with the world, so it can be called repeatedly at
  // little cost.
  if (toolbar_->SunButton->isChecked() == night) return;
  // setChecked emits the button's toggled signal; blocking signals until the end of the function
  // keeps this update from being taken for a press by the user.
  const QSignalBlocker block(toolbar_->SunButton);
  toolbar_->SunButton->setChecked(night);
}

void MDIForm1::HideVideoOffLabel() {
  if (videoOffLabel_->isVisible()) videoOffLabel_->hide();
}

void MDIForm1::ShowVideoOffLabel() {
  videoOffLabel_->show();
  // Brings the notice in front of the field window's other child widgets, which could otherwise
  // cover it.
  videoOffLabel_->raise();
}

void MDIForm1::infos(const control::StatusCounts& counts) {
  // An empty result leaves the panels showing their previous values.
  if (const std::optional<control::StatusPanels> panels = control::infos(world_, counts)) status_->Show(*panels);
}

void MDIForm1::ReportInStatusBar(const QString& text, const QString& details) { status_->Report(text, details); }

}  // namespace ui
