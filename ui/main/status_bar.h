// The main window's status bar: thirteen panels of counters (texts from control/status_bar.h)
// and, for a while, a line that reports a failure (a failed autosave).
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
  // Shows `text` in front of the panels for some seconds.
  void Report(const QString& text);

 private:
  QStatusBar& bar_;
  std::array<QLabel*, control::kStatusPanels> panels_{};
};

}  // namespace ui
