// An up-down control: two arrow buttons that step a whole number within a range. Tied to a text
// box it steps the box's number and writes it back into the box; the box's own handler stores
// it. Setting the value from code changes neither the box nor anything else but the value.
#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace ui {

class UpDown : public QWidget {
  Q_OBJECT
 public:
  UpDown(int min, int max, int step, int value, QWidget* parent = nullptr);

  void setBuddy(QLineEdit* buddy) { buddy_ = buddy; }
  int value() const { return value_; }
  int minimum() const { return min_; }
  int maximum() const { return max_; }
  // Kept within the range; valueChanged when the value changes.
  void setValue(int v);
  // What a click on an arrow does: +1 up, -1 down.
  void stepBy(int direction);

 signals:
  void valueChanged(int value);

 protected:
  void changeEvent(QEvent* e) override;

 private:
  int Clamp(long long v) const;

  int min_, max_, step_, value_;
  QLineEdit* buddy_ = nullptr;
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace ui
