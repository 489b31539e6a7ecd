// The program's main window: a multiple-document area that holds the field window, with the
// menu bar, the toolbar and the status bar; the start-up sequence and the shut-down.
//
// Its members are defined by topic: start-up, shut-down and the robot-menu switches in
// startup.cpp, the menu and toolbar commands in main_commands.cpp, the background picture in
// background.cpp, stealth mode in tray.cpp; the menus, toolbar and status bar are built in
// menus.cpp, toolbar.cpp and status_bar.cpp; the file commands in file_commands.cpp and the
// zoom commands in field_mouse.cpp.
#pragma once

#include <QComboBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <memory>
#include <string>
#include <vector>

#include "control/status_bar.h"
#include "model/world.h"
#include "platform/clock.h"
#include "ui/main/field_view.h"
#include "ui/main/field_window.h"
#include "ui/main/host.h"
#include "ui/main/menus.h"
#include "ui/main/qt_prompt.h"
#include "ui/main/status_bar.h"
#include "ui/main/toolbar.h"
#include "ui/main/toolbar_icons.h"
#include "ui/main/tray.h"
#include "ui/options/options_form.h"

class QLabel;

namespace ui {

class MDIForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit MDIForm1(QWidget* parent = nullptr);
  ~MDIForm1() override;

  QMdiArea* mdiArea() const { return mdi_; }
  Form1* form1() const { return form1_; }
  model::World& world() { return world_; }
  // What the core shows goes to the windows through the host.
  Host& host() { return host_; }
  MainMenus& menus() { return *menus_; }
  MainToolbar& toolbar() { return *toolbar_; }
  MainStatusBar& statusPanels() { return *status_; }
  // The settings dialog "Simulation Settings" and its openers.
  OptionsForm* optionsform() const { return host_.optionsForm(); }

  // ---- public switches (visualize, nopoff and SaveWithoutMutations live in the world; the
  // display switches, dispskin, Flickermode and Smileys in the field window's renderer) ----
  // Read by the main loop: oneonten, limitgraphics, ignoreerror.
  LoopSwitches switches;
  // Insertion mode (the toolbar's "insert"): a click on empty field inserts a robot of the
  // species named in the species box.
  bool insrob = false;
  bool stealthmode = false;  // the window is hidden and only the tray icon shows
  // The species box: the names offered for insertion. It belongs to the main window until the
  // toolbar takes it (QToolBar::addWidget).
  QComboBox* Combo1;
  // The "Robots" menu, which a right click on a robot shows.
  QMenu* popup = nullptr;

  // ---- start-up and shut-down (startup.cpp) ----
  // The start-up sequence; `args` is the whole command line after the program name.
  void MDIForm_Load(const QString& args);
  // The close question: true when it was answered Yes.
  bool MDIForm_QueryUnload();
  // The shut-down: saves the settings and the running simulation under their fixed names and
  // ends the program. During a cycle it waits for the end of the cycle.
  void MDIForm_Unload();
  // File, "Quit" (Ctrl+Q): the close question, asked a second time after No.
  void quit_Click();
  // File, "New Simulation" (F1).
  void newsim_Click();
  void EnableRobotsMenu();
  void DisableRobotsMenu();
  void enablesim();
  void disablesim() {}
  // The check marks of "Don't decay nrg shots" and "Disable Ties" follow the live settings
  // (a new start and a load).
  void SyncObjectsChecks();
  // The folder start-up takes as MainDir (stored form); the program's own folder unless set.
  void SetProgramFolder(const std::string& stored) { programFolder_ = stored; }
  // Whether start-up ended the program (the settings folder was refused).
  bool exitZB = false;

  // ---- simulation, organism and DNA files (file_commands.cpp) ----
  // Opens and runs a simulation file (stored-form path); an empty path asks for one first.
  // False when nothing was loaded: the dialog was cancelled, or the file could not be read,
  // which is reported and leaves the running simulation as it was.
  bool OpenSimulation(std::string path);
  // File: "Load Simulation", "Save Simulation", "Save Sim Without Mutations"; the toolbar's
  // save button calls SaveSimulationAs, which leaves SaveWithoutMutations as it is.
  void loadsim_Click();
  void SaveSim_Click();
  void SaveSimWithoutMutations_Click();
  void SaveSimulationAs();
  // Edit: "Insert organism..."; Robots: "Save entire organism", "Save robot's DNA".
  void inssp_Click();
  void saveorg_Click();
  void sdna_Click();
  void SaveRobotDna();

  // ---- the view (field_mouse.cpp) ----
  // One zoom step each; the toolbar's zoom buttons zoom while they are held.
  void ZoomIn();
  void ZoomOut();
  void czin_MouseDown();
  void czin_MouseUp();
  void czo_MouseDown();
  void czo_MouseUp();
  void ZoomInWhilePressed();
  void ZoomOutWhilePressed();
  // The zoom-lock box changed: while set, the view may leave the field and grow beyond it.
  void ZoomLock_Click(bool checked);
  bool zoomLocked() const;
  ZoomCentre zoomCentre;  // xc, yc: the centre of the last toolbar zoom step

  // ---- menu and toolbar commands (main_commands.cpp) ----
  void Toolbar1_ButtonClick(const QString& key);
  void Toolbar1_ButtonMenuClick(const QString& key);
  // Runs a menu entry's command by its control name ("robinf", "DeleteShape", ...).
  void MenuCommand(const QString& control);
  // The options dialog on `tab` after the internet notice window was stopped and hidden.
  void OpenOptions(int16_t tab, bool modal);
  void robmutchange();
  void changerobcol();
  void F1Internet_Click();
  void SetEgridMenu(int16_t size);
  void EGridMenuOff();
  void DisableDeleteTeleporterMenu();
  // "Delete Shape" is enabled while an obstacle is selected in the field.
  void SetDeleteShapeEnabled(bool enabled);
  void SetInternetGraphEntriesEnabled(bool enabled);
  void AddInsertableSpecies(const std::string& name);
  // The sun button follows the sun (the vegetable feeding sets the world's state).
  void SyncSunButton();
  // The field window's notice that drawing is switched off.
  void HideVideoOffLabel();
  void ShowVideoOffLabel();
  // Writes the status bar's panels with the cycles per second `cyc` and the world's counters.
  void infos(const control::StatusCounts& counts);
  // The status bar's note beside the panels (failed autosaves), with its details as tooltip,
  // kept until replaced; "" removes it.
  void ReportInStatusBar(const QString& text, const QString& details);
  // The species box for robot insertion: "(none)", then `entries` (the options dialog's commit).
  void FillSpeciesChooser(const std::vector<std::string>& entries);

  // ---- the background picture (background.cpp) ----
  void LoadPiccy_Click();
  void removepiccy_Click();
  // The renderer could not read the picture file: one message, shown after the frame.
  void BackPictureUnreadable(const QString& file);

  // ---- stealth mode (tray.cpp) ----
  TrayIcon& t() { return *tray_; }
  void Stealth_Click();
  void t_MouseDown(int button);

  // Ends the program with this exit status once control is back in the event loop.
  void EndProgram(int code);
  int exitCode() const { return exitCode_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void DoMenuCommand(const QString& control, bool checked);
  // A paused field is drawn again when a modeless dialog changed what it shows.
  template <typename Dialog>
  void RedrawWhenPaused(Dialog* dialog, void (Dialog::*changed)());
  // Draws the field again while the simulation is paused (a running one draws every cycle), so
  // that a command's change to what it shows is seen at once.
  void RedrawPausedField();
  void ShutDownNow();

  model::EngineHooks noHooks_;  // what the world calls once the host is gone
  model::World world_;
  Host host_;
  QtPrompt prompt_;
  platform::SystemClock clock_;
  QMdiArea* mdi_;
  QMdiSubWindow* sub_ = nullptr;
  Form1* form1_ = nullptr;
  QLabel* videoOffLabel_ = nullptr;
  std::unique_ptr<MainMenus> menus_;
  std::unique_ptr<MainToolbar> toolbar_;
  std::unique_ptr<MainStatusBar> status_;
  std::unique_ptr<TrayIcon> tray_;
  std::string programFolder_;
  bool shuttingDown_ = false;
  int exitCode_ = 0;
  bool zoomButtonHeld_ = false;
};

// The file a command-line argument names, in stored form: without double quotes; a path when
// it holds "\" or "/", otherwise a name in the program's "\saves\" folder.
std::string CommandLineFile(const std::string& mainDir, const std::string& args);

// Runs the program in `w`: its start-up sequence with the command line's arguments once the
// event loop runs, then the event loop; returns the exit status.
int RunProgram(MDIForm1& w, int argc, char** argv);

inline constexpr const char* kCaption = "VozizIdur 2.43r";
// The start of the message of an error that stops a command or a loop pass.
inline constexpr const char* kCannotContinue = "An Error Occurred.  Vozizidur cannot continue.  Sorry.  ";

}  // namespace ui
