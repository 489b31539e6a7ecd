// The teleporter dialog: a new teleporter or the properties of the selected one, written into
// the live table by "OK". Modeless and kept loaded; "OK" and "Cancel" hide it; every time it
// becomes the active window its controls are filled again for its mode.
#pragma once

#include <QDialog>
#include <array>

#include "options/teleporter_model.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace model {
struct World;
}

namespace ui {

class TeleportForm : public QDialog {
  Q_OBJECT
 public:
  explicit TeleportForm(model::World& w, QWidget* parent = nullptr);

  options::TeleporterModel& model() { return model_; }
  // What the window becoming active does (also called by the openers and tests).
  void Activated();

  QLineEdit* networkPath() const { return path_; }
  QRadioButton* kindOption(int kind) const { return options_[static_cast<size_t>(kind)]; }
  QCheckBox* heterotrophs() const { return heterotrophs_; }
  QCheckBox* veggies() const { return veggies_; }
  QCheckBox* corpses() const { return corpses_; }
  QCheckBox* fixed() const { return fixed_; }
  QCheckBox* respectShapes() const { return respect_; }
  QLineEdit* inboundCycle() const { return cycle_; }
  QLineEdit* riruPerPoll() const { return perPoll_; }
  QSlider* sizeSlider() const { return size_; }
  QGroupBox* statistics() const { return statistics_; }
  QLabel* numTeleported() const { return teleported_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 signals:
  // "OK" wrote a teleporter: a paused field may want a redraw.
  void teleportersChanged();

 protected:
  bool event(QEvent* e) override;

 private:
  void Refresh();
  void OK();

  options::TeleporterModel model_;
  QLineEdit* path_;
  std::array<QRadioButton*, 4> options_{};
  QCheckBox* heterotrophs_;
  QCheckBox* veggies_;
  QCheckBox* corpses_;
  std::array<QWidget*, 6> polling_{};  // the labels and boxes of the polling rows
  QLineEdit* cycle_;
  QLineEdit* perPoll_;
  QLineEdit* backFlow_;
  QCheckBox* fixed_;
  QCheckBox* respect_;
  QSlider* size_;
  QGroupBox* statistics_;
  QLabel* teleported_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace ui
