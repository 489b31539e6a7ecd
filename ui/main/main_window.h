// The program's main window: a multiple-document area that holds the field window, the
// start-up sequence and the File menu.
#pragma once

#include <QComboBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <string>

#include "model/world.h"
#include "platform/clock.h"
#include "ui/main/field_view.h"
#include "ui/main/field_window.h"
#include "ui/main/host.h"
#include "ui/main/qt_prompt.h"
#include "ui/options/options_form.h"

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
  // The settings dialog "Simulation Settings" and its openers.
  OptionsForm* optionsform() const { return host_.optionsForm(); }

  // Switches read by the main loop (oneonten, limitgraphics, ignoreerror).
  LoopSwitches switches;

  // The start-up sequence; `args` is the whole command line after the program name.
  void MDIForm_Load(const QString& args);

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
  // Insertion mode (the toolbar's "insert"): a click on empty field inserts a robot of the
  // species named in the species box.
  bool insrob = false;
  // The species box: the names offered for insertion. It belongs to the main window until the
  // toolbar takes it (QToolBar::addWidget).
  QComboBox* Combo1;
  // The "Robots" menu, which a right click on a robot shows; set by whoever builds it.
  QMenu* popup = nullptr;

  void EnableRobotsMenu() {}
  void DisableRobotsMenu() {}
  void enablesim() {}
  void HideVideoOffLabel() {}
  // Ends the program with this exit status once control is back in the event loop.
  void EndProgram(int code);
  int exitCode() const { return exitCode_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  model::EngineHooks noHooks_;  // what the world calls once the host is gone
  model::World world_;
  Host host_;
  QtPrompt prompt_;
  platform::SystemClock clock_;
  QMdiArea* mdi_;
  QMdiSubWindow* sub_ = nullptr;
  Form1* form1_ = nullptr;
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
