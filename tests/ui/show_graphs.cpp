// Runs the program's main window like the shipping program and opens graph windows once the
// simulation runs, for looking at them under a window manager. Environment:
//   VZ_LOOK_GRAPHS   graph numbers to open, e.g. "1,5,10" (default "1")
//   VZ_LOOK_CHART    the graph interval in cycles to use (default: the simulation's)
//   VZ_LOOK_DELAY    milliseconds before the graphs open (default 1000)
//   VZ_LOOK_CLOSE    milliseconds after opening when the first graph is closed (0: never)
//   VZ_LOOK_REOPEN   milliseconds after closing when it is opened again (0: never)
// The command line is the program's: an optional simulation file.
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/main/field_window.h"
#include "ui/main/main_window.h"

namespace {
int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::MDIForm1 w;
  std::vector<int16_t> graphs;
  const QString list = qEnvironmentVariableIsSet("VZ_LOOK_GRAPHS") ? qEnvironmentVariable("VZ_LOOK_GRAPHS") : "1";
  for (const QString& n : list.split(',', Qt::SkipEmptyParts)) graphs.push_back(static_cast<int16_t>(n.toInt()));
  const int chart = EnvInt("VZ_LOOK_CHART", 0);
  const int closeAfter = EnvInt("VZ_LOOK_CLOSE", 0);
  const int reopenAfter = EnvInt("VZ_LOOK_REOPEN", 0);

  QTimer::singleShot(EnvInt("VZ_LOOK_DELAY", 1000), &w, [&w, graphs, chart, closeAfter, reopenAfter] {
    if (chart > 0) w.world().SimOpts.ChartInterval = static_cast<int16_t>(chart);
    ui::GraphWindows& g = w.host().graphWindows();
    for (int16_t n : graphs) g.OpenGraph(n);
    if (closeAfter <= 0 || graphs.empty()) return;
    const int16_t first = graphs.front();
    QTimer::singleShot(closeAfter, &w, [&w, first, reopenAfter] {
      w.host().graphWindows().CloseGraph(first);
      if (reopenAfter <= 0) return;
      QTimer::singleShot(reopenAfter, &w, [&w, first] { w.host().graphWindows().OpenGraph(first); });
    });
  });
  return ui::RunProgram(w, argc, argv);
}
