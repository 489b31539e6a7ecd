// The about box: the program's name and version, its credits and its licence. Modeless and
// above all other windows. "Feel better now" (Enter, Esc) hides it and keeps it as it is; the
// close box closes it, so the next opening builds it anew.
#pragma once

#include <QDialog>

#include "model/string_table.h"

class QPlainTextEdit;

namespace ui {

class frmAbout : public QDialog {
  Q_OBJECT
 public:
  // Builds, localises and fills the box (hidden); `lookup` replaces the string table in tests.
  explicit frmAbout(QWidget* owner, const model::TextLookup& lookup = model::StringTableText);

  QPlainTextEdit* Text1() const { return text1_; }

  // Esc: hides, as "Feel better now" does.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QPlainTextEdit* text1_;
};

// The lines of the box's text: the program and version, the credits, the licence.
QString AboutText();

// Shows the about box that belongs to `owner`, made at its first opening (Help, "About").
frmAbout* ShowAboutBox(QWidget* owner);

}  // namespace ui
