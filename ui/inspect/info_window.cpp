/*
 * Builds the robot information window and keeps it in step with its model. The pane and count
 * buttons call the owner, which changes the model and then refreshes the widget; the widget copies
 * the model to its controls when the revision differs from the one last shown. The owner creates
 * the widget at first use, and again after an unload. The model therefore survives hiding but
 * starts afresh after an unload.
 */
#include "ui/inspect/info_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "dna/robot_dna.h"
#include "engine/reproduction.h"
#include "model/world.h"
#include "ui/inspect/form_parts.h"
#include "ui/main/localise.h"
#include "ui/main/qt_prompt.h"
#include "ui/main/twips.h"

namespace ui {

namespace {

using inspect::InfoField;
using inspect::InfoModel;

// In twips, like the measures below. The width is not fixed here: it comes from the model at each
// refresh.
constexpr int kWindowHeight = 7545;
constexpr int kValueLeft = 2100;
constexpr int kValueWidth = 795;
constexpr int kRowHeight = 240;
constexpr int kNameLeft = 1140;

// One caption and its value. The field, not the row's position, picks the slot in values_, so rows
// may be reordered; the constructor looks up some captions by captionName.
struct Row {
  int top;
  const char* captionName;
  const char* caption;
  int tag;  // 0: none
  InfoField field;
  const char* valueName;
  bool bold;
};

// The rows of values, top to bottom (tops in twips within Frame1).
constexpr Row kRows[] = {
    {240, "rfname", "Species:", 0, InfoField::robfname, "robfname", true},
    {480, "Label1", "Last Sim:", 15015, InfoField::LastOwnLab, "LastOwnLab", false},
    {720, "Rnum", "Robot array ID", 0, InfoField::robnum, "robnum", false},
    {960, "UniqueIDLabel", "Unique ID", 15999, InfoField::UniqueBotID, "UniqueBotID", true},
    {1200, "rparent", "Parent id", 15003, InfoField::robparent, "robparent", false},
    {1440, "rage", "Age", 15009, InfoField::robage, "robage", false},
    {1680, "generation", "Generation", 15005, InfoField::robgener, "robgener", false},
    {1920, "rson", "Offspring", 0, InfoField::robson, "robson", false},
    {2160, "rnrg", "Energy", 15004, InfoField::robnrg, "robnrg", false},
    {2400, "BodyLabel", "Body", 0, InfoField::robbody, "robbody", false},
    {2640, "MassLabel", "Mass", 0, InfoField::robmass, "robmass", false},
    {2880, "Label10", "Radius", 0, InfoField::RadiusLabel, "RadiusLabel", false},
    {3120, "Label9", "Velocity", 0, InfoField::VelocityLabel, "VelocityLabel", false},
    {3360, "Waste", "Waste", 0, InfoField::wasteval, "wasteval", false},
    {3600, "Label3", "Venom", 0, InfoField::robvenom, "robvenom", false},
    {3840, "Label4", "Shell", 0, InfoField::robshell, "robshell", false},
    {4080, "Label5", "Slime", 0, InfoField::robslime, "robslime", false},
    {4320, "Label7", "Poison", 0, InfoField::PoisonLabel, "PoisonLabel", false},
    {4560, "Label6", "Virus Timer", 0, InfoField::VTimerLabel, "VTimerLabel", false},
    {4920, "rmutation", "New mutations", 15006, InfoField::robmutations, "robmutations", false},
    {5160, "roverall", "Overall mutations", 15007, InfoField::robover, "robover", false},
    {5400, "totlen", "DNA length", 15012, InfoField::totlenlab, "totlenlab", false},
    {5640, "rgenes", "Number of genes", 15008, InfoField::robgene, "robgene", false},
};

// The parent owns the button, so a caller keeps the pointer only if it must change the button
// later.
QPushButton* AddButton(QWidget* parent, const char* name, const char* text, int tag, QRect place) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setFont(SansFont());
  b->setGeometry(place);
  if (tag != 0) SetTag(*b, tag);
  return b;
}

// Sets a text view's text, keeping the place it is scrolled to.
void SetPaneText(QPlainTextEdit& view, const QString& text) {
  // setPlainText goes back to the start of the text, so both positions are read first and restored
  // after. A position past the end of a shorter text is clamped to the new range.
  QScrollBar* v = view.verticalScrollBar();
  QScrollBar* h = view.horizontalScrollBar();
  const int top = v->value();
  const int left = h->value();
  view.setPlainText(text);
  v->setValue(top);
  h->setValue(left);
}

}  // namespace

// ---- the widget ----

datirob::datirob(InfoWindow& owner, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      owner_(owner) {
  setObjectName("datirob");
  setWindowTitle("Dati del robot");
  SetTag(*this, 15000);
  setFont(SansFont());

  auto* frame1 = new QGroupBox(this);
  frame1->setObjectName("Frame1");
  frame1->setGeometry(TwipRect(120, 0, 3075, 7515));
  for (const Row& row : kRows) {
    // These two rows hold text rather than numbers: the value starts at 1140 instead of 2100, is
    // wider and is left-aligned, and the caption narrows from 2040 to 1080 twips to make room.
    const bool name = row.field == InfoField::robfname || row.field == InfoField::LastOwnLab;
    QLabel* caption = AddLabel(frame1, row.captionName, row.caption, SansFont(8.25, row.bold),
                               TwipRect(60, row.top, name ? kNameLeft - 60 : kValueLeft - 60, kRowHeight));
    if (row.tag != 0) SetTag(*caption, row.tag);
    QRect place = name ? TwipRect(kNameLeft, row.top, row.field == InfoField::robfname ? 1860 : 1845, kRowHeight)
                       : TwipRect(kValueLeft, row.top, kValueWidth, kRowHeight);
    // Refresh writes through every slot, so each InfoField needs a row in kRows; one without a row
    // would leave a null label here.
    values_[static_cast<size_t>(row.field)] =
        AddLabel(frame1, row.valueName, QString(), SansFont(),
                 place, (name ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  }
  // Found by the name in kRows; the two must match, or the result is null.
  findChild<QLabel*>("UniqueIDLabel")
      ->setToolTip("The unique ID of this bot.  No other bot will ever have this number in the sim.");
  // The extra 45 twips centre the 240-high label on the 330-high button beside it: (330 - 240) /
  // 2.
  label2_ = AddLabel(frame1, "Label2", "------", SansFont(), TwipRect(kValueLeft, 6000 + 45, kValueWidth, kRowHeight),
                     Qt::AlignRight | Qt::AlignVCenter);

  connect(AddButton(frame1, "Command1", "Descendants", 15011, TwipRect(90, 6000, 1455, 330)), &QPushButton::clicked,
          this, [this] { owner_.Command1_Click(); });
  connect(AddButton(frame1, "Command3", "Open console", 0, TwipRect(90, 6360, 1455, 330)), &QPushButton::clicked,
          this, [this] { owner_.Command3_Click(); });
  connect(AddButton(frame1, "Command2", "Show activations", 0, TwipRect(90, 6720, 1455, 330)),
          &QPushButton::clicked, this, [this] { owner_.Command2_Click(); });
  connect(AddButton(frame1, "Repro", "Reproduce", 0, TwipRect(90, 7080, 1455, 330)), &QPushButton::clicked, this,
          [this] { owner_.Repro_Click(); });
  connect(AddButton(frame1, "MemoryCommand", "Memory ->", 0, TwipRect(1605, 6360, 1395, 330)),
          &QPushButton::clicked, this, [this] { owner_.MemoryCommand_Click(); });
  connect(AddButton(frame1, "dnashow", "Dna ->", 0, TwipRect(1605, 6720, 1395, 330)), &QPushButton::clicked, this,
          [this] { owner_.dnashow_Click(); });
  // Kept in a member because Refresh replaces its caption with the model's.
  mutDetails_ = AddButton(frame1, "MutDetails", "Mutation details->", 15016, TwipRect(1605, 7080, 1395, 330));
  connect(mutDetails_, &QPushButton::clicked, this, [this] { owner_.MutDetails_Click(); });

  frame2_ = new QGroupBox(this);
  frame2_->setObjectName("Frame2");
  frame2_->setGeometry(TwipRect(3240, 0, InfoModel::kDesignedFrameWidth, 7515));
  dnatext_ = new QPlainTextEdit(frame2_);
  dnatext_->setObjectName("dnatext");
  dnatext_->setReadOnly(true);
  dnatext_->setLineWrapMode(QPlainTextEdit::NoWrap);
  dnatext_->setTabStopDistance(TwipsToPixels(720));
  // Ends at 120 + 6945 = 7065, just above the check box at 7080. Refresh later changes the width
  // but keeps this height.
  dnatext_->setGeometry(TwipRect(0, 120, InfoModel::kDesignedPaneWidth, 6945));
  memoryStateCheck_ = new QCheckBox("Display memory post DNA execution but before cycle executes", frame2_);
  memoryStateCheck_->setObjectName("MemoryStateCheck");
  memoryStateCheck_->setGeometry(TwipRect(2280, 7080, 5775, 375));
  // toggled also fires when code changes the box, which is why Refresh blocks signals around
  // setChecked.
  connect(memoryStateCheck_, &QCheckBox::toggled, this, [this](bool on) { owner_.MemoryStateCheck_Click(on); });

  // On the window itself, over the frame's lower edge.
  connect(AddButton(this, "ShrinkWin", "Close details", 15017, TwipRect(3480, 7150, 1770, 240)),
          &QPushButton::clicked, this, [this] { owner_.ShrinkWin_Click(); });

  // Called once all the controls and their tags are in place. The age caption is set afterwards,
  // so it replaces whatever localising left there.
  LocaliseForm(*this);
  findChild<QLabel*>("rage")->setText("Age (cycles)");
}

// Returns at once if this revision is already on screen, so a model change that leaves the
// revision alone is not shown. shownRevision_ starts at the largest 64-bit value, so a new widget
// also draws a model at revision 0.
void datirob::Refresh() {
  const InfoModel& m = owner_.model();
  if (m.revision == shownRevision_) return;
  shownRevision_ = m.revision;
  setFixedSize(TwipsToPixels(m.windowWidth), TwipsToPixels(kWindowHeight));
  for (int f = 0; f < inspect::kInfoFieldCount; ++f) values_[static_cast<size_t>(f)]->setText(FromBytes(m.values[static_cast<size_t>(f)]));
  label2_->setText(QString::fromStdString(m.descendants));
  frame2_->resize(TwipsToPixels(m.frame2Width), frame2_->height());
  dnatext_->resize(TwipsToPixels(m.dnatextWidth), dnatext_->height());
  memoryStateCheck_->setVisible(m.memoryCheckVisible);
  {
    // Without the block, setChecked would call MemoryStateCheck_Click and write the flag back to
    // the world it was just read from.
    const QSignalBlocker block(memoryStateCheck_);
    memoryStateCheck_->setChecked(owner_.world().inspection.datirob.ShowMemoryEarlyCycle != model::kFalse);
  }
  mutDetails_->setText(QString::fromStdString(m.mutDetailsCaption));
  // An unchanged text is not set again, which spares a long layout and keeps the user's selection.
  if (m.paneText != shownPane_) {
    shownPane_ = m.paneText;
    SetPaneText(*dnatext_, FromByteLines(m.paneText));
  }
}

// The close is refused so that Form_Unload alone decides what happens; with 0 it hides the widget.
void datirob::closeEvent(QCloseEvent* e) {
  e->ignore();
  owner_.Form_Unload(0);
}

// ---- the window's owner ----

InfoWindow::InfoWindow(model::World& w, FieldLink& link, QWidget* owner) : w_(w), link_(link), owner_(owner) {}

// The widget refers back to this object, so it must not outlive it. If its Qt parent has already
// deleted it, the QPointer is null and the delete does nothing.
InfoWindow::~InfoWindow() { delete form_.data(); }

// The model is reset before the widget is built, because the first Refresh reads it. A widget that
// exists, even hidden, is returned with its model untouched.
datirob* InfoWindow::Load() {
  if (form_ == nullptr) {
    // A load starts with the values only and the early refresh off.
    model_ = inspect::InfoModel();
    w_.inspection.datirob.ShowMemoryEarlyCycle = model::kFalse;
    form_ = new datirob(*this, owner_);
    form_->Refresh();
  }
  return form_;
}

bool InfoWindow::Visible() const { return form_ != nullptr && form_->isVisible(); }

void InfoWindow::Refresh() {
  if (form_ != nullptr) form_->Refresh();
}

// Load must come first: with no widget it replaces the model, and values filled in earlier would
// be lost.
void InfoWindow::infoupdate(int16_t n) {
  Load();
  model_.infoupdate(w_, n);
  Refresh();
}

void InfoWindow::ShowDna() {
  Load();
  model_.ShowDna(w_);
  Refresh();
}

void InfoWindow::RefreshDna() {
  Load();
  model_.RefreshDna(w_);
  Refresh();
}

// Stores the count in the robot itself, so callers run it before infoupdate. An index that is
// negative or past the end of the array changes nothing.
void InfoWindow::RecountGenes() {
  const int16_t s = w_.SelectedRobot;
  if (s < 0 || static_cast<size_t>(s) >= w_.RobotArray.size()) return;
  model::Robot& r = w_.RobotArray[static_cast<size_t>(s)];
  r.gn = static_cast<int16_t>(dna::GeneCount(r.dna));
}

void InfoWindow::ShowRobotInfo() {
  Load()->show();
  RecountGenes();
  infoupdate(w_.SelectedRobot);
}

void InfoWindow::ShowOnDoubleClick() {
  Load()->show();
  RefreshDna();
  form_->raise();
  RecountGenes();
  infoupdate(w_.SelectedRobot);
}

// RefreshDna affects a pane that is already open; ShowDna comes last so that the narrow DNA pane
// is what remains. Genes are not recounted on this route.
void InfoWindow::ShowDnaFromConsole() {
  Load()->show();
  RefreshDna();
  form_->raise();
  infoupdate(w_.SelectedRobot);
  ShowDna();
}

// Does nothing without a widget. Any value but 0 deletes it, which also clears form_, so the next
// Load starts over.
void InfoWindow::Form_Unload(int16_t cancel) {
  if (form_ == nullptr) return;
  if (cancel == 0) {
    form_->hide();
    return;
  }
  delete form_.data();
}

void InfoWindow::Command1_Click() {
  model_.CountDescendants(w_);
  Refresh();
}

// Calling an empty std::function would throw, so the button does nothing until the program has set
// the handler.
void InfoWindow::Command3_Click() {
  if (openConsole) openConsole();
}

void InfoWindow::Command2_Click() {
  if (showActivations) showActivations();
}

// Redraws the field at once, as a paused simulation would bring no frame to show the result. The
// values in this window are not refreshed here.
void InfoWindow::Repro_Click() {
  engine::Reproduce(w_, -1, 50);
  link_.Call(link_.Redraw);
}

void InfoWindow::MemoryCommand_Click() {
  model_.OpenMemoryPane(w_);
  Refresh();
}

void InfoWindow::dnashow_Click() {
  model_.OpenDnaPane(w_);
  Refresh();
}

void InfoWindow::MutDetails_Click() {
  model_.OpenMutationsPane(w_);
  Refresh();
}

// Widths, check box and pane text all come from the model, so one change there and a refresh close
// the pane.
void InfoWindow::ShrinkWin_Click() {
  model_.CloseDetails();
  Refresh();
}

// Sets only the world's flag; the text on screen stays until a later update of the model.
void InfoWindow::MemoryStateCheck_Click(bool checked) {
  w_.inspection.datirob.ShowMemoryEarlyCycle = checked ? model::kTrue : model::kFalse;
}

}  // namespace ui
