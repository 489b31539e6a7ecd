/*
 * Builds the settings dialog in code and keeps the working settings, reached through o(), in step
 * with its controls. The constructor makes the seven tabs and the row of buttons at the foot, then
 * joins the signals to handlers that write a setting as soon as its control changes.
 * SettingsToControls works the other way; since it leaves most signals unblocked, filling a
 * control also runs its handler, which brings dependent controls and the light preview into line.
 * Some texts have no handler and are read by Texts() for a commit. The foot buttons pass their
 * clicks to model_, and the functions under options::OptionsView give the model's side access to
 * the dialog.
 */
#include "ui/options/options_dialog.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "model/numeric.h"
#include "options/presets.h"
#include "options/scripts.h"
#include "ui/main/localise.h"
#include "ui/main/qt_prompt.h"
#include "ui/options/species_tab.h"
#include "ui/options/subdialogs.h"

namespace ui {

using model::kFalse;
using model::kTrue;
using model::ToBool16;

namespace {

// Three short conversions used throughout: box text to the byte strings that the options functions
// parse, whole numbers to text, and single-precision numbers to text through options::SingleText,
// so that a float has one written form wherever it is shown.
std::string Bytes(const QLineEdit* e) { return ToBytes(e->text()); }
QString Int(int64_t v) { return QString::number(v); }
QString Decimal(float v) { return QString::fromStdString(options::SingleText(v)); }

// Limits what the user types to `max` characters; a longer text set by the program stays, and
// may only get shorter.
class TypedLengthValidator : public QValidator {
 public:
  // The limit in force is the larger of max_ and the length now shown. With max_ 10 and a
  // 14-character text set by the program, a 15th character is refused, while deleting one is
  // accepted and lowers the limit to 13; the 14th cannot then be typed back. At 10 characters or
  // fewer max_ decides again. The edit owns the validator.
  TypedLengthValidator(QLineEdit* edit, int max) : QValidator(edit), max_(max), shown_(edit->text().size()) {
    // QLineEdit does not refuse a text given to setText for its validator's sake, so following
    // textChanged also picks up lengths set by the program. Without it shown_ would keep the
    // length from construction, and a long stored name could not be edited down one character at a
    // time.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { shown_ = t.size(); });
  }
  State validate(QString& input, int&) const override {
    return input.size() <= std::max<qsizetype>(max_, shown_) ? Acceptable : Invalid;
  }

 private:
  int max_;
  qsizetype shown_;
};

// A tag of 0 and a null name both mean "none", so a plain frame needs no more than a title and a
// parent. The frame is not put into a layout here; the caller does that.
QGroupBox* Frame(const QString& title, QWidget* parent, int tag = 0, const char* name = nullptr) {
  auto* g = new QGroupBox(title, parent);
  if (tag > 0) SetTag(*g, tag);
  if (name != nullptr) g->setObjectName(name);
  return g;
}

// A text box with its up-down beside it.
QWidget* WithSpinner(QLineEdit* edit, UpDown* spin) {
  // The holder is made without a parent: the layout it is added to gives it one. Its own row
  // layout makes edit and spin its children in the same way, so the pair is shown, moved and
  // destroyed together. The closing stretch keeps both at the left when the cell is wider than
  // they are.
  auto* w = new QWidget;
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  row->addWidget(edit);
  row->addWidget(spin);
  row->addStretch();
  return w;
}

// A tab's page in a scroll area, so the dialog fits a small screen: it asks for the page's own
// size, and scrolls when the dialog has less.
class PageScroll : public QScrollArea {
 public:
  // setWidget makes the scroll area the owner of the page, which until then belonged to the
  // dialog. The resizable setting lets the page grow with the dialog; without it the page would
  // keep its first size in a corner of a larger tab.
  explicit PageScroll(QWidget* page) {
    setWidget(page);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
  }
  // QScrollArea limits its own size hint to a modest number of text lines, which would make the
  // dialog open small and scroll even on a large screen. Returning the page's hint avoids that;
  // showEvent later cuts the dialog down where the screen has less room.
  QSize sizeHint() const override {
    const int f = 2 * frameWidth();
    return widget()->sizeHint() + QSize(f, f);
  }
};

// A slider with a label at each end.
QWidget* WithEnds(QSlider* slider, QLabel* left, QLabel* right) {
  // The stretch factor of 1 on the slider gives it the spare width, so the two labels stay at
  // their natural size. As in WithSpinner, the holder gets its parent from the layout that takes
  // it.
  auto* w = new QWidget;
  auto* row = new QHBoxLayout(w);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(left);
  row->addWidget(slider, 1);
  row->addWidget(right);
  return w;
}

}  // namespace

// ---- the light-strata preview ----

LightStrataView::LightStrataView(QWidget* parent) : QWidget(parent) {
  // The size is fixed because paintEvent draws at fixed coordinates and does not scale to the
  // widget.
  setObjectName("LightStrata");
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LightStrataView::sizeHint() const { return {80, 90}; }

// update() queues a repaint rather than painting at once, so several level changes made during one
// handler or one fill of the dialog can end in a single repaint.
void LightStrataView::setLevels(const std::array<int16_t, options::kStrataLines>& levels) {
  levels_ = levels;
  update();
}

void LightStrataView::paintEvent(QPaintEvent*) {
  // Drawn at twice the designed size (twips / 15 * 2): the surface line from 90 to 510 twips
  // at height 250, the lines below from 120 to 480 at 300 + 60 i.
  QPainter p(this);
  // Fifteen twips make a pixel and the drawing is doubled, hence the division by 7.5: 60 twips
  // become 8 pixels. The fill starts at 60 and 220 twips, that is at 8 and about 29 pixels.
  auto px = [](double twips) { return twips / 7.5; };
  p.fillRect(QRectF(px(60), px(220), px(480), px(1200 - 220)), QColor(0, 255, 255));
  // Green and blue get the same level, giving shades from black to cyan. A level has to lie
  // between 0 and 255, the range QColor accepts. Index 15 is the surface line and 0 to 14 are the
  // lines below it, so levels_ needs at least 16 entries.
  auto colour = [this](int i) { return QColor(0, levels_[static_cast<size_t>(i)], levels_[static_cast<size_t>(i)]); };
  p.setPen(QPen(colour(15), 2));
  p.drawLine(QPointF(px(90), px(250)), QPointF(px(510), px(250)));
  for (int i = 0; i < 15; ++i) {
    // The pen is 8 pixels wide and the lines are 60 twips, also 8 pixels, apart, so neighbouring
    // lines meet and form a continuous column. The flat cap stops the ends from reaching past 120
    // and 480 twips.
    p.setPen(QPen(colour(i), 8, Qt::SolidLine, Qt::FlatCap));
    const double y = px(300 + 60 * i);
    p.drawLine(QPointF(px(120), y), QPointF(px(480), y));
  }
}

// ---- building ----

OptionsDialog::OptionsDialog(model::World& w, options::OptionsModel& model, QWidget* parent)
    : QDialog(parent), w_(w), model_(model), tabs_(new QTabWidget(this)) {
  setObjectName("optionsform");
  setWindowTitle("Simulation Settings");
  tabs_->setObjectName("SSTab1");
  // Tab 0: every call of the dialog into the species tab goes through options::SpeciesPage.
  auto* speciesTab = new SpeciesTab(w, this);
  // Kept as the page interface so that the rest of the dialog does not depend on how the tab is
  // built; Species() hands out the same object.
  species_ = speciesTab;
  tabs_->addTab(new PageScroll(speciesTab), "Species");
  tabs_->addTab(new PageScroll(BuildGeneralTab()), "General");
  tabs_->addTab(new PageScroll(BuildPhysicsTab()), "Physics and Costs");
  tabs_->addTab(new PageScroll(BuildMutationsTab()), "Mutations");
  tabs_->addTab(new PageScroll(BuildRestartTab()), "Restart and League");
  tabs_->addTab(new PageScroll(BuildInternetTab()), "Internet");
  tabs_->addTab(new PageScroll(BuildRecordingTab()), "Recording");
  auto* box = new QVBoxLayout(this);
  box->addWidget(tabs_);
  box->addWidget(BuildFoot());
  // Must follow the building of the tabs and the foot: Connect uses the pointers that those
  // functions fill. Coming last also means that the design values set while building run no
  // handler and so leave the working settings alone.
  Connect();
}

// The dialog is the parent only until a layout takes the box and moves it to its frame. The design
// text is what the box holds before SettingsToControls has filled it.
QLineEdit* OptionsDialog::Text(const char* name, const QString& design, int width) {
  auto* e = new QLineEdit(design, this);
  e->setObjectName(name);
  e->setFixedWidth(width);
  return e;
}

QCheckBox* OptionsDialog::Check(const char* name, const QString& caption) {
  auto* c = new QCheckBox(caption, this);
  c->setObjectName(name);
  return c;
}

QLabel* OptionsDialog::Label(const QString& caption, int tag, const char* name) {
  auto* l = new QLabel(caption, this);
  if (tag > 0) SetTag(*l, tag);
  if (name != nullptr) l->setObjectName(name);
  return l;
}

// The range is set before the value because setValue limits its argument to the range in force,
// and a new slider runs from 0 to 99. In the other order a negative value or one above 99 would be
// lost. Tick marks stand one page step apart.
QSlider* OptionsDialog::Slider(const char* name, int min, int max, int single, int page, int value) {
  auto* s = new QSlider(Qt::Horizontal, this);
  s->setObjectName(name);
  s->setRange(min, max);
  s->setSingleStep(single);
  s->setPageStep(page);
  s->setValue(value);
  s->setTickPosition(QSlider::TicksBelow);
  s->setTickInterval(page);
  return s;
}

// The buddy is the text box that belongs to the up-down. It may be null where the two do not hold
// the same number or where a handler in Connect writes the box: GradientUpDn counts in fifths, so
// its raw value must not appear in the box.
UpDown* OptionsDialog::Spinner(const char* name, int min, int max, int step, int value, QLineEdit* buddy) {
  auto* u = new UpDown(min, max, step, value, this);
  u->setObjectName(name);
  u->setBuddy(buddy);
  return u;
}

namespace {

// An editable box can show a text that is not among its entries, as a custom value needs, and
// NoInsert stops Enter from adding what was typed to the list. Filling an empty box makes Qt
// select its first entry, so the selection is taken back to -1. The design text comes after that,
// since changing the index also changes the text.
void FillBox(QComboBox* c, const char* name, const QString& design, const QStringList& entries) {
  c->setObjectName(name);
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  c->addItems(entries);
  c->setCurrentIndex(-1);
  c->setEditText(design);
  c->setMinimumWidth(150);
}

}  // namespace

QComboBox* OptionsDialog::Combo(const char* name, const QString& design, const QStringList& entries) {
  auto* c = new QComboBox(this);
  FillBox(c, name, design, entries);
  return c;
}

// Differs from Combo in the class alone: a PresetBox has the chosen signal, to which onPreset in
// Connect ties the function that applies the preset.
PresetBox* OptionsDialog::Presets(const char* name, const QString& design, const QStringList& entries) {
  auto* c = new PresetBox(this);
  FillBox(c, name, design, entries);
  return c;
}

// Builds the page from frames in a grid of three columns. The control pointers it fills are
// members because Connect and SettingsToControls use them later; frames and plain captions stay
// local and live on as children of the page.
QWidget* OptionsDialog::BuildGeneralTab() {
  auto* page = new QWidget(this);
  auto* outer = new QVBoxLayout(page);
  QGroupBox* gen = Frame("General properties", page, 2020, "GenPropFrame");
  outer->addWidget(gen);
  auto* grid = new QGridLayout(gen);

  // Field size.
  QGroupBox* width = Frame("Width Controls", gen);
  auto* wl = new QGridLayout(width);
  // The position is the number of a size preset, not a length. Its handler turns it into width and
  // height through FieldSizePreset and writes both labels below, so the texts given here are
  // placeholders until the first fill.
  FieldSizeSlide = Slider("FieldSizeSlide", options::kFieldSizeMin, options::kFieldSizeMax, 1, 1, 1);
  FWidthLab = Label("16000", 0, "FWidthLab");
  FHeightLab = Label("12000", 0, "FHeightLab");
  wl->addWidget(Label("Field size", 2021, "FieldSizeLab"), 0, 0);
  wl->addWidget(FieldSizeSlide, 0, 1, 1, 3);
  wl->addWidget(Label("Field width", 2300, "Label28"), 1, 0);
  wl->addWidget(FWidthLab, 1, 1);
  wl->addWidget(Label("Field height", 2301, "Label32"), 1, 2);
  wl->addWidget(FHeightLab, 1, 3);
  grid->addWidget(width, 0, 0, 1, 2);

  // Random numbers.
  QGroupBox* seed = Frame("Random Numbers", gen);
  auto* sl = new QFormLayout(seed);
  UserSeed = Check("UserSeed", "Enable User Seed");
  UserSeedText = Text("UserSeedText", "1234", 90);
  sl->addRow(UserSeed);
  sl->addRow("Seed Value", UserSeedText);
  grid->addWidget(seed, 0, 2);

  // Wrap around.
  QGroupBox* wrap = Frame("Wrap Around", gen);
  auto* wrl = new QVBoxLayout(wrap);
  ToroidCheck = Check("ToroidCheck", "Torroidal");
  SetTag(*ToroidCheck, 2302);
  TopDownCheck = Check("TopDownCheck", "Top / Down Wrap");
  RightLeftCheck = Check("RightLeftCheck", "Left / Right Wrap");
  wrl->addWidget(ToroidCheck);
  wrl->addWidget(TopDownCheck);
  wrl->addWidget(RightLeftCheck);
  grid->addWidget(wrap, 1, 0);

  // Waste, misc, graphing.
  QGroupBox* waste = Frame("Waste", gen);
  auto* wal = new QFormLayout(waste);
  CustomWaste = Text("CustomWaste");
  WasteThresholdUpDown = Spinner("WasteThresholdUpDown", 0, 30000, 50, 0, CustomWaste);
  wal->addRow("Threshold", WithSpinner(CustomWaste, WasteThresholdUpDown));
  grid->addWidget(waste, 1, 1);
  QGroupBox* misc = Frame("Misc. Controls", gen);
  auto* ml = new QVBoxLayout(misc);
  FixBotRadius = Check("FixBotRadius", "Fix bot radii");
  ml->addWidget(FixBotRadius);
  QGroupBox* graphing = Frame("Graphing", gen);
  auto* gl = new QFormLayout(graphing);
  ChartInterval = Text("ChartInterval");
  gl->addRow("Update Interval", ChartInterval);
  auto* miscColumn = new QVBoxLayout;
  miscColumn->addWidget(misc);
  miscColumn->addWidget(graphing);
  grid->addLayout(miscColumn, 1, 2);

  // Corpse mode.
  QGroupBox* corpse = Frame("Corpse Mode", gen);
  auto* cl = new QGridLayout(corpse);
  CorpseCheck = Check("CorpseCheck", "Enable");
  cl->addWidget(CorpseCheck, 0, 0, 1, 2);
  QGroupBox* decayType = Frame("Decay Type", corpse);
  auto* dtl = new QVBoxLayout(decayType);
  DecayOption = new QButtonGroup(this);
  const char* decayNames[] = {"None", "Waste", "NRG"};
  // The button ids run from 0 to 2 in the order of the names, while the stored DecayType is one
  // higher. OnDecayOption and SettingsToControls both rely on this, so a new kind belongs at the
  // end.
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(decayNames[i], decayType);
    b->setObjectName(QString("DecayOption%1").arg(i));
    DecayOption->addButton(b, i);
    dtl->addWidget(b);
  }
  cl->addWidget(decayType, 1, 0);
  QGroupBox* decayRate = Frame("Decay Rate", corpse);
  auto* drl = new QFormLayout(decayRate);
  DecayText = Text("DecayText");
  DecayText->setToolTip("How large is the decay shot?");
  FrequencyText = Text("FrequencyText");
  FrequencyText->setToolTip("How many cycles per shot?");
  DecayUpDn[0] = Spinner("DecayUpDn0", 0, 100, 1, 0, DecayText);
  DecayUpDn[1] = Spinner("DecayUpDn1", 0, 100, 1, 0, FrequencyText);
  drl->addRow("Size", WithSpinner(DecayText, DecayUpDn[0]));
  drl->addRow("Period", WithSpinner(FrequencyText, DecayUpDn[1]));
  cl->addWidget(decayRate, 1, 1);
  grid->addWidget(corpse, 2, 0, 1, 2);

  // Pond mode with the light preview.
  QGroupBox* pond = Frame("Pond Mode", gen);
  auto* pl = new QGridLayout(pond);
  Pondcheck = Check("Pondcheck", "Pondmode");
  pl->addWidget(Pondcheck, 0, 0, 1, 2);
  LightLabel = Label("Light intensity", 0, "LightLabel");
  LightText = Text("LightText");
  LightUpDn = Spinner("LightUpDn", 0, 1000, 2, 0, LightText);
  GradientLabel = Label("Sediment Level", 0, "GradientLabel");
  Gradient = Text("Gradient");
  // Holds five times the gradient, so that whole steps can express fractions: 7 stands for 1.4,
  // and one step of 2 changes the gradient by 0.4. Connect and SedimentClamp do the conversion in
  // the two directions.
  GradientUpDn = Spinner("GradientUpDn", 1, 1000, 2, 1, nullptr);
  pl->addWidget(LightLabel, 1, 0);
  pl->addWidget(WithSpinner(LightText, LightUpDn), 1, 1);
  pl->addWidget(GradientLabel, 2, 0);
  pl->addWidget(WithSpinner(Gradient, GradientUpDn), 2, 1);
  LightFrame = Frame("Light", pond, 0, "LightFrame");
  auto* lfl = new QHBoxLayout(LightFrame);
  LightStrata = new LightStrataView(LightFrame);
  lfl->addWidget(LightStrata);
  auto* scale = new QFormLayout;
  // The factor belongs to the preview. Its handler redraws LightStrata and writes no field of the
  // working settings, and SettingsToControls does not fill it, so it keeps its value when settings
  // are loaded into the controls.
  EnergyScalingFactor = Text("EnergyScalingFactor", "40", 50);
  EnergyScalingFactorUpDown = Spinner("EnergyScalingFactorUpDown", 1, 1000, 2, 40, EnergyScalingFactor);
  scale->addRow(new QLabel("Energy Scaling\nFactor", LightFrame));
  scale->addRow(WithSpinner(EnergyScalingFactor, EnergyScalingFactorUpDown));
  lfl->addLayout(scale);
  pl->addWidget(LightFrame, 0, 2, 3, 1);
  grid->addWidget(pond, 2, 2);

  // Vegetables: population control, energy, body/energy share.
  QGroupBox* veg = Frame("Population Control", gen, 2200, "VeggyControls");
  auto* vl = new QFormLayout(veg);
  MaxPopText = Text("MaxPopText");
  MinVegText = Text("MinVegText");
  RepopAmountText = Text("RepopAmountText");
  RepopCooldownText = Text("RepopCooldownText");
  // The up-downs of these four rows are kept in no member because nothing else here refers to
  // them. The settings are written by the handlers of the text boxes, whichever way the text
  // changes.
  vl->addRow("Maximum number of Veggies", WithSpinner(MaxPopText, Spinner("MaxPopUpDn", 1, 5000, 25, 1, MaxPopText)));
  vl->addRow("Repopulation Threshold", WithSpinner(MinVegText, Spinner("MinVegUpDn", 20, 950, 10, 20, MinVegText)));
  vl->addRow("Veggies per repopulation event",
             WithSpinner(RepopAmountText, Spinner("RepopAmountUpDown0", 0, 10, 1, 0, RepopAmountText)));
  vl->addRow("Repopulation cooldown period",
             WithSpinner(RepopCooldownText, Spinner("RepopCooldownUpDown1", 0, 10, 1, 0, RepopCooldownText)));
  KillDistVegsCheck = Check("KillDistVegsCheck", "Kill Distant Veggies");
  SetTag(*KillDistVegsCheck, 2204);
  // Hidden from the user, but still made, since Connect ties a handler to it and needs a valid
  // pointer.
  KillDistVegsCheck->setVisible(false);
  grid->addWidget(veg, 3, 0);

  QGroupBox* vegNrg = Frame("Veggy Energy", gen);
  auto* vnl = new QGridLayout(vegNrg);
  MaxNRGText = Text("MaxNRGText");
  vnl->addWidget(new QLabel("NRG", vegNrg), 0, 0);
  vnl->addWidget(MaxNRGText, 0, 1);
  VEGNrgType = new QButtonGroup(this);
  // The id of a button is its index in kVegEnergyTypes. OnVegNrgType uses that number both as the
  // stored value and to find the explanation, so the order of the table decides what a saved
  // number means.
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(FromBytes(options::kVegEnergyTypes[static_cast<size_t>(i)].caption), vegNrg);
    b->setObjectName(QString("VEGNrgType%1").arg(i));
    VEGNrgType->addButton(b, i);
    vnl->addWidget(b, 1 + i, 0, 1, 2);
  }
  VegNRGTypeText = new QPlainTextEdit("Select a veggy energy granting system.\n", vegNrg);
  VegNRGTypeText->setObjectName("VegNRGTypeText");
  VegNRGTypeText->setReadOnly(true);
  VegNRGTypeText->setFixedHeight(48);
  vnl->addWidget(VegNRGTypeText, 4, 0, 1, 3);
  Energy = new QPushButton("Energy Management", vegNrg);
  Energy->setObjectName("Energy");
  vnl->addWidget(Energy, 0, 2);
  grid->addWidget(vegNrg, 3, 1);

  QGroupBox* dist = Frame("Veg Body/NRG Distribution", gen);
  auto* dl = new QVBoxLayout(dist);
  // Works in whole per cent. The setting is a fraction, so the handler divides by 100 and the fill
  // multiplies again.
  BodyNrgDist = Slider("BodyNrgDist", 0, 100, 1, 10, 0);
  dl->addWidget(WithEnds(BodyNrgDist, new QLabel("NRG", dist), new QLabel("Body", dist)));
  grid->addWidget(dist, 3, 2);
  outer->addStretch();
  return page;
}

QWidget* OptionsDialog::BuildPhysicsTab() {
  auto* page = new QWidget(this);
  auto* outer = new QHBoxLayout(page);

  QGroupBox* physics = Frame("Physics", page);
  auto* pl = new QVBoxLayout(physics);
  QGroupBox* screen = Frame("The Big Blue Screen Acts Like A ", physics);
  auto* sl = new QGridLayout(screen);
  FluidSolidRadio = new QButtonGroup(this);
  const char* kinds[] = {"Fluid", "Solid", "Custom"};
  // The ids have to agree with options::kFluid and options::kSolid, which OnFluidSolid compares
  // them with; an id that is neither is treated as custom.
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(kinds[i], screen);
    b->setObjectName(QString("FluidSolidRadio%1").arg(i));
    FluidSolidRadio->addButton(b, i);
    sl->addWidget(b, i, 0);
  }
  // The entries are taken from the same tables as the presets. The apply functions receive the
  // text of the entry and not its index, so an entry worded differently from its table would not
  // be found.
  QStringList drag, friction, efficiency, brownian, gravity;
  for (const auto& p : options::kDragPresets) drag << FromBytes(p.text);
  for (const auto& p : options::kFrictionPresets) friction << FromBytes(p.text);
  for (const auto& p : options::kEfficiencyPresets) efficiency << FromBytes(p.text);
  for (const auto& p : options::kBrownianPresets) brownian << FromBytes(p.text);
  for (const auto& p : options::kGravityPresets) gravity << FromBytes(p.text);
  DragCombo = Presets("DragCombo", FromBytes(options::kDragDesignText), drag);
  FrictionCombo = Presets("FrictionCombo", FromBytes(options::kFrictionDesignText), friction);
  // Both start disabled. OnFluidSolid, which runs when SettingsToControls selects the stored kind,
  // then enables the one that fits, or neither for a custom setup.
  DragCombo->setEnabled(false);
  FrictionCombo->setEnabled(false);
  sl->addWidget(DragCombo, 0, 1);
  sl->addWidget(FrictionCombo, 1, 1);
  ToPhysics = new QPushButton("Custom Physics", screen);
  ToPhysics->setObjectName("ToPhysics");
  sl->addWidget(ToPhysics, 2, 1);
  pl->addWidget(screen);
  auto* boxes = new QFormLayout;
  EfficiencyCombo = Presets("EfficiencyCombo", FromBytes(options::kEfficiencyDesignText), efficiency);
  BrownianCombo = Presets("BrownianCombo", FromBytes(options::kBrownianDesignText), brownian);
  GravityCombo = Presets("GravityCombo", FromBytes(options::kGravityDesignText), gravity);
  boxes->addRow("Movement Efficiency", EfficiencyCombo);
  boxes->addRow("Brownian Movement", BrownianCombo);
  boxes->addRow("Vertical Gravity", GravityCombo);
  MaxVelSlider = Slider("MaxVelSlider", 0, 180, 5, 36, 0);
  boxes->addRow("Max Velocity", WithEnds(MaxVelSlider, new QLabel("Slow", physics), new QLabel("Fast", physics)));
  // Counts in tenths, from -1.0 to 1.0, because a QSlider holds whole numbers.
  Elasticity = Slider("Elasticity", -10, 10, 1, 1, 0);
  boxes->addRow("Collision Elasticity",
                WithEnds(Elasticity, new QLabel("Ghosts", physics), new QLabel("Marbles", physics)));
  pl->addLayout(boxes);
  pl->addStretch();
  outer->addWidget(physics, 1);

  QGroupBox* costs = Frame("Costs and Returned Shots", page);
  auto* cl = new QVBoxLayout(costs);
  auto* help = Label("Here you can set values for some basic variables of the whole simulation. Every change will "
                     "take effect over the whole costs/benefits rates",
                     6009, "Label8");
  help->setWordWrap(true);
  cl->addWidget(help);
  QGroupBox* costFrame = Frame("Costs", costs);
  auto* cfl = new QVBoxLayout(costFrame);
  // The id is handed to options::ApplyCostPreset as it is and stored as CostPreset, so the order
  // of the names is part of the saved settings.
  CostRadio = new QButtonGroup(this);
  const char* presets[] = {"No Costs", "F1 Default", "Custom"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(presets[i], costFrame);
    b->setObjectName(QString("CostRadio%1").arg(i));
    CostRadio->addButton(b, i);
    cfl->addWidget(b);
  }
  ToCosts = new QPushButton("Custom Simulation Costs", costFrame);
  ToCosts->setObjectName("ToCosts");
  cfl->addWidget(ToCosts);
  cl->addWidget(costFrame);
  cl->addWidget(new QLabel("Shot Energy Exchange Method", costs));
  auto* ex = new QGridLayout;
  // Id 1 stands for proportional and id 0 for fixed; OnExchange and SettingsToControls both
  // translate between these and the ExchangeProp flag.
  ExchangeGroup = new QButtonGroup(this);
  ExchangeFix = new QRadioButton("Fixed Nrg", costs);
  ExchangeFix->setObjectName("ExchangeFix");
  ExchangeProp = new QRadioButton("Proportional", costs);
  ExchangeProp->setObjectName("ExchangeProp");
  ExchangeGroup->addButton(ExchangeFix, 0);
  ExchangeGroup->addButton(ExchangeProp, 1);
  Fixed = Text("Fixed");
  // The limits are used twice: by the up-down itself and by Fixed_Lostfocus, which reads them back
  // to bound typed numbers. Being at most 10000, a value from here fits the 16-bit field it is
  // stored in.
  FixUpDn = Spinner("FixUpDn", 0, 10000, 10, 0, Fixed);
  Prop = Text("Prop");
  ex->addWidget(ExchangeFix, 0, 0);
  ex->addWidget(WithSpinner(Fixed, FixUpDn), 0, 1);
  ex->addWidget(ExchangeProp, 1, 0);
  auto* propRow = new QHBoxLayout;
  propRow->addWidget(Prop);
  propRow->addWidget(new QLabel("%", costs));
  propRow->addStretch();
  ex->addLayout(propRow, 1, 1);
  cl->addLayout(ex);
  cl->addStretch();
  outer->addWidget(costs, 1);
  return page;
}

QWidget* OptionsDialog::BuildMutationsTab() {
  auto* page = new QWidget(this);
  auto* outer = new QGridLayout(page);

  QGroupBox* mult = Frame("Current Multiplier", page);
  auto* ml = new QVBoxLayout(mult);
  auto* help = Label("Here you can set a multiplier of the global mutation rates. Useful to increase genetic "
                     "variability (rate high) or to reduce it via selection (rate low)",
                     5005, "Label31");
  help->setWordWrap(true);
  ml->addWidget(help);
  // The position is an exponent of two: -5 gives a multiplier of 1/32, 0 gives 1 and 5 gives 32.
  MutSlide = Slider("MutSlide", -5, 5, 1, 1, 0);
  ml->addWidget(WithEnds(MutSlide, Label("low", 5003, "Label14"), Label("high", 5004, "Label15")));
  MutLab = Label("1/ 1 X", 0, "MutLab");
  MutLab->setAlignment(Qt::AlignCenter);
  QFont big = MutLab->font();
  big.setPointSizeF(big.pointSizeF() * 1.5);
  big.setBold(true);
  MutLab->setFont(big);
  ml->addWidget(MutLab);
  outer->addWidget(mult, 0, 0);

  QGroupBox* osc = Frame("Oscillation Frequency", page);
  auto* ol = new QFormLayout(osc);
  MutOscill = Check("MutOscill", "Make mutation fraquency oscillating between 16x and 1/16x");
  SetTag(*MutOscill, 5101);
  ol->addRow(MutOscill);
  CyclesHi = Text("CyclesHi", "10000", 80);
  CyclesLo = Text("CyclesLo", "100000", 80);
  ol->addRow(Label("Cycles at 16x", 5102, "Label3"),
             WithSpinner(CyclesHi, Spinner("CycHiUpDn", 5000, 500000, 5000, 10000, CyclesHi)));
  ol->addRow(Label("Cycles at 1/16x", 5103, "Label9"),
             WithSpinner(CyclesLo, Spinner("CycLoUpDn", 5000, 500000, 5000, 100000, CyclesLo)));
  outer->addWidget(osc, 0, 1);

  QGroupBox* scripts = Frame("Scripts", page);
  auto* sl = new QGridLayout(scripts);
  auto* addHelp = new QLabel(
      "Select a condition,and item and an action, then click on \"Add Script\" to add the script to the list.", scripts);
  addHelp->setObjectName("Label34");
  addHelp->setWordWrap(true);
  sl->addWidget(addHelp, 0, 0, 1, 3);
  // The three boxes start without entries because these depend on the world; FillScriptCombos
  // supplies them at each fill of the dialog.
  Condition = Combo("Condition", FromBytes(options::kConditionDesignText), {});
  Item = Combo("Item", FromBytes(options::kItemDesignText), {});
  Action = Combo("Action", FromBytes(options::kActionDesignText), {});
  Item->setMaxVisibleItems(20);
  sl->addWidget(new QLabel("Condition", scripts), 1, 0);
  sl->addWidget(new QLabel("Item", scripts), 1, 1);
  sl->addWidget(new QLabel("Action", scripts), 1, 2);
  sl->addWidget(Condition, 2, 0);
  sl->addWidget(Item, 2, 1);
  sl->addWidget(Action, 2, 2);
  AddScript = new QPushButton("Add Script", scripts);
  AddScript->setObjectName("AddScript");
  sl->addWidget(AddScript, 3, 0);
  auto* dnaCheck = Check("DNACheck", "DNA Scripts Enabled");
  sl->addWidget(dnaCheck, 3, 2);
  Scripts = new QListWidget(scripts);
  Scripts->setObjectName("Scripts");
  Scripts->setMinimumHeight(120);
  sl->addWidget(Scripts, 4, 0, 1, 3);
  auto* delHelp = new QLabel(
      "Select a script from the list and click on \"Delete Selected Script\" to remove it from the list", scripts);
  delHelp->setObjectName("Label35");
  delHelp->setWordWrap(true);
  sl->addWidget(delHelp, 5, 0, 1, 2);
  DelScript = new QPushButton("Delete Selected Script", scripts);
  DelScript->setObjectName("DelScript");
  sl->addWidget(DelScript, 5, 2);
  outer->addWidget(scripts, 1, 0, 1, 2);
  outer->setRowStretch(2, 1);
  return page;
}

QWidget* OptionsDialog::BuildRestartTab() {
  auto* page = new QWidget(this);
  auto* outer = new QGridLayout(page);

  QGroupBox* contest = Frame("Contest Conditions", page);
  auto* cl = new QGridLayout(contest);
  F1Check = Check("F1Check", "Use F1 Contest Conditions");
  cl->addWidget(F1Check, 0, 0, 1, 3);
  ContestsText = Text("ContestsText", "5", 50);
  ContestsUpDn = Spinner("ContestsUpDn", 1, 100, 1, 5, nullptr);
  cl->addWidget(new QLabel("Number of rounds in a Contest", contest), 1, 0);
  cl->addWidget(WithSpinner(ContestsText, ContestsUpDn), 1, 1);
  MaxRoundsToDrawText = Text("MaxRoundsToDrawText", "0", 50);
  cl->addWidget(new QLabel("Defender wins if contest exceeds", contest), 2, 0);
  cl->addWidget(WithSpinner(MaxRoundsToDrawText, Spinner("FrequencyCheckUpDn", 0, 10000, 10, 0, nullptr)), 2, 1);
  cl->addWidget(new QLabel("rounds", contest), 2, 2);
  cl->setColumnStretch(3, 1);
  MaxCyclesText = Text("MaxCyclesText", "", 70);
  MaxCyclesText->setEnabled(false);
  cl->addWidget(new QLabel("Max cycles in a round", contest), 3, 0);
  cl->addWidget(MaxCyclesText, 3, 1);
  outer->addWidget(contest, 0, 0);

  QGroupBox* restart = Frame("General Restart Conditions", page);
  auto* rl = new QVBoxLayout(restart);
  RestartSimCheck = Check("RestartSimCheck", "Restart Sim when all Robots are Dead");
  rl->addWidget(RestartSimCheck);
  rl->addStretch();
  outer->addWidget(restart, 0, 1);

  QGroupBox* league = Frame("Challenge League Conditions", page);
  auto* ll = new QGridLayout(league);
  LeagueCheck = Check("LeagueCheck", "Run League on Start");
  ll->addWidget(LeagueCheck, 0, 0, 1, 2);
  LeaguenameControl = Text("LeaguenameControl", "", 160);
  ll->addWidget(new QLabel("League Name", league), 1, 0);
  ll->addWidget(LeaguenameControl, 1, 1);
  ll->addWidget(new QLabel("Common Leagues:", league), 2, 0);
  auto* presetRow = new QHBoxLayout;
  LeaguePresets = new QButtonGroup(this);
  // The index in the table becomes the button id, from which the click handler finds the league's
  // name. The buttons are checkable members of an exclusive group, so the preset chosen last stays
  // pressed.
  for (size_t i = 0; i < options::kLeaguePresets.size(); ++i) {
    const options::LeaguePreset& p = options::kLeaguePresets[i];
    auto* b = new QPushButton(FromBytes(p.caption), league);
    b->setObjectName(FromBytes(p.control));
    b->setCheckable(true);
    b->setToolTip(FromBytes(p.tip));
    b->setFixedWidth(48);
    LeaguePresets->addButton(b, static_cast<int>(i));
    presetRow->addWidget(b);
  }
  presetRow->addStretch();
  ll->addLayout(presetRow, 2, 1);
  RerunCheck = Check("RerunCheck", "Rerun League");
  ll->addWidget(RerunCheck, 3, 0, 1, 2);
  QGroupBox* type = Frame("League Type", league);
  auto* tl = new QVBoxLayout(type);
  Leaguetype = new QButtonGroup(this);
  const char* types[] = {"Challenge", "Ladder", "Last Man Standing", "Free-For-All Elimination"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(types[i], type);
    b->setObjectName(QString("Leaguetype%1").arg(i));
    // Only the first type can be picked by the user. It is checked below before the signals are
    // joined, so the group starts with a valid choice.
    b->setEnabled(i == 0);
    Leaguetype->addButton(b, i);
    tl->addWidget(b);
  }
  Leaguetype->button(0)->setChecked(true);
  ll->addWidget(type, 0, 2, 4, 1);
  outer->addWidget(league, 1, 0, 1, 2);
  outer->setRowStretch(2, 1);
  return page;
}

QWidget* OptionsDialog::BuildInternetTab() {
  auto* page = new QWidget(this);
  auto* outer = new QVBoxLayout(page);
  QGroupBox* params = Frame("Parameters", page, 31100, "Simulazione");
  auto* fl = new QFormLayout(params);
  IntName = Text("IntName", "", 160);
  // Ten characters is a limit on typing. A longer stored nickname is still shown in full and is
  // not cut merely by opening the dialog, as setMaxLength would do.
  IntName->setValidator(new TypedLengthValidator(IntName, 10));
  FtpSrv = Text("FtpSrv", "", 260);
  Loginname = Text("Loginname", "", 160);
  password = Text("password", "", 160);
  password->setEchoMode(QLineEdit::Password);
  password->setValidator(new TypedLengthValidator(password, 15));
  IntFolder = Text("IntFolder", "", 260);
  // Disabled boxes cannot be typed into, but the program can still set and read them.
  // SettingsToControls shows the stored server, login and folder, and Texts() passes those texts
  // back unchanged.
  for (QLineEdit* e : {FtpSrv, Loginname, password, IntFolder}) e->setEnabled(false);
  fl->addRow("Nickname", IntName);
  fl->addRow("FTP server", FtpSrv);
  fl->addRow("Login Name", Loginname);
  fl->addRow("Password", password);
  fl->addRow("Folder", IntFolder);
  auto* active = Check("IntActiveCheck", "Use Internet organisms sharing");
  SetTag(*active, 31101);
  active->setVisible(false);
  outer->addWidget(params);
  outer->addStretch();
  return page;
}

QWidget* OptionsDialog::BuildRecordingTab() {
  auto* page = new QWidget(this);
  auto* outer = new QVBoxLayout(page);

  QGroupBox* autosave = Frame("Autosave", page);
  auto* al = new QGridLayout(autosave);
  auto* help = Label("You can set a periodical saving of the whole simulation or of the best robots. Files are "
                     "saved with increasing index number",
                     3007, "Label26");
  help->setWordWrap(true);
  al->addWidget(help, 0, 0, 1, 4);
  // The minutes and file names for both kinds of autosave have no handler in Connect. They stay in
  // the boxes until Texts() collects them, so editing them alone changes no setting.
  AutoSimTxt = Text("AutoSimTxt", "", 50);
  AutoSimUpDn = Spinner("AutoSimUpDn", 0, 120, 1, 0, AutoSimTxt);
  al->addWidget(Label("Save whole simulation every", 3002, "Label25"), 1, 0);
  al->addWidget(WithSpinner(AutoSimTxt, AutoSimUpDn), 1, 1);
  al->addWidget(Label("minutes", 3003, "Label24"), 1, 2);
  AutoSimPath = Text("AutoSimPath", "", 200);
  al->addWidget(new QLabel("File name", autosave), 2, 0);
  al->addWidget(AutoSimPath, 2, 1, 1, 2);
  al->addWidget(Label("Specify name only, without path/ extension", 3008, "Label43"), 2, 3);
  DeleteOldFiles = Check("DeleteOldFiles", "Keep only the last 10 saves    (Avoid filling up your hard drive!)");
  al->addWidget(DeleteOldFiles, 3, 0, 1, 4);
  StripMutationsCheck = Check("StripMutationsCheck", "Reduce file size by saving without Mutation Details");
  al->addWidget(StripMutationsCheck, 4, 0, 1, 4);
  AutoRobTxt = Text("AutoRobTxt", "", 50);
  AutoRobUpDn = Spinner("AutoRobUpDn", 0, 120, 1, 0, AutoRobTxt);
  al->addWidget(Label("Save best robot every", 3006, "Label20"), 5, 0);
  al->addWidget(WithSpinner(AutoRobTxt, AutoRobUpDn), 5, 1);
  al->addWidget(new QLabel("minutes", autosave), 5, 2);
  AutoRobPath = Text("AutoRobPath", "", 200);
  al->addWidget(Label("File name", 3004, "Label22"), 6, 0);
  al->addWidget(AutoRobPath, 6, 1, 1, 2);
  al->addWidget(Label("Specify name only, without path/ extension", 3008, "Label44"), 6, 3);
  DeleteOldBotFilesCheck =
      Check("DeleteOldBotFilesCheck", "Keep only the last 10 bots    (Avoid filling up your hard drive)");
  al->addWidget(DeleteOldBotFilesCheck, 7, 0, 1, 4);
  al->setColumnStretch(4, 1);
  outer->addWidget(autosave);

  QGroupBox* db = Frame("Database", page);
  auto* dl = new QGridLayout(db);
  DBEnable = Check("DBEnable", "Enable database recording");
  SetTag(*DBEnable, 30002);
  dl->addWidget(DBEnable, 0, 0, 1, 3);
  Label50 = Label("Database Name", 0, "Label50");
  DBName = Text("DBName", "", 360);
  DBBrowse = new QPushButton("Browse...", db);
  DBBrowse->setObjectName("DBBrowse");
  SetTag(*DBBrowse, 30004);
  dl->addWidget(Label50, 1, 0);
  dl->addWidget(DBName, 1, 1);
  dl->addWidget(DBBrowse, 1, 2);
  DBExcludeVegs = Check("DBExcludeVegs", "Exclude vegs from recording");
  SetTag(*DBExcludeVegs, 30005);
  dl->addWidget(DBExcludeVegs, 2, 0, 1, 3);
  StopDBRec = new QPushButton("Stop Database Recording", db);
  StopDBRec->setObjectName("StopDBRec");
  SetTag(*StopDBRec, 30001);
  // DBOptsEnable switches this button opposite to the other database controls: either the options
  // can be edited or a recording can be stopped.
  StopDBRec->setEnabled(false);
  dl->addWidget(StopDBRec, 3, 0);
  dl->setColumnStretch(3, 1);
  outer->addWidget(db);
  outer->addStretch();
  return page;
}

QWidget* OptionsDialog::BuildFoot() {
  auto* foot = new QWidget(this);
  auto* row = new QHBoxLayout(foot);
  row->setContentsMargins(0, 0, 0, 0);
  auto button = [&](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, foot);
    b->setObjectName(name);
    // Push buttons in a QDialog are otherwise default candidates, and Enter pressed in a text box
    // could set one of them off. Turning this off keeps Enter from committing or cancelling
    // through the foot.
    b->setAutoDefault(false);
    // A mouse click on the button takes the focus from the box being edited. The focus-out event
    // comes on the press and the click on the release, so the corrections made through eventFilter
    // are stored before the button's handler runs. Platforms where buttons do not take the focus
    // by default need this set.
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
  };
  LoadSettings = button("LoadSettings", "Load settings");
  SaveSettings = button("SaveSettings", "Save settings");
  PauseButton = button("PauseButton", "Pause");
  OKButton = button("OKButton", "Change");
  StartNew = button("StartNew", "Start new");
  Cancel = button("Cancel", "Cancel");
  row->addWidget(LoadSettings);
  row->addWidget(SaveSettings);
  row->addStretch();
  row->addWidget(PauseButton);
  row->addSpacing(24);
  row->addWidget(OKButton);
  row->addWidget(StartNew);
  row->addWidget(Cancel);
  return foot;
}

// ---- handlers ----

void OptionsDialog::SelectOption(QButtonGroup* group, int index) {
  // Acts as if the user had clicked the button. setChecked alone does not raise idClicked, so the
  // signal is sent by hand, and the handler runs even when the button was already selected. A
  // missing button also means no handler call: a stored VegNrgType without a button leaves the
  // setting as it is and never reaches the table lookup in OnVegNrgType.
  QAbstractButton* b = group->button(index);
  if (b == nullptr) return;  // a stored index with no button selects nothing
  {
    const QSignalBlocker block(group);
    b->setChecked(true);
  }
  emit group->idClicked(index);
}

// An exclusive group does not let its checked button be unchecked, so the rule is lifted for the
// loop and put back afterwards. No handler runs, since idClicked is not raised.
void OptionsDialog::DeselectAll(QButtonGroup* group) {
  group->setExclusive(false);
  for (QAbstractButton* b : group->buttons()) b->setChecked(false);
  group->setExclusive(true);
}

// Fluid and solid mirror each other: the medium that does not apply is set to the fourth entry of
// its table and applied, its box is locked, and then the preset shown in the other box is applied.
// Custom applies nothing, so the present numbers stay and the button to the physics dialog opens
// up.
void OptionsDialog::OnFluidSolid(int index) {
  if (index == options::kFluid) {
    FrictionCombo->setEditText(FromBytes(options::kFrictionPresets[3].text));
    options::ApplyFrictionPreset(o(), ToBytes(FrictionCombo->currentText()));
    FrictionCombo->setEnabled(false);
    DragCombo->setEnabled(true);
    ToPhysics->setEnabled(false);
    options::ApplyDragPreset(o(), ToBytes(DragCombo->currentText()));
  } else if (index == options::kSolid) {
    DragCombo->setEditText(FromBytes(options::kDragPresets[3].text));
    options::ApplyDragPreset(o(), ToBytes(DragCombo->currentText()));
    FrictionCombo->setEnabled(true);
    DragCombo->setEnabled(false);
    ToPhysics->setEnabled(false);
    options::ApplyFrictionPreset(o(), ToBytes(FrictionCombo->currentText()));
  } else {
    DragCombo->setEnabled(false);
    FrictionCombo->setEnabled(false);
    ToPhysics->setEnabled(true);
  }
  o().FluidSolid = static_cast<int16_t>(index);
}

// The result of ApplyCostPreset decides whether the button to the cost dialog can be used. The
// index is stored afterwards so that the same choice is selected at the next fill.
void OptionsDialog::OnCostPreset(int index) {
  ToCosts->setEnabled(options::ApplyCostPreset(o(), index));
  o().CostPreset = static_cast<int16_t>(index);
}

// The ids start at 0 and DecayType at 1: the Waste button, id 1, is stored as 2.
// SettingsToControls subtracts the 1 again.
void OptionsDialog::OnDecayOption(int index) { o().DecayType = static_cast<int16_t>(index + 1); }

// The index goes into the table unchecked, so it has to be the id of an existing button. Clicks
// give just that, and SelectOption drops other numbers before they get here.
void OptionsDialog::OnVegNrgType(int index) {
  o().VegNrgType = static_cast<int16_t>(index);
  VegNRGTypeText->setPlainText(FromBytes(options::kVegEnergyTypes[static_cast<size_t>(index)].explanation));
}

void OptionsDialog::OnExchange(int id) { o().ExchangeProp = ToBool16(id == 1); }

// Runs when the light box loses the focus and takes its limits from the up-down, 0 to 1000: a
// typed 1500 becomes 1000 and -4 becomes 0. The negated comparison also sends a NaN to the
// minimum, where a plain "less than" would let it through. After this the value fits 16 bits.
void OptionsDialog::LightClamp() {
  double x = options::TypedNumber(Bytes(LightText));
  if (!(x >= LightUpDn->minimum())) x = LightUpDn->minimum();
  if (x > LightUpDn->maximum()) x = LightUpDn->maximum();
  LightUpDn->setValue(model::RoundToInt32(x));
  o().LightIntensity = model::RoundToInt16(x);
}

void OptionsDialog::SedimentClamp() {
  if (options::TypedNumber(Bytes(Gradient)) > 20.0) Gradient->setText("20");
  o().Gradient = options::TypedSingle(Bytes(Gradient));
  // The up-down holds five times the gradient; its own handler would write the box back.
  const QSignalBlocker block(GradientUpDn);
  GradientUpDn->setValue(model::RoundToInt32(o().Gradient * 5.0f));
}

void OptionsDialog::PropLostFocus() {
  // The box holds a percentage and the setting a fraction: 75 is stored as 0.75. There is no text
  // handler for this box, so the number is stored when the focus leaves it.
  o().ExchangeFraction = options::ToSingle(options::TypedNumber(Bytes(Prop)) / 100.0);
}

// Bounds the typed number as LightClamp does, so 20000 is stored as 10000. The limits come from
// FixUpDn, which keeps typing and stepping within the same range.
void OptionsDialog::Fixed_Lostfocus() {
  double v = options::TypedNumber(Bytes(Fixed));
  if (!(v >= FixUpDn->minimum())) v = FixUpDn->minimum();
  if (v > FixUpDn->maximum()) v = FixUpDn->maximum();
  o().ExchangeFixedNrg = model::RoundToInt16(v);
}

void OptionsDialog::Connect() {
  auto onText = [this](QLineEdit* e, auto&& fn) {
    // textChanged is raised by setText as well as by typing, which is why filling the dialog runs
    // these handlers too. It is raised for real changes only: setting the text already shown does
    // nothing.
    connect(e, &QLineEdit::textChanged, this, [e, fn](const QString&) { fn(Bytes(e)); });
  };
  // toggled is raised when the state changes, not when setChecked repeats the present state.
  // SettingsToControls therefore sets some dependent controls itself instead of counting on the
  // handler.
  auto onTick = [this](QCheckBox* c, auto&& fn) { connect(c, &QCheckBox::toggled, this, fn); };

  // Tab 1.
  connect(FieldSizeSlide, &QSlider::valueChanged, this, [this](int p) {
    // The position is stored together with the size it stands for. A stored width and height need
    // not match a preset, which is why the fill of the dialog moves this slider with its signals
    // blocked.
    o().FieldSize = static_cast<int16_t>(p);
    const options::FieldSize f = options::FieldSizePreset(p);
    o().FieldWidth = f.width;
    o().FieldHeight = f.height;
    FWidthLab->setText(Int(f.width));
    FHeightLab->setText(Int(f.height));
  });
  onTick(UserSeed, [this](bool on) {
    o().UseUserSeed = ToBool16(on);
    UserSeedText->setEnabled(on);
  });
  onText(UserSeedText, [this](const std::string& t) { o().UserSeedValue = options::TypedInt32(t); });
  // Ticking the torus ticks both wraps. Unticking either wrap while the torus is ticked unticks
  // the torus, and that handler then clears the other wrap as well. The chain ends there, because
  // by then the torus is no longer checked and setChecked with an unchanged state raises nothing.
  // Ticking both wraps by hand does not tick the torus.
  onTick(ToroidCheck, [this](bool on) {
    TopDownCheck->setChecked(on);
    RightLeftCheck->setChecked(on);
    o().Toroid = ToBool16(on);
  });
  onTick(TopDownCheck, [this](bool on) {
    o().TopDown = ToBool16(on);
    if (!on && ToroidCheck->isChecked()) ToroidCheck->setChecked(false);
  });
  onTick(RightLeftCheck, [this](bool on) {
    o().RightLeft = ToBool16(on);
    if (!on && ToroidCheck->isChecked()) ToroidCheck->setChecked(false);
  });
  // Zero is stored as -1. At the next fill the box shows -1, which is parsed and stored as -1
  // again, so the value survives going through the dialog.
  onText(CustomWaste, [this](const std::string& t) {
    const double v = options::TypedNumber(t);
    o().WasteThreshold = v == 0.0 ? int16_t{-1} : model::RoundToInt16(v);
  });
  onTick(FixBotRadius, [this](bool on) { o().FixBotRadius = ToBool16(on); });
  onTick(CorpseCheck, [this](bool on) {
    o().CorpseMode = ToBool16(on);
    for (QWidget* c : {static_cast<QWidget*>(DecayText), static_cast<QWidget*>(FrequencyText),
                       static_cast<QWidget*>(DecayUpDn[0]), static_cast<QWidget*>(DecayUpDn[1])})
      c->setEnabled(on);
    for (QAbstractButton* b : DecayOption->buttons()) b->setEnabled(on);
  });
  connect(DecayOption, &QButtonGroup::idClicked, this, &OptionsDialog::OnDecayOption);
  onText(DecayText, [this](const std::string& t) { o().DecaySize = options::TypedSingle(t); });
  onText(FrequencyText, [this](const std::string& t) { o().DecayPeriod = options::TypedInt16(t); });
  onTick(Pondcheck, [this](bool on) {
    o().PondMode = ToBool16(on);
    for (QWidget* c : {static_cast<QWidget*>(LightText), static_cast<QWidget*>(LightUpDn),
                       static_cast<QWidget*>(Gradient), static_cast<QWidget*>(GradientUpDn),
                       static_cast<QWidget*>(GradientLabel)})
      c->setEnabled(on);
  });
  // Stores the number as it is being typed, so the preview follows each keystroke. LightClamp
  // brings it into range when the focus leaves the box.
  onText(LightText, [this](const std::string& t) {
    o().LightIntensity = options::TypedInt16(t);
    DrawLightStrata();
  });
  onText(Gradient, [this](const std::string& t) {
    o().Gradient = options::TypedSingle(t);
    DrawLightStrata();
  });
  // Turns fifths into the gradient: 7 gives 1.4. Setting the text runs the box's own handler,
  // which stores the number parsed from the text; the assignment after it puts in the value
  // computed here, free of whatever the conversion to text lost.
  connect(GradientUpDn, &UpDown::valueChanged, this, [this](int v) {
    const float g = static_cast<float>(v) / 5.0f;
    Gradient->setText(Decimal(g));
    o().Gradient = g;
    DrawLightStrata();
  });
  onText(EnergyScalingFactor, [this](const std::string& t) {
    // A factor that reads as 0 is replaced by 1. The inner change runs this handler again with a
    // nonzero number, so the nesting goes one level deep.
    if (options::TypedNumber(t) == 0.0) {
      EnergyScalingFactor->setText("1");
      return;  // the change to "1" has redrawn
    }
    DrawLightStrata();
  });
  onText(MaxPopText, [this](const std::string& t) { o().MaxPop = options::TypedInt16(t); });
  onText(MinVegText, [this](const std::string& t) { o().MinVeg = options::TypedInt16(t); });
  onText(RepopAmountText, [this](const std::string& t) { o().RepopAmount = options::TypedInt16(t); });
  onText(RepopCooldownText, [this](const std::string& t) { o().RepopCooldown = options::TypedInt16(t); });
  onTick(KillDistVegsCheck, [this](bool on) { o().KillDistVegs = ToBool16(on); });
  onText(MaxNRGText, [this](const std::string& t) { o().VegNrg = options::TypedInt32(t); });
  connect(VEGNrgType, &QButtonGroup::idClicked, this, &OptionsDialog::OnVegNrgType);
  // A position of 35 is stored as 0.35.
  connect(BodyNrgDist, &QSlider::valueChanged, this,
          [this](int p) { o().BodyNrgDist = static_cast<float>(p) / 100.0f; });
  connect(Energy, &QPushButton::clicked, this, [this] { ShowEnergyDialog(w_, this); });

  // Tab 2.
  connect(FluidSolidRadio, &QButtonGroup::idClicked, this, &OptionsDialog::OnFluidSolid);
  connect(CostRadio, &QButtonGroup::idClicked, this, &OptionsDialog::OnCostPreset);
  // Joins a preset box to the function that applies its presets. The index sent by chosen is
  // ignored, since those functions look the preset up by its text. Their result is not needed
  // here.
  auto onPreset = [this](PresetBox* c, bool (*apply)(model::SimOptions&, std::string_view)) {
    connect(c, &PresetBox::chosen, this, [this, c, apply](int) { apply(o(), ToBytes(c->currentText())); });
  };
  onPreset(DragCombo, options::ApplyDragPreset);
  onPreset(FrictionCombo, options::ApplyFrictionPreset);
  onPreset(EfficiencyCombo, options::ApplyEfficiencyPreset);
  onPreset(BrownianCombo, options::ApplyBrownianPreset);
  onPreset(GravityCombo, options::ApplyGravityPreset);
  connect(ToPhysics, &QPushButton::clicked, this, [this] { ShowAdvancedPhysicsDialog(w_, this); });
  connect(ToCosts, &QPushButton::clicked, this, [this] { ShowCostsDialog(w_, this); });
  connect(MaxVelSlider, &QSlider::valueChanged, this, [this](int v) { o().MaxVel = static_cast<float>(v); });
  // Position -3 is stored as -0.3. The tooltip shows the number, as the slider has just a word at
  // each end.
  connect(Elasticity, &QSlider::valueChanged, this, [this](int v) {
    o().Elasticity = static_cast<float>(v) / 10.0f;
    Elasticity->setToolTip(Decimal(o().Elasticity));
  });
  // The cast cannot overflow, because the up-down goes no higher than 10000.
  connect(FixUpDn, &UpDown::valueChanged, this, [this](int v) { o().ExchangeFixedNrg = static_cast<int16_t>(v); });
  connect(ExchangeGroup, &QButtonGroup::idClicked, this, &OptionsDialog::OnExchange);
  // These four boxes need a correction or a conversion once typing has ended, and QLineEdit gives
  // no signal of its own for a plain loss of focus that also covers a refused input. eventFilter
  // passes the event on to the matching function.
  for (QLineEdit* e : {LightText, Gradient, Prop, Fixed}) e->installEventFilter(this);

  // Tab 3.
  connect(MutSlide, &QSlider::valueChanged, this, [this](int p) {
    // ldexp gives exact powers of two: position 3 stores 8 and position -2 stores 0.25.
    o().MutMultiplier = std::ldexp(1.0f, p);
    MutLab->setText(QString::fromStdString(options::MutLabScroll(p)));
  });
  onTick(MutOscill, [this](bool on) { o().MutOscill = ToBool16(on); });
  onText(CyclesHi, [this](const std::string& t) { o().CyclesHi = options::TypedInt32(t); });
  onText(CyclesLo, [this](const std::string& t) { o().CyclesLo = options::TypedInt32(t); });
  connect(AddScript, &QPushButton::clicked, this, [this] {
    // A slot above 0 means that the script was stored there, and its line is added to the end of
    // the list. Otherwise the list stays as it is. w_.Ask() is passed on so that the function can
    // put questions or messages to the user.
    const int slot = options::AddEventScript(w_.scripts.ScriptArray, ToBytes(Condition->currentText()),
                                             ToBytes(Item->currentText()), ToBytes(Action->currentText()), w_.Ask());
    if (slot > 0) Scripts->addItem(FromBytes(options::ScriptLine(slot, w_.scripts.ScriptArray[static_cast<size_t>(slot)])));
  });
  connect(DelScript, &QPushButton::clicked, this, [this] {
    // A list can have a current item that is not selected, so both are checked. With nothing
    // selected the line is empty and DeleteScript decides what to do with it. After a deletion the
    // list is built anew from the array instead of dropping one row, so the two cannot drift
    // apart.
    const QListWidgetItem* item = Scripts->currentItem();
    const std::string line = item != nullptr && item->isSelected() ? ToBytes(item->text()) : std::string();
    if (options::DeleteScript(w_.scripts.ScriptArray, line, w_.Ask())) ListScripts();
  });

  // Tab 4.
  onTick(F1Check, [this](bool on) { o().F1Conditions = ToBool16(on); });
  // The contest numbers are written into the world's contest state and not into the working
  // settings, so they count from the moment they are typed.
  onText(ContestsText, [this](const std::string& t) { w_.contest.ContestRounds = options::TypedInt16(t); });
  // The up-down has no buddy, so its number is written to the box here. The value is then read
  // back from the box, which keeps typed and stepped numbers on one path.
  connect(ContestsUpDn, &UpDown::valueChanged, this, [this](int v) {
    ContestsText->setText(Int(v));
    w_.contest.ContestRounds = options::TypedInt16(Bytes(ContestsText));
  });
  // A negative number is ignored and the previous limit stays in force, although the box keeps
  // showing what was typed. The cycle limit below follows the same rule.
  onText(MaxRoundsToDrawText, [this](const std::string& t) {
    const double v = options::TypedNumber(t);
    if (v >= 0.0) w_.contest.MaxRoundsToDraw = model::RoundToInt16(v);
  });
  onText(MaxCyclesText, [this](const std::string& t) {
    const double v = options::TypedNumber(t);
    if (v >= 0.0) w_.contest.MaxCycles = model::RoundToInt32(v);
  });
  onTick(RestartSimCheck, [this](bool on) { model_.RestartSimCheck_Click(on); });
  // A league is run under F1 conditions and as a challenge, so both are selected along with it.
  // Ticking F1Check runs its handler, which stores the setting. Unticking the league clears the
  // two league flags and leaves the F1 conditions as they are.
  onTick(LeagueCheck, [this](bool on) {
    if (on) {
      if (!F1Check->isChecked()) F1Check->setChecked(true);
      w_.league.LeagueMode = kTrue;
      o().LeagueOnStart = kTrue;
      if (!Leaguetype->button(0)->isChecked()) SelectOption(Leaguetype, 0);
    } else {
      o().LeagueOnStart = kFalse;
      w_.league.LeagueMode = kFalse;
    }
  });
  // Choosing a common league also switches the league on, with the effects of the handler above. A
  // league already ticked is left alone.
  connect(LeaguePresets, &QButtonGroup::idClicked, this, [this](int i) {
    LeaguenameControl->setText(FromBytes(options::kLeaguePresets[static_cast<size_t>(i)].name));
    if (!LeagueCheck->isChecked()) LeagueCheck->setChecked(true);
  });
  onTick(RerunCheck, [this](bool on) { w_.league.RerunLeague = ToBool16(on); });

  // Tab 6.
  onTick(DeleteOldFiles, [this](bool on) { o().DeleteOldFiles = ToBool16(on); });
  onTick(DeleteOldBotFilesCheck, [this](bool on) { o().DeleteOldBotFiles = ToBool16(on); });
  onTick(StripMutationsCheck, [this](bool on) { o().StripMutations = ToBool16(on); });
  onTick(DBEnable, [this](bool on) { o().DBEnable = ToBool16(on); });
  onTick(DBExcludeVegs, [this](bool on) { o().DBExcludeVegs = ToBool16(on); });
  // A true result from DBName_Change means that the name is not to stay: the box is emptied and
  // the dialog filled again from the settings. Emptying it raises textChanged once more, so the
  // function also has to cope with an empty name.
  onText(DBName, [this](const std::string& t) {
    if (!options::DBName_Change(w_, t)) return;
    DBName->setText(QString());
    SettingsToControls();
  });
  connect(DBBrowse, &QPushButton::clicked, this, [this] {
    // The name's handler asks about an existing file itself ("append new records?").
    const auto file = w_.Ask().SaveFile("Select a name for the DataBase.", w_.MainDir + "\\database",
                                        "Text Database (*.txt)|*.txt", "", platform::Overwrite::CallerAsks);
    // A cancelled file dialog returns no value and leaves the name untouched. Otherwise setting
    // the text runs the handler above, so a browsed name takes the same path as a typed one.
    if (file) DBName->setText(FromBytes(*file));
  });
  connect(StopDBRec, &QPushButton::clicked, this, [this] { model_.StopDBRec_Click(); });

  // The foot. A commit may close the dialog: nothing of it is touched afterwards.
  connect(OKButton, &QPushButton::clicked, this, [this] { model_.OKButton_Click(); });
  connect(StartNew, &QPushButton::clicked, this, [this] { model_.StartNew_Click(); });
  connect(Cancel, &QPushButton::clicked, this, [this] { model_.Cancel_Click(); });
  // The model switches the pause and returns the caption that fits the new state, so the button
  // does not keep a state of its own.
  connect(PauseButton, &QPushButton::clicked, this,
          [this] { PauseButton->setText(QString::fromStdString(model_.PauseButton_Click())); });
  connect(SaveSettings, &QPushButton::clicked, this, [this] { model_.SaveSettings_Click(); });
  connect(LoadSettings, &QPushButton::clicked, this, [this] { model_.LoadSettings_Click(); });
}

// The event is always passed on to the base class after the correction. Swallowing it would keep
// the box from noticing that it had lost the focus, and its cursor would stay.
bool OptionsDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusOut) {
    if (watched == LightText) LightClamp();
    if (watched == Gradient) SedimentClamp();
    if (watched == Prop) PropLostFocus();
    if (watched == Fixed) Fixed_Lostfocus();
  }
  return QDialog::eventFilter(watched, e);
}

void OptionsDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The fitting is done once, so a size or place chosen by the user survives hiding and showing.
  // Without a screen the flag stays unset and the next showing tries again.
  if (fitted_ || screen() == nullptr) return;
  fitted_ = true;
  // The whole dialog, its title bar and the buttons at its foot on the screen; the tabs scroll.
  const QRect avail = screen()->availableGeometry();
  // The window system may not have added the frame yet, and then the two heights are equal and the
  // difference is 0. The floors of 32 and 8 pixels keep room for it. On a free area of 1366 by
  // 728, a dialog with these margins can be at most 1358 by 696 inside its frame.
  const int titleBar = std::max(frameGeometry().height() - height(), 32);
  const int border = std::max(frameGeometry().width() - width(), 8);
  const QSize room(avail.width() - border, avail.height() - titleBar);
  // The order matters: the dialog first grows to what its contents ask for and is then cut to the
  // room there is, so the screen has the last word.
  const QSize fit = size().expandedTo(sizeHint()).boundedTo(room);
  if (fit != size()) resize(fit);
  // Moved back onto the screen where it would stand partly off it.
  const QRect frame = frameGeometry();
  // QRect::right() is the last pixel inside, one less than left plus width, hence the added 1: on
  // a screen from 0 to 1919 a frame 800 wide may start at 1120 at most. std::clamp needs its lower
  // bound not above the upper; the inner max ensures this for a frame wider than the screen, which
  // then starts at the left edge.
  const int left = std::clamp(frame.left(), avail.left(), std::max(avail.left(), avail.right() - frame.width() + 1));
  const int top = std::clamp(frame.top(), avail.top(), std::max(avail.top(), avail.bottom() - frame.height() + 1));
  if (QPoint(left, top) != frame.topLeft()) move(left, top);
}

// The base class is not called, so Escape by itself does not close the dialog: the model handles
// it like the Cancel button, and the window goes when Close() is called. closing_ keeps a
// rejection that arrives during closing from starting a second cancel.
void OptionsDialog::reject() {
  // Escape and the close button.
  if (!closing_) model_.Cancel_Click();
}

// ---- options::OptionsView ----

options::SpeciesPage& OptionsDialog::Species() { return *species_; }

// The ui:: qualification is needed because this member hides the free function of the same name.
void OptionsDialog::LocaliseForm() { ui::LocaliseForm(*this); }

// Takes the texts as they stand in the boxes, without parsing or checking them; whoever receives
// the result has to deal with empty or malformed numbers.
options::CommitTexts OptionsDialog::Texts() {
  options::CommitTexts t;
  t.AutoSimTxt = Bytes(AutoSimTxt);
  t.AutoRobTxt = Bytes(AutoRobTxt);
  t.AutoSimPath = Bytes(AutoSimPath);
  t.AutoRobPath = Bytes(AutoRobPath);
  t.ChartInterval = Bytes(ChartInterval);
  t.IntName = Bytes(IntName);
  t.FtpSrv = Bytes(FtpSrv);
  t.IntFolder = Bytes(IntFolder);
  t.Loginname = Bytes(Loginname);
  // isModified is true after editing by the user and false after setText. As the box starts empty
  // whatever is stored, an untouched box must not be reported as an empty password.
  if (password->isModified()) t.password = Bytes(password);
  t.LeaguenameControl = Bytes(LeaguenameControl);
  return t;
}

// The flag is set before done() so that reject() stays quiet from here on. Deletion is put off
// until control is back in the event loop, because this can be reached from a handler of one of
// the dialog's own buttons, and deleting at once would destroy objects still in use further up the
// call chain.
void OptionsDialog::Close() {
  closing_ = true;
  done(QDialog::Accepted);
  deleteLater();
}

// Fills a gap and does not overwrite: a name already typed or chosen from the presets wins.
void OptionsDialog::KeepLeagueName(const std::string& name) {
  if (LeaguenameControl->text().isEmpty()) LeaguenameControl->setText(FromBytes(name));
}

// The casts give the list a single element type, which the differing widget classes would not. The
// stop button gets the opposite state, so it can be used exactly while the options are locked.
void OptionsDialog::DBOptsEnable(bool enab) {
  for (QWidget* c : {static_cast<QWidget*>(DBEnable), static_cast<QWidget*>(DBName),
                     static_cast<QWidget*>(DBBrowse), static_cast<QWidget*>(Label50),
                     static_cast<QWidget*>(DBExcludeVegs)})
    c->setEnabled(enab);
  StopDBRec->setEnabled(!enab);
}

// The combos' signals are blocked while their entries are exchanged. As in FillBox, the first
// added entry would be selected by itself, so the selection and then the text are cleared and the
// user has to make a choice.
void OptionsDialog::FillScriptCombos() {
  const options::ScriptComboEntries e = options::ScriptCombos(w_);
  auto fill = [](QComboBox* c, const std::vector<std::string>& entries) {
    const QSignalBlocker block(c);
    c->clear();
    for (const std::string& s : entries) c->addItem(FromBytes(s));
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  };
  fill(Condition, e.conditions);
  fill(Item, e.items);
  fill(Action, e.actions);
}

void OptionsDialog::ListScripts() {
  Scripts->clear();
  for (const std::string& line : options::ListScripts(w_.scripts.ScriptArray)) Scripts->addItem(FromBytes(line));
}

// Light, gradient and field height are read from the working settings and the scale from its box.
// A handler must therefore store its new value before calling this, or the picture would show the
// old one.
void OptionsDialog::DrawLightStrata() {
  if (options::TypedNumber(Bytes(EnergyScalingFactor)) == 0.0) {
    // The handler of the box calls this function again before setText returns. That inner call
    // finds a nonzero factor and draws; this one then goes on and reads the 1 as its scale.
    EnergyScalingFactor->setText("1");  // its handler redraws first
  }
  const float scale = options::TypedSingle(Bytes(EnergyScalingFactor));
  LightStrata->setLevels(options::LightStrataLevels(static_cast<float>(o().LightIntensity), o().Gradient, scale,
                                                    o().FieldHeight));
  // Hidden and shown again so the lines repaint.
  LightFrame->update();
}

// Handlers run during the fill, and for the plain fields they store what was just read. Where a
// handler would replace the stored value by another, the signal is blocked. The function also
// writes some state in w_, so calling it is more than a repaint; it runs again when a database
// name is rejected.
void OptionsDialog::SettingsToControls() {
  PauseButton->setText(QString::fromStdString(options::OptionsModel::PauseCaption(w_)));
  {
    // A position set here does not apply the field-size preset.
    const QSignalBlocker block(FieldSizeSlide);
    FieldSizeSlide->setValue(o().FieldSize);
  }
  MaxPopText->setText(Int(o().MaxPop));
  MinVegText->setText(Int(o().MinVeg));
  RepopAmountText->setText(Int(o().RepopAmount));
  RepopCooldownText->setText(Int(o().RepopCooldown));
  DecayText->setText(Decimal(o().DecaySize));
  LightText->setText(Int(o().LightIntensity));
  Gradient->setText(Decimal(o().Gradient));
  UserSeedText->setText(Int(o().UserSeedValue));
  FrequencyText->setText(Int(o().DecayPeriod));
  SelectOption(VEGNrgType, o().VegNrgType);
  FWidthLab->setText(Int(o().FieldWidth));
  FHeightLab->setText(Int(o().FieldHeight));
  ToroidCheck->setChecked(o().Toroid != kFalse);
  TopDownCheck->setChecked(o().TopDown != kFalse);
  RightLeftCheck->setChecked(o().RightLeft != kFalse);
  Pondcheck->setChecked(o().PondMode != kFalse);
  // Set here as well as in the handler: with pond mode off and the box already unticked,
  // setChecked raises no signal and the controls would stay enabled as they were built. The corpse
  // controls further down are set directly for the same reason.
  for (QWidget* c : {static_cast<QWidget*>(Gradient), static_cast<QWidget*>(LightText),
                     static_cast<QWidget*>(LightUpDn), static_cast<QWidget*>(GradientUpDn)})
    c->setEnabled(o().PondMode != kFalse);
  CorpseCheck->setChecked(o().CorpseMode != kFalse);
  for (QWidget* c : {static_cast<QWidget*>(DecayText), static_cast<QWidget*>(DecayUpDn[0]),
                     static_cast<QWidget*>(DecayUpDn[1])})
    c->setEnabled(o().CorpseMode != kFalse);
  for (QAbstractButton* b : DecayOption->buttons()) b->setEnabled(o().CorpseMode != kFalse);
  DeselectAll(DecayOption);
  // A DecayType of 3 selects button 2, whose handler stores 3 again. Values below 1 select None,
  // and since the handler adds 1, a stored 0 is a 1 afterwards.
  SelectOption(DecayOption, o().DecayType < 1 ? 0 : o().DecayType - 1);
  UserSeed->setChecked(o().UseUserSeed != kFalse);
  UserSeedText->setEnabled(o().UseUserSeed != kFalse);
  FrequencyText->setText(Int(o().DecayPeriod));

  Prop->setText(QString::fromStdString(options::PropText(o().ExchangeFraction)));
  Fixed->setText(Int(o().ExchangeFixedNrg));
  FixUpDn->setValue(o().ExchangeFixedNrg);
  SelectOption(ExchangeGroup, o().ExchangeProp != kFalse ? 1 : 0);

  AutoSimPath->setText(FromBytes(o().AutoSimPath));
  // The minutes go into the box and the up-down separately, so that the next step starts from the
  // stored number and not from where the up-down stood before.
  AutoSimTxt->setText(Int(o().AutoSimMinutes));
  AutoSimUpDn->setValue(o().AutoSimMinutes);
  AutoRobPath->setText(FromBytes(o().AutoRobPath));
  AutoRobTxt->setText(Int(o().AutoRobMinutes));
  AutoRobUpDn->setValue(o().AutoRobMinutes);
  StripMutationsCheck->setChecked(o().StripMutations != kFalse);
  DeleteOldFiles->setChecked(o().DeleteOldFiles != kFalse);
  DeleteOldBotFilesCheck->setChecked(o().DeleteOldBotFiles != kFalse);

  const int position = options::MutSlidePosition(o().MutMultiplier);
  {
    // The slider can show powers of two only. Unblocked, its handler would replace a stored
    // multiplier of 3 by the nearest position's power of two. The label is written from the real
    // multiplier instead.
    const QSignalBlocker block(MutSlide);
    MutSlide->setValue(position);
  }
  MutLab->setText(QString::fromStdString(options::MutLabFill(o().MutMultiplier, position)));
  MutOscill->setChecked(o().MutOscill != kFalse);
  CyclesHi->setText(Int(o().CyclesHi));
  CyclesLo->setText(Int(o().CyclesLo));

  DBName->setText(FromBytes(o().DBName));
  DBEnable->setChecked(o().DBEnable != kFalse);
  DBExcludeVegs->setChecked(o().DBExcludeVegs != kFalse);

  IntName->setText(FromBytes(w_.internet.Nickname));
  IntFolder->setText(FromBytes(w_.internet.FtpFolder));
  FtpSrv->setText(FromBytes(w_.internet.FtpServer));
  // The password box is never filled from the stored secret.
  Loginname->setText(FromBytes(w_.internet.FtpLogin));
  MaxNRGText->setText(Int(o().VegNrg));

  // The contest and restart flags are copied from the settings to the world before the boxes are
  // set, so the boxes, their handlers and the world start from the same value.
  w_.contest.ContestMode = o().F1Conditions;
  F1Check->setChecked(w_.contest.ContestMode != kFalse);
  w_.restarts.RestartWhenDead = o().RestartSim;
  RestartSimCheck->setChecked(w_.restarts.RestartWhenDead != kFalse);
  ContestsUpDn->setValue(w_.contest.ContestRounds != 0 ? w_.contest.ContestRounds : 5);
  ContestsText->setText(Int(w_.contest.ContestRounds));
  w_.contest.ContestPeriod = 10;
  GravityCombo->setEditText(FromBytes(options::GravityText(o().YGravity)));

  // Selecting the stored kinds runs OnFluidSolid and OnCostPreset, which can write the physics and
  // cost values. The friction and drag texts are therefore taken from the settings afterwards, so
  // that the boxes show what is then in force.
  SelectOption(FluidSolidRadio, o().FluidSolid);
  SelectOption(CostRadio, o().CostPreset);
  FrictionCombo->setEditText(FromBytes(options::FrictionText(o())));
  BrownianCombo->setEditText(FromBytes(options::BrownianText(o().Brownian)));
  EfficiencyCombo->setEditText(FromBytes(options::EfficiencyText(o().BangEfficiency)));
  DragCombo->setEditText(FromBytes(options::DragText(o())));

  MaxVelSlider->setValue(model::RoundToInt32(o().MaxVel));
  // Rounded instead of cut off: a fraction such as 0.29 has no exact float, and its product with
  // 100 may fall just short of 29. The elasticity below is rounded for the same reason.
  BodyNrgDist->setValue(model::RoundToInt32(o().BodyNrgDist * 100.0f));
  ChartInterval->setText(Int(o().ChartInterval));
  CustomWaste->setText(Int(o().WasteThreshold));
  Elasticity->setValue(model::RoundToInt32(o().Elasticity * 10.0f));
  // The slider's handler sets the tooltip too, but it does not run when the slider already stands
  // at this position, as at 0 on the first fill.
  Elasticity->setToolTip(Decimal(o().Elasticity));
  FixBotRadius->setChecked(o().FixBotRadius != kFalse);

  // The cost multiplier that the running simulation adjusts is shown and committed live.
  o().Costs[model::CostX] = w_.SimOpts.Costs[model::CostX];

  w_.optionsform.CurrSpec = -1;
  species_->ClearSpeciesControls();
  // The script entries and the list come from the world, not from the working settings, so they
  // are read anew at each fill and show scripts added or removed elsewhere.
  FillScriptCombos();
  ListScripts();
  species_->RepaintSpecList();
}

}  // namespace ui
