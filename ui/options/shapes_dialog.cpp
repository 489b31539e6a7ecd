/*
 * Builds the dialog and ties its controls to the shapes model, which holds the values. A change by
 * the user runs one rule of the model, then Refresh copies the model back into the controls and
 * shapesChanged is emitted. The wall thickness slider stands apart: it is served by the event
 * filter, is left out of Refresh and does not emit the signal. InitShapesDialog fills everything
 * and can be called again on a dialog that was only hidden.
 */
#include "ui/options/shapes_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "model/world.h"
#include "ui/main/twips.h"
#include "ui/options/control_sync.h"

namespace ui {

namespace {

// Takes only the limits from the model; the value is set later, by InitShapesDialog. Arrow keys
// move the slider by 1, the page keys by 50.
QSlider* MakeSlider(QWidget* parent, const options::Slider& m, int tick) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setRange(m.min, m.max);
  s->setSingleStep(1);
  s->setPageStep(50);
  s->setTickPosition(QSlider::TicksBelow);
  s->setTickInterval(tick);
  return s;
}

// A row "caption: low-end [slider] high-end" of a frame's grid.
void AddSliderRow(QGridLayout* grid, int row, QWidget* parent, const char* caption, const char* low,
                  QSlider* slider, const char* high) {
  grid->addWidget(new QLabel(caption, parent), row, 0);
  grid->addWidget(new QLabel(low, parent), row, 1, Qt::AlignRight);
  grid->addWidget(slider, row, 2);
  grid->addWidget(new QLabel(high, parent), row, 3);
  // The slider's column takes all the spare width, so the sliders of one frame line up whatever
  // the length of their captions.
  grid->setColumnStretch(2, 1);
}

}  // namespace

ObstacleForm::ObstacleForm(model::World& w, QWidget* parent) : QDialog(parent), model_(w) {
  setWindowTitle("Shapes");
  setObjectName("ObstacleForm");
  setModal(false);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  auto* dims = new QGroupBox("Dimensions", this);
  auto* dimGrid = new QGridLayout(dims);
  height_ = MakeSlider(dims, model_.height, 25);
  width_ = MakeSlider(dims, model_.width, 25);
  AddSliderRow(dimGrid, 0, dims, "Height", "Short", height_, "Tall");
  AddSliderRow(dimGrid, 1, dims, "Width", "Skinny", width_, "Fat");

  auto* movement = new QGroupBox("Movement", this);
  auto* moveGrid = new QGridLayout(movement);
  vertical_ = new QCheckBox("Allow Vertical Drift", movement);
  horizontal_ = new QCheckBox("Allow Horizontal Drift", movement);
  driftRate_ = MakeSlider(movement, model_.driftRate, 20);
  // The two boxes span two columns each, to share the four columns that the slider row below uses.
  moveGrid->addWidget(vertical_, 0, 0, 1, 2);
  moveGrid->addWidget(horizontal_, 0, 2, 1, 2);
  AddSliderRow(moveGrid, 1, movement, "Velocity", "Slow", driftRate_, "Fast");

  auto* maze = new QGroupBox("Maze Properties", this);
  auto* mazeGrid = new QGridLayout(maze);
  mazeWidth_ = MakeSlider(maze, model_.mazeWidth, 100);
  wall_ = MakeSlider(maze, model_.wallThickness, 10);
  AddSliderRow(mazeGrid, 0, maze, "Corridor Width", "Narrow", mazeWidth_, "Wide");
  AddSliderRow(mazeGrid, 1, maze, "Wall Thickness", "Thin", wall_, "Thick");

  auto* colour = new QGroupBox("Color", this);
  auto* colourLayout = new QVBoxLayout(colour);
  random_ = new QRadioButton("Random", colour);
  black_ = new QRadioButton("Black", colour);
  colourLayout->addWidget(random_);
  colourLayout->addWidget(black_);
  // Radio buttons with the same parent exclude each other, so this pair needs a frame of its own;
  // in one frame with the colours, choosing "Opaque" would clear "Black".
  auto* appearance = new QGroupBox("Appearance", this);
  auto* appearanceLayout = new QVBoxLayout(appearance);
  transparent_ = new QRadioButton("Transparent", appearance);
  opaque_ = new QRadioButton("Opaque", appearance);
  appearanceLayout->addWidget(transparent_);
  appearanceLayout->addWidget(opaque_);
  auto* physicality = new QGroupBox("Physicality", this);
  auto* physLayout = new QVBoxLayout(physicality);
  visible_ = new QCheckBox("Riru can see shapes", physicality);
  seeThrough_ = new QCheckBox("Riru can see through shapes", physicality);
  absorb_ = new QCheckBox("Shapes absorb shots", physicality);
  physLayout->addWidget(visible_);
  physLayout->addWidget(seeThrough_);
  physLayout->addWidget(absorb_);

  add_ = new QPushButton("Add Shape", this);
  auto* ok = new QPushButton("OK", this);
  // Return therefore hides the dialog, unless another button has the focus and takes the key
  // itself.
  ok->setDefault(true);

  auto* styles = new QHBoxLayout;
  styles->addWidget(colour);
  styles->addWidget(appearance);
  auto* lower = new QHBoxLayout;
  auto* leftColumn = new QVBoxLayout;
  leftColumn->addLayout(styles);
  leftColumn->addWidget(physicality);
  lower->addLayout(leftColumn, 1);
  auto* buttons = new QVBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(add_);
  buttons->addWidget(ok);
  lower->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(dims);
  layout->addWidget(movement);
  layout->addWidget(maze);
  layout->addLayout(lower);
  resize(TwipsToPixels(6945), TwipsToPixels(6300));

  // Each rule acts on the running world at once; a redraw may show it before the next cycle.
  auto act = [this](auto&& rule) {
    // Holds its own copy of the rule, because the connection outlives this constructor. The order
    // matters: the rule changes the model, the controls are brought in line, and only then do
    // listeners hear of it and redraw from the new state. The open argument list lets one wrapper
    // serve the sliders' int and the buttons' bool.
    return [this, rule](auto... args) {
      rule(args...);
      Refresh();
      emit shapesChanged();
    };
  };
  connect(height_, &QSlider::valueChanged, this, act([this](int v) { model_.HeightChanged(v); }));
  connect(width_, &QSlider::valueChanged, this, act([this](int v) { model_.WidthChanged(v); }));
  connect(driftRate_, &QSlider::valueChanged, this, act([this](int v) { model_.DriftRateChanged(v); }));
  connect(mazeWidth_, &QSlider::valueChanged, this, act([this](int v) { model_.MazeWidthChanged(v); }));
  // This slider has no valueChanged connection; eventFilter waits for the mouse release instead.
  wall_->installEventFilter(this);
  // The buttons use clicked, not toggled: setChecked does not raise clicked, so a refresh from the
  // model cannot run a rule as if the user had acted.
  connect(vertical_, &QCheckBox::clicked, this, act([this](bool on) { model_.VerticalDriftClicked(on); }));
  connect(horizontal_, &QCheckBox::clicked, this, act([this](bool on) { model_.HorizontalDriftClicked(on); }));
  connect(visible_, &QCheckBox::clicked, this, act([this](bool on) { model_.ShapesVisibleClicked(on); }));
  connect(seeThrough_, &QCheckBox::clicked, this, act([this](bool on) { model_.ShapesSeeThroughClicked(on); }));
  connect(absorb_, &QCheckBox::clicked, this, act([this](bool on) { model_.ShapesAbsorbShotsClicked(on); }));
  connect(random_, &QRadioButton::clicked, this, act([this](bool) { model_.RandomColorClicked(); }));
  connect(black_, &QRadioButton::clicked, this, act([this](bool) { model_.BlackColorClicked(); }));
  connect(transparent_, &QRadioButton::clicked, this, act([this](bool) { model_.TransparentClicked(); }));
  connect(opaque_, &QRadioButton::clicked, this, act([this](bool) { model_.OpaqueClicked(); }));
  connect(add_, &QPushButton::clicked, this, act([this](bool) { model_.AddShape(); }));
  // Hiding sends no close event, so the deletion in closeEvent does not happen and the dialog can
  // be shown again.
  connect(ok, &QPushButton::clicked, this, &QDialog::hide);

  // Has to follow the creation of all the controls, since filling them goes through every one of
  // the pointers.
  InitShapesDialog();
  // Takes the larger of the layout's wish and the size set above, in each direction: a wish of 500
  // by 300 and a size of 400 by 400 give 500 by 400.
  setFixedSize(sizeHint().expandedTo(size()));
}

void ObstacleForm::InitShapesDialog() {
  model_.InitShapesDialog();
  Refresh();
  // The wall thickness slider is set only here: moved by the keyboard it shows a value that
  // was never stored, which the other controls' refreshes leave alone.
  const QSignalBlocker block(wall_);
  // The slider holds the value to its range, so a stored thickness above the maximum is shown as
  // the maximum.
  wall_->setValue(model_.wallThickness.value);
}

bool ObstacleForm::eventFilter(QObject* watched, QEvent* event) {
  // Only a click of the mouse stores the wall thickness; the keyboard moves it without effect.
  if (watched == wall_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    // The filter runs before the slider sees the release, but the press and any dragging have
    // already moved its value. The event is then passed on, so that the slider can finish its own
    // drag.
    model_.WallThicknessClicked(wall_->value());
    Refresh();
  }
  return QDialog::eventFilter(watched, event);
}

void ObstacleForm::closeEvent(QCloseEvent* e) {
  // The close box unloads the dialog; the next opening makes a new one.
  setObjectName(QString());
  // Deletion waits for the event loop, because this handler and its callers are still using the
  // object. With the name cleared above, a search by name no longer finds the dialog in the
  // meantime.
  deleteLater();
  QDialog::closeEvent(e);
}

void ObstacleForm::Refresh() {
  Mirror(height_, model_.height);
  Mirror(width_, model_.width);
  Mirror(driftRate_, model_.driftRate);
  Mirror(mazeWidth_, model_.mazeWidth);
  Mirror(vertical_, model_.verticalDrift);
  Mirror(horizontal_, model_.horizontalDrift);
  Mirror(visible_, model_.shapesVisible);
  Mirror(seeThrough_, model_.shapesSeeThrough);
  Mirror(absorb_, model_.shapesAbsorbShots);
  // Only the button to be switched on is touched; its partner goes off by itself, as the two
  // exclude each other.
  MirrorChecked(model_.randomColor ? random_ : black_, true);
  MirrorChecked(model_.transparent ? transparent_ : opaque_, true);
}

}  // namespace ui
