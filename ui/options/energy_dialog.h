// The energy management dialog: day and night cycles and the sun thresholds of the working
// settings, written at each change. Modal; loaded at each opening.
#pragma once

#include <QDialog>
#include <array>
#include <map>

#include "options/energy_model.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace model {
struct World;
}

namespace ui {

class UpDown;

class EnergyForm : public QDialog {
  Q_OBJECT
 public:
  explicit EnergyForm(model::World& w, QWidget* parent = nullptr);

  options::EnergyModel& model() { return model_; }
  QCheckBox* dayCycles() const { return dayCycles_; }
  QCheckBox* sunDown() const { return sunDown_; }
  QCheckBox* sunUp() const { return sunUp_; }
  QLineEdit* box(options::EnergyModel::Box b) const { return boxes_.at(b); }
  UpDown* upDown(options::EnergyModel::Box b) const { return upDowns_.at(b); }
  // The threshold mode buttons from top to bottom.
  QRadioButton* modeButton(int row) const { return modes_[static_cast<size_t>(row)]; }

 private:
  void Refresh();

  options::EnergyModel model_;
  QCheckBox* dayCycles_;
  QCheckBox* sunDown_;
  QCheckBox* sunUp_;
  std::map<options::EnergyModel::Box, QLineEdit*> boxes_;
  std::map<options::EnergyModel::Box, UpDown*> upDowns_;
  std::array<QRadioButton*, 3> modes_{};
};

}  // namespace ui
