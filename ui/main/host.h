// The program's side of the hooks: the one object that receives everything the core shows and
// routes it to the window that shows it. The main window owns it; the field window registers
// itself with it. Routes are grouped by window family, in the order of model/hooks.h; a route
// marked "not built yet" has no window behind it and does nothing. A new window becomes a
// member of its group here and fills that group's routes; windows the program opens by itself
// (the graph windows, ...) are reached through the accessors.
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/hooks.h"
#include "model/world.h"
#include "ui/inspect/graph_window.h"
#include "ui/sharing/contest_windows.h"
#include "ui/inspect/robot_windows.h"

namespace ui {

class Form1;
class MDIForm1;
class OptionsForm;
class FieldOptionsHost;
class ObstacleForm;
class TeleportForm;

class Host : public model::EngineHooks {
 public:
  // Windows the host creates belong to `windowOwner` (the main window; null in tests).
  Host(model::World& w, QWidget* windowOwner);
  ~Host() override;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The windows that register themselves (both may stay null).
  void SetMainWindow(MDIForm1* main) { main_ = main; }
  // The field window also serves the options dialog (its timers and its driver), so the dialog
  // is made when the field window registers and goes with it.
  void SetField(Form1* field);

  // ---- the main loop ----
  void Yield() override;

  // ---- the main window: menus, toolbar and the species box ----
  void DisableRobotsMenu() override;
  void DisableDeleteTeleporterMenu() override;                  // not built yet
  void EGridMenuOff() override;                                 // not built yet
  void SetEgridMenu(int16_t size) override;                     // not built yet
  void ShowInternetBackPressure() override;                     // not built yet
  void AddInsertableSpecies(const std::string& name) override;  // not built yet
  void SetContestIndicator(bool visible) override;              // not built yet: the toolbar picture

  // ---- the field window ----
  void SetBusyPointer(bool busy) override;  // not built yet
  model::FieldCanvas* FieldSurface() override;
  void StopSecTimer() override;

  // ---- robot consoles: ConsoleId -> console window ----
  void ConsoleTextOut(model::ConsoleId console, const std::string& text) override;

  // ---- the robot information window ----
  bool InfoWindowVisible() override;
  void InfoUpdate(int16_t robot) override;

  // ---- the gene activation window ----
  bool GeneActivationWindowVisible() override;
  void DrawGeneActivations(const std::vector<int16_t>& activity) override;

  // ---- the robot windows (information, consoles, family ties, gene activations) ----
  // What the robot menu, the toolbar and the field's mouse commands open and drive:
  // ShowRobotInfo, ShowRobotOnDoubleClick, HideRobotInfo, NoFocus, OpenConsole, SingleCycle,
  // ShowFamilyTies, ShowGeneActivations, Unload. "Find best" takes inspect::fittest(world).
  RobotWindows& robotWindows() { return robots_; }

  // ---- the graph windows ----
  GraphWindows& graphWindows() { return graphs_; }
  // A new simulation starts: the graphs keep their data, so nothing is reset.
  void ResetGraph() {}

  // ---- the options dialog ----
  // The dialog and its openers; null until the field window registers.
  OptionsForm* optionsForm() const { return options_; }
  // Tests: a dialog of their own (with a host of their own) takes the routes.
  void SetOptionsForm(OptionsForm* form);
  // The database controls, while the dialog is loaded.
  void DBOptsEnable(bool enab) override;
  // Loads the dialog hidden when it is not loaded and refills its event-script combo boxes
  // (the field window's load and every simulation start).
  void FillScriptCombos();

  // ---- the shapes and teleporter dialogs: modeless, one of each, kept while hidden ----
  // "New Shape...": the shapes dialog filled from the current values.
  ObstacleForm* ShowShapesDialog();
  // "New Teleporter..." (properties false) and a double click on the selected teleporter
  // (properties true).
  TeleportForm* ShowTeleporterDialog(bool properties);

  // ---- the contest results window and the league table window ----
  void RefreshContestForm() override { contests_.RefreshContestForm(); }
  void RefreshLeagueForm() override { contests_.RefreshLeagueForm(); }
  // Both windows; the league window's "Reset" runs the options dialog's StartNew_Click.
  ContestWindows& contestWindows() { return contests_; }

  // ---- contests, leagues and internet sharing ----
  void AddLog(const std::string& text) override;  // not built yet: the internet log window

 private:
  // The field window's surface for marks made during a cycle: drawn by its renderer, then the
  // window is repainted.
  class FieldMarks;

  // What the robot windows ask of the field and main windows.
  void LinkRobotWindows();

  model::World& w_;
  QWidget* windowOwner_;
  MDIForm1* main_ = nullptr;
  Form1* field_ = nullptr;
  std::unique_ptr<FieldOptionsHost> optionsHost_;
  std::unique_ptr<OptionsForm> ownOptions_;
  OptionsForm* options_ = nullptr;
  std::unique_ptr<FieldMarks> marks_;
  GraphWindows graphs_;
  ContestWindows contests_;
  RobotWindows robots_;
};

}  // namespace ui
