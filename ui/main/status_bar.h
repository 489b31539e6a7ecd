// The main window's status bar: thirteen panels of counters (texts from control/status_bar.h)
// and, at their right, a note of failures that still hold (failed autosaves).
#pragma once

#include <QString>
#include <array>

#include "control/status_bar.h"

class QLabel;
class QStatusBar;

namespace ui {

class MainStatusBar {
 public:
  explicit MainStatusBar(QStatusBar& bar);

  // Writes the panels' texts and tooltips.
  void Show(const control::StatusPanels& panels);
  QLabel* panel(int index) const { return panels_[index]; }
  // Shows `text` as the note beside the panels, which stay in view, and `details` (lines) as
  // its tooltip; "" hides the note.
  void Report(const QString& text, const QString& details);
  QLabel* note() const { return note_; }

 private:
  QStatusBar& bar_;
  std::array<QLabel*, control::kStatusPanels> panels_{};
  QLabel* note_ = nullptr;
};

}  // namespace ui
