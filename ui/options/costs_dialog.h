// The costs dialog: the energy cost table of the working settings, written at each edit; the
// cost multiplier also goes live at once. Modal; loaded at each opening.
#pragma once

#include <QDialog>
#include <array>
#include <map>

#include "options/costs_model.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace model {
struct World;
}

namespace ui {

class UpDown;

class CostsForm : public QDialog {
  Q_OBJECT
 public:
  explicit CostsForm(model::World& w, QWidget* parent = nullptr);

  options::CostsModel& model() { return model_; }

  QLineEdit* costBox(int index) const { return costs_[static_cast<size_t>(index)]; }
  QLineEdit* box(options::CostsModel::Box b) const { return boxes_.at(b); }
  UpDown* upDown(options::CostsModel::Box b) const { return upDowns_.at(b); }
  QCheckBox* ageCostLog() const { return ageCostLog_; }
  QCheckBox* linearAgeCost() const { return linear_; }
  QCheckBox* dynamicCosts() const { return dynamic_; }
  QCheckBox* includePlants() const { return plants_; }
  QSlider* sensitivity() const { return sensitivity_; }
  QPushButton* f1Default() const { return default_; }

 private:
  void Refresh();

  options::CostsModel model_;
  std::array<QLineEdit*, options::kCostBoxes> costs_{};
  std::map<options::CostsModel::Box, QLineEdit*> boxes_;
  std::map<options::CostsModel::Box, UpDown*> upDowns_;
  QCheckBox* ageCostLog_;
  QCheckBox* linear_;
  QLabel* linearUnit_;
  QCheckBox* dynamic_;
  QCheckBox* plants_;
  QSlider* sensitivity_;
  QPushButton* default_;
};

}  // namespace ui
