// Start-up and shut-down of the main window: the start-up sequence, the close question, the
// shut-down that saves the settings and the running simulation under their fixed names, "Quit",
// "New Simulation", and the switches of the robot commands.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QToolButton>

#include "control/startup.h"
#include "model/settings.h"
#include "model/string_table.h"
#include "sharing/internet_mode.h"
#include "storage/paths.h"
#include "storage/settings_file.h"
#include "ui/inspect/getting_started_window.h"
#include "ui/main/localise.h"
#include "ui/main/main_window.h"

namespace ui {

void MDIForm1::MDIForm_Load(const QString& args) {
  // 1. The numbered texts, and this window's own.
  model::LoadResStrings(world_.ResText);
  LocaliseForm(*this);
  // 2. Maximised, with the program's caption.
  setWindowState(windowState() | Qt::WindowMaximized);
  setWindowTitle(kCaption);
  // 3. The program folder.
  world_.MainDir = !programFolder_.empty()
                       ? programFolder_
                       : storage::StoredPath(QCoreApplication::applicationDirPath().toLocal8Bit().toStdString());
  // 4.
  disablesim();
  show();
  sub_->showMaximized();
  // 5. The tray icon (not yet in the notification area), then the field window's first load.
  t().OwnerForm = form1_;
  t().Icon = windowIcon();
  t().Tooltip = "Vozizidur";
  form1_->Form_Load();
  // 6. Menus and switches; 7. the working settings' built-in defaults.
  menus_->SetChecked("F1Internet", false);
  SetInternetGraphEntriesEnabled(false);
  menus_->SetEnabled("AdHocInternet", false);
  RenderSwitches& sw = form1_->renderer.sw;
  sw.showVisionGridToggle = sw.displayShotImpactsToggle = true;
  sw.displayResourceGuagesToggle = sw.displayMovementVectorsToggle = true;
  for (const char* c : {"ShowVisionGrid", "DisplayShotImpacts", "DisplayMovementVectors", "DisplayResourceGuages"})
    menus_->SetChecked(c, true);
  menus_->SetEnabled("DeleteShape", false);
  menus_->SetChecked("HighLightTeleportersMenu", true);
  menus_->SetChecked("DontDecayNrgShots", false);
  menus_->SetChecked("DisableTies", false);
  control::SetStartupState(world_);
  // 8.
  EnableRobotsMenu();
  // 9. The last exit's settings; 10. a refused settings folder ends the program, saving nothing.
  if (storage::ReadSett(world_, control::LastExitSettingsFile(world_)) == storage::SettingsRead::ExitProgram) {
    exitZB = true;
    EndProgram(1);
    return;
  }
  // 11.
  host_.UnloadOptionsDialog();
  model::CopyWorkingToLive(world_);
  // 12. The simulation named on the command line, or 13. the one of the last exit.
  const std::string line = args.toLocal8Bit().toStdString();
  if (!line.empty()) {
    OpenSimulation(CommandLineFile(world_.MainDir, line));
    return;
  }
  if (control::HasLastExitSimulation(world_)) {
    OpenSimulation(control::LastExitSimulationFile(world_));
    return;
  }
  // 14. A first start: internet sharing on, the getting-started window, a new simulation.
  toolbar_->F1InternetButton->click();
  ShowGettingStarted(this);
  form1_->StartSimul();
}

bool MDIForm1::MDIForm_QueryUnload() {
  return world_.Ask().Question(world_.ResText.Text(20001), platform::Buttons::YesNo, world_.ResText.Text(20004),
                               platform::Icon::Exclamation) == platform::Answer::Yes;
}

void MDIForm1::closeEvent(QCloseEvent* e) {
  // The window closes only through the shut-down, which ends the program.
  e->ignore();
  if (shuttingDown_) return;
  if (MDIForm_QueryUnload()) MDIForm_Unload();
}

void MDIForm1::MDIForm_Unload() {
  if (shuttingDown_) return;
  shuttingDown_ = true;
  // Inside a cycle the shut-down waits for its end, so the saved world is a whole cycle's; the
  // sharing server's waits of that cycle end at once.
  if (form1_->cycleRunning()) world_.internet.FtpWait = 0;
  form1_->RunBetweenCycles([this] { ShutDownNow(); });
}

void MDIForm1::ShutDownNow() {
  host_.robotWindows().Unload();
  control::SaveAtShutdown(world_, host_.OptionsDialogVisible(), form1_->simulationStarted());
  EndProgram(exitCode_);
}

void MDIForm1::quit_Click() {
  if (MDIForm_QueryUnload()) {
    MDIForm_Unload();
    return;
  }
  if (!MDIForm_QueryUnload()) return;
  // The internet clean-up: an error in it skips the rest, and the shut-down still runs.
  try {
    sharing::InternetModeQuit(world_);
  } catch (const std::exception&) {
  }
  MDIForm_Unload();
}

void MDIForm1::newsim_Click() { host_.NewSimulationDialog(); }

void MDIForm1::EnableRobotsMenu() {
  for (const QString& c : MainMenus::RobotCommands()) menus_->SetEnabled(c, true);
}

void MDIForm1::DisableRobotsMenu() {
  for (const QString& c : MainMenus::RobotCommands()) menus_->SetEnabled(c, false);
}

void MDIForm1::SyncObjectsChecks() {
  menus_->SetChecked("DontDecayNrgShots", world_.SimOpts.DontDecayNrgShots != model::kFalse);
  menus_->SetChecked("DisableTies", world_.SimOpts.DisableTies != model::kFalse);
}

void MDIForm1::enablesim() {
  menus_->menu("edit")->setEnabled(true);
  menus_->menu("popup")->setEnabled(true);
  toolbar_->czin->setEnabled(true);
  toolbar_->czo->setEnabled(true);
}

}  // namespace ui
