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
#include "sharing/curl_ftp_client.h"
#include "ui/inspect/graph_window.h"
#include "ui/sharing/log_window.h"
#include "ui/sharing/password_source.h"

class QLabel;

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
  void ShowInternetBackPressure() override;
  void AddInsertableSpecies(const std::string& name) override;  // not built yet
  // The internet toolbar button's picture and the check mark of "F1 Internet Mode": kept here
  // until the toolbar and the menus show them.
  void ShowInternetPicture(model::InternetPicture picture) override;  // not built yet: kept
  void SetInternetMenuCheck(bool checked) override;                   // not built yet: kept
  model::InternetPicture internetPicture() const { return internetPicture_; }
  bool internetMenuChecked() const { return internetMenuChecked_; }
  // The caption suffix and the field window's label "Internet Mode"; the graph menu's two
  // internet entries are not built yet.
  void ShowInternetMarks(bool on) override;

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
  void NewGraph(int16_t n, const std::string& caption) override;
  void CloseGraph(int16_t n) override;
  // A new simulation starts: the graphs keep their data, so nothing is reset.
  void ResetGraph() {}

  // ---- the options dialog ----
  void DBOptsEnable(bool enab) override;  // not built yet
  // Refills the dialog's event-script combo boxes.
  void FillScriptCombos();  // not built yet

  // ---- the internet log window ----
  void AddLog(const std::string& text) override;
  void SetLogCaption(const std::string& caption) override;
  void ShowLogWindow() override;  // also the Internet menu's "Show Internet logs"
  void UnloadLogWindow() override;
  // The log with its window and the notice window (made on first use).
  InternetLogWindows& internetLogs();
  // The notice window, which every command that opens the options dialog dismisses first.
  NetEvent& netEvent() { return internetLogs().netEvent(); }

 private:
  // The field window's surface for marks made during a cycle: drawn by its renderer, then the
  // window is repainted.
  class FieldMarks;

  model::World& w_;
  MDIForm1* main_ = nullptr;
  Form1* field_ = nullptr;
  std::unique_ptr<FieldMarks> marks_;
  GraphWindows graphs_;
  // The sharing server's client (the world's) with the password it asks for; the log.
  KeychainPasswordSource passwords_;
  sharing::CurlFtpClient ftp_;
  std::unique_ptr<InternetLogWindows> logs_;
  model::InternetPicture internetPicture_ = model::InternetPicture::ServerGood;
  bool internetMenuChecked_ = false;
  QLabel* internetLabel_ = nullptr;
};

}  // namespace ui
