// An up-down control: two arrow buttons beside a text box, as the settings dialogs use them.
// Every click says which arrow it was (stepped). Given a range, the control also keeps a whole
// number within it and steps it: tied to a text box it steps the box's number and writes it
// back into the box, whose own handler then stores it. Setting the value from code changes
// neither the box nor anything else but the value.
#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

namespace ui {

class UpDown : public QWidget {
  Q_OBJECT
 public:
  // Arrows only: a click says stepped() and nothing more (a dialog's model steps its box).
  explicit UpDown(QWidget* parent = nullptr) : UpDown(0, 0, 0, 0, parent) {}
  UpDown(int min, int max, int step, int value, QWidget* parent = nullptr);

  void setBuddy(QLineEdit* buddy) { buddy_ = buddy; }
  int value() const { return value_; }
  int minimum() const { return min_; }
  int maximum() const { return max_; }
  // Kept within the range; valueChanged when the value changes.
  void setValue(int v);
  // What a click on an arrow does to the value: +1 up, -1 down.
  void stepBy(int direction);

 signals:
  // +1 for the upper arrow, -1 for the lower one.
  void stepped(int direction);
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
