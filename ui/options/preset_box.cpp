#include "ui/options/preset_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTimer>

namespace ui {

PresetBox::PresetBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (!picking_) return;  // typed text that matched an entry
    picking_ = false;
    emit chosen(index);
  });
}

void PresetBox::PickingUntilHandled() {
  picking_ = true;
  // A release or key that picks nothing leaves no mark for later typing.
  QTimer::singleShot(0, this, [this] { picking_ = false; });
}

void PresetBox::showPopup() {
  QComboBox::showPopup();
  // The opened list handles its own clicks and keys with a filter of its own; this one,
  // installed (again) last, sees them first.
  view()->installEventFilter(this);
  view()->viewport()->installEventFilter(this);
}

void PresetBox::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QScopedValueRollback<bool> picking(picking_, true);
        QComboBox::keyPressEvent(e);
        return;
      }
      break;
    default: break;
  }
  QComboBox::keyPressEvent(e);
}

void PresetBox::wheelEvent(QWheelEvent* e) {
  const QScopedValueRollback<bool> picking(picking_, true);
  QComboBox::wheelEvent(e);
}

bool PresetBox::eventFilter(QObject* watched, QEvent* e) {
  if (watched == view() || watched == view()->viewport()) {
    if (e->type() == QEvent::MouseButtonRelease) PickingUntilHandled();
    // Return picks the entry when its shortcut is looked for, before the key press.
    if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) PickingUntilHandled();
    }
  }
  return QComboBox::eventFilter(watched, e);
}

}  // namespace ui
