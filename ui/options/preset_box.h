// A preset box of the options dialog: an editable list whose entries each stand for a set of
// values. Only a choice from the list applies an entry: a pick in the opened list, the arrow
// and page keys or the mouse wheel on the box. Text typed into the box applies nothing, not
// even an entry's exact name (Qt's own box would take a typed name in any letter case on
// Return or when the box loses the focus).
#pragma once

#include <QComboBox>

namespace ui {

class PresetBox : public QComboBox {
  Q_OBJECT
 public:
  explicit PresetBox(QWidget* parent = nullptr);
  void showPopup() override;

 signals:
  // The user chose entry `index` from the list.
  void chosen(int index);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Set while a gesture that picks from the list is handled; cleared once it has been.
  bool picking_ = false;
  void PickingUntilHandled();
};

}  // namespace ui
