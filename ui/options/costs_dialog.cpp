/*
 * Builds the costs window and keeps its widgets in step with a CostsModel, which holds the values
 * and the rules. Each user action is passed to the model; where it can affect other controls,
 * Refresh then copies the whole model state back onto the widgets. Two kinds of text box exist:
 * those of the cost table, reached by their index, and the override boxes, kept in a map by Box
 * with optional arrows. The constructor creates and registers every widget before it loads the
 * model and refreshes for the first time, because Refresh goes through all of them.
 */
#include "ui/options/costs_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "model/settings.h"
#include "model/world.h"
#include "ui/main/twips.h"
#include "ui/main/qt_prompt.h"
#include "ui/options/control_sync.h"
#include "ui/options/up_down.h"

namespace ui {

namespace {

using Box = options::CostsModel::Box;

// One line of a cost group: the text before the box, the box's position in the cost table and the
// unit after it. The index ties the line to its value, so lines can be reordered freely without
// changing which cost they edit.
struct CostRow {
  const char* caption;
  int index;
  const char* unit;
};

// The order here is the order on screen. An index should appear in one place only, because a box
// is a single widget and a second placement would take it away from the first.
constexpr CostRow kCommandRows[] = {
    {"number", model::NumberCost, "nrg per instance"},
    {"*number", model::StarNumberCost, "nrg per instance"},
    {"Basic Command", model::BasicCommandCost, "nrg per instance"},
    {"Advanced Command", model::AdvancedCommandCost, "nrg per instance"},
    {"Bitwise Command", model::BitwiseCommandCost, "nrg per instance"},
    {"Condition", model::ConditionCost, "nrg per instance"},
    {"Logic", model::LogicCost, "nrg per instance"},
    {"Stores", model::StoresCost, "nrg per instance"},
    {"Flow Command", model::FlowCommandCost, "nrg per instance"},
};

constexpr CostRow kBodyRows[] = {
    {"Voluntary Movement", model::MovementCost, "nrg per bang"},
    {"Rotation", model::RotationCost, "nrg per radian"},
    {"Tie Formation", model::TieFormationCost, "nrg per firing"},
    {"Shot Formation", model::ShotFormationCost, "base nrg per shot"},
    {"DNA Upkeep", model::DnaUpkeepCost, "nrg per bp per cycle"},
    {"Venom Cost", model::VenomCost, "nrg per unit constructed"},
    {"Poison Cost", model::PoisonCost, "nrg per unit constructed"},
    {"Slime Cost", model::SlimeCost, "nrg per unit constructed"},
    {"Shell Cost", model::ShellCost, "nrg per unit constructed"},
    {"Body Upkeep", model::BodyUpkeepCost, "nrg per body per turn"},
};

// Shared by the table boxes and the override boxes so that they line up.
constexpr int kBoxWidth = 80;

}  // namespace

// Builds the window from the cost boxes outwards: first one box for each table index, then the
// groups that adopt some of them, then the connections, and at the end the first load. Loading
// happens here and not on showing, so a fresh reading of the settings needs a new CostsForm or a
// call through model().
CostsForm::CostsForm(model::World& w, QWidget* parent) : QDialog(parent), model_(w) {
  setWindowTitle("Costs");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  // A box is made even for an index that no group shows, because Refresh mirrors the full table
  // and dereferences each pointer without a check.
  for (int k = 0; k < options::kCostBoxes; ++k) {
    auto* box = new QLineEdit(this);
    box->setFixedWidth(kBoxWidth);
    box->setVisible(false);  // placed below when shown; the others stay hidden
    costs_[static_cast<size_t>(k)] = box;
    // textEdited is emitted for the user's typing but not for setText, so the Refresh below cannot
    // call this handler again. The index k is captured by value, since the loop variable is gone
    // by the time the user types.
    connect(box, &QLineEdit::textEdited, this, [this, k](const QString& s) {
      model_.SetCostText(k, ToBytes(s));
      Refresh();
    });
  }
  auto addRows = [this](QGroupBox* frame, const CostRow* rows, size_t n) {
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(3);
    for (size_t r = 0; r < n; ++r) {
      QLineEdit* box = costs_[static_cast<size_t>(rows[r].index)];
      box->setParent(frame);
      // Needed after setParent, which leaves a widget hidden, and to undo the hiding done when the
      // box was made. As the window itself is not shown yet, the box appears together with it.
      box->setVisible(true);
      grid->addWidget(new QLabel(rows[r].caption, frame), static_cast<int>(r), 0);
      grid->addWidget(box, static_cast<int>(r), 1);
      grid->addWidget(new QLabel(rows[r].unit, frame), static_cast<int>(r), 2);
    }
    grid->setColumnStretch(2, 1);
  };
  auto* commands = new QGroupBox("DNA Command Costs", this);
  addRows(commands, kCommandRows, std::size(kCommandRows));
  auto* body = new QGroupBox("Morphological Costs", this);
  addRows(body, kBodyRows, std::size(kBodyRows));

  // Aging.
  auto* aging = new QGroupBox("Aging", this);
  auto* agingGrid = new QGridLayout(aging);
  agingGrid->setVerticalSpacing(3);
  // The three aging boxes come from the same pool, so their typing is already connected and
  // Refresh already fills them; here they just get a place and tooltips.
  QLineEdit* ageCost = costs_[model::AgeCost];
  QLineEdit* ageStart = costs_[model::AgeCostStart];
  QLineEdit* ageIncrease = costs_[model::AgeCostIncrease];
  for (QLineEdit* b : {ageCost, ageStart, ageIncrease}) {
    b->setParent(aging);
    b->setVisible(true);
  }
  ageCost->setToolTip("The cost per cycle in nrg which will be multiplied times log(age) and charged to the bot");
  ageStart->setToolTip("Don't begin charging the Age Cost until the bot reaches this age");
  ageIncrease->setToolTip("Increase Age cost this amount per cycle once it begins");
  linear_ = new QCheckBox("Increase by", aging);
  linearUnit_ = new QLabel("nrg per cycle", aging);
  ageCostLog_ = new QCheckBox("Increase log(bot age - cost start age)", aging);
  agingGrid->addWidget(new QLabel("Age Cost", aging), 0, 0);
  agingGrid->addWidget(ageCost, 0, 1);
  agingGrid->addWidget(new QLabel("nrg per cycle", aging), 0, 2);
  agingGrid->addWidget(new QLabel("Begins upon reaching", aging), 1, 0);
  agingGrid->addWidget(ageStart, 1, 1);
  agingGrid->addWidget(new QLabel("cycles old", aging), 1, 2);
  agingGrid->addWidget(new QLabel("Once cost begins being applied:", aging), 2, 0, 1, 3);
  agingGrid->addWidget(linear_, 3, 0);
  agingGrid->addWidget(ageIncrease, 3, 1);
  agingGrid->addWidget(linearUnit_, 3, 2);
  agingGrid->addWidget(ageCostLog_, 4, 0, 1, 3);
  agingGrid->setColumnStretch(2, 1);

  // Cost overrides.
  auto makeBox = [this](Box b, QWidget* parent, bool withUpDown, const char* unit = nullptr) {
    // Makes one override box, registers it under b and returns its row. The row layout has no
    // owner until the caller passes it to addLayout, while the widgets belong to the given parent
    // from the start.
    auto* box = new QLineEdit(parent);
    box->setFixedWidth(kBoxWidth);
    boxes_[b] = box;
    connect(box, &QLineEdit::textEdited, this, [this, b](const QString& s) {
      model_.SetBoxText(b, ToBytes(s));
      Refresh();
    });
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(box);
    if (withUpDown) {
      auto* arrows = new UpDown(parent);
      upDowns_[b] = arrows;
      // d is the step reported by the arrows. The model works out the new value, and the box shows
      // it through Refresh instead of being set here.
      connect(arrows, &UpDown::stepped, this, [this, b](int d) {
        model_.Step(b, d);
        Refresh();
      });
      row->addWidget(arrows);
    } else {
      // A temporary arrow widget is asked for its width, and that much space is left, so a row
      // without arrows keeps the same width as the others. Such a box has no entry in upDowns_, so
      // upDown() throws std::out_of_range for CostX.
      row->addSpacing(UpDown().sizeHint().width());
    }
    if (unit != nullptr) row->addWidget(new QLabel(unit, parent));
    row->addStretch(1);
    return row;
  };
  auto* overrides = new QGroupBox("Cost Overrides", this);
  auto* overGrid = new QGridLayout(overrides);
  overGrid->setVerticalSpacing(3);
  plants_ = new QCheckBox("Include Autotrophs in Targets", overrides);
  overGrid->addWidget(plants_, 0, 0, 1, 3);
  overGrid->addWidget(new QLabel("Cost Multiplier:", overrides), 1, 0);
  overGrid->addLayout(makeBox(Box::CostX, overrides, false), 1, 1);
  // This has to follow makeBox: before it, operator[] would insert a null pointer for the key and
  // the call would go through it.
  boxes_[Box::CostX]->setToolTip("This value is applied to the costs to determine the actual costs per cycle");
  overGrid->addWidget(new QLabel("Zero Costs when population falls below", overrides), 2, 0);
  overGrid->addLayout(makeBox(Box::BotNoCostThreshold, overrides, true), 2, 1);
  overGrid->addWidget(new QLabel("Reinstate Costs when population above", overrides), 3, 0);
  overGrid->addLayout(makeBox(Box::CostReinstate, overrides, true), 3, 1);

  auto* dynamicFrame = new QGroupBox("Dynamic Cost Adjustment", overrides);
  auto* dynGrid = new QGridLayout(dynamicFrame);
  dynGrid->setVerticalSpacing(3);
  dynamic_ = new QCheckBox("Enable Dynamic Costs", dynamicFrame);
  dynGrid->addWidget(dynamic_, 0, 0, 1, 3);
  const QString targetTip = "Target bot population ignores corpses, walls, veggies";
  const QString targetLabelTip = "Target includes only extant hetertrophs";
  auto* targetLabel = new QLabel("Target Population", dynamicFrame);
  dynGrid->addWidget(targetLabel, 1, 0);
  dynGrid->addLayout(makeBox(Box::TargetPopulation, dynamicFrame, true), 1, 1);
  auto* upperLabel = new QLabel("Upper Range: Target +", dynamicFrame);
  dynGrid->addWidget(upperLabel, 2, 0);
  dynGrid->addLayout(makeBox(Box::RangeU, dynamicFrame, true, "%"), 2, 1);
  auto* lowerLabel = new QLabel("Lower Range: Target -", dynamicFrame);
  dynGrid->addWidget(lowerLabel, 3, 0);
  dynGrid->addLayout(makeBox(Box::RangeL, dynamicFrame, true, "%"), 3, 1);
  for (Box b : {Box::TargetPopulation, Box::RangeU, Box::RangeL}) boxes_[b]->setToolTip(targetTip);
  for (QLabel* l : {targetLabel, upperLabel, lowerLabel}) l->setToolTip(targetLabelTip);
  sensitivity_ = new QSlider(Qt::Horizontal, dynamicFrame);
  // Setting the range lifts the slider from its initial 0 to 1. The valueChanged connection is
  // made further down, so that jump does not reach the model. Refresh later applies the range held
  // by the model.
  sensitivity_->setRange(1, 1000);
  auto* sensRow = new QHBoxLayout;
  sensRow->addWidget(new QLabel("Low", dynamicFrame));
  sensRow->addWidget(sensitivity_, 1);
  sensRow->addWidget(new QLabel("High", dynamicFrame));
  dynGrid->addWidget(new QLabel("Sensitivity", dynamicFrame), 4, 0, 1, 3);
  dynGrid->addLayout(sensRow, 5, 0, 1, 3);
  overGrid->addWidget(dynamicFrame, 4, 0, 1, 3);

  default_ = new QPushButton("F1 Default", this);
  auto* okay = new QPushButton("Okay", this);
  // Makes Enter press this button.
  okay->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(default_);
  buttons->addWidget(okay);

  auto* left = new QVBoxLayout;
  left->addWidget(commands);
  left->addWidget(aging);
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(body);
  right->addWidget(overrides);
  right->addStretch(1);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns, 1);
  layout->addLayout(buttons);
  // Serves as a lower limit for the final size, which is fixed at the end of the constructor.
  resize(TwipsToPixels(10035), TwipsToPixels(8805));

  // The check boxes use clicked, which setChecked does not emit, so mirroring the model's state is
  // never mistaken for a user's choice.
  connect(ageCostLog_, &QCheckBox::clicked, this, [this](bool on) {
    model_.SetAgeCostLog(on);
    Refresh();
  });
  connect(linear_, &QCheckBox::clicked, this, [this](bool on) {
    model_.SetLinearAgeCost(on);
    Refresh();
  });
  connect(dynamic_, &QCheckBox::clicked, this, [this](bool on) {
    model_.SetDynamicCosts(on);
    Refresh();
  });
  // These two handlers pass the value on without a Refresh, so no other control is updated after
  // them.
  connect(plants_, &QCheckBox::clicked, this, [this](bool on) { model_.SetIncludePlants(on); });
  connect(sensitivity_, &QSlider::valueChanged, this, [this](int v) { model_.SensitivityChanged(v); });
  connect(default_, &QPushButton::clicked, this, [this] {
    model_.F1Default();
    Refresh();
  });
  // Closes the window without handing anything to the model, since each edit has already been
  // passed on as it was made.
  connect(okay, &QPushButton::clicked, this, &QDialog::accept);

  // Load must come before Refresh, which would otherwise show the model's state from before the
  // settings were read.
  model_.Load();
  Refresh();
  // Takes the larger of the layout's wish and the earlier resize, separately for width and height,
  // so long captions are not cut off.
  setFixedSize(sizeHint().expandedTo(size()));
}

// Copies the whole model onto the widgets, so a handler need not know which other controls its
// change has enabled, disabled or rewritten. It is called while the user types; Mirror leaves a
// box alone when its text already matches, which keeps the cursor in place.
void CostsForm::Refresh() {
  for (size_t k = 0; k < costs_.size(); ++k) Mirror(costs_[k], model_.costs[k]);
  for (auto& [b, box] : boxes_) Mirror(box, model_.BoxOf(b));
  // Arrows hold no value of their own, so their enabled state is all there is to copy.
  for (auto& [b, arrows] : upDowns_) arrows->setEnabled(model_.UpDownOf(b).enabled);
  Mirror(ageCostLog_, model_.ageCostLog);
  Mirror(linear_, model_.linearAgeCost);
  linearUnit_->setEnabled(model_.ageIncreaseUnitEnabled);
  Mirror(dynamic_, model_.dynamicCosts);
  Mirror(plants_, model_.includePlants);
  Mirror(sensitivity_, model_.sensitivity);
}

}  // namespace ui
