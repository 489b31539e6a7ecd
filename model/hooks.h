// What the core shows: the program's windows, reached through one interface with a no-op
// default, so a headless world runs as a windowed one. The GUI's host object (ui/main/host.h)
// routes each entry to its window; tests override what they observe. Entries are grouped by the
// window that shows them; logic the core runs (contests, leagues, sharing) is never here but
// plain functions in sharing/.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/field_canvas.h"
#include "model/records.h"

namespace model {

// Pictures of the main window's internet toolbar button.
enum class InternetPicture { ServerGood, ServerBad, PopFileProblem, BackPressure };

class EngineHooks {
 public:
  virtual ~EngineHooks() = default;

  // ---- the main loop ----
  // The points where the engine lets the user interface process pending events.
  virtual void Yield() {}

  // ---- the main window: menus, toolbar and the species box ----
  // Disables the robot commands of the main menu (no robot is selected any more).
  virtual void DisableRobotsMenu() {}
  // Disables the menu entry "Delete Teleporter".
  virtual void DisableDeleteTeleporterMenu() {}
  // The environment grid's menu entries. Grid off: "Enable" unchecked and "Grid Size"
  // disabled. Grid on: checks the size entry that matches the grid size.
  virtual void EGridMenuOff() {}
  virtual void SetEgridMenu(int16_t /*size*/) {}
  // The internet-mode toolbar button shows the back-pressure picture (send quota used up).
  virtual void ShowInternetBackPressure() {}
  // The internet-mode toolbar button shows a picture, then is refreshed.
  virtual void ShowInternetPicture(InternetPicture /*picture*/) {}
  // The check mark of "F1 Internet Mode".
  virtual void SetInternetMenuCheck(bool /*checked*/) {}
  // The marks of the internet mode: the field window's label "Internet Mode", the caption
  // suffix "    Internet Mode" (removed only when the caption ends with it) and the graph
  // menu's two internet entries.
  virtual void ShowInternetMarks(bool /*on*/) {}
  // Adds a species name to the toolbar's box of species offered for robot insertion.
  virtual void AddInsertableSpecies(const std::string& /*name*/) {}
  // The contest indicator picture (F1Piccy): hidden when a contest cannot run.
  virtual void SetContestIndicator(bool /*visible*/) {}

  // ---- the field window ----
  // The pointer: the hourglass while a file is read or written (true), the arrow afterwards.
  virtual void SetBusyPointer(bool /*busy*/) {}
  // The field's surface for what the cycle draws between two frames (the line of a robot
  // teleported within the field); none headless.
  virtual FieldCanvas* FieldSurface() { return nullptr; }
  // Stops the one-second timer (SecTimer): a finished league pauses the simulation.
  virtual void StopSecTimer() {}

  // ---- robot consoles ----
  // Appends a line to a robot's console (Robot.console; never kNoConsole).
  virtual void ConsoleTextOut(ConsoleId /*console*/, const std::string& /*text*/) {}

  // ---- the robot information window ----
  // Whether it is shown, and its refresh for a robot slot.
  virtual bool InfoWindowVisible() { return false; }
  virtual void InfoUpdate(int16_t /*robot*/) {}

  // ---- the gene activation window ----
  // Whether it is shown, and its redraw from a robot's gene activity marks (Bool16 marks).
  virtual bool GeneActivationWindowVisible() { return false; }
  virtual void DrawGeneActivations(const std::vector<int16_t>& /*activity*/) {}

  // ---- the graph windows ----
  // Opens graph window n (1..13) with its caption, made on first use; closes it (its data
  // stays).
  virtual void NewGraph(int16_t /*n*/, const std::string& /*caption*/) {}
  virtual void CloseGraph(int16_t /*n*/) {}

  // ---- the options dialog ----
  // Enables or disables the robot-database controls.
  virtual void DBOptsEnable(bool /*enab*/) {}

  // ---- the contest results window and the league table window ----
  // Each follows its model (ContestState::Contest_Form, LeagueState::LeagueForm): shown or
  // hidden, texts, colours, highlights; repainted at once, since contests run inside a cycle.
  virtual void RefreshContestForm() {}
  virtual void RefreshLeagueForm() {}

  // ---- the internet log window ----
  // A line of the internet log (the window adds date and time).
  virtual void AddLog(const std::string& /*text*/) {}
  // Its caption (applied only while it is visible), showing it, and unloading it (the log
  // stays).
  virtual void SetLogCaption(const std::string& /*caption*/) {}
  virtual void ShowLogWindow() {}
  virtual void UnloadLogWindow() {}
};

}  // namespace model
