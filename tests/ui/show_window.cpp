// Opens one window on its own, for looking at it under a window manager:
//   show_window about | getting-started
#include <QApplication>
#include <QMainWindow>
#include <QTextStream>

#include "ui/inspect/about_window.h"
#include "ui/inspect/getting_started_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
  QMainWindow owner;
  owner.setWindowTitle("owner");
  owner.resize(900, 600);
  owner.show();
  if (which == "about") {
    ui::ShowAboutBox(&owner);
  } else if (which == "getting-started") {
    ui::ShowGettingStarted(&owner);
  } else {
    QTextStream(stderr) << "usage: show_window about|getting-started\n";
    return 2;
  }
  return app.exec();
}
