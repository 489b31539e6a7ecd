/*
 * Shows each robot console in its own small window and connects those windows to the console
 * model. A Consoleform holds only an id: it looks its console up each time, and passes buttons and
 * entered lines to ConsoleWindows, which runs them in the model with exceptions caught. Output
 * travels back through the model's changed callback, which queues a Refresh on the window
 * concerned. Refresh compares revision numbers, so repeated or late calls cost little. Closing a
 * window ends its console and removes it from the dispatcher's map.
 */
#include "ui/inspect/console_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <exception>

#include "model/world.h"
#include "ui/inspect/form_parts.h"
#include "ui/inspect/info_window.h"
#include "ui/main/localise.h"
#include "ui/main/twips.h"

namespace ui {

namespace {

// Sizes in twips. At this height the output field gets 2565 - 240 - 285 = 2040 twips, before
// rounding to pixels.
constexpr int kWindowWidth = 4710;
constexpr int kWindowHeight = 2565;
constexpr int kOutputTop = 240;
constexpr int kCommandHeight = 285;

enum class Glyph { Play, Pause, Cycle, Eye, Taste, Touch, Clear, Dna };

// The pictures of the bar's buttons, drawn here.
QIcon ButtonIcon(Glyph g) {
  const int w = 18, h = 14;
  // The pixmap has twice the pixels (36 by 28) at a device pixel ratio of 2, so the coordinates
  // below stay within 18 by 14 while the picture remains sharp on dense screens.
  QPixmap pm(w * 2, h * 2);
  pm.setDevicePixelRatio(2.0);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(30, 30, 30);
  p.setPen(QPen(ink, 1.2));
  switch (g) {
    case Glyph::Play: {
      p.setBrush(QColor(20, 150, 40));
      p.drawPolygon(QPolygonF({QPointF(5, 2), QPointF(14, 7), QPointF(5, 12)}));
      break;
    }
    case Glyph::Pause:
      p.setBrush(QColor(40, 70, 170));
      p.drawRect(QRectF(4.5, 2.5, 3, 9));
      p.drawRect(QRectF(10.5, 2.5, 3, 9));
      break;
    case Glyph::Cycle:
      p.setBrush(QColor(20, 150, 40));
      p.drawPolygon(QPolygonF({QPointF(3, 2), QPointF(11, 7), QPointF(3, 12)}));
      p.setBrush(ink);
      p.drawRect(QRectF(12.5, 2.5, 2, 9));
      break;
    case Glyph::Eye: {
      QPainterPath eye;
      eye.moveTo(1.5, 7);
      eye.quadTo(9, -1, 16.5, 7);
      eye.quadTo(9, 15, 1.5, 7);
      p.setBrush(Qt::white);
      p.drawPath(eye);
      p.setBrush(QColor(40, 90, 170));
      p.drawEllipse(QPointF(9, 7), 2.8, 2.8);
      break;
    }
    case Glyph::Taste:
      // A shot hitting: rays round a dot.
      p.setPen(QPen(QColor(200, 60, 20), 1.4));
      // Eight rays 45 degrees apart, from radius 3 to radius 6 around (9, 7): k = 0 runs from (12,
      // 7) to (15, 7), k = 2 from (9, 10) to (9, 13).
      for (int k = 0; k < 8; ++k) {
        const double a = k * 3.14159265 / 4;
        p.drawLine(QPointF(9 + 3 * std::cos(a), 7 + 3 * std::sin(a)), QPointF(9 + 6 * std::cos(a), 7 + 6 * std::sin(a)));
      }
      p.setBrush(QColor(200, 60, 20));
      p.drawEllipse(QPointF(9, 7), 1.6, 1.6);
      break;
    case Glyph::Touch:
      // A robot with its four touch sides marked.
      p.setBrush(QColor(230, 230, 230));
      p.drawEllipse(QPointF(9, 7), 4, 4);
      p.setPen(QPen(QColor(200, 120, 0), 1.6));
      p.drawLine(QPointF(9, 0.5), QPointF(9, 2.5));
      p.drawLine(QPointF(9, 11.5), QPointF(9, 13.5));
      p.drawLine(QPointF(2.5, 7), QPointF(4.5, 7));
      p.drawLine(QPointF(13.5, 7), QPointF(15.5, 7));
      break;
    case Glyph::Clear:
      p.setPen(QPen(QColor(180, 30, 30), 2.0));
      p.drawLine(QPointF(4, 2), QPointF(14, 12));
      p.drawLine(QPointF(14, 2), QPointF(4, 12));
      break;
    case Glyph::Dna:
      // Two strands with rungs.
      for (int k = 0; k < 2; ++k) {
        QPainterPath strand;
        for (int x = 0; x <= 16; ++x) {
          // One full sine period over 17 points, mirrored for the second strand, so the two cross
          // at x = 0, 8 and 16 and lie furthest apart at 4 and 12.
          const double y = 7 + (k == 0 ? 4.5 : -4.5) * std::sin(x * 3.14159265 / 8);
          if (x == 0) strand.moveTo(1 + x, y);
          else strand.lineTo(1 + x, y);
        }
        p.setPen(QPen(k == 0 ? QColor(40, 90, 170) : QColor(200, 60, 20), 1.4));
        p.drawPath(strand);
      }
      p.setPen(QPen(ink, 0.8));
      for (int x : {3, 7, 11, 15}) {
        // The strands are drawn shifted right by 1, hence x - 1. At x = 3 the sine is about 0.71
        // and d about 3.2; at x = 11 d is about -3.2, which draws the same rung from the other
        // end.
        const double d = 4.5 * std::sin((x - 1) * 3.14159265 / 8);
        p.drawLine(QPointF(x, 7 - d), QPointF(x, 7 + d));
      }
      break;
  }
  return QIcon(pm);
}

struct BarButton {
  const char* name;
  int x;  // twips
  Glyph glyph;
  const char* tip;
};

// The names are the keys that button() searches for, so a name changed here must change in the
// constructor's connects too, or that button is left unconnected.
constexpr BarButton kBar[] = {
    {"playbut", 0, Glyph::Play, "play"},
    {"pausebut", 360, Glyph::Pause, "pause"},
    {"cyclebut", 720, Glyph::Cycle, "cycle 1"},
    {"eyebut", 1575, Glyph::Eye, "printeye"},
    {"Command3", 1935, Glyph::Taste, "printtaste"},
    {"Command2", 2295, Glyph::Touch, "printtouch"},
    {"ClearButton", 3885, Glyph::Clear, "clear"},
    {"Command1", 4245, Glyph::Dna, "showdna"},
};

}  // namespace

// ---- a console window ----

Consoleform::Consoleform(ConsoleWindows& dispatcher, model::ConsoleId id, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      d_(dispatcher), id_(id), picture1_(new QWidget(this)), text1_(new QPlainTextEdit(this)),
      text2_(new QLineEdit(this)) {
  setObjectName("Consoleform");
  setAttribute(Qt::WA_DeleteOnClose);
  setFont(SansFont());

  picture1_->setObjectName("Picture1");
  picture1_->setAutoFillBackground(true);
  QPalette bar = picture1_->palette();
  bar.setColor(QPalette::Window, QColor(171, 171, 171));  // the application-workspace grey
  picture1_->setPalette(bar);
  // The bar starts 60 twips above the window's edge and its buttons 60 twips down inside it, so
  // the button tops meet the top of the window.
  picture1_->setGeometry(TwipRect(0, -60, 4695, 315));
  for (const BarButton& b : kBar) {
    auto* t = new QToolButton(picture1_);
    t->setObjectName(b.name);
    t->setIcon(ButtonIcon(b.glyph));
    t->setIconSize(QSize(18, 14));
    t->setToolTip(b.tip);
    t->setAutoRaise(false);
    // Clicking a button leaves the keyboard focus in the command line.
    t->setFocusPolicy(Qt::NoFocus);
    t->setGeometry(TwipRect(b.x, 60, 375, 300).adjusted(0, 0, 0, -1));
  }
  connect(button("playbut"), &QToolButton::clicked, this, [this] { d_.Button(id_, "play"); });
  connect(button("pausebut"), &QToolButton::clicked, this, [this] { d_.Button(id_, "pause"); });
  connect(button("cyclebut"), &QToolButton::clicked, this, [this] { d_.Button(id_, "cycle", "1"); });
  connect(button("eyebut"), &QToolButton::clicked, this, [this] { d_.Button(id_, "printeye"); });
  connect(button("Command3"), &QToolButton::clicked, this, [this] { d_.Button(id_, "printtaste"); });
  connect(button("Command2"), &QToolButton::clicked, this, [this] { d_.Button(id_, "printtouch"); });
  connect(button("ClearButton"), &QToolButton::clicked, this, [this] {
    if (inspect::Console* c = d_.model().Find(id_)) c->ClearOutput();
    Refresh();
  });
  connect(button("Command1"), &QToolButton::clicked, this, [this] { d_.DnaButton(id_); });

  text1_->setObjectName("Text1");
  text1_->setReadOnly(true);
  text1_->setFont(SansFont());
  text2_->setObjectName("Text2");
  text2_->setFont(SmallFont());
  text2_->installEventFilter(this);
  // textEdited fires for the user's typing but not for setText, so Refresh cannot echo back into
  // the model. Keeping commandLine current here is what lets EnterLine work from the id alone.
  connect(text2_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (inspect::Console* c = d_.model().Find(id_)) c->commandLine = t.toUtf8().toStdString();
  });
  connect(text2_, &QLineEdit::returnPressed, this, [this] { d_.EnterLine(id_); });

  setFixedSize(TwipsToPixels(kWindowWidth), TwipsToPixels(kWindowHeight));
  LocaliseForm(*this);
  Refresh();
}

// Returns null for a name that is not in the bar.
QToolButton* Consoleform::button(const char* name) const { return picture1_->findChild<QToolButton*>(name); }

void Consoleform::Refresh() {
  const inspect::Console* c = d_.model().Find(id_);
  // The console may already have ended while its window still exists; an unchanged revision means
  // there is nothing new to draw.
  if (c == nullptr || c->revision == shownRevision_) return;
  shownRevision_ = c->revision;
  setWindowTitle(QString::fromUtf8(c->title));
  QString out = QString::fromUtf8(c->output);
  // toPlainText() separates lines with a bare \n, so without this the comparison below would
  // differ every time and reset the field's scroll position and selection.
  out.replace("\r\n", "\n");
  if (text1_->toPlainText() != out) {
    text1_->setPlainText(out);
    text1_->moveCursor(QTextCursor::End);  // the last line in view
    text1_->verticalScrollBar()->setValue(text1_->verticalScrollBar()->maximum());
  }
  const QString line = QString::fromUtf8(c->commandLine);
  // Setting the text moves the cursor, so an update that only brings new output leaves the user's
  // editing position alone.
  if (text2_->text() != line) {
    text2_->setText(line);
    text2_->end(false);
  }
}

bool Consoleform::eventFilter(QObject* watched, QEvent* e) {
  if (watched == text2_ && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    inspect::Console* c = d_.model().Find(id_);
    if (c != nullptr && (key == Qt::Key_Up || key == Qt::Key_Down)) {
      if (key == Qt::Key_Up) c->HistoryUp();
      else c->HistoryDown();
      Refresh();
      // Consumes the arrow key, so the line edit does not handle it as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void Consoleform::closeEvent(QCloseEvent* e) {
  // Ends the console before the widget goes; WA_DeleteOnClose deletes the widget itself
  // afterwards.
  d_.Closed(id_);
  QWidget::closeEvent(e);
}

void Consoleform::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (isMinimized()) return;
  const int w = e->size().width();
  const int h = e->size().height();
  const int commandHeight = TwipsToPixels(kCommandHeight);
  const int top = TwipsToPixels(kOutputTop);
  // The output takes what remains between bar and command line, never less than 0 in a very low
  // window.
  text1_->setGeometry(0, top, w, std::max(h - commandHeight - top, 0));
  text2_->setGeometry(0, h - commandHeight, w, commandHeight);
  picture1_->resize(w, picture1_->height());
}

// ---- the dispatcher ----

ConsoleWindows::ConsoleWindows(model::World& w, FieldLink& link, InfoWindow& info, QWidget* owner)
    : w_(w), link_(link), info_(info), owner_(owner) {
  consoles_.changed = [this](model::ConsoleId id) { Changed(id); };
}

ConsoleWindows::~ConsoleWindows() {
  // The callback captures this, so it is cut before the windows go. Deleting a window directly
  // does not run Consoleform::closeEvent, so Closed does not erase entries while this loop walks
  // the map.
  consoles_.changed = nullptr;
  for (auto& [id, window] : windows_) delete window.data();
}

Consoleform* ConsoleWindows::Window(model::ConsoleId id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.data();
}

void ConsoleWindows::Changed(model::ConsoleId id) {
  Consoleform* f = Window(id);
  if (f == nullptr) return;
  // Many lines arrive together (a gene trace): the window shows them once control is back.
  QTimer::singleShot(0, f, [f] { f->Refresh(); });
}

// Passes a std::exception's message to ErrorPath, if one is set, and returns normally, so callers
// carry on with their refresh. Other exception types pass through.
template <class F>
void ConsoleWindows::Guarded(F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    if (link_.ErrorPath) link_.ErrorPath(e.what());
  }
}

void ConsoleWindows::openconsole() {
  const model::ConsoleId id = consoles_.openconsole(w_);
  // An id of 0 means that no console was opened, so no window is made.
  if (id == 0) return;
  auto* f = new Consoleform(*this, id, owner_);
  windows_[id] = f;
  f->show();
  f->activateWindow();
  f->Text2()->setFocus();
}

bool ConsoleWindows::cycle(int16_t num) {
  // Stays false if the cycle throws, so a failed cycle counts as one that did not run.
  bool ran = false;
  Guarded([&] { ran = consoles_.cycle(w_, num, *this); });
  return ran;
}

void ConsoleWindows::EnterLine(model::ConsoleId id) {
  Guarded([&] { consoles_.EnterLine(w_, id, *this); });
  // Looks the window up only after the step, because a window closed during it is no longer in the
  // map. The refresh also happens after a failure, showing whatever output was written before it.
  if (Consoleform* f = Window(id)) f->Refresh();
}

void ConsoleWindows::Button(model::ConsoleId id, const char* word1, const char* word2) {
  Guarded([&] { consoles_.Button(w_, id, word1, word2, *this); });
  if (Consoleform* f = Window(id)) f->Refresh();
}

void ConsoleWindows::DnaButton(model::ConsoleId id) {
  Guarded([&] { consoles_.DnaButton(w_, id, *this); });
  if (Consoleform* f = Window(id)) f->Refresh();
}

void ConsoleWindows::Closed(model::ConsoleId id) {
  consoles_.endconsole(w_, id);
  // From here Changed finds no window for this id and does nothing.
  windows_.erase(id);
}

void ConsoleWindows::AfterMainCycle(std::function<void()> command) {
  // Cycles a held command runs take the error path of the console's cycles.
  auto guarded = [this, command = std::move(command)] { Guarded(command); };
  // The guard is wrapped into the command itself, so it still applies if the link runs the command
  // later, after this call has returned. The dispatcher must outlive a command held that way.
  // Without a link function the command runs at once.
  if (link_.RunBetweenCycles) link_.RunBetweenCycles(guarded);
  else guarded();
}

bool ConsoleWindows::InfoWindowVisible() { return info_.Visible(); }

void ConsoleWindows::InfoUpdate(int16_t slot) { info_.infoupdate(slot); }

void ConsoleWindows::ShowDna() { info_.ShowDnaFromConsole(); }

}  // namespace ui
