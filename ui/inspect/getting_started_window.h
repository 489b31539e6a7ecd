// The getting-started window: one illustration of the simulated world with short texts beside
// its parts. Modeless and above all other windows; clicks in it do nothing; its close box
// closes it.
#pragma once

#include <QImage>
#include <QWidget>

#include "model/string_table.h"

namespace ui {

class InfoForm : public QWidget {
  Q_OBJECT
 public:
  // Builds and localises the window (hidden); `lookup` replaces the string table in tests.
  explicit InfoForm(QWidget* owner, const model::TextLookup& lookup = model::StringTableText);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  QImage picture_;
};

// Shows the getting-started window that belongs to `owner`, made when none is open, centred on
// the screen; at first start and from the Help menu.
InfoForm* ShowGettingStarted(QWidget* owner);

}  // namespace ui
