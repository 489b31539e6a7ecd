#include "ui/main/qt_prompt.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringDecoder>

#include "storage/paths.h"

namespace ui {

QString FromBytes(std::string_view bytes) {
  // Windows-1252 is Latin-1 apart from 0x80..0x9F; the few typographic characters there are
  // shown as their Latin-1 code points, which keeps every byte visible.
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString FromByteLines(std::string_view bytes) { return FromBytes(bytes).replace("\r\n", "\n"); }

std::string ToBytes(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString QtFilter(const std::string& filter) {
  const QStringList parts = FromBytes(filter).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    // Descriptions that already show their patterns ("Simulation(*.sim)") show them once.
    QString description = parts[i];
    for (const QString& own : {"(" + parts[i + 1] + ")", "(" + patterns + ")"})
      if (description.endsWith(own)) {
        description.chop(own.size());
        break;
      }
    const QString shown = "(" + patterns + ")";
    out << description.trimmed() + " " + shown;
  }
  return out.join(";;");
}

namespace {
QMessageBox::StandardButtons QtButtons(platform::Buttons b) {
  using platform::Buttons;
  switch (b) {
    case Buttons::OK: return QMessageBox::Ok;
    case Buttons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
  }
  return QMessageBox::Ok;
}

void PlainText(QMessageBox& box) { box.setTextFormat(Qt::PlainText); }

QString BoxTitle(const std::string& title) {
  return title.empty() ? QString::fromLatin1(kApplicationName) : FromBytes(title);
}
}  // namespace

void QtPrompt::Message(const std::string& text, const std::string& title) {
  QMessageBox box(QMessageBox::NoIcon, BoxTitle(title), FromBytes(text), QMessageBox::Ok, parent_);
  PlainText(box);
  box.exec();
}

platform::Answer QtPrompt::Question(const std::string& text, platform::Buttons buttons,
                                    const std::string& title) {
  QMessageBox box(QMessageBox::Question, BoxTitle(title), FromBytes(text), QtButtons(buttons), parent_);
  PlainText(box);
  switch (box.exec()) {
    case QMessageBox::Ok: return platform::Answer::OK;
    case QMessageBox::Yes: return platform::Answer::Yes;
    case QMessageBox::No: return platform::Answer::No;
    case QMessageBox::Retry: return platform::Answer::Retry;
    case QMessageBox::Abort: return platform::Answer::Abort;
    case QMessageBox::Ignore: return platform::Answer::Ignore;
    default: return platform::NegativeAnswer(buttons);
  }
}

std::optional<std::string> QtPrompt::OpenFile(const std::string& title, const std::string& initialDir,
                                              const std::string& filter) {
  const QString f = QFileDialog::getOpenFileName(parent_, FromBytes(title),
                                                 FromBytes(initialDir).replace(QLatin1Char(0x5c), QLatin1Char(0x2f)), QtFilter(filter));
  if (f.isEmpty()) return std::nullopt;
  return storage::StoredPath(f.toLocal8Bit().toStdString());
}

std::optional<std::string> QtPrompt::SaveFile(const std::string& title, const std::string& initialDir,
                                              const std::string& filter, const std::string& defaultName) {
  QString start = FromBytes(initialDir).replace(QLatin1Char(0x5c), QLatin1Char(0x2f));
  if (!defaultName.empty()) start += "/" + FromBytes(defaultName);
  const QString f = QFileDialog::getSaveFileName(parent_, FromBytes(title), start, QtFilter(filter));
  if (f.isEmpty()) return std::nullopt;
  return storage::StoredPath(f.toLocal8Bit().toStdString());
}

}  // namespace ui
