#include "ui/inspect/help_window.h"

#include <algorithm>

#include <QFile>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

static void InitHelpResources() { Q_INIT_RESOURCE(help); }

namespace ui {

namespace {

// Twips to logical pixels.
constexpr int Px(int twips) { return twips / 15; }

// Lines are laid out by tabs: an entry's name, then "-----" at the first stop and its
// description at the second, where its continuation lines begin too. The stops are wide
// enough for nearly every name.
constexpr int kTabColumns = 12;

}  // namespace

QString DnaHelpText() {
  static const bool registered = (InitHelpResources(), true);
  (void)registered;
  QFile f(QStringLiteral(":/help/dna_help.txt"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromLatin1(f.readAll());
}

DNA_Help::DNA_Help(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("DNA_Help"));
  setWindowTitle(QStringLiteral("Help for DNA commands"));
  setFixedSize(Px(10455), Px(7335));
  move(Px(2340), Px(1935));
  setModal(false);

  picIcon_ = new QLabel(this);
  picIcon_->setObjectName(QStringLiteral("picIcon"));
  picIcon_->setGeometry(Px(240), Px(240), Px(540), Px(540));

  lblTitle_ = new QLabel(QStringLiteral("Application Title"), this);
  lblTitle_->setObjectName(QStringLiteral("lblTitle"));
  lblTitle_->setGeometry(Px(1050), Px(240), Px(3885), Px(480));
  lblTitle_->setTextFormat(Qt::PlainText);
  // A larger bold title, as large as the label holds.
  QFont titleFont = lblTitle_->font();
  titleFont.setBold(true);
  const qreal base = titleFont.pointSizeF();
  for (qreal scale = 1.4; scale > 1.0; scale -= 0.05) {
    titleFont.setPointSizeF(base * scale);
    if (QFontMetricsF(titleFont).horizontalAdvance(QString::fromLatin1(kDnaHelpCaption)) < lblTitle_->width()) break;
  }
  lblTitle_->setFont(titleFont);
  QPalette titlePalette = lblTitle_->palette();
  titlePalette.setColor(QPalette::WindowText, Qt::black);
  lblTitle_->setPalette(titlePalette);

  help_ = new QTextEdit(this);
  help_->setObjectName(QStringLiteral("Help"));
  help_->setGeometry(Px(240), Px(840), Px(9975), Px(5835));
  help_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  help_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  help_->setLineWrapMode(QTextEdit::WidgetWidth);
  help_->setAcceptRichText(false);
  help_->setTabChangesFocus(true);
  help_->setTabStopDistance(QFontMetricsF(help_->font()).averageCharWidth() * kTabColumns);
  help_->installEventFilter(this);

  cmdOK_ = new QPushButton(QStringLiteral("Enough Already!!"), this);
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  cmdOK_->setGeometry(Px(6480), Px(6840), Px(1740), Px(345));
  QFont buttonFont = cmdOK_->font();
  buttonFont.setBold(true);
  cmdOK_->setFont(buttonFont);
  cmdOK_->setDefault(true);
  connect(cmdOK_, &QPushButton::clicked, this, &QDialog::close);
}

void DNA_Help::Open() {
  if (!isVisible()) {
    Form_Load();
    show();
  }
  raise();
  activateWindow();
}

void DNA_Help::Form_Load() {
  setWindowTitle(QString::fromLatin1(kDnaHelpCaption));
  lblTitle_->setText(QString::fromLatin1(kDnaHelpCaption));

  // Each CR LF of the text becomes a paragraph break of the box.
  QString text = DnaHelpText();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  help_->setUndoRedoEnabled(false);  // what the user may undo starts after the load
  help_->clear();
  help_->setPlainText(text);

  // A line too long for the box wraps under the column where its text begins (an entry's
  // description, a remark), not under the entry's name, so the names stay easy to find.
  QTextCursor cursor(help_->document());
  cursor.beginEditBlock();
  for (QTextBlock b = help_->document()->begin(); b.isValid(); b = b.next()) {
    const qreal hang = help_->tabStopDistance() * std::min<qsizetype>(b.text().count(QLatin1Char('\t')), 2);
    QTextBlockFormat format = b.blockFormat();
    format.setLeftMargin(hang);
    format.setTextIndent(-hang);
    cursor.setPosition(b.position());
    cursor.setBlockFormat(format);
  }
  cursor.endEditBlock();
  help_->setUndoRedoEnabled(true);

  help_->moveCursor(QTextCursor::Start);
  help_->setFocus();
}

bool DNA_Help::eventFilter(QObject* watched, QEvent* event) {
  // Enter presses the default button even inside the text box.
  if (watched == help_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
      cmdOK_->click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

DNA_Help* ShowDnaHelp(QWidget* owner) {
  auto* window = owner ? owner->findChild<DNA_Help*>(QStringLiteral("DNA_Help"), Qt::FindDirectChildrenOnly)
                       : nullptr;
  if (!window) {
    window = new DNA_Help(owner);
    // Without an owner nothing would keep the window for the next call.
    if (!owner) window->setAttribute(Qt::WA_DeleteOnClose);
  }
  window->Open();
  return window;
}

}  // namespace ui
