/*
 * Lays out the teleporter dialog at fixed positions and keeps its widgets in step with an
 * options::TeleporterModel. User input is written into the model at once, while Refresh copies the
 * whole model back into the widgets. The model is refilled through Activated whenever the window
 * becomes active, and also directly by the opener. OK hides the window, lets the model do its work
 * and emits teleportersChanged only if the outcome is Written.
 */
#include "ui/options/teleporter_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "model/world.h"
#include "ui/main/twips.h"
#include "ui/main/qt_prompt.h"
#include "ui/options/control_sync.h"

namespace ui {

namespace {

using Model = options::TeleporterModel;

constexpr int kWidthTwips = 8730;

// Positions are in twips relative to the parent widget; the widget is returned so that creating,
// placing and storing it fit in one expression.
template <typename W>
W* Place(W* widget, int left, int top, int width, int height) {
  widget->setGeometry(TwipRect(left, top, width, height));
  return widget;
}

}  // namespace

TeleportForm::TeleportForm(model::World& w, QWidget* parent) : QDialog(parent), model_(w) {
  setObjectName("TeleportForm");
  setModal(false);
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  Place(new QLabel("File Path:", this), 240, 240, 1050, 315);
  path_ = Place(new QLineEdit(this), 1320, 225, 2640, 330);
  path_->setToolTip("The folder or network share to use to exchange bots");
  auto* hint = Place(new QLabel(this), 4080, 120, 4560, 600);
  hint->setTextFormat(Qt::PlainText);
  hint->setWordWrap(true);
  hint->setText("For example /home/you/exchange, or a mounted share such as /mnt/share/exchange");

  auto* type = Place(new QGroupBox("Type", this), 120, 720, 4575, 3015);
  // The index is the kind passed to OptionClicked, not the place on screen: Intrasim is kind 2 but
  // has the smallest top, 240, and so stands first.
  const int optionTop[4] = {720, 480, 240, 960};  // by kind: inbound, outbound, intrasim, internet
  const char* optionCaption[4] = {"Inbound", "Outbound", "Intrasim", "Internet"};
  for (int k = 0; k < 4; ++k) {
    options_[static_cast<size_t>(k)] = Place(new QRadioButton(optionCaption[k], type), 600, optionTop[k], 1700, 270);
    // clicked fires for the user only, so Refresh can set the buttons without choosing a kind
    // again.
    connect(options_[static_cast<size_t>(k)], &QRadioButton::clicked, this, [this, k] {
      model_.OptionClicked(k);
      Refresh();
    });
  }
  heterotrophs_ = Place(new QCheckBox("Teleport Heterotrophs", type), 2100, 360, 2400, 270);
  veggies_ = Place(new QCheckBox("Teleport Autotrophs", type), 2100, 600, 2400, 270);
  corpses_ = Place(new QCheckBox("Teleport Corpses", type), 2100, 840, 2400, 270);
  // The box is a reference to the member pointer, so each call fills in cycle_, perPoll_ or
  // backFlow_ itself; both labels go back through the array.
  auto pollRow = [type](int top, const char* before, QLineEdit*& box, const char* after, QWidget** labels) {
    labels[0] = Place(new QLabel(before, type), 240, top, 1500, 300);
    box = Place(new QLineEdit(type), 1800, top - 30, 720, 330);
    labels[1] = Place(new QLabel(after, type), 2600, top, 1800, 300);
  };
  QWidget* cycleLabels[2];
  QWidget* pollLabels[2];
  QWidget* backLabels[2];
  pollRow(1560, "Check every", cycle_, "cycles", cycleLabels);
  pollRow(1920, "Teleport max of ", perPoll_, "riru in at a time", pollLabels);
  pollRow(2280, "Backflow Limit", backFlow_, "riru", backLabels);
  // These are enabled and disabled together by Refresh. The backflow row is left out and stays
  // enabled.
  polling_ = {cycleLabels[0], cycleLabels[1], pollLabels[0], pollLabels[1], cycle_, perPoll_};

  auto* properties = Place(new QGroupBox("Properties", this), 4800, 720, 3855, 1935);
  fixed_ = Place(new QCheckBox("Fixed", properties), 480, 360, 2000, 270);
  respect_ = Place(new QCheckBox("Respect Shapes", properties), 480, 600, 2000, 270);
  respect_->setEnabled(false);
  auto* sizeFrame = Place(new QGroupBox("Size", properties), 240, 960, 3375, 855);
  size_ = Place(new QSlider(Qt::Horizontal, sizeFrame), 240, 300, 2895, 360);
  // The range has to be set before Refresh gives the slider its value, as a slider clamps values
  // to its range.
  size_->setRange(model_.size.min, model_.size.max);
  size_->setSingleStep(10);
  size_->setPageStep(50);
  size_->setTickPosition(QSlider::TicksBelow);
  size_->setTickInterval(50);
  Place(new QLabel("Small", sizeFrame), 240, 600, 900, 240);
  auto* large = Place(new QLabel("Large", sizeFrame), 2235, 600, 900, 240);
  large->setAlignment(Qt::AlignRight);

  cancel_ = Place(new QPushButton("Cancel", this), 6120, 2880, 1215, 375);
  ok_ = Place(new QPushButton("OK", this), 6120, 3360, 1215, 375);
  ok_->setDefault(true);

  statistics_ = Place(new QGroupBox("Statistics", this), 120, 3840, 4575, 2415);
  Place(new QLabel("Total Teleported:", statistics_), 240, 360, 1500, 270);
  teleported_ = Place(new QLabel("0", statistics_), 1800, 360, 1500, 270);

  connect(size_, &QSlider::valueChanged, this, [this](int v) { model_.SizeChanged(v); });
  // textEdited, unlike textChanged, is not emitted when code sets the text, so what Refresh writes
  // does not come back as an edit.
  connect(path_, &QLineEdit::textEdited, this, [this](const QString& s) { model_.networkPath.text = ToBytes(s); });
  connect(cycle_, &QLineEdit::textEdited, this, [this](const QString& s) { model_.inboundCycle.text = ToBytes(s); });
  connect(perPoll_, &QLineEdit::textEdited, this, [this](const QString& s) { model_.riruPerPoll.text = ToBytes(s); });
  connect(backFlow_, &QLineEdit::textEdited, this, [this](const QString& s) { model_.backFlow.text = ToBytes(s); });
  auto tick = [this](QCheckBox* box, options::CheckBox& state) {
    // The handler keeps a reference into model_, which is a member of this form and so lasts as
    // long as the connection.
    connect(box, &QCheckBox::clicked, this, [&state](bool on) { state.checked = on; });
  };
  tick(heterotrophs_, model_.heterotrophs);
  tick(veggies_, model_.veggies);
  tick(corpses_, model_.corpses);
  tick(fixed_, model_.fixed);
  connect(ok_, &QPushButton::clicked, this, &TeleportForm::OK);
  // Cancel only hides the form, so its parent can show the same one again later.
  connect(cancel_, &QPushButton::clicked, this, &QDialog::hide);

  Refresh();
}

void TeleportForm::Activated() {
  model_.Activate();
  Refresh();
}

bool TeleportForm::event(QEvent* e) {
  // Every return to the window reloads the model, not just the first showing.
  if (e->type() == QEvent::WindowActivate) Activated();
  return QDialog::event(e);
}

void TeleportForm::OK() {
  // Hidden first: the messages "OK" may show must not activate the dialog, and so refill it,
  // before it is gone.
  hide();
  // Listeners hear nothing for any other outcome, though the dialog is already hidden by then.
  if (model_.OK() == Model::Outcome::Written) emit teleportersChanged();
}

void TeleportForm::Refresh() {
  setWindowTitle(FromBytes(model_.caption));
  // The height comes from the model and the size is fixed, so the window is resized here and not
  // by the user.
  setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(model_.heightTwips));
  statistics_->setVisible(model_.statisticsVisible);
  Mirror(path_, model_.networkPath);
  {
    // A record of no kind clears every option, which an exclusive group would refuse.
    for (QRadioButton* o : options_) o->setAutoExclusive(false);
    // Each option is set on its own while exclusivity is off, so all four can end up clear; the
    // loop after it restores exclusivity for the user's clicks.
    for (size_t k = 0; k < options_.size(); ++k) MirrorChecked(options_[k], model_.option[k]);
    for (QRadioButton* o : options_) o->setAutoExclusive(true);
  }
  Mirror(heterotrophs_, model_.heterotrophs);
  Mirror(veggies_, model_.veggies);
  Mirror(corpses_, model_.corpses);
  for (QWidget* p : polling_) p->setEnabled(model_.pollingEnabled);
  Mirror(cycle_, model_.inboundCycle);
  Mirror(perPoll_, model_.riruPerPoll);
  Mirror(backFlow_, model_.backFlow);
  Mirror(fixed_, model_.fixed);
  Mirror(respect_, model_.respectShapes);
  Mirror(size_, model_.size);
  teleported_->setText(FromBytes(model_.numTeleported));
}

}  // namespace ui
