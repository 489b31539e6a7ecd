/*
 * Lets the user mix a colour with three sliders whose labels and swatch all show one colour held
 * by the inherited picker state. A slider move by the user goes into that state first, and the
 * swatch is then painted from the result. In the other direction, setcolor and each showing by the
 * program copy the state's parts back onto the widgets with signals blocked. PickColour seeds the
 * state before the window shows and reads the answer from it afterwards.
 */
#include "ui/options/colour_picker.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>

#include "ui/main/localise.h"
#include "ui/main/qt_prompt.h"
#include "ui/main/renderer.h"
#include "ui/main/twips.h"

namespace ui {

ColorForm::ColorForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
  setObjectName("ColorForm");
  setWindowTitle("Define colour...");
  SetTag(*this, 9001);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 8, 8, 8);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);

  swatch_ = new QWidget(this);
  swatch_->setObjectName("Shape1");
  swatch_->setFixedSize(TwipsToPixels(1095), TwipsToPixels(1095));
  swatch_->setAutoFillBackground(true);
  grid->addWidget(swatch_, 0, 0, 3, 1, Qt::AlignTop);

  const char* labelNames[] = {"LabelR", "LabelG", "LabelB"};
  const char* sliderNames[] = {"SliderR", "SliderG", "SliderB"};
  for (size_t i = 0; i < 3; ++i) {
    auto* label = new QLabel("0", this);
    label->setObjectName(labelNames[i]);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance("0000"));
    labels_[i] = label;
    grid->addWidget(label, static_cast<int>(i), 1);

    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(sliderNames[i]);
    slider->setRange(0, 255);
    slider->setSingleStep(1);
    slider->setPageStep(5);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setMinimumWidth(TwipsToPixels(2700));
    sliders_[i] = slider;
    grid->addWidget(slider, static_cast<int>(i), 2);
    // The row number doubles as the Part value, which is why Slider() and ValueLabel() can index
    // the arrays by Part.
    const Part part = static_cast<Part>(i);
    // Code moves the sliders with their signals blocked, so this runs for the user's moves only.
    connect(slider, &QSlider::valueChanged, this, [this, part](int v) {
      // This comes first because ShowSwatch paints from color, not from v.
      SliderScrolled(part, v);
      labels_[static_cast<size_t>(part)]->setNum(v);
      ShowSwatch();
    });
  }

  auto* rgb = new QLabel("R G  B", this);
  rgb->setObjectName("Label1");
  rgb->setTextFormat(Qt::PlainText);
  rgb->setWordWrap(true);
  rgb->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  // One letter's width together with word wrap breaks the text at its spaces, so the letters stand
  // below each other beside the three sliders.
  rgb->setFixedWidth(rgb->fontMetrics().horizontalAdvance("W"));
  grid->addWidget(rgb, 0, 3, 3, 1);

  useColor_ = new QPushButton("Use This Color", this);
  useColor_->setObjectName("UseColor");
  useColor_->setAutoDefault(false);
  grid->addWidget(useColor_, 3, 1, 1, 3, Qt::AlignRight);
  connect(useColor_, &QPushButton::clicked, this, [this] {
    // The choice is recorded before the window goes. PickColour judges by SelectColor, so no
    // dialog result code is set.
    UseColor_Click();
    hide();
  });

  LocaliseForm(*this);
  setFixedSize(sizeHint());
}

void ColorForm::setcolor(int32_t col) {
  options::ColourPicker::setcolor(col);
  ShowParts();
}

void ColorForm::showEvent(QShowEvent* e) {
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored; they must not open a choice in progress afresh.
  if (!e->spontaneous()) {
    Open();
    ShowParts();
  }
  QDialog::showEvent(e);
}

void ColorForm::ShowParts() {
  const options::ColourParts& p = Parts();
  const std::array<int32_t, 3> v = {p.R, p.G, p.B};
  // The sliders in the order blue, red, green, then the labels.
  for (size_t i : {size_t{2}, size_t{0}, size_t{1}}) {
    const QSignalBlocker block(sliders_[i]);
    sliders_[i]->setValue(v[i]);
  }
  for (size_t i : {size_t{1}, size_t{2}, size_t{0}}) labels_[i]->setNum(v[i]);
  ShowSwatch();
}

void ColorForm::ShowSwatch() {
  QPalette pal = swatch_->palette();
  pal.setColor(QPalette::Window, BgrColor(color));
  swatch_->setPalette(pal);
}

std::optional<int32_t> PickColour(int32_t current, QWidget* parent) {
  ColorForm form(parent);
  // Both values must be in place before the window shows, since showEvent fills the sliders from
  // this state.
  form.color = current;
  form.SelectColor = model::kFalse;
  ExecAboveEveryWindow(form);
  if (form.SelectColor != model::kFalse) return form.color;
  return std::nullopt;
}

}  // namespace ui
