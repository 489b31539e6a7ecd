// Runs the program's main window like the shipping program and opens "Simulation Settings" on
// a tab once the first simulation runs, for setting up and starting a simulation, a contest or
// a league from the dialog under a window manager, as the menus will. Environment:
//   VZ_LOOK_TAB     the tab to open, 0 "Species" ... 6 "Recording" (default 0)
//   VZ_LOOK_DELAY   milliseconds before the dialog opens (default 1000)
// The command line is the program's: an optional simulation file.
#include <QApplication>
#include <QTimer>
#include <cstdlib>

#include "ui/main/main_window.h"
#include "ui/options/options_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(ui::kApplicationName);
  ui::MDIForm1 w;
  const char* tab = std::getenv("VZ_LOOK_TAB");
  const char* delay = std::getenv("VZ_LOOK_DELAY");
  QTimer::singleShot(delay != nullptr ? std::atoi(delay) : 1000, &w, [&w, tab] {
    if (ui::OptionsForm* form = w.optionsform()) form->OpenOptionsDialog(tab != nullptr ? std::atoi(tab) : 0, false);
  });
  return ui::RunProgram(w, argc, argv);
}
