/*
 * Shows the contest model in a fixed-size window and hands a click on a row's button to the
 * contest code. The model in w_.contest.Contest_Form is the one source of truth: Sync copies it
 * into the widgets, while a click or a close writes the choice or the hidden state back into it.
 * After a click the contest code may have changed the model, so Option1_Click ends with another
 * Sync. Texts in the model are bytes and go through FromBytes on their way to the labels.
 */
#include "ui/sharing/contest_form.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <exception>

#include "engine/robot_table.h"
#include "model/world.h"
#include "sharing/contest.h"
#include "ui/main/qt_prompt.h"
#include "ui/main/renderer.h"
#include "ui/main/twips.h"

namespace ui {

namespace {

// The window is 5000 x 2700 twips from edge to edge; this is what is left inside its frame.
constexpr int kClientWidth = 5000 - 120;
constexpr int kClientHeight = 2700 - 465;

QFont BoldFont(const QFont& base, const QString& family = QString()) {
  QFont f = base;
  if (!family.isEmpty()) f.setFamily(family);
  f.setPointSizeF(8.25);
  f.setBold(true);
  return f;
}

}  // namespace

Contest_Form::Contest_Form(model::World& w, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint),
      w_(w), group_(new QButtonGroup(this)) {
  setWindowTitle("Contest Results");
  QPalette back = palette();
  back.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
  setPalette(back);
  setAutoFillBackground(true);
  setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));

  QFont small = font();
  small.setPointSizeF(8.0);
  // Set before the labels are made, because label() measures captions in the font they inherit
  // from this window.
  setFont(small);
  auto label = [this](const QString& text, QRect at, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(text, this);
    l->setTextFormat(Qt::PlainText);  // species names come from files
    l->setGeometry(at);
    l->setAlignment(align);
    // A caption wider than its place in this font keeps all its letters.
    if (!text.isEmpty() && l->sizeHint().width() > at.width()) l->resize(l->sizeHint().width(), at.height());
    return l;
  };
  label("Round", TwipRect(720, 0, 495, 255));
  contests_ = label("1", TwipRect(1320, 0, 495, 255), Qt::AlignCenter);
  label("of", TwipRect(2040, 0, 255, 255));
  maxrounds_ = label("5", TwipRect(2520, 0, 735, 255));
  label("Robot Name", TwipRect(600, 240, 1335, 255));
  label("Wins", TwipRect(2640, 240, 615, 255));
  label("Population", TwipRect(3240, 240, 855, 255));
  QLabel* insta = label("InstaWin", TwipRect(4140, 240, 675, 195));
  insta->setToolTip("Give this round to this robot.");
  winner1_ = label("", TwipRect(120, 480, 975, 255));
  winner1_->setFont(BoldFont(font(), "MS Sans Serif"));
  winner_ = label("", TwipRect(1200, 480, 3375, 255));

  group_->setExclusive(true);
  // Index 0 means that no row is chosen. An exclusive group does not let its checked button simply
  // be unchecked, so checking button 0 is what releases buttons 1 to 5.
  for (int k = 0; k <= 5; ++k) {
    auto* b = new QPushButton(k > 0 ? "W" : "", this);
    b->setCheckable(true);
    b->setFocusPolicy(Qt::NoFocus);
    group_->addButton(b, k);
    option1_[static_cast<size_t>(k)] = b;
    if (k == 0) {
      // The button that releases the others lies beyond the window's right edge.
      b->setGeometry(TwipRect(5160, 1980, 315, 255));
      b->hide();
      b->setChecked(true);
      continue;
    }
    // Rows stand 240 twips apart: row 1 at 720, row 5 at 1680, ending at 1935 and so within the
    // client height of 2235.
    const int y = 720 + 240 * (k - 1);
    b->setGeometry(TwipRect(4260, y, 315, 255));
    robname_[static_cast<size_t>(k)] = label("Robname" + QString::number(k), TwipRect(120, y, 2535, 255));
    robname_[static_cast<size_t>(k)]->setFont(BoldFont(font(), "Arial"));
    wins_[static_cast<size_t>(k)] = label("Wins" + QString::number(k), TwipRect(2760, y, 735, 255));
    pop_[static_cast<size_t>(k)] = label("0", TwipRect(3600, y, 615, 255));
  }
  // idClicked comes from clicks and not from setChecked, so Sync can check a button without
  // running the contest command again.
  connect(group_, &QButtonGroup::idClicked, this, [this](int id) { Option1_Click(id); });
}

void Contest_Form::Sync() {
  const model::ContestFormModel& f = w_.contest.Contest_Form;
  contests_->setText(FromBytes(f.Contests));
  maxrounds_->setText(FromBytes(f.Maxrounds));
  winner1_->setText(FromBytes(f.Winner1));
  winner_->setText(FromBytes(f.Winner));
  // Rows count from 1 to match the button ids; slot 0 of the label arrays stays null. kContestRows
  // must not exceed 5, the last slot.
  for (int k = 1; k <= model::kContestRows; ++k) {
    const model::ContestFormModel::Row& row = f.rows[static_cast<size_t>(k)];
    QLabel* name = robname_[static_cast<size_t>(k)];
    name->setText(FromBytes(row.name));
    QPalette p = name->palette();
    p.setColor(QPalette::WindowText, BgrColor(row.color));
    name->setPalette(p);
    wins_[static_cast<size_t>(k)]->setText(FromBytes(row.wins));
    pop_[static_cast<size_t>(k)]->setText(FromBytes(row.pop));
    option1_[static_cast<size_t>(k)]->setVisible(row.button);
  }
  // A selection outside 0 to kContestRows falls back to button 0, which keeps the array index
  // valid.
  const int selected = f.selected >= 0 && f.selected <= model::kContestRows ? f.selected : 0;
  option1_[static_cast<size_t>(selected)]->setChecked(true);
  if (f.visible != isVisible()) setVisible(f.visible);
  // The contest code runs inside a cycle: paint now rather than at the next event.
  if (isVisible()) repaint();
}

void Contest_Form::Option1_Click(int index) {
  // Stored before the command runs, so the contest code and the Sync below both see the new
  // choice.
  w_.contest.Contest_Form.selected = static_cast<int16_t>(index);
  try {
    sharing::Option1_Click(w_, static_cast<int16_t>(index), engine::KillRobot);
  } catch (const std::exception& e) {
    // The exception ends here as a message, since this runs as a slot and must not throw into Qt's
    // event loop. The Sync below still follows, showing whatever state the command left.
    w_.Ask().Message(std::string("Error. ") + e.what());
  }
  Sync();
}

void Contest_Form::closeEvent(QCloseEvent* e) {
  // Without this the model would still ask for a visible window, and the next Sync would bring the
  // closed window back.
  w_.contest.Contest_Form.visible = false;
  e->accept();
}

}  // namespace ui
