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

#include "engine/world.h"
#include "inspect/lineage.h"
#include "ui/inspect/family_window.h"
#include "ui/inspect/robot_windows.h"
#include "ui/main/field_window.h"
#include "ui/main/main_window.h"

namespace {

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

// The program's hooks with the robot windows' routes added (what the program's host does).
class LookHooks : public engine::EngineHooks {
 public:
  LookHooks(ui::Form1& f, ui::RobotWindows& r) : f_(f), r_(r) {}
  void Yield() override { f_.Yield(); }
  void DisableRobotsMenu() override { f_.DisableRobotsMenu(); }
  void DrawFieldRectangle(float x1, float y1, float x2, float y2, int32_t c, bool filled) override {
    f_.DrawFieldRectangle(x1, y1, x2, y2, c, filled);
  }
  void DrawFieldLine(float x1, float y1, float x2, float y2, int32_t c) override { f_.DrawFieldLine(x1, y1, x2, y2, c); }
  void DrawFieldCircle(float x, float y, float r, int32_t c) override { f_.DrawFieldCircle(x, y, r, c); }
  void DrawTeleporterFrame(float x, float y, float w, float h, int16_t frame) override {
    f_.DrawTeleporterFrame(x, y, w, h, frame);
  }
  bool GraphWindowOpen(int16_t n) override { return f_.GraphWindowOpen(n); }
  void FeedGraph(int16_t n) override { f_.FeedGraph(n); }
  void NewGraph(int16_t n, const std::string& caption) override { f_.NewGraph(n, caption); }
  void ResetGraphs() override { f_.ResetGraphs(); }
  void ConsoleTextOut(engine::ConsoleWindow* console, const std::string& text) override {
    r_.ConsoleTextOut(inspect::ConsoleIdFromHandle(console), text);
  }
  bool InfoWindowVisible() override { return r_.InfoWindowVisible(); }
  void InfoUpdate(int16_t robot) override { r_.InfoUpdate(robot); }
  bool GeneActivationWindowVisible() override { return r_.GeneActivationWindowVisible(); }
  void DrawGeneActivations(const std::vector<int16_t>& flags) override { r_.DrawGeneActivations(flags); }

 private:
  ui::Form1& f_;
  ui::RobotWindows& r_;
};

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
  engine::World& w = main.world();
  ui::Form1& field = *main.form1();
  ui::RobotWindows robots(w, &main);
  LookHooks hooks(field, robots);

  robots.link.Redraw = [&field] { field.Redraw(); };
  robots.link.RedrawMarked = [&field] { field.Redraw(); };
  robots.link.DrawOverlay = [&field](const inspect::FamilyDrawing& d) {
    ui::DrawFamilyLines(field.renderer, d);
    field.update();
  };
  robots.link.MainCycleRunning = [&field] { return field.cycleRunning(); };
  robots.link.Yield = [&field] { field.Yield(); };
  robots.link.StopCycles = [&field] { return field.quitRequested(); };
  // The main loop's refresh of the information window after every cycle.
  long long lastCycle = 0;
  field.afterPass = [&w, &robots, &field, &lastCycle] {
    if (field.cyclesRun() == lastCycle) return;
    lastCycle = field.cyclesRun();
    if (robots.InfoWindowVisible() && w.svc.datirob.ShowMemoryEarlyCycle == engine::kFalse)
      robots.InfoUpdate(w.SelectedRobot);
  };

  const QString open = qEnvironmentVariableIsSet("VZ_LOOK_OPEN") ? qEnvironmentVariable("VZ_LOOK_OPEN") : "info";
  QTimer::singleShot(EnvInt("VZ_LOOK_DELAY", 1500), &main, [&] {
    w.hooks = &hooks;
    const int chosen = EnvInt("VZ_LOOK_ROBOT", 0);
    w.SelectedRobot = static_cast<int16_t>(chosen > 0 ? chosen : inspect::fittest(w));
    if (EnvInt("VZ_LOOK_PAUSE", 0) == 1) w.Active = engine::kFalse;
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
  const int rc = argc > 1 ? ui::RunProgram(main, argc, argv) : ui::RunProgram(main, 2, defaults);
  w.hooks = &field;
  return rc;
}
