// Opens the DNA help window on its own, over an empty main window, as the Help menu does.
#include <QApplication>
#include <QMainWindow>

#include "ui/inspect/help_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow owner;
  owner.resize(1200, 800);
  owner.show();
  ui::ShowDnaHelp(&owner);
  return app.exec();
}
