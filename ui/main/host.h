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
#include <optional>
#include <string>
#include <vector>

#include "model/hooks.h"
#include "model/world.h"
#include "ui/inspect/graph_window.h"

namespace ui {

class Form1;
class MDIForm1;

class Host : public model::EngineHooks {
 public:
  // Windows the host creates belong to `windowOwner` (the main window; null in tests).
  Host(model::World& w, QWidget* windowOwner);
  ~Host() override;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The windows that register themselves (both may stay null).
  void SetMainWindow(MDIForm1* main) { main_ = main; }
  void SetField(Form1* field) { field_ = field; }

  // ---- the main loop ----
  void Yield() override;

  // ---- the main window: menus, toolbar and the species box ----
  void DisableRobotsMenu() override;
  void DisableDeleteTeleporterMenu() override;
  void EGridMenuOff() override;
  void SetEgridMenu(int16_t size) override;
  void ShowInternetBackPressure() override;
  void AddInsertableSpecies(const std::string& name) override;

  // ---- the field window ----
  void SetBusyPointer(bool busy) override;  // not built yet
  model::FieldCanvas* FieldSurface() override;

  // ---- robot consoles: ConsoleId -> console window ----
  void ConsoleTextOut(model::ConsoleId console, const std::string& text) override;  // not built yet

  // ---- the robot information window ----
  bool InfoWindowVisible() override;         // not built yet: never shown
  void InfoUpdate(int16_t robot) override;   // not built yet

  // ---- the gene activation window ----
  bool GeneActivationWindowVisible() override;                                  // not built yet
  void DrawGeneActivations(const std::vector<int16_t>& activity) override;      // not built yet

  // ---- the graph windows ----
  GraphWindows& graphWindows() { return graphs_; }
  // A new simulation starts: the graphs keep their data, so nothing is reset.
  void ResetGraph() {}

  // ---- the options dialog ----
  void DBOptsEnable(bool enab) override;  // not built yet
  // Refills the dialog's event-script combo boxes.
  void FillScriptCombos();  // not built yet

  // ---- contests, leagues and internet sharing ----
  void AddLog(const std::string& text) override;  // not built yet: the internet log window

  // ---- windows of other families that the main window's menus and toolbar open ----
  // A route that is not built yet does nothing, and the entries that reach it stay disabled:
  // Built() tells the menus and the toolbar which routes have a window behind them.
  enum class Route {
    OptionsDialog,     // the options dialog with its tabs
    RobotInfo,         // the robot information window
    FamilyTies,        // the family-ties window
    MutationRates,     // the mutation-rates dialog
    ColourPicker,      // the colour picker
    Console,           // robot consoles and their cycle command
    GeneActivations,   // the gene activation window
    Fittest,           // the lineage score's best robot
    TeleporterDialog,  // the teleporter dialog
    ShapesDialog,      // the shapes dialog
    InternetMode,      // the internet-mode switch
    InternetLog,       // the internet log window
  };
  virtual bool Built(Route route) const;
  // The options dialog on tab 0..6 (-1: the tab it showed last), modal or modeless.
  virtual void OpenOptionsDialog(int16_t tab, bool modal);  // not built yet
  virtual bool OptionsDialogVisible();                      // not built yet: never shown
  virtual void HideOptionsDialog();                         // not built yet
  // Unloads the dialog if it is loaded (the settings reader of start-up loads it).
  virtual void UnloadOptionsDialog();                       // not built yet
  // Stops the internet notice window's timer and hides the window.
  virtual void HideNetEvent();                              // not built yet
  // Shows the information window filled for `robot`.
  virtual void ShowRobotInfo(int16_t robot);                // not built yet
  // Counts the selected robot's descendants and shows the family-ties window (modal).
  virtual void ShowFamilyTies();                            // not built yet
  // The mutation-rates dialog (modal) on the working settings' species slot `speciesSlot`.
  virtual void ShowMutationRatesDialog(int16_t speciesSlot);  // not built yet
  // The colour picker (modal) seeded with `current`: the colour chosen with "Use This
  // Color", or nothing when it was closed without.
  virtual std::optional<int32_t> PickColour(int32_t current);  // not built yet: nothing chosen
  // Opens the console of `robot`.
  virtual void OpenConsole(int16_t robot);                  // not built yet
  // The console's cycle command: `cycles` cycles one by one.
  virtual void ConsoleCycle(int16_t cycles);                // not built yet
  // Shows the gene activation window (modeless).
  virtual void ShowGeneActivations();                       // not built yet
  // The living non-vegetable robot with the best lineage score; 0 when there is none.
  virtual int16_t Fittest();                                // not built yet: none
  // The teleporter dialog set to make a new teleporter, and the shapes dialog (modeless).
  virtual void ShowNewTeleporterDialog();                   // not built yet
  virtual void ShowShapesDialog();                          // not built yet
  // The internet-sharing mode's switch on or off (what it prepares and undoes).
  virtual void SwitchInternetMode(bool on);                 // not built yet
  // Shows the internet log window (modeless).
  virtual void ShowInternetLog();                           // not built yet

 private:
  // The field window's surface for marks made during a cycle: drawn by its renderer, then the
  // window is repainted.
  class FieldMarks;

  MDIForm1* main_ = nullptr;
  Form1* field_ = nullptr;
  std::unique_ptr<FieldMarks> marks_;
  GraphWindows graphs_;
};

}  // namespace ui
