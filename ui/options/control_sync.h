// Mirrors a dialog model's control state onto its Qt widgets. Signals are blocked while a widget
// is set, so mirroring never runs a rule a second time; a text box keeps its cursor when its
// text is already what the model holds.
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QString>
#include <string>

#include "options/dialog_controls.h"
#include "ui/main/qt_prompt.h"

namespace ui {

inline void Mirror(QLineEdit* e, const options::TextBox& b) {
  const QSignalBlocker block(e);
  const QString t = FromBytes(b.text);
  if (e->text() != t) e->setText(t);
  e->setEnabled(b.enabled);
}

inline void Mirror(QAbstractButton* c, const options::CheckBox& b) {
  const QSignalBlocker block(c);
  c->setChecked(b.checked);
  c->setEnabled(b.enabled);
}

inline void Mirror(QSlider* s, const options::Slider& m) {
  const QSignalBlocker block(s);
  s->setRange(m.min, m.max);
  s->setValue(m.value);
  s->setEnabled(m.enabled);
}

inline void MirrorChecked(QAbstractButton* c, bool checked) {
  const QSignalBlocker block(c);
  c->setChecked(checked);
}

}  // namespace ui
