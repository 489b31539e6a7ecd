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
  void DisableDeleteTeleporterMenu() override;                  // not built yet
  void EGridMenuOff() override;                                 // not built yet
  void SetEgridMenu(int16_t size) override;                     // not built yet
  void ShowInternetBackPressure() override;                     // not built yet
  void AddInsertableSpecies(const std::string& name) override;  // not built yet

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
