/*
 * Builds the family-ties dialog and turns its buttons into calls of inspect::score, whose mode
 * argument decides between counting, marking and collecting the lines of the tree. The number goes
 * to label3_, while redraws and overlay lines go to the field through FieldLink. The selection is
 * not kept here, so a button press reads w_.SelectedRobot afresh. FamilyWindow holds the dialog in
 * a QPointer and allows one at a time.
 */
#include "ui/inspect/family_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include "inspect/info_format.h"
#include "model/world.h"
#include "ui/inspect/form_parts.h"
#include "ui/main/localise.h"
#include "ui/main/qt_prompt.h"
#include "ui/main/twips.h"

namespace ui {

namespace {

// The place is relative to the parent, which owns the button. Auto-default is off because Enter
// could otherwise press a push button of a QDialog, for example while a number is typed in the
// spinner.
QPushButton* AddButton(QWidget* parent, const char* name, const char* text, int tag, QRect place) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setGeometry(place);
  b->setAutoDefault(false);
  SetTag(*b, tag);
  return b;
}

}  // namespace

parentele::parentele(model::World& w, FieldLink& link, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      w_(w), link_(link) {
  setObjectName("parentele");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Parentele");
  SetTag(*this, 9010);
  setFont(SansFont());
  setFixedSize(TwipsToPixels(5220), TwipsToPixels(2790));

  auto* frame = new QGroupBox(this);
  frame->setObjectName("Frame2");
  frame->setGeometry(TwipRect(60, 0, 5100, 2715));
  SetTag(*AddLabel(frame, "Label1", "Discendenti :", SansFont(), TwipRect(270, 300, 930, 255)), 9011);
  label3_ = AddLabel(frame, "Label3", "0", SansFont(), TwipRect(1320, 300, 555, 255));
  connect(AddButton(frame, "Command4", "calcola", 9012, TwipRect(1890, 255, 975, 315)), &QPushButton::clicked, this,
          [this] { Command4_Click(); });
  // The generations: a spinner with its number beside it.
  upDown1_ = new QSpinBox(frame);
  upDown1_->setObjectName("UpDown1");
  upDown1_->setRange(0, 10);
  upDown1_->setSingleStep(1);
  upDown1_->setValue(1);
  upDown1_->setAlignment(Qt::AlignRight);
  upDown1_->setGeometry(TwipRect(3045, 255, 690, 300));
  SetTag(*AddLabel(frame, "Label2", "generazioni", SansFont(), TwipRect(3780, 285, 975, 255)), 9013);
  connect(AddButton(frame, "Command1", "Evidenzia discendenti", 9014, TwipRect(1365, 735, 2070, 375)),
          &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(AddButton(frame, "Command2", "Mostra tutta la linea di parentele", 9015, TwipRect(1155, 1575, 2535, 375)),
          &QPushButton::clicked, this, [this] { Command2_Click(); });
  SetTag(*AddLabel(frame, "Label4", "genitore", SansFont(), TwipRect(1365, 2310, 645, 225)), 9016);
  SetTag(*AddLabel(frame, "Label5", "figlio", SansFont(), TwipRect(3045, 2310, 435, 225)), 9017);

  // Runs once the labels and buttons exist and carry their tags; the count that follows replaces
  // the initial 0 in label3_.
  LocaliseForm(*this);
  CountDescendants();
}

int16_t parentele::Generations() const { return inspect::GenerationsOf(static_cast<int16_t>(upDown1_->value())); }

void parentele::CountDescendants() {
  const double s = inspect::score(w_, w_.SelectedRobot, 1, Generations(), inspect::kScoreCount);
  label3_->setText(QString::fromStdString(inspect::RoundedNumberForm(s)));
}

void parentele::Command4_Click() { CountDescendants(); }

void parentele::Command1_Click() {
  inspect::FamilyDrawing drawing;
  // Marks to the same depth as the count and refreshes the label too; score reports through
  // drawing whether the robots need drawing again.
  const double s = inspect::score(w_, w_.SelectedRobot, 1, Generations(), inspect::kScoreMark, &drawing);
  label3_->setText(QString::fromStdString(inspect::RoundedNumberForm(s)));
  if (drawing.redrawRobots) link_.Call(link_.RedrawMarked);
}

// Goes down with a fixed 1000 instead of the spinner's number and drops the returned value, so the
// label keeps its last count.
void parentele::Command2_Click() {
  inspect::FamilyDrawing drawing;
  inspect::score(w_, w_.SelectedRobot, 1, 1000, inspect::kScoreFullTree, &drawing);
  // This entry takes an argument, so FieldLink::Call does not fit and the empty case is tested
  // here.
  if (link_.DrawOverlay) link_.DrawOverlay(drawing);
}

void parentele::paintEvent(QPaintEvent* e) {
  QDialog::paintEvent(e);
  // The sunken separator and the legend of the family tree: the parent's half of a line grey,
  // the child's half white, between two yellow squares.
  QPainter p(this);
  // The dialog paints in its own coordinates, so at() adds the frame's 60 twips: at(420, 1320)
  // lies 480 twips from the left edge.
  const QPoint frame = TwipPoint(60, 0);
  auto at = [&](int x, int y) { return frame + TwipPoint(x, y); };
  const QColor workspace(171, 171, 171);
  p.setPen(palette().color(QPalette::Base));
  p.drawLine(at(420, 1320), at(4515, 1320));
  p.setPen(workspace);
  p.drawLine(at(450, 1350), at(4545, 1350));
  p.setPen(QPen(QColor(128, 128, 128), 2));
  p.drawLine(at(1050, 2205), at(2415, 2205));
  p.setPen(QPen(Qt::white, 2));
  p.drawLine(at(2415, 2205), at(3885, 2205));
  // The squares come after the lines so that their fill covers the grey line's start: the left one
  // spans 840 to 1065 and the line begins at 1050. The right one starts at 3885, where the white
  // line ends.
  p.setPen(Qt::black);
  p.setBrush(QColor(255, 255, 0));
  p.drawRect(QRect(at(840, 2100), QSize(TwipsToPixels(225), TwipsToPixels(225))));
  p.drawRect(QRect(at(3885, 2100), QSize(TwipsToPixels(225), TwipsToPixels(225))));
}

void FamilyWindow::mostra() {
  if (form_ != nullptr) return;  // already open
  form_ = new parentele(w_, link_, owner_);
  form_->CountDescendants();
  ExecAboveEveryWindow(*form_);
}

void DrawFamilyLines(model::FieldCanvas& field, const inspect::FamilyDrawing& drawing) {
  for (const inspect::FieldLine& l : drawing.lines) field.FieldLine(l.x1, l.y1, l.x2, l.y2, l.color);
}

}  // namespace ui
