/*
 * Shows the working species on the left and the selected one's starting properties on the right,
 * with options::SpeciesTabModel holding the list, the current species and the edits. Picking a row
 * goes through SelectEntry, which makes that species current in the model and then fills the
 * widgets from its record. User edits travel the other way, from widget signals to model calls.
 * The number boxes and tick boxes signal when code sets them too, so the model must be on the
 * right species before they are filled. Code that changes the list or its selection blocks the
 * list's signals, so it never loads properties by accident.
 */
#include "ui/options/species_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "model/numeric.h"
#include "model/world.h"
#include "ui/main/localise.h"
#include "ui/main/qt_prompt.h"
#include "ui/main/renderer.h"
#include "ui/main/twips.h"
#include "ui/options/colour_picker.h"
#include "ui/options/placement_editor.h"
#include "ui/options/subdialogs.h"
#include "ui/options/up_down.h"

namespace ui {

using Switch = options::SpeciesTabModel::Switch;

// The outline preview: a circle 645 twips across in the species' colour, with the three lines
// that join the four points of the outline.
class SkinPreview : public QWidget {
 public:
  static constexpr int kCircle = 645;  // twips
  explicit SkinPreview(QWidget* parent) : QWidget(parent) {
    setObjectName("Cerchio");
    // Two pixels more than the circle; paintEvent shifts by one, so the pen's stroke is not cut
    // off at the widget's edges.
    setFixedSize(TwipsToPixels(kCircle) + 2, TwipsToPixels(kCircle) + 2);
  }
  void SetColour(const QColor& c) {
    colour_ = c;
    update();
  }
  void SetOutline(const model::SpeciesRecord& s) {
    // Centre and scale in twips, as the outline's distances are robot units (a robot is 120
    // across): 645 / 120 rounds to 5.
    const double c = kCircle / 2.0;
    const double scale = model::RoundHalfEven(kCircle / 120.0);
    for (size_t k = 0; k < 4; ++k) {
      // Skin holds four pairs: a distance in robot units, then an angle in hundredths of a radian.
      // With distance 60 and angle 157, the point lies 60 * 5 = 300 twips from the centre at 1.57
      // rad, so at about (322.7, 622.5) twips. Widget y grows downwards, which puts it below the
      // centre.
      const double d = s.Skin[2 * k];
      const double a = s.Skin[2 * k + 1] / 100.0;
      points_[k] = QPointF(c + d * scale * std::cos(a), c + d * scale * std::sin(a)) / kTwipsPerPixel;
    }
    // Until the first outline is set, the four points are all zero and only the circle is painted.
    hasOutline_ = true;
    update();
  }
  QColor Colour() const { return colour_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(1, 1);
    p.setPen(QPen(colour_, 1));
    p.setBrush(Qt::NoBrush);
    const double d = kCircle / static_cast<double>(kTwipsPerPixel);
    p.drawEllipse(QRectF(0, 0, d, d));
    if (hasOutline_) {
      // The chain stays open: the fourth point is not joined back to the first.
      p.drawLine(points_[0], points_[1]);
      p.drawLine(points_[1], points_[2]);
      p.drawLine(points_[2], points_[3]);
    }
  }

 private:
  QColor colour_ = Qt::black;
  std::array<QPointF, 4> points_{};
  bool hasOutline_ = false;
};

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& text, int tag = 0) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  // Push buttons inside a dialog are auto-default in Qt; turning that off keeps Enter in a text
  // box from pressing one of them.
  b->setAutoDefault(false);
  // A tag of 0, the default, means the button gets none.
  if (tag > 0) SetTag(*b, tag);
  return b;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text, int tag = 0) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  // Without this the label would guess the format and could render text that looks like markup.
  l->setTextFormat(Qt::PlainText);
  if (tag > 0) SetTag(*l, tag);
  return l;
}

}  // namespace

SpeciesTab::SpeciesTab(model::World& w, QWidget* parent) : QWidget(parent), w_(w), model_(w) {
  setObjectName("SpeciesTab");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 8, 8, 8);
  row->setSpacing(10);
  row->addLayout(BuildList(), 0);
  // This creates frame1_, so it must run before the frame is added to the row.
  BuildProperties();
  row->addWidget(frame1_, 1);
}

// The returned layout has no parent yet; the constructor's addLayout gives it one, and with it an
// owner.
QVBoxLayout* SpeciesTab::BuildList() {
  auto* column = new QVBoxLayout;
  column->setSpacing(4);
  column->addWidget(Label(this, "Label1", "Loaded species", 2002));
  specList_ = new QListWidget(this);
  specList_->setObjectName("SpecList");
  specList_->setMinimumWidth(TwipsToPixels(3600));
  column->addWidget(specList_, 3);

  auto* buttons = new QGridLayout;
  buttons->setSpacing(4);
  QPushButton* add = Button(this, "AddSpec", "Add species", 2003);
  QPushButton* dup = Button(this, "DuplicaButt", "Duplicate Species", 2006);
  QPushButton* del = Button(this, "DelSpec", "Delete species", 2004);
  QPushButton* clear = Button(this, "ClearSpec", "Delete all", 2005);
  buttons->addWidget(add, 0, 0);
  buttons->addWidget(dup, 0, 1);
  buttons->addWidget(del, 1, 0);
  buttons->addWidget(clear, 1, 1);
  column->addLayout(buttons);

  column->addSpacing(6);
  column->addWidget(Label(this, "Label36", "Comments on the species", 2100));
  commentBox_ = new QPlainTextEdit(this);
  commentBox_->setObjectName("CommentBox");
  commentBox_->setReadOnly(true);
  commentBox_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  column->addWidget(commentBox_, 2);

  // A selection by the user, with the mouse or the keys. Code fills the list with its signals
  // blocked. A click on the entry already shown selects it again when the dialog has meanwhile
  // cleared the selection of the properties. Nothing the user does empties the selection (a
  // click below the entries, a control-click on the selected one): the species stays selected,
  // so the properties always edit the species they name.
  specList_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(specList_, &QListWidget::itemSelectionChanged, this, [this] {
    const QList<QListWidgetItem*> chosen = specList_->selectedItems();
    if (chosen.isEmpty()) {
      KeepSelection();
      return;
    }
    SelectEntry(specList_->row(chosen.front()));
  });
  connect(specList_, &QListWidget::clicked, this, [this](const QModelIndex& i) {
    // A click that has just changed the selection finds its row already current here, so the
    // properties are not loaded twice.
    if (i.row() != model_.CurrSpec()) SelectEntry(i.row());
  });
  connect(add, &QPushButton::clicked, this, [this] {
    // The size before the call is how AfterAdding tells whether a species was really added.
    const size_t before = model_.SpecList().size();
    model_.AddSpec_Click();
    AfterAdding(before);
  });
  connect(dup, &QPushButton::clicked, this, [this] {
    const size_t before = model_.SpecList().size();
    model_.DuplicaButt_Click();
    AfterAdding(before);
  });
  connect(del, &QPushButton::clicked, this, [this] {
    if (model_.ListIndex() < 0) return;
    model_.DelSpec_Click();
    ShowList();
    // ShowList may highlight another row, but with signals blocked nothing loads it, so the
    // properties stay disabled until the user picks a species.
    DisableSpeciesFrame();
  });
  connect(clear, &QPushButton::clicked, this, [this] {
    model_.ClearSpec_Click();
    ShowList();
    DisableSpeciesFrame();
  });
  return column;
}

QCheckBox* SpeciesTab::AddSwitch(const char* name, const QString& text) {
  auto* box = new QCheckBox(text, frame1_);
  box->setObjectName(name);
  return box;
}

void SpeciesTab::BuildProperties() {
  // The resource text alone is the title while no species is shown; SelectEntry appends the
  // species name to it.
  frame1_ = new QGroupBox(FromBytes(w_.ResText.Text(20011)), this);
  frame1_->setObjectName("Frame1");
  frame1_->setToolTip("2010");
  auto* grid = new QGridLayout(frame1_);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);

  // Quantity and energy: a text box with its spinner and quick buttons.
  auto numberRow = [this, grid](int r, QLabel* label, QLineEdit*& box, const char* name, int step, int lo, int hi,
                                std::initializer_list<int> quick, const char* quickName) {
    grid->addWidget(label, r, 0);
    box = new QLineEdit(frame1_);
    box->setObjectName(name);
    box->setFixedWidth(TwipsToPixels(900));
    auto* spin = new UpDown(lo, hi, step, lo, frame1_);
    spin->setObjectName(QString(name) + "UpDn");
    spin->setBuddy(box);
    // The click handlers run long after this function has returned, so they capture the box's
    // pointer by value.
    QLineEdit* target = box;
    auto* edit = new QHBoxLayout;
    edit->setSpacing(1);
    edit->addWidget(box);
    edit->addWidget(spin);
    edit->addStretch(1);
    grid->addLayout(edit, r, 1);
    auto* quickRow = new QHBoxLayout;
    quickRow->setSpacing(2);
    for (int v : quick) {
      QPushButton* b = Button(frame1_, quickName, QString::number(v));
      // Every quick button is as wide as the same sample text, whatever its own number.
      b->setFixedWidth(b->fontMetrics().horizontalAdvance("300000"));
      // Setting the text emits textChanged, so a quick button reaches the model by the same path
      // as typing.
      connect(b, &QPushButton::clicked, this, [target, v] { target->setText(QString::number(v)); });
      quickRow->addWidget(b);
    }
    quickRow->addStretch(1);
    grid->addLayout(quickRow, r, 2, 1, 2);
  };
  numberRow(0, Label(frame1_, "Label2", "Individuals", 2011), specQty_, "SpecQty", 1, 0, 200, {5, 15, 30, 0}, "IndNum");
  numberRow(1, Label(frame1_, "Label6", "Starting energy", 2012), specNrg_, "SpecNrg", 500, 10, 32000,
            {3000, 5000, 30000}, "InNrg");
  // textChanged also fires when SelectEntry sets the text, which sends the shown number back to
  // the model. That is harmless only because the species being shown is already the current one.
  connect(specQty_, &QLineEdit::textChanged, this, [this](const QString& t) { model_.SpecQty_Change(ToBytes(t)); });
  connect(specNrg_, &QLineEdit::textChanged, this, [this](const QString& t) { model_.SpecNrg_Change(ToBytes(t)); });

  // The switches, in the order of SpeciesTabModel::Switch, then "Disable Mutations".
  switches_ = {AddSwitch("SpecVeg", "Vegetable (autotrof)"),
               AddSwitch("BlockSpec", "Fixed in place"),
               AddSwitch("DisableVisionCheck", "Disable Vision"),
               AddSwitch("DisableDNACheck", "Disable DNA Execution"),
               AddSwitch("DisableMovementSysvarsCheck", "Disable Voluntary Movement"),
               AddSwitch("DisableReproductionCheck", "Disable Reproduction"),
               AddSwitch("VirusImmuneCheck", "Virus Immune")};
  mutEnabledCheck_ = AddSwitch("MutEnabledCheck", "Disable Mutations");
  auto* boxes = new QGridLayout;
  boxes->setHorizontalSpacing(16);
  boxes->setVerticalSpacing(2);
  // Screen order, which differs from the Switch order: two columns of four, filled downwards.
  // Entry 5, for example, is switches_[3] ("Disable DNA Execution") and lands in row 5 % 4 = 1,
  // column 5 / 4 = 1.
  const std::array<QCheckBox*, 8> order = {switches_[0], switches_[1], switches_[6], mutEnabledCheck_,
                                           switches_[2], switches_[3], switches_[4], switches_[5]};
  for (size_t i = 0; i < order.size(); ++i) boxes->addWidget(order[i], static_cast<int>(i % 4), static_cast<int>(i / 4));
  grid->addLayout(boxes, 2, 0, 1, 4);
  for (size_t i = 0; i < switches_.size(); ++i) {
    // The array index is cast straight to the enum, so switches_ has to keep the enum's order; a
    // box out of place would edit another property.
    const Switch which = static_cast<Switch>(i);
    connect(switches_[i], &QCheckBox::toggled, this, [this, which](bool on) { model_.SwitchClicked(which, on); });
  }
  connect(mutEnabledCheck_, &QCheckBox::toggled, this, [this](bool on) {
    if (model_.CurrSpec() < 0) return;
    model_.MutEnabledCheck_Click(on);
    // The rates cannot be opened while mutations are disabled. Since toggled fires for setChecked
    // too, showing a species also brings this button into step.
    mutRatesBut_->setEnabled(!on);
  });

  // Colour and mutation rates.
  grid->addWidget(Label(frame1_, "Label5", "Colour", 2015), 3, 0);
  specCol_ = new QComboBox(frame1_);
  specCol_->setObjectName("SpecCol");
  for (std::string_view name : options::ColourEntryNames())
    specCol_->addItem(FromBytes(name));
  grid->addWidget(specCol_, 3, 1);
  mutRatesBut_ = Button(frame1_, "MutRatesBut", "Mutation rates", 2016);
  grid->addWidget(mutRatesBut_, 3, 2, 1, 2, Qt::AlignLeft);
  // Only the user's choice runs this: a selection shows the species' entry without it.
  connect(specCol_, &QComboBox::activated, this, [this](int entry) {
    if (model_.CurrSpec() < 0) return;
    // The model is handed the colour picker as a callback, so it needs no knowledge of the
    // widgets.
    model_.SpecCol_Click(entry, [this](int32_t c) { return PickColour(c, this); });
    // The colour is read back from the record, as the list entry alone does not tell which colour
    // was stored.
    if (const model::SpeciesRecord* s = model_.Current()) ShowColour(s->Color);
  });
  connect(mutRatesBut_, &QPushButton::clicked, this, [this] {
    if (model_.CurrSpec() < 0) {
      w_.Ask().Message(std::string(options::kSelectSpeciesFirst));
      return;
    }
    ShowMutationRatesDialog(w_, model_.CurrSpec(), this);
  });

  // The outline and the starting position.
  auto* frame6 = new QGroupBox("Skin", frame1_);
  frame6->setObjectName("Frame6");
  SetTag(*frame6, 2121);
  auto* skin = new QVBoxLayout(frame6);
  cerchio_ = new SkinPreview(frame6);
  skin->addWidget(cerchio_, 0, Qt::AlignHCenter);
  QPushButton* change = Button(frame6, "SkinChange", "Change", 2120);
  skin->addWidget(change, 0, Qt::AlignHCenter);
  skin->addStretch(1);
  grid->addWidget(frame6, 4, 0, 1, 2, Qt::AlignTop | Qt::AlignLeft);
  connect(change, &QPushButton::clicked, this, [this] {
    if (model_.CurrSpec() < 0) return;
    // The model changes the record first; the preview is then redrawn from that record.
    model_.SkinChange_Click();
    DrawSkinPreview(model_.CurrSpec());
  });

  auto* position = new QVBoxLayout;
  position->setSpacing(4);
  position->addWidget(Label(frame1_, "Label4", "Starting position", 2014));
  ipb_ = new PlacementEditor(frame1_);
  position->addWidget(ipb_);
  QPushButton* reset = Button(frame1_, "PosReset", "Reset");
  position->addWidget(reset, 0, Qt::AlignLeft);
  position->addStretch(1);
  grid->addLayout(position, 4, 2, 1, 2, Qt::AlignTop | Qt::AlignLeft);
  connect(ipb_, &PlacementEditor::dropped, this, [this](const options::PlacementFractions& f) { model_.SetPlacement(f); });
  // Reset restores the editor's rectangle and returns its fractions, which are stored just as
  // those of a finished drag are.
  connect(reset, &QPushButton::clicked, this, [this] { model_.SetPlacement(ipb_->Reset()); });

  grid->setColumnStretch(3, 1);
  grid->setRowStretch(5, 1);
}

// ---- routines of the options dialog ----

void SpeciesTab::datatolist() {
  model_.datatolist();
  ShowList();
}

void SpeciesTab::FillSpecList(int count) {
  model_.FillSpecList(count);
  ShowList();
}

bool SpeciesTab::additem(const std::string& path) {
  const size_t before = model_.SpecList().size();
  const bool added = model_.additem(path) == options::SpeciesTabModel::AddResult::Added;
  // Called whatever the result was: when nothing was added the sizes match and it returns at once.
  AfterAdding(before);
  return added;
}

// Only the records change here; the widgets are not refreshed, even if the target slot is the one
// shown.
void SpeciesTab::duplitem(int16_t from, int16_t to) { model_.duplitem(from, to); }

void SpeciesTab::ClearSpeciesControls() {
  // This comes first because unticking the boxes below calls SwitchClicked; the species shown
  // until now must no longer be current by then.
  model_.ClearCurrent();
  for (QCheckBox* box : switches_) box->setChecked(false);
  // No species is selected: the properties name none and take no edits until one is.
  {
    // Clearing the selection would otherwise run the handler that answers an emptied selection.
    const QSignalBlocker block(specList_);
    specList_->clearSelection();
  }
  frame1_->setTitle(FromBytes(w_.ResText.Text(20011)));
  DisableSpeciesFrame();
}

void SpeciesTab::RepaintSpecList() { specList_->update(); }

void SpeciesTab::DragInit() { ipb_->DragInit(); }

void SpeciesTab::DragEnd() { ipb_->DragEnd(); }

void SpeciesTab::EnableSpeciesFrame() { frame1_->setEnabled(true); }

// Disabling the group box disables every widget inside it, so no property needs handling on its
// own.
void SpeciesTab::DisableSpeciesFrame() { frame1_->setEnabled(false); }

// ---- the tab's own steps ----

void SpeciesTab::ShowList() {
  // Clearing the list and setting the current row both change the selection; unblocked, each would
  // run the selection handler during the refill.
  const QSignalBlocker block(specList_);
  specList_->clear();
  for (const std::string& name : model_.SpecList()) specList_->addItem(FromBytes(name));
  // With a ListIndex of -1 the refilled list shows no selection.
  if (model_.ListIndex() >= 0) specList_->setCurrentRow(model_.ListIndex());
  specList_->update();
}

void SpeciesTab::AfterAdding(size_t listedBefore) {
  if (model_.SpecList().size() == listedBefore) return;
  // The index is taken before the refill and handed to the model again after it, so the refill
  // leaves the choice as the model had it.
  const int index = model_.ListIndex();
  ShowList();
  model_.SetListIndex(index);
  // The new species' outline is drawn in the preview.
  DrawSkinPreview(static_cast<int>(model_.SpecList().size()) - 1);
}

void SpeciesTab::KeepSelection() {
  const int selected = model_.CurrSpec();
  // With no current species, or one beyond the listed rows, there is nothing to put back and the
  // selection stays empty.
  if (selected < 0 || selected >= specList_->count()) return;
  const QSignalBlocker block(specList_);
  // The explicit command is needed because a control-click can deselect a row that remains the
  // current one; ClearAndSelect selects it again even so.
  specList_->setCurrentRow(selected, QItemSelectionModel::ClearAndSelect);
}

void SpeciesTab::SelectEntry(int row) {
  EnableSpeciesFrame();
  // Any drag on the placement editor ends before the species changes, so it cannot carry over to
  // the next one's rectangle.
  DragEnd();
  // Must precede the filling below: the text and tick boxes report their new values to the model,
  // which applies them to the current species. Done later, the new values would go to the species
  // shown before.
  if (!model_.Select(row)) return;
  const model::SpeciesRecord& s = *model_.Current();
  DrawSkinPreview(model_.CurrSpec());
  {
    const QSignalBlocker block(specCol_);
    // An index outside the colour entries becomes -1, which leaves the combo box with no entry
    // chosen.
    specCol_->setCurrentIndex(s.ColorIndex >= 0 && s.ColorIndex < options::kColourEntries ? s.ColorIndex : -1);
  }
  frame1_->setTitle(FromBytes(w_.ResText.Text(20011) + s.Name));
  specQty_->setText(FromBytes(model::NumberForm(s.Qty)));
  specNrg_->setText(FromBytes(model::NumberForm(s.StartNrg)));
  ShowColour(s.Color);
  // Copied out before the loop, since each setChecked that changes a box calls SwitchClicked while
  // the loop is still running. The order is again that of Switch.
  const std::array<model::Bool16, 7> on = {s.Veg, s.Fixed, s.DisableVision, s.DisableDNA,
                                            s.DisableMovementSysvars, s.DisableReproduction, s.VirusImmune};
  for (size_t i = 0; i < switches_.size(); ++i) switches_[i]->setChecked(on[i] != model::kFalse);
  // Inverted: the record stores "enabled" while the box says "Disable Mutations", so a MutEnabled
  // of kFalse shows as a tick.
  mutEnabledCheck_->setChecked(s.Mutables.MutEnabled == model::kFalse);
  commentBox_->setPlainText(FromByteLines(s.Comment));
  ipb_->ShowPlacement({s.PosLeft, s.PosTop, s.PosRight, s.PosBottom});
  frame1_->update();
}

void SpeciesTab::DrawSkinPreview(int slot) {
  // Guards the array access below; AfterAdding passes -1 if the list is empty.
  if (slot < 0 || slot >= model::kSpeciesSlots) return;
  cerchio_->SetOutline(w_.TmpOtps.Specie[static_cast<size_t>(slot)]);
}

void SpeciesTab::ShowColour(int32_t colour) { cerchio_->SetColour(BgrColor(colour)); }

}  // namespace ui
