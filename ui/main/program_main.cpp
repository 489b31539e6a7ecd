#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "storage/paths.h"
#include "storage/sim_file.h"
#include "ui/main/field_window.h"
#include "ui/main/main_window.h"

namespace {
long long EnvNumber(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::atoll(v) : 0;
}
QString EnvText(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? QString::fromLocal8Bit(v) : QString();
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::MDIForm1 w;
  QStringList parts;
  for (int i = 1; i < argc; ++i) parts << QString::fromLocal8Bit(argv[i]);
  const QString args = parts.join(' ');

  // Test-only switches (environment): stop after N cycles, then optionally save the world and
  // grab the main window to a picture; make the pass after cycle N fail.
  const long long stopAfter = EnvNumber("VZ_TEST_STOP_AFTER");
  const QString savePath = EnvText("VZ_TEST_SAVE");
  const QString grabPath = EnvText("VZ_TEST_GRAB");
  w.failAtCycle = EnvNumber("VZ_TEST_FAIL_AT");
  if (stopAfter > 0) {
    ui::Form1* f = w.form1();
    f->afterPass = [&w, f, stopAfter, savePath, grabPath] {
      if (f->cyclesRun() < stopAfter || f->quitRequested()) return;
      if (!savePath.isEmpty())
        storage::SaveSimulation(w.world(), storage::StoredPath(savePath.toLocal8Bit().toStdString()));
      if (!grabPath.isEmpty()) w.grab().save(grabPath);
      w.close();
    };
  }

  QTimer::singleShot(0, &w, [&w, args] { w.MDIForm_Load(args); });
  const int rc = app.exec();
  return std::max(rc, w.exitCode());
}
