// The advanced physics dialog: fluid, friction and the other physical constants of the working
// settings, written at each change, refilled each time the window becomes active. Modal.
#pragma once

#include <QDialog>
#include <array>

#include "options/physics_model.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace model {
struct World;
}

namespace ui {

class PhysicsOptions : public QDialog {
  Q_OBJECT
 public:
  explicit PhysicsOptions(model::World& w, QWidget* parent = nullptr);

  options::PhysicsModel& model() { return model_; }
  // What the window becoming active does (also called by tests).
  void Activated();

  QLineEdit* fluidBox(int i) const { return fluid_[static_cast<size_t>(i)]; }
  QSlider* slider(options::PhysicsModel::SliderId id) const { return sliders_[static_cast<size_t>(id)]; }
  QLabel* sliderLabel(options::PhysicsModel::SliderId id) const { return labels_[static_cast<size_t>(id)]; }
  QCheckBox* toggle(int i) const { return toggles_[static_cast<size_t>(i)]; }
  QLineEdit* planetEatersBox() const { return planetG_; }
  QPlainTextEdit* infoBox() const { return info_; }

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refresh();
  void Explain(options::PhysicsModel::Topic topic);

  options::PhysicsModel model_;
  std::array<QLineEdit*, 3> fluid_{};
  std::array<QSlider*, options::PhysicsModel::kSliders> sliders_{};
  std::array<QLabel*, options::PhysicsModel::kSliders> labels_{};
  std::array<QCheckBox*, 2> toggles_{};
  QLineEdit* planetG_;
  QPlainTextEdit* info_;
  QRadioButton* laminar_;
};

}  // namespace ui
