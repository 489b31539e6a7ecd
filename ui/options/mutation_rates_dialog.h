// The mutation rates dialog: one species' (or a lent robot's) mutation rates, one type at a
// time, written into the working settings at each edit. Modal; loaded at each opening.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "options/mutation_rates_model.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;

namespace model {
struct World;
}

namespace ui {

// The picture of a normal curve with its middle 95 per cent shaded.
class NormalCurve : public QWidget {
 public:
  explicit NormalCurve(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

class MutationsProbability : public QDialog {
  Q_OBJECT
 public:
  MutationsProbability(model::World& w, int16_t slot, QWidget* parent = nullptr);

  options::MutationRatesModel& model() { return model_; }

  QPushButton* typeButton(int type) const;
  QPushButton* enabledButton() const { return enabled_; }
  QLineEdit* rateBox() const { return rate_; }
  QLineEdit* meanBox() const { return mean_; }
  QLineEdit* stdDevBox() const { return stdDev_; }
  QLineEdit* lowerBox() const { return lower_; }
  QLineEdit* upperBox() const { return upper_; }
  QLineEdit* figureBox() const { return figure_; }
  QSlider* slider() const { return slider_; }
  QPlainTextEdit* helpBox() const { return help_; }
  QPushButton* defaultButton() const { return defaults_; }
  QPushButton* okayButton() const { return okay_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Refresh();

  options::MutationRatesModel model_;
  QButtonGroup* types_;
  std::array<QPushButton*, 9> typeButtons_{};
  QPlainTextEdit* help_;
  QPushButton* enabled_;
  QLabel* unitsBefore_;
  QLabel* unitsAfter_;
  QLineEdit* rate_;
  QGroupBox* gauss_;
  QLineEdit* lower_;
  QLineEdit* mean_;
  QLineEdit* upper_;
  QLineEdit* stdDev_;
  QSlider* slider_;
  QLabel* sliderLeft_;
  QLabel* sliderRight_;
  QLineEdit* figure_;
  QPushButton* defaults_;
  QPushButton* okay_;
};

}  // namespace ui
