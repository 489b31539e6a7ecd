// The program's side of the hooks: the one object that receives everything the core shows and
// routes it to the window that shows it. The main window owns it; the field window registers
// itself with it. Routes are grouped by window family, in the order of model/hooks.h. A new
// window becomes a member of its group here and fills that group's routes; windows the program
// opens by itself (the graph windows, ...) are reached through the accessors.
#pragma once

#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/hooks.h"
#include "model/world.h"
#include "sharing/curl_ftp_client.h"
#include "ui/inspect/graph_window.h"
#include "ui/sharing/contest_windows.h"
#include "ui/inspect/robot_windows.h"
#include "ui/sharing/log_window.h"
#include "ui/sharing/password_source.h"

class QLabel;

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
  virtual void EnableRobotsMenu();
  void DisableRobotsMenu() override;
  // Shows the "Robots" menu at a point of the screen (the main window's `popup` menu).
  virtual void PopupRobotsMenu(const QPoint& globalPos);
  // The "Delete Shape" entry follows whether an obstacle is picked.
  virtual void EnableDeleteShapeMenu(bool enabled);
  // Insertion mode (the main window's insrob) and the text of the species box (Combo1).
  virtual bool InsertionMode();
  virtual std::string InsertionSpecies();
  void DisableDeleteTeleporterMenu() override;
  void EGridMenuOff() override;
  void SetEgridMenu(int16_t size) override;
  void ShowInternetBackPressure() override;
  void AddInsertableSpecies(const std::string& name) override;
  void SetContestIndicator(bool visible) override;
  // The internet toolbar button's picture and the check mark of "F1 Internet Mode" (also kept
  // here for tests without a main window).
  void ShowInternetPicture(model::InternetPicture picture) override;
  void SetInternetMenuCheck(bool checked) override;
  model::InternetPicture internetPicture() const { return internetPicture_; }
  bool internetMenuChecked() const { return internetMenuChecked_; }
  // The caption suffix, the field window's label "Internet Mode" and the graph menu's two
  // internet entries.
  void ShowInternetMarks(bool on) override;

  // ---- the field window ----
  // The field window's hourglass while a file is read or written.
  void SetBusyPointer(bool busy) override;
  model::FieldCanvas* FieldSurface() override;
  void StopSecTimer() override;

  // ---- robot consoles: ConsoleId -> console window ----
  void ConsoleTextOut(model::ConsoleId console, const std::string& text) override;

  // ---- the robot information window ----
  bool InfoWindowVisible() override;
  void InfoUpdate(int16_t robot) override;
  // A double click on the selected robot: the window shows it, its DNA refreshed, in front.
  virtual void ShowRobotOnDoubleClick();
  // A click on an empty spot of the field: the window hides.
  virtual void HideInfoWindow();

  // ---- the gene activation window ----
  bool GeneActivationWindowVisible() override;
  void DrawGeneActivations(const std::vector<int16_t>& activity) override;
  // The selection was lost: the strips blank while the window is visible.
  virtual void ClearGeneActivations();

  // ---- the robot windows (information, consoles, family ties, gene activations) ----
  // What the robot menu, the toolbar and the field's mouse commands open and drive:
  // ShowRobotInfo, ShowRobotOnDoubleClick, HideRobotInfo, NoFocus, OpenConsole, SingleCycle,
  // ShowFamilyTies, ShowGeneActivations, Unload. "Find best" takes inspect::fittest(world).
  RobotWindows& robotWindows() { return robots_; }

  // ---- the graph windows ----
  GraphWindows& graphWindows() { return graphs_; }
  void NewGraph(int16_t n, const std::string& caption) override;
  void CloseGraph(int16_t n) override;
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
  // Hides the dialog (a simulation file is about to be chosen).
  virtual void HideOptionsDialog();

  // ---- the shapes and teleporter dialogs: modeless, one of each, kept while hidden ----
  // "New Shape...": the shapes dialog filled from the current values.
  ObstacleForm* ShowShapesDialog();
  // "New Teleporter..." (properties false) and a double click on the selected teleporter
  // (properties true).
  virtual TeleportForm* ShowTeleporterDialog(bool properties);

  // ---- the contest results window and the league table window ----
  void RefreshContestForm() override { contests_.RefreshContestForm(); }
  void RefreshLeagueForm() override { contests_.RefreshLeagueForm(); }
  // Both windows; the league window's "Reset" runs the options dialog's StartNew_Click.
  ContestWindows& contestWindows() { return contests_; }

  // ---- the internet log window ----
  void AddLog(const std::string& text) override;
  void SetLogCaption(const std::string& caption) override;
  void ShowLogWindow() override;  // also the Internet menu's "Show Internet logs"
  void UnloadLogWindow() override;
  // The log with its window and the notice window (made on first use).
  InternetLogWindows& internetLogs();
  // The notice window, which every command that opens the options dialog dismisses first.
  NetEvent& netEvent() { return internetLogs().netEvent(); }

  // ---- what the main window's menus and toolbar open in other windows ----
  // The options dialog on tab 0..6, modal or modeless; tab -1 is the toolbar's "Start a new
  // simulation" (modal, on the tab shown last): it returns whether the dialog was left with a
  // commit.
  virtual bool OpenOptionsDialog(int16_t tab, bool modal);
  // File, "New Simulation": the live settings into the working copy, tab 0, modeless.
  virtual void NewSimulationDialog();
  virtual bool OptionsDialogVisible();
  // Unloads the dialog if it is loaded (the settings reader of start-up loads it).
  virtual void UnloadOptionsDialog();
  // "Show robot info" for the selected robot (the window recounts its genes).
  virtual void ShowRobotInfo();
  // "Show family ties": the modal family-ties window for the selected robot.
  virtual void ShowFamilyTies();
  // "Mutation rates": the selected robot's rates in the modal mutation-rates dialog.
  virtual void ShowRobotMutationRates();
  // The colour picker (modal) seeded with `current`: the colour chosen with "Use This
  // Color", or nothing when it was closed without.
  virtual std::optional<int32_t> PickColour(int32_t current);
  // "Open console" for the selected robot.
  virtual void OpenConsole();
  // The toolbar's single cycle (refused while a cycle runs).
  virtual void ConsoleCycle();
  // "View genes activations" (modeless).
  virtual void ShowGeneActivations();
  // The living non-vegetable robot with the best lineage score; 0 when there is none.
  virtual int16_t Fittest();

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
  // The sharing server's client (the world's) with the password it asks for; the log.
  KeychainPasswordSource passwords_;
  sharing::CurlFtpClient ftp_;
  std::unique_ptr<InternetLogWindows> logs_;
  model::InternetPicture internetPicture_ = model::InternetPicture::ServerGood;
  bool internetMenuChecked_ = false;
  int busyDepth_ = 0;
  QLabel* internetLabel_ = nullptr;
};

}  // namespace ui
