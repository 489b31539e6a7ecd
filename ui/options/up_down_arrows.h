// A pair of arrow buttons attached to a text box, stepping the box's number up or down.
#pragma once

#include <QWidget>

class QToolButton;

namespace ui {

class UpDownArrows : public QWidget {
  Q_OBJECT
 public:
  explicit UpDownArrows(QWidget* parent = nullptr);

 signals:
  // +1 for the upper arrow, -1 for the lower one.
  void stepped(int direction);

 private:
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace ui
