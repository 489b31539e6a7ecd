#include <QApplication>

#include "ui/main/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::MDIForm1 w;
  w.show();
  return app.exec();
}
