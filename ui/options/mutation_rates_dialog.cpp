/*
 * Edits the mutation rates of one slot, one mutation type at a time, through a MutationRatesModel.
 * Choosing a type makes the model replace its texts and values, and Refresh then rewrites the same
 * set of widgets for that type. Most edits reach the model at once and are followed by a Refresh;
 * the range bounds and the slider are settled when they lose the keyboard focus, which an event
 * filter watches for. A small painted curve illustrates the meaning of the range.
 */
#include "ui/options/mutation_rates_dialog.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "model/world.h"
#include "ui/main/twips.h"
#include "ui/main/qt_prompt.h"
#include "ui/options/control_sync.h"

namespace ui {

namespace {

// Marks the spot in a caption where a text box stands. Captions are split at it into a label
// before the box and one after, so the text must match the marker exactly; without a match the
// whole caption lands in the first label and the second stays empty.
constexpr char kPlaceholder[] = "XXXXXXX";

QLineEdit* NumberBox(QWidget* parent, int width) {
  auto* box = new QLineEdit(parent);
  box->setFixedWidth(width);
  return box;
}

}  // namespace

NormalCurve::NormalCurve(QWidget* parent) : QWidget(parent) { setMinimumSize(180, 90); }

// Draws a fixed bell curve with its middle 95% shaded. It reads none of the number boxes, so it
// does not change with the mean or deviation entered.
void NormalCurve::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The deeper bottom margin leaves room for the label line, which reaches from 1 to 17 pixels
  // below the axis. At the minimum size of 180 by 90 this leaves an area of 168 by 66.
  const QRectF r = QRectF(rect()).adjusted(6, 6, -6, -18);
  // x from -3.2 to 3.2 standard deviations across the width.
  auto at = [&](double z) {
    // The usual factor before the exponential is left out, so the peak is exactly 1 and fills the
    // height. At the minimum size, z = 0 gives y = 1 and the point (90, 6), with the axis at 72.
    const double y = std::exp(-0.5 * z * z);
    return QPointF(r.left() + (z + 3.2) / 6.4 * r.width(), r.bottom() - y * r.height());
  };
  QPainterPath shaded;
  // The outline starts on the axis, follows the curve and returns to the axis, so that closing it
  // runs along the base. For a normal distribution, 1.96 deviations to each side enclose about
  // 95%.
  shaded.moveTo(at(-1.96).x(), r.bottom());
  for (double z = -1.96; z <= 1.96; z += 0.02) shaded.lineTo(at(z));
  // Repeated additions of 0.02 are inexact and may end the loop just short of the limit; this
  // point makes the right edge exact.
  shaded.lineTo(at(1.96));
  shaded.lineTo(at(1.96).x(), r.bottom());
  shaded.closeSubpath();
  // Filled before the curve is drawn, so the line lies on top of the shading.
  p.fillPath(shaded, QColor(150, 190, 230));
  QPainterPath curve;
  curve.moveTo(at(-3.2));
  for (double z = -3.2; z <= 3.2; z += 0.02) curve.lineTo(at(z));
  p.setPen(QPen(palette().color(QPalette::WindowText), 1.5));
  p.drawPath(curve);
  p.drawLine(QPointF(r.left(), r.bottom()), QPointF(r.right(), r.bottom()));
  const QRectF label(r.left(), r.bottom() + 1, r.width(), 16);
  p.drawText(label, Qt::AlignCenter, "95%");
  // Two strokes at about the label's middle height mark the shaded width. They stop at 0.45
  // deviations from the centre, which leaves a gap of about 24 pixels for the text at the minimum
  // size.
  p.drawLine(QPointF(at(-1.96).x(), r.bottom() + 8), QPointF(at(-0.45).x(), r.bottom() + 8));
  p.drawLine(QPointF(at(0.45).x(), r.bottom() + 8), QPointF(at(1.96).x(), r.bottom() + 8));
}

MutationsProbability::MutationsProbability(model::World& w, int16_t slot, QWidget* parent)
    : QDialog(parent), model_(w, slot) {
  setWindowTitle("Mutation Probabilities");
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The object outlives its closing, so whoever created it, or its parent, has to destroy it.
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto* typesFrame = new QGroupBox("Mutation Types", this);
  auto* typesLayout = new QVBoxLayout(typesFrame);
  types_ = new QButtonGroup(this);
  types_->setExclusive(true);
  for (int t : options::kShownMutationTypes) {
    auto* b = new QPushButton(FromBytes(options::MutationTypeCaption(t)), typesFrame);
    b->setCheckable(true);
    // The type number is the button's id, so idClicked hands ShowType a type and not a position in
    // the column. The same number indexes typeButtons_.
    types_->addButton(b, t);
    typesLayout->addWidget(b);
    typeButtons_[static_cast<size_t>(t)] = b;
  }
  typesLayout->addStretch(1);

  help_ = new QPlainTextEdit(this);
  help_->setReadOnly(true);
  help_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  enabled_ = new QPushButton(this);
  enabled_->setCheckable(true);

  unitsBefore_ = new QLabel(this);
  unitsAfter_ = new QLabel(this);
  rate_ = NumberBox(this, 90);
  rate_->setAlignment(Qt::AlignRight);
  auto* rateRow = new QHBoxLayout;
  rateRow->setSpacing(2);
  rateRow->addWidget(unitsBefore_);
  rateRow->addWidget(rate_);
  rateRow->addWidget(unitsAfter_);
  rateRow->addStretch(1);

  gauss_ = new QGroupBox(this);
  auto* gaussLayout = new QHBoxLayout(gauss_);
  gaussLayout->addWidget(new NormalCurve(gauss_), 1);
  auto* boxes = new QGridLayout;
  lower_ = NumberBox(gauss_, 70);
  mean_ = NumberBox(gauss_, 70);
  upper_ = NumberBox(gauss_, 70);
  stdDev_ = NumberBox(gauss_, 70);
  boxes->addWidget(new QLabel("Lower", gauss_), 0, 0, Qt::AlignHCenter);
  boxes->addWidget(new QLabel("Mean", gauss_), 0, 1, Qt::AlignHCenter);
  boxes->addWidget(new QLabel("Upper", gauss_), 0, 2, Qt::AlignHCenter);
  boxes->addWidget(lower_, 1, 0);
  boxes->addWidget(mean_, 1, 1);
  boxes->addWidget(upper_, 1, 2);
  boxes->addWidget(new QLabel("Standard Deviation: ", gauss_), 2, 0, 1, 2, Qt::AlignRight);
  boxes->addWidget(stdDev_, 2, 2);
  boxes->setRowStretch(3, 1);
  gaussLayout->addLayout(boxes);

  slider_ = new QSlider(Qt::Horizontal, this);
  slider_->setRange(0, 100);
  slider_->setTickPosition(QSlider::TicksBelow);
  slider_->setTickInterval(10);
  sliderLeft_ = new QLabel("Change Type", this);
  sliderRight_ = new QLabel("Change Value", this);
  // Hidden for most types, the slider row keeps its room so that nothing moves.
  for (QWidget* s : {static_cast<QWidget*>(slider_), static_cast<QWidget*>(sliderLeft_),
                     static_cast<QWidget*>(sliderRight_)}) {
    // sizePolicy() returns a copy, so the changed policy has to be set again to take effect.
    QSizePolicy policy = s->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    s->setSizePolicy(policy);
  }
  auto* sliderRow = new QHBoxLayout;
  sliderRow->addWidget(sliderLeft_);
  sliderRow->addWidget(slider_, 1);
  sliderRow->addWidget(sliderRight_);

  figure_ = NumberBox(this, 90);
  figure_->setAlignment(Qt::AlignRight);
  // Output only: it is disabled here, and Refresh sets its text without touching this state.
  figure_->setEnabled(false);
  const QString perBp = "1 chance in  XXXXXXX.  per bp";
  auto* figureRow = new QHBoxLayout;
  figureRow->setSpacing(2);
  figureRow->addWidget(new QLabel("Mutation Sumations:", this));
  figureRow->addSpacing(12);
  // Splitting at the marker gives "1 chance in  " for this label and ".  per bp" for the one after
  // the box.
  figureRow->addWidget(new QLabel(perBp.section(kPlaceholder, 0, 0), this));
  figureRow->addWidget(figure_);
  figureRow->addWidget(new QLabel(perBp.section(kPlaceholder, 1), this));
  figureRow->addStretch(1);

  defaults_ = new QPushButton("Default Rates", this);
  okay_ = new QPushButton("Okay", this);
  okay_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(defaults_);
  buttons->addWidget(okay_);

  auto* right = new QVBoxLayout;
  right->addWidget(help_, 1);
  right->addWidget(enabled_, 0, Qt::AlignLeft);
  auto* top = new QHBoxLayout;
  top->addWidget(typesFrame);
  top->addLayout(right, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(rateRow);
  layout->addWidget(gauss_);
  layout->addLayout(sliderRow);
  layout->addLayout(figureRow);
  layout->addLayout(buttons);
  resize(TwipsToPixels(9165), TwipsToPixels(8490));

  connect(types_, &QButtonGroup::idClicked, this, [this](int t) {
    model_.ShowType(t);
    Refresh();
  });
  connect(rate_, &QLineEdit::textEdited, this, [this](const QString& s) {
    model_.RateEdited(ToBytes(s));
    Refresh();
  });
  connect(enabled_, &QPushButton::clicked, this, [this](bool on) {
    model_.EnabledClicked(on);
    Refresh();
  });
  connect(mean_, &QLineEdit::textEdited, this, [this](const QString& s) {
    model_.MeanEdited(ToBytes(s));
    Refresh();
  });
  connect(stdDev_, &QLineEdit::textEdited, this, [this](const QString& s) {
    model_.StdDevEdited(ToBytes(s));
    Refresh();
  });
  // The bounds go to the model without a Refresh, so a half-typed number does not disturb the
  // other boxes; eventFilter completes the edit when the focus leaves.
  connect(lower_, &QLineEdit::textEdited, this, [this](const QString& s) { model_.LowerEdited(ToBytes(s)); });
  connect(upper_, &QLineEdit::textEdited, this, [this](const QString& s) { model_.UpperEdited(ToBytes(s)); });
  for (QWidget* watched : {static_cast<QWidget*>(lower_), static_cast<QWidget*>(upper_),
                           static_cast<QWidget*>(slider_)}) {
    // Without this, eventFilter would not see these widgets' events. The slider has no other
    // connection to the model, so its position depends on it entirely.
    watched->installEventFilter(this);
  }
  connect(defaults_, &QPushButton::clicked, this, [this] {
    model_.DefaultRates();
    Refresh();
  });
  connect(okay_, &QPushButton::clicked, this, &QDialog::accept);

  // Open comes first, as Refresh asks the model for the current type and all its texts.
  model_.Open();
  Refresh();
}

// Gives null for a number outside the table, so callers must check the result as Refresh does.
QPushButton* MutationsProbability::typeButton(int type) const {
  return type >= 0 && type < static_cast<int>(typeButtons_.size()) ? typeButtons_[static_cast<size_t>(type)] : nullptr;
}

// Completes range and slider edits when their widget loses the focus. That also happens when
// another window becomes active, so RangeLeft can run without anything having been typed.
bool MutationsProbability::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    if (watched == lower_ || watched == upper_) {
      model_.RangeLeft();
      Refresh();
    } else if (watched == slider_) {
      // Hands over the final position and not each step of a drag. No Refresh follows, so the
      // displayed texts stay as they are.
      model_.SliderLeft(slider_->value());
    }
  }
  // The event is passed on, because the widget still needs its own focus handling, such as ending
  // the cursor's blinking.
  return QDialog::eventFilter(watched, event);
}

// Rewrites the whole window from the model. It is called after nearly every edit, so it must
// neither start handlers again nor disturb the box being typed in.
void MutationsProbability::Refresh() {
  const options::MutationRatesModel& m = model_;
  if (QPushButton* b = typeButton(m.type())) MirrorChecked(b, true);
  // Setting the same text again would throw away the reader's scroll position and selection.
  if (help_->toPlainText() != FromBytes(m.helpText)) help_->setPlainText(FromBytes(m.helpText));
  {
    const QSignalBlocker block(enabled_);
    enabled_->setChecked(m.enabled.checked);
    enabled_->setText(FromBytes(m.enabledCaption));
  }
  const QString units = FromBytes(m.unitsCaption);
  // The caption depends on the model's state, so it is split anew each time; both labels may
  // change width around the box.
  unitsBefore_->setText(units.section(kPlaceholder, 0, 0));
  unitsAfter_->setText(units.section(kPlaceholder, 1));
  Mirror(rate_, m.rate);
  gauss_->setTitle(FromBytes(m.frameCaption));
  Mirror(mean_, m.mean);
  Mirror(stdDev_, m.stdDev);
  Mirror(lower_, m.lower);
  Mirror(upper_, m.upper);
  for (QWidget* s : {static_cast<QWidget*>(slider_), static_cast<QWidget*>(sliderLeft_),
                     static_cast<QWidget*>(sliderRight_)}) {
    // The hidden row keeps its space through the size policy set in the constructor.
    s->setVisible(m.sliderVisible);
  }
  {
    const QSignalBlocker block(slider_);
    // Overwrites the slider with the model's position. A move not yet handed over by SliderLeft
    // would be lost here.
    slider_->setValue(m.slider.value);
  }
  figure_->setText(FromBytes(m.figure));
}

}  // namespace ui
