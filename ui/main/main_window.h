// The program's main window: a multiple-document area that holds the field window.
#pragma once

#include <QMainWindow>
#include <QMdiArea>

namespace ui {

class MDIForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit MDIForm1(QWidget* parent = nullptr);
  QMdiArea* mdiArea() const { return mdi_; }

 private:
  QMdiArea* mdi_;
};

}  // namespace ui
