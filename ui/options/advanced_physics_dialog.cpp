/*
 * Builds the advanced physics dialog and keeps it in step with its model. The widgets own no
 * settings: a user's action goes to model_, and Refresh then copies the model's values and texts
 * back to the widgets. Focus events caught in eventFilter choose the help text and tell the model
 * when a fluid box is left. Both directions rely on shared indexes, so the widget arrays must keep
 * the order of the model's arrays.
 */
#include "ui/options/advanced_physics_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "model/world.h"
#include "ui/main/twips.h"
#include "ui/main/qt_prompt.h"
#include "ui/options/control_sync.h"

namespace ui {

namespace {

using Model = options::PhysicsModel;
using Topic = options::PhysicsModel::Topic;

// One row of a slider group: id selects the model's slider, caption is the text to its left.
struct SliderRow {
  Model::SliderId id;
  const char* caption;
};

}  // namespace

PhysicsOptions::PhysicsOptions(model::World& w, QWidget* parent) : QDialog(parent), model_(w) {
  setWindowTitle("Advanced Physics Options");
  // This replaces the whole set of flags, so the title bar keeps only what is named here.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  // Fluid dynamics: the boxes stand inside their sentence.
  auto* fluidFrame = new QGroupBox("Fluid Dynamics", this);
  auto* fluidLayout = new QGridLayout(fluidFrame);
  const char* before[2] = {"Viscosity:", "Density:"};
  const char* after[2] = {"E-5 Bangs per square twips", "E-7 Mass per cubic twip"};
  for (int i = 0; i < 2; ++i) {
    fluid_[static_cast<size_t>(i)] = new QLineEdit(fluidFrame);
    fluid_[static_cast<size_t>(i)]->setFixedWidth(90);
    fluidLayout->addWidget(new QLabel(before[i], fluidFrame), i, 0);
    fluidLayout->addWidget(fluid_[static_cast<size_t>(i)], i, 1);
    fluidLayout->addWidget(new QLabel(after[i], fluidFrame), i, 2, 1, 2);
  }
  auto* reynoldsLabel = new QLabel("Reynold's Number for an average bot moving at 1 twip/cycle:", fluidFrame);
  reynoldsLabel->setWordWrap(true);
  fluid_[2] = new QLineEdit(fluidFrame);
  fluid_[2]->setFixedWidth(90);
  // The third fluid box only displays a value from the model, so it is disabled and gets no edit
  // connection below.
  fluid_[2]->setEnabled(false);
  auto* why = new QPushButton("?", fluidFrame);
  why->setFixedWidth(26);
  fluidLayout->addWidget(reynoldsLabel, 2, 0, 1, 2);
  fluidLayout->addWidget(fluid_[2], 2, 2);
  fluidLayout->addWidget(why, 2, 3, Qt::AlignLeft);
  auto* flowFrame = new QGroupBox("Flow Type", fluidFrame);
  auto* flowLayout = new QHBoxLayout(flowFrame);
  laminar_ = new QRadioButton("Laminar", flowFrame);
  auto* turbulent = new QRadioButton("Turbulent", flowFrame);
  auto* dynamic = new QRadioButton("Dynamic", flowFrame);
  // Only the laminar flow can be chosen, so clicking it changes no setting and just brings up its
  // explanation.
  turbulent->setEnabled(false);
  dynamic->setEnabled(false);
  laminar_->setChecked(true);
  flowLayout->addWidget(laminar_);
  flowLayout->addWidget(turbulent);
  flowLayout->addWidget(dynamic);
  fluidLayout->addWidget(flowFrame, 3, 0, 1, 4);
  fluidLayout->setColumnStretch(2, 1);

  auto addSliders = [this](QGroupBox* frame, std::initializer_list<SliderRow> rows) {
    auto* grid = new QGridLayout(frame);
    int r = 0;
    for (const SliderRow& row : rows) {
      // The arrays are indexed by slider id and not by row, so the rows can be arranged freely on
      // screen without disturbing Refresh or eventFilter.
      const size_t i = static_cast<size_t>(row.id);
      auto* s = new QSlider(Qt::Horizontal, frame);
      s->setSingleStep(1);
      s->setPageStep(5);
      s->setTickPosition(QSlider::TicksBothSides);
      s->setTickInterval(row.id == Model::kKineticCoef || row.id == Model::kStaticCoef ? 15 : 10);
      // The range is set before valueChanged is connected. Setting it can move the slider's value
      // into the range, and that must not reach the model as a user's change.
      s->setRange(model_.sliders[i].min, model_.sliders[i].max);
      s->installEventFilter(this);
      sliders_[i] = s;
      labels_[i] = new QLabel(frame);
      labels_[i]->setMinimumWidth(40);
      grid->addWidget(new QLabel(row.caption, frame), r, 0);
      grid->addWidget(s, r, 1);
      grid->addWidget(labels_[i], r, 2);
      // The id is copied into the lambda because row is gone by the time the slider moves.
      connect(s, &QSlider::valueChanged, this, [this, id = row.id](int v) {
        model_.SliderChanged(id, v);
        Refresh();
      });
      ++r;
    }
    grid->setColumnStretch(1, 1);
  };
  auto* friction = new QGroupBox("Friction", this);
  addSliders(friction, {{Model::kZGravity, "Z axis Gravity"},
                        {Model::kStaticCoef, "Static Coefficient"},
                        {Model::kKineticCoef, "Kinetic Coefficient"}});
  auto* misc = new QGroupBox("Misc", this);
  addSliders(misc, {{Model::kBangEfficiency, "Bang Efficiency"},
                    {Model::kYGravity, "Y azis Gravity"},
                    {Model::kBrownian, "Brownian Motion"}});

  auto* togglesFrame = new QGroupBox("Toggles", this);
  toggles_[0] = new QCheckBox("Zero Momentum", togglesFrame);
  (new QVBoxLayout(togglesFrame))->addWidget(toggles_[0]);
  auto* planetFrame = new QGroupBox("Planet Eaters", this);
  auto* planetLayout = new QHBoxLayout(planetFrame);
  toggles_[1] = new QCheckBox("Planet Eaters", planetFrame);
  planetG_ = new QLineEdit(planetFrame);
  planetG_->setFixedWidth(70);
  planetLayout->addWidget(toggles_[1]);
  planetLayout->addStretch(1);
  planetLayout->addWidget(new QLabel("G: ", planetFrame));
  planetLayout->addWidget(planetG_);
  planetLayout->addWidget(new QLabel("E+3", planetFrame));

  info_ = new QPlainTextEdit(this);
  info_->setReadOnly(true);
  info_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* units = new QPushButton("Help on Units", this);
  auto* general = new QPushButton("General Help", this);
  auto* okay = new QPushButton("Okay", this);
  okay->setDefault(true);

  auto* left = new QVBoxLayout;
  left->addWidget(fluidFrame);
  left->addWidget(friction);
  auto* right = new QVBoxLayout;
  right->addWidget(misc);
  auto* switches = new QHBoxLayout;
  switches->addWidget(togglesFrame);
  switches->addWidget(planetFrame, 1);
  right->addLayout(switches);
  right->addWidget(info_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(units);
  buttons->addWidget(general);
  buttons->addStretch(1);
  buttons->addWidget(okay);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right, 1);
  // 9330 by 5850 twips are 622 by 390 pixels.
  resize(TwipsToPixels(9330), TwipsToPixels(5850));

  // The first two fluid boxes and the two toggles happen to share the indexes 0 and 1. textEdited
  // and clicked fire for the user's actions only, so values written by Refresh do not come back as
  // edits.
  for (int i = 0; i < 2; ++i) {
    fluid_[static_cast<size_t>(i)]->installEventFilter(this);
    connect(fluid_[static_cast<size_t>(i)], &QLineEdit::textEdited, this, [this, i](const QString& s) {
      model_.FluidChanged(i, ToBytes(s));
      Refresh();
    });
    connect(toggles_[static_cast<size_t>(i)], &QCheckBox::clicked, this, [this, i](bool on) {
      model_.ToggleClicked(i, on);
      Refresh();
    });
  }
  // This edit is not followed by a Refresh, so the typed text stays as it is until another action
  // causes one.
  connect(planetG_, &QLineEdit::textEdited, this, [this](const QString& s) { model_.PlanetEatersGChanged(ToBytes(s)); });
  connect(why, &QPushButton::clicked, this, [this] { Explain(Topic::Reynolds); });
  connect(laminar_, &QRadioButton::clicked, this, [this] { Explain(Topic::Laminar); });
  connect(units, &QPushButton::clicked, this, [this] { Explain(Topic::Units); });
  connect(general, &QPushButton::clicked, this, [this] { Explain(Topic::General); });
  connect(okay, &QPushButton::clicked, this, &QDialog::accept);

  // Refresh touches every widget array, so it can run only after all of them are filled.
  Refresh();
  // Fixes the window at the layout's preferred size, but never below the 622 by 390 pixels set
  // above.
  setFixedSize(sizeHint().expandedTo(size()));
}

void PhysicsOptions::Activated() {
  model_.Activate();
  Refresh();
}

// Runs Activated each time the window becomes active, also on return from another window, and
// still passes the event on to QDialog.
bool PhysicsOptions::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Activated();
  return QDialog::event(e);
}

// Watches the two editable fluid boxes and the sliders. It returns the base class's answer so that
// the events go on to the widgets; returning true would swallow their focus changes.
bool PhysicsOptions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    if (watched == fluid_[0]) Explain(Topic::Viscosity);
    if (watched == fluid_[1]) Explain(Topic::Density);
    // Listed by slider id, the index of sliders_, and not in the order of the rows on screen. A
    // new slider needs its topic at the matching place.
    const Topic topics[Model::kSliders] = {Topic::ZGravity,       Topic::KineticCoef, Topic::StaticCoef,
                                           Topic::BangEfficiency, Topic::YGravity,    Topic::Brownian};
    for (size_t i = 0; i < sliders_.size(); ++i)
      if (watched == sliders_[i]) Explain(topics[i]);
  } else if (event->type() == QEvent::FocusOut) {
    for (int i = 0; i < 2; ++i) {
      if (watched == fluid_[static_cast<size_t>(i)]) {
        // Typing is reported through FluidChanged; this tells the model that the entry is over,
        // and Refresh shows what it made of it.
        model_.FluidLeft(i);
        Refresh();
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The model puts the text for the topic into its info, and Refresh brings it to the screen.
void PhysicsOptions::Explain(Topic topic) {
  model_.Explain(topic);
  Refresh();
}

// Copies the whole model to the widgets, whatever changed, because one edit can affect other
// fields. The slider labels show texts prepared by the model, not the raw slider values.
void PhysicsOptions::Refresh() {
  for (size_t i = 0; i < fluid_.size(); ++i) Mirror(fluid_[i], model_.fluid[i]);
  for (size_t i = 0; i < sliders_.size(); ++i) {
    Mirror(sliders_[i], model_.sliders[i]);
    labels_[i]->setText(FromBytes(model_.sliderLabels[i]));
  }
  for (size_t i = 0; i < toggles_.size(); ++i) Mirror(toggles_[i], model_.toggles[i]);
  Mirror(planetG_, model_.planetEatersG);
  const QString info = FromByteLines(model_.info);
  // Setting the text again would move the view back to the top, and Refresh runs at each keystroke
  // in a fluid box, so the text is replaced only when it differs.
  if (info_->toPlainText() != info) info_->setPlainText(info);
}

}  // namespace ui
