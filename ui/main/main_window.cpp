#include "ui/main/main_window.h"

#include <QMenuBar>

namespace ui {

MDIForm1::MDIForm1(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
  setWindowTitle("VozizIdur");
  setCentralWidget(mdi_);
  QMenu* file = menuBar()->addMenu("&File");
  file->addAction("E&xit", this, &QWidget::close);
  resize(1024, 768);
}

}  // namespace ui
