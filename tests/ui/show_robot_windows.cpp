// Runs the program's main window on a world of foragers and sunflowers that has lived a while
// (made with simrun beside it), selects a robot and opens the robot windows on it, for looking
// at them under a window manager. Environment:
//   VZ_LOOK_OPEN    windows to open, in order, from: info, memory, dna, mutations, console,
//                   genes, family (default "info")
//   VZ_LOOK_ROBOT   the slot to select (default: the best robot by its offspring)
//   VZ_LOOK_CYCLES  cycles the world lives before the window opens (default 1500)
//   VZ_LOOK_PAUSE   1: the simulation is paused once the windows are open
//   VZ_LOOK_DELAY   milliseconds before the windows open (default 1500)
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "inspect/lineage.h"
#include "model/world.h"
#include "ui/inspect/robot_windows.h"
#include "ui/main/main_window.h"

namespace {

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

// A world that has lived `cycles` cycles, saved as "saves\look.sim" under the program folder.
void MakeWorld(int cycles) {
  const QString dir = QCoreApplication::applicationDirPath();
  QDir().mkpath(dir + "/saves");
  QProcess::execute(dir + "/simrun",
                    {"--main-dir", dir, "--seed", "3", "--species", dir + "/robots/Forager.txt:8", "--species",
                     dir + "/robots/Sunflower.txt:20:3000:veg", "--cycles", QString::number(cycles), "--save",
                     dir + "/saves/look.sim"});
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  MakeWorld(EnvInt("VZ_LOOK_CYCLES", 1500));
  ui::MDIForm1 main;
  model::World& w = main.world();
  ui::RobotWindows& robots = main.host().robotWindows();

  const QString open = qEnvironmentVariableIsSet("VZ_LOOK_OPEN") ? qEnvironmentVariable("VZ_LOOK_OPEN") : "info";
  QTimer::singleShot(EnvInt("VZ_LOOK_DELAY", 1500), &main, [&] {
    const int chosen = EnvInt("VZ_LOOK_ROBOT", 0);
    w.SelectedRobot = static_cast<int16_t>(chosen > 0 ? chosen : inspect::fittest(w));
    if (EnvInt("VZ_LOOK_PAUSE", 0) == 1) w.Active = model::kFalse;
    for (const QString& name : open.split(',', Qt::SkipEmptyParts)) {
      if (name == "info") robots.ShowRobotOnDoubleClick();
      if (name == "memory") robots.info().MemoryCommand_Click();
      if (name == "dna") robots.info().dnashow_Click();
      if (name == "mutations") robots.info().MutDetails_Click();
      if (name == "console") robots.OpenConsole();
      if (name == "genes") robots.ShowGeneActivations();
      if (name == "family") QTimer::singleShot(0, &main, [&robots] { robots.ShowFamilyTies(); });
    }
  });
  // The command line names the world to open; by default the one made above.
  char lookSim[] = "look.sim";
  char* defaults[] = {argv[0], lookSim};
  return argc > 1 ? ui::RunProgram(main, argc, argv) : ui::RunProgram(main, 2, defaults);
}
