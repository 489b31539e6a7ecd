/*
 * Starts the program: QApplication precedes the window, as widgets require, and RunProgram's
 * result becomes the exit code.
 */
#include <QApplication>

#include "ui/main/main_window.h"
#include "ui/main/test_switches.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(ui::kApplicationName);
  ui::MDIForm1 w;
  const ui::TestSwitches testing = ui::InstallTestSwitches(w);
  return ui::RunProgram(w, argc, argv);
}
