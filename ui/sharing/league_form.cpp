/*
 * Draws the league table over a painted background and passes its buttons and menu commands to the
 * league code. Each command runs through Guarded, which reports a standard exception as a message
 * and then calls Sync, so the widgets match the model after success and failure alike. Sync reads
 * w_.league.LeagueForm; the two list buttons and closeEvent write to it. Rows 0 to 29 form three
 * columns of ten, and the same labels serve both the ladder and the challengers list.
 */
#include "ui/sharing/league_form.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "model/world.h"
#include "sharing/league.h"
#include "ui/main/qt_prompt.h"
#include "ui/main/twips.h"

namespace ui {

namespace {

// The area below the menu: the window is 9240 x 6500 twips from edge to edge.
constexpr int kCanvasWidth = 9240 - 120;
constexpr int kCanvasHeight = 6500 - 465 - 300;

// The hex values in the trailing comments hold their bytes in blue, green, red order: C0E0FF is
// red FF, green E0, blue C0.
const QColor kText(0xFF, 0xE0, 0xC0);       // &H00C0E0FF&
const QColor kButton(0x80, 0x40, 0x00);     // &H00004080&
const QColor kHighlight(0x80, 0x00, 0x00);  // &H00000080&

// The window's own background: dark wood with the faint lines of a ladder's rungs.
class LeagueCanvas : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0.0, QColor(0x3A, 0x1C, 0x0A));
    g.setColorAt(1.0, QColor(0x14, 0x08, 0x04));
    p.fillRect(rect(), g);
    p.setPen(QPen(QColor(0x5A, 0x30, 0x14), 1));
    // The lines begin five pixels above the first row of names and use the same 1080 start and 420
    // pitch, in twips, as the rows laid out in the constructor; change both together.
    for (int y = TwipsToPixels(1080) - 5; y < height(); y += TwipsToPixels(420)) p.drawLine(0, y, width(), y);
  }
};

// A small golden cup for the window's icon.
QIcon CupIcon() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x80, 0x50, 0x00), 1.5));
  p.setBrush(QColor(0xE8, 0xB0, 0x20));
  QPainterPath bowl;
  bowl.moveTo(7, 4);
  bowl.lineTo(25, 4);
  bowl.cubicTo(25, 16, 20, 20, 16, 20);
  bowl.cubicTo(12, 20, 7, 16, 7, 4);
  p.drawPath(bowl);
  p.drawRect(14, 20, 4, 5);
  p.drawRect(9, 25, 14, 4);
  p.setBrush(Qt::NoBrush);
  // drawArc counts in sixteenths of a degree, counterclockwise from three o'clock: starting at 90
  // and spanning 180 gives the left handle, starting at 270 the right one.
  p.drawArc(2, 6, 8, 8, 90 * 16, 180 * 16);
  p.drawArc(22, 6, 8, 8, 270 * 16, 180 * 16);
  return QIcon(pm);
}

QFont SizedFont(const QFont& base, const QString& family, double points) {
  QFont f = base;
  f.setFamily(family);
  f.setPointSizeF(points);
  f.setBold(true);
  return f;
}

QLabel* TransparentLabel(QWidget* parent, const QString& text, const QFont& font, QRect at) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);  // names come from files
  l->setFont(font);
  l->setGeometry(at);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, kText);
  // The highlight colour is only prepared here. It shows once Sync turns on autoFillBackground for
  // a highlighted row.
  p.setColor(QPalette::Window, kHighlight);
  l->setPalette(p);
  l->setAutoFillBackground(false);
  // A caption wider than its place in this font keeps all its letters.
  if (l->sizeHint().width() > at.width()) l->resize(l->sizeHint().width(), at.height());
  return l;
}

QPushButton* OptionButton(QWidget* parent, const QString& text, QRect at, const QFont& font) {
  auto* b = new QPushButton(text, parent);
  b->setCheckable(true);
  b->setFont(font);
  b->setGeometry(at);
  b->setFocusPolicy(Qt::NoFocus);
  // Pressed, the button sinks and darkens, so that it tells which list the rows show.
  b->setStyleSheet(QString("QPushButton { background: %1; color: %2; border: 3px outset %3; }"
                           "QPushButton:checked { border: 3px inset %3; background: %4; }")
                       .arg(kButton.name(), kText.name(), kButton.lighter(150).name(), kButton.darker(200).name()));
  return b;
}

}  // namespace

// A window of its owner (a modeless dialog to the window manager), so that it stays above the
// main window while the simulation runs below it.
LeagueForm::LeagueForm(model::World& w, QWidget* owner)
    : QWidget(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      w_(w), owner_(owner) {
  setWindowTitle("League Table");
  setWindowIcon(CupIcon());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* menus = new QMenuBar(this);
  QMenu* file = menus->addMenu("File");
  save_ = file->addAction("Save");
  reset_ = file->addAction("Reset");
  layout->setMenuBar(menus);
  auto* canvas = new LeagueCanvas(this);
  canvas->setFixedSize(TwipsToPixels(kCanvasWidth), TwipsToPixels(kCanvasHeight));
  layout->addWidget(canvas);
  // The window takes its size from the canvas and the menu bar and cannot be resized, so the fixed
  // positions on the canvas hold.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  const QFont option = SizedFont(font(), "MS Sans Serif", 12);
  f1Challenge_ = OptionButton(canvas, "F1 Challange League", TwipRect(300, 120, 5775, 495), option);
  challengers_ = OptionButton(canvas, "Challengers", TwipRect(6360, 120, 2655, 495), option);
  auto* group = new QButtonGroup(this);
  group->setExclusive(true);
  group->addButton(f1Challenge_);
  group->addButton(challengers_);

  const QFont name = SizedFont(font(), "Arial", 8.25);
  const QFont number = SizedFont(font(), "MS Sans Serif", 9.75);
  for (int i = 0; i < 30; ++i) {
    const int column = i / 10;
    const int y = 1080 + 420 * (i % 10);
    robname_[static_cast<size_t>(i)] =
        TransparentLabel(canvas, "Robname", name, TwipRect(420 + 3000 * column, y, 2535, 255));
    QLabel* rank = TransparentLabel(canvas, QString::number(i + 1), number, TwipRect(60 + 3000 * column, y, 255, 255));
    rank->setAlignment(Qt::AlignCenter);
    rank_[static_cast<size_t>(i)] = rank;
  }
  QLabel* current = TransparentLabel(canvas, "Current Challenger:", option, TwipRect(1860, 5340, 2475, 435));
  // Grown to fit its font, it keeps its right edge beside the challenger's name.
  current->move(TwipsToPixels(1860 + 2475) - current->width(), current->y());
  // Slot 30, just past the thirty rows, holds the challenger's name. It starts at 4440, 105 twips
  // right of the caption's edge at 4335.
  robname_[30] = TransparentLabel(canvas, "Robname", name, TwipRect(4440, 5400, 2535, 255));

  connect(f1Challenge_, &QPushButton::clicked, this, [this] {
    Guarded([this] {
      // Set before the league code runs, and read again by the Sync in Guarded to decide which of
      // the two buttons is checked.
      w_.league.LeagueForm.ladderShown = true;
      sharing::F1ChallengeOption_Click(w_);
    });
  });
  connect(challengers_, &QPushButton::clicked, this, [this] {
    Guarded([this] {
      w_.league.LeagueForm.ladderShown = false;
      sharing::ChallengersOption_Click(w_);
    });
  });
  connect(save_, &QAction::triggered, this, [this] { Guarded([this] { sharing::LeagueSave_Click(w_); }); });
  connect(reset_, &QAction::triggered, this, [this] {
    Guarded([this] {
      // Start new follows only when the reset returned true. The test of startNew_ matters because
      // calling an empty std::function throws.
      if (sharing::LeagueReset_Click(w_) && startNew_) startNew_();
    });
  });
}

void LeagueForm::Guarded(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    w_.Ask().Message(std::string("Error. ") + e.what());
  }
  // Runs after a failure too: the click has already checked a button, and the rows may be half
  // changed, so the window is brought back to what the model says.
  Sync();
}

void LeagueForm::Sync() {
  const model::LeagueFormModel& f = w_.league.LeagueForm;
  f1Challenge_->setText(FromBytes(f.F1ChallengeOption));
  (f.ladderShown ? f1Challenge_ : challengers_)->setChecked(true);
  // kLeagueRows must not exceed 30: rank_ has no more slots, and slot 30 of robname_ belongs to
  // the current challenger.
  for (int i = 0; i < model::kLeagueRows; ++i) {
    const model::LeagueFormModel::Row& row = f.rows[static_cast<size_t>(i)];
    QLabel* name = robname_[static_cast<size_t>(i)];
    name->setText(FromBytes(row.name));
    name->setAutoFillBackground(row.highlighted);  // opaque: the dark red back shows
    name->setVisible(row.visible);
    rank_[static_cast<size_t>(i)]->setVisible(row.visible);
  }
  robname_[30]->setText(FromBytes(f.CurrentChallenger));
  // Acts only on a difference, so a refresh of a window already shown does not show it again. The
  // first showing leads to showEvent, which places the window.
  if (f.visible != isVisible()) setVisible(f.visible);
  if (isVisible()) repaint();
}

void LeagueForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Show events come again after each hiding; placed_ keeps the window where the user has moved it
  // since.
  if (placed_) return;
  placed_ = true;
  // The first showing stands in the middle of the owner window.
  const QWidget* over = owner_ != nullptr ? owner_->window() : nullptr;
  // window() gives the top-level window, whose geometry is in screen coordinates even if the owner
  // is a child widget. With its centre at (600, 500) and a half size here of about (300, 200), the
  // window moves to about (300, 300).
  if (over != nullptr && over != this) move(over->geometry().center() - rect().center());
}

void LeagueForm::closeEvent(QCloseEvent* e) {
  // The model has to learn of the closing, or the next Sync, which follows every command, would
  // show the window again.
  w_.league.LeagueForm.visible = false;
  e->accept();
}

}  // namespace ui
