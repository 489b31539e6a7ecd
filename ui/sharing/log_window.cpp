#include "ui/sharing/log_window.h"

#include <QCloseEvent>
#include <QDate>
#include <QEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTime>

#include "ui/main/qt_prompt.h"
#include "ui/main/twips.h"

namespace ui {

namespace {

// The log's bytes for the box: its CR LF line ends as the box's line breaks.
QString BoxText(const std::string& bytes) {
  QString s = FromBytes(bytes);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

// Below these (the window's outer size) the box keeps its size in that dimension.
constexpr int kMinWidth = TwipsToPixels(240);
constexpr int kMinHeight = TwipsToPixels(520);

}  // namespace

LogForm::LogForm(const sharing::InternetLog& log, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), log_(log) {
  setObjectName(QStringLiteral("LogForm"));
  ResetCaption();
  const QRect r = TwipRect(555, 420, 6465, 3225);
  move(r.topLeft());
  resize(r.size());
  textBox_ = new QPlainTextEdit(this);
  textBox_->setObjectName(QStringLiteral("TextBox"));
  textBox_->setReadOnly(true);
  textBox_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  textBox_->setGeometry(TwipRect(0, 0, 6360, 3075));
  textBox_->setPlainText(BoxText(log_.LogText()));
  ScrollToEnd();
}

void LogForm::ResetCaption() { setWindowTitle(QString::fromLatin1(kLogCaption)); }

void LogForm::AppendEntry(const std::string& entry) {
  QTextCursor end(textBox_->document());
  end.movePosition(QTextCursor::End);
  end.insertText(BoxText(entry));
  ScrollToEnd();
}

void LogForm::ScrollToEnd() {
  textBox_->moveCursor(QTextCursor::End);
  textBox_->ensureCursorVisible();
  textBox_->verticalScrollBar()->setValue(textBox_->verticalScrollBar()->maximum());
  textBox_->horizontalScrollBar()->setValue(0);
}

bool LogForm::event(QEvent* e) {
  const bool handled = QWidget::event(e);
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) ScrollToEnd();
  return handled;
}

void LogForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The box fills the window, except that a window shrunk to the least size leaves the box
  // as large as it was in that dimension.
  const QRect outer = frameGeometry();
  QSize box = textBox_->size();
  if (outer.width() > kMinWidth) box.setWidth(width());
  if (outer.height() > kMinHeight) box.setHeight(height());
  textBox_->setGeometry(QRect(QPoint(0, 0), box));
}

void LogForm::closeEvent(QCloseEvent* e) {
  // Closing unloads the window: it is hidden and shows its designed caption when it comes back.
  ResetCaption();
  QWidget::closeEvent(e);
}

NetEvent::NetEvent(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("NetEvent"));
  setWindowTitle(QStringLiteral("Network event"));
}

void NetEvent::Dismiss() {
  Timer1.stop();
  hide();
}

std::string LogDateText(const platform::DateTime& t) {
  const QDate d(t.year, t.month, t.day);
  return QLocale::system().toString(d, QLocale::ShortFormat).toLatin1().toStdString();
}

std::string LogTimeText(const platform::DateTime& t) {
  const QTime time(t.hour, t.minute, t.second);
  QString format = QLocale::system().timeFormat(QLocale::LongFormat);
  format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));  // no time zone
  return QLocale::system().toString(time, format.trimmed()).toLatin1().toStdString();
}

void InternetLogWindows::AddLog(const std::string& text) {
  LogForm& form = logForm();  // made first: it shows the log as it stands when made
  const platform::DateTime now = clock_.Now();
  form.AppendEntry(log_.AddLog(text, LogDateText(now), LogTimeText(now)));
}

LogForm& InternetLogWindows::logForm() {
  if (!form_) form_ = std::make_unique<LogForm>(log_);
  return *form_;
}

void InternetLogWindows::ShowLogWindow() {
  LogForm& f = logForm();
  f.show();
  f.raise();
  f.activateWindow();
}

void InternetLogWindows::UnloadLogWindow() {
  if (!form_) return;
  form_->hide();
  form_->ResetCaption();
}

void InternetLogWindows::SetLogCaption(const std::string& caption) {
  if (form_ && form_->isVisible()) form_->setWindowTitle(FromBytes(caption));
}

NetEvent& InternetLogWindows::netEvent() {
  if (!netEvent_) netEvent_ = std::make_unique<NetEvent>();
  return *netEvent_;
}

}  // namespace ui
