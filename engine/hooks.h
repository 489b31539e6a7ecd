// Everything the core asks of the windows and the outside world. The default does nothing, so
// a headless world runs as a windowed one; the GUI overrides what it shows, tests override
// what they observe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ConsoleWindow;  // a robot's console; defined and owned by the front end

// Pictures of the main window's internet toolbar button.
enum class InternetPicture { ServerGood, ServerBad, PopFileProblem, BackPressure };

class EngineHooks {
 public:
  virtual ~EngineHooks() = default;

  // The points where the engine lets the user interface process pending events.
  virtual void Yield() {}

  // ---- robot table ----
  // Appends a line to a robot's open console.
  virtual void ConsoleTextOut(ConsoleWindow* /*console*/, const std::string& /*text*/) {}
  // Disables the robot commands of the main menu (no robot is selected any more).
  virtual void DisableRobotsMenu() {}

  // ---- contests, leagues, sharing, inspection windows ----
  // Contest round start: tally, contest window, one-species check.
  virtual void InitContest() {}
  // Contest check every ContestPeriod cycles; may set RestartRequest.
  virtual void CheckContestRound() {}
  // The league window, shown when a simulation starts in league mode.
  virtual void ShowLeagueForm() {}
  // Inbound polling and the sharing server exchange, once per cycle after teleporters moved.
  virtual void TeleporterTransfers() {}
  // File name (ending ".gnm") for an organism sent to the sharing server; empty headless.
  virtual std::string MakeUploadName(int16_t /*robot*/) { return std::string(); }
  // A line of the internet log (the window adds date and time).
  virtual void AddLog(const std::string& /*text*/) {}
  // The internet log window: its caption (applied only while it is visible), showing it and
  // unloading it (its log stays).
  virtual void SetLogCaption(const std::string& /*caption*/) {}
  virtual void ShowLogWindow() {}
  virtual void UnloadLogWindow() {}
  // The picture on the internet toolbar button, then a refresh of the button.
  virtual void ShowInternetPicture(InternetPicture /*picture*/) {}
  // The check mark of "F1 Internet Mode".
  virtual void SetInternetMenuCheck(bool /*checked*/) {}
  // The marks of the internet mode: the field window's label, the caption suffix
  // "    Internet Mode" (removed only when the caption ends with it) and the graph menu's two
  // internet entries.
  virtual void ShowInternetMarks(bool /*on*/) {}
  // Closes graph window n (its data stays).
  virtual void CloseGraph(int16_t /*n*/) {}
  // Rereads the population summaries of the other simulations.
  virtual void ScanPopulationFiles() {}
  // Deletes this simulation's population summary on the sharing server.
  virtual void DeleteRemotePopFile(const std::string& /*name*/) {}
  // Waits for the FTP client to finish, then closes the connection.
  virtual void FtpClose() {}
  // Graph windows 1..13: whether one was opened during the run (shown or closed), feeding
  // (0: all), opening, resetting all of them. ResetGraph is the start of a new simulation,
  // which keeps the graphs' data.
  virtual bool GraphWindowOpen(int16_t /*n*/) { return false; }
  virtual void FeedGraph(int16_t /*n*/) {}
  virtual void NewGraph(int16_t /*n*/, const std::string& /*YLab*/) {}
  virtual void ResetGraphs() {}
  virtual void ResetGraph() {}
  // The robot information window: visibility and refresh for a robot slot.
  virtual bool InfoWindowVisible() { return false; }
  virtual void InfoUpdate(int16_t /*robot*/) {}
  // The gene activation window: visibility and redraw from a robot's gene activity marks.
  virtual bool GeneActivationWindowVisible() { return false; }
  virtual void DrawGeneActivations(const std::vector<int16_t>& /*activity*/) {}  // Bool16 marks
  // The options dialog's script combo boxes and robot-database controls.
  virtual void FillScriptCombos() {}
  virtual void DBOptsEnable(bool /*enab*/) {}

  // ---- forces: the environment grid's menu entries ----
  // Grid off: "Enable" unchecked and "Grid Size" disabled.
  virtual void EGridMenuOff() {}
  // Grid on: checks the size entry that matches the grid size (MDIForm1.SetEgridMenu).
  virtual void SetEgridMenu(int16_t /*size*/) {}

  // ---- contacts: drawing obstacles on the field ----
  // A rectangle from (x1, y1) to (x2, y2) in field units, 24-bit blue-green-red colour,
  // filled or as an outline.
  virtual void DrawFieldRectangle(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/,
                                  int32_t /*color*/, bool /*filled*/) {}

  // ---- storage: simulation files ----
  // The field window's pointer: the hourglass while a simulation file is read or written
  // (true), the arrow afterwards (false).
  virtual void SetBusyPointer(bool /*busy*/) {}

  // ---- teleporters ----
  // Disables the menu entry "Delete Teleporter".
  virtual void DisableDeleteTeleporterMenu() {}
  // A line on the field from (x1, y1) to (x2, y2) in field units, 24-bit blue-green-red colour.
  virtual void DrawFieldLine(float /*x1*/, float /*y1*/, float /*x2*/, float /*y2*/,
                             int32_t /*color*/) {}
  // A circle outline around (x, y) in field units.
  virtual void DrawFieldCircle(float /*x*/, float /*y*/, float /*radius*/, int32_t /*color*/) {}
  // Frame 0..15 of the teleporter animation stretched onto the rectangle with top-left corner
  // (x, y): its mask merged into the surface first, then the picture ANDed on.
  virtual void DrawTeleporterFrame(float /*x*/, float /*y*/, float /*width*/, float /*height*/,
                                   int16_t /*frame*/) {}
  // The internet-mode toolbar button shows the back-pressure picture (send quota used up).
  virtual void ShowInternetBackPressure() {}

  // ---- organism files ----
  // Adds a species name to the toolbar's box of species offered for robot insertion.
  virtual void AddInsertableSpecies(const std::string& /*name*/) {}
};

}  // namespace engine
