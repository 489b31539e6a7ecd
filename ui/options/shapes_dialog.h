// The shapes dialog: the shapes of the running simulation and the settings in force that govern
// them, changed directly while the simulation runs. Modeless; "OK" hides it and the next
// opening fills it again; the close box unloads it.
#pragma once

#include <QDialog>

#include "options/shapes_model.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSlider;

namespace model {
struct World;
}

namespace ui {

class ObstacleForm : public QDialog {
  Q_OBJECT
 public:
  explicit ObstacleForm(model::World& w, QWidget* parent = nullptr);

  options::ShapesModel& model() { return model_; }
  // Fills every control from the current values, changing nothing.
  void InitShapesDialog();

  QSlider* heightSlider() const { return height_; }
  QSlider* widthSlider() const { return width_; }
  QSlider* driftRateSlider() const { return driftRate_; }
  QSlider* mazeWidthSlider() const { return mazeWidth_; }
  QSlider* wallThicknessSlider() const { return wall_; }
  QCheckBox* verticalDrift() const { return vertical_; }
  QCheckBox* horizontalDrift() const { return horizontal_; }
  QCheckBox* shapesVisible() const { return visible_; }
  QCheckBox* shapesSeeThrough() const { return seeThrough_; }
  QCheckBox* shapesAbsorbShots() const { return absorb_; }
  QRadioButton* randomColor() const { return random_; }
  QRadioButton* blackColor() const { return black_; }
  QRadioButton* transparent() const { return transparent_; }
  QRadioButton* opaque() const { return opaque_; }
  QPushButton* addShape() const { return add_; }

 signals:
  // The shapes or how they are drawn changed: a paused field may want a redraw.
  void shapesChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void Refresh();

  options::ShapesModel model_;
  QSlider* height_;
  QSlider* width_;
  QSlider* driftRate_;
  QSlider* mazeWidth_;
  QSlider* wall_;
  QCheckBox* vertical_;
  QCheckBox* horizontal_;
  QCheckBox* visible_;
  QCheckBox* seeThrough_;
  QCheckBox* absorb_;
  QRadioButton* random_;
  QRadioButton* black_;
  QRadioButton* transparent_;
  QRadioButton* opaque_;
  QPushButton* add_;
};

}  // namespace ui
