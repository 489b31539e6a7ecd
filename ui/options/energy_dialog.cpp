/*
 * Shows the day cycle and sun threshold settings and passes each change to an EnergyModel, which
 * decides what follows from it. Every handler has the same two steps: tell the model, then let
 * Refresh copy all of its state back to the widgets. Boxes and their arrows are registered by Box
 * while the window is built, and Refresh walks those maps, so the first load comes after all
 * building.
 */
#include "ui/options/energy_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/world.h"
#include "ui/main/twips.h"
#include "ui/main/qt_prompt.h"
#include "ui/options/control_sync.h"
#include "ui/options/up_down.h"

namespace ui {

namespace {
using Box = options::EnergyModel::Box;
}

EnergyForm::EnergyForm(model::World& w, QWidget* parent) : QDialog(parent), model_(w) {
  setWindowTitle("Energy Management");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  // Makes a text box with its arrows for one value, connects both to the model and returns the row
  // for the caller to place. The layout gets its owner when the caller adds it to another layout.
  // Registering the pair in the maps is what makes Refresh and the accessors reach it.
  auto boxRow = [this](Box b, QWidget* parent, const QString& tip) {
    auto* box = new QLineEdit(parent);
    box->setFixedWidth(80);
    box->setToolTip(tip);
    auto* arrows = new UpDown(parent);
    arrows->setToolTip(tip);
    boxes_[b] = box;
    upDowns_[b] = arrows;
    connect(box, &QLineEdit::textEdited, this, [this, b](const QString& s) {
      model_.SetBoxText(b, ToBytes(s));
      Refresh();
    });
    // The arrows do not touch the box; the model computes the stepped value and Refresh writes it
    // there.
    connect(arrows, &UpDown::stepped, this, [this, b](int d) {
      model_.Step(b, d);
      Refresh();
    });
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(box);
    row->addWidget(arrows);
    row->addStretch(1);
    return row;
  };

  auto* incoming = new QGroupBox("Incoming Energy", this);
  auto* inLayout = new QVBoxLayout(incoming);
  const QString dayTip =
      "Set the length of day and night in game cycles. The value entered here represents one full cycle of both.";
  dayCycles_ = new QCheckBox("Enable Day Cycles", incoming);
  dayCycles_->setToolTip("A cycle of light and darkness. Veggies are not fed or repopulated during night time.");
  auto* period = new QLabel("Period", incoming);
  period->setToolTip(dayTip);
  auto* dayRow = new QHBoxLayout;
  dayRow->addWidget(dayCycles_);
  dayRow->addStretch(1);
  dayRow->addWidget(period);
  dayRow->addLayout(boxRow(Box::DayPeriod, incoming, dayTip));
  inLayout->addLayout(dayRow);

  auto* thresholds = new QGroupBox("Thresholds", incoming);
  auto* thGrid = new QGridLayout(thresholds);
  thGrid->addWidget(new QLabel("When Threshold reached:", thresholds), 0, 0, Qt::AlignTop);
  auto* modeColumn = new QVBoxLayout;
  auto* group = new QButtonGroup(this);
  // The captions must stay in the order of kModesTopToBottom, because the row number alone joins a
  // caption to its mode.
  const char* captions[3] = {"Temporarily Suspend Day Cycles", "Advance Sun to Dawn / Dusk",
                             "Permanently Toggle Sun State"};
  for (int row = 0; row < 3; ++row) {
    modes_[static_cast<size_t>(row)] = new QRadioButton(captions[row], thresholds);
    // The button's id is the mode number and not the row, so idClicked below delivers a value that
    // ChooseThresholdMode can take directly.
    group->addButton(modes_[static_cast<size_t>(row)], options::EnergyModel::kModesTopToBottom[row]);
    modeColumn->addWidget(modes_[static_cast<size_t>(row)]);
  }
  thGrid->addLayout(modeColumn, 0, 1);
  sunDown_ = new QCheckBox("Sun goes down if nrg >", thresholds);
  sunUp_ = new QCheckBox("Sun comes up if nrg <", thresholds);
  thGrid->addWidget(sunDown_, 1, 0);
  thGrid->addLayout(boxRow(Box::SunDownThreshold, thresholds,
                           "Overrides day/night if configured and forces the sun down if the sim energy is above this value"),
                    1, 1);
  thGrid->addWidget(sunUp_, 2, 0);
  thGrid->addLayout(boxRow(Box::SunUpThreshold, thresholds,
                           "Brings the sun up, overriding day/night cycles if the sim energy falls below this value."),
                    2, 1);
  inLayout->addWidget(thresholds);

  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(incoming);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  resize(TwipsToPixels(5610), TwipsToPixels(4200));

  // clicked reports the user's action and is not emitted by setChecked, so Refresh does not run
  // these handlers again.
  connect(dayCycles_, &QCheckBox::clicked, this, [this](bool on) {
    model_.SetDayCycles(on);
    Refresh();
  });
  connect(sunDown_, &QCheckBox::clicked, this, [this](bool on) {
    model_.SetSunDown(on);
    Refresh();
  });
  connect(sunUp_, &QCheckBox::clicked, this, [this](bool on) {
    model_.SetSunUp(on);
    Refresh();
  });
  connect(group, &QButtonGroup::idClicked, this, [this](int mode) {
    model_.ChooseThresholdMode(mode);
    Refresh();
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // Loading belongs to construction, so showing the same object a second time does not read the
  // settings again.
  model_.Load();
  Refresh();
  // The earlier resize acts as a minimum; where the layout needs more room, its size wins.
  setFixedSize(sizeHint().expandedTo(size()));
}

// Brings every control to the model's state after any change, including those the change merely
// enabled or disabled.
void EnergyForm::Refresh() {
  Mirror(dayCycles_, model_.dayCycles);
  Mirror(sunDown_, model_.sunDown);
  Mirror(sunUp_, model_.sunUp);
  for (auto& [b, box] : boxes_) Mirror(box, model_.BoxOf(b));
  for (auto& [b, arrows] : upDowns_) arrows->setEnabled(model_.UpDownOf(b).enabled);
  for (int row = 0; row < 3; ++row) {
    // Checks the row whose mode equals the model's. Qt does not let the checked button of an
    // exclusive group be unchecked directly, so a false here may have no effect; the true for the
    // matching row is what clears the old one. The order of the rows therefore does not matter.
    MirrorChecked(modes_[static_cast<size_t>(row)],
                  options::EnergyModel::kModesTopToBottom[row] == model_.thresholdMode);
  }
}

}  // namespace ui
