#include "ui/main/qt_prompt.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QWindow>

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

QString FilterExtension(const QString& qtFilter) {
  // The patterns stand in the last parentheses; one pattern "*.ext" gives "ext".
  static const QRegularExpression single(QStringLiteral(R"(\(\s*\*\.([^\s*?.()\[\]]+)\s*\)\s*$)"));
  const QRegularExpressionMatch m = single.match(qtFilter);
  return m.hasMatch() ? m.captured(1) : QString();
}

// ---- where prompts open ----

namespace {

bool TopmostWindowShown(const QWidget* except) {
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != except && w->isVisible() && !w->isMinimized() && (w->windowFlags() & Qt::WindowStaysOnTopHint))
      return true;
  return false;
}

}  // namespace

QWidget* PromptParent() {
  // A prompt asked from a modal dialog belongs to it, so that it opens over that dialog.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  // Otherwise it belongs to the whole program, not to one of its windows: window managers keep
  // such a window above every window of the program, also when another one is clicked (a box
  // that belonged to the main window went under a window that stays on top once that was
  // clicked).
  return nullptr;
}

void PlaceAboveEveryWindow(QWidget& window) {
  // A modal window under a window that stays on top could be neither seen nor closed.
  if (!TopmostWindowShown(&window)) return;
  window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // The window manager keeps a window that belongs to another one in that window's layer,
  // whatever its own hint: a dialog of the main window opens under the getting-started window
  // and goes under it again when that is clicked. Belonging to the whole program instead, it
  // stays above every window of the program. Only the window manager's view changes: the
  // window keeps its parent in the program (its owner, and the window it opens centred over).
  // One that belongs to a window already above every other (a prompt of such a dialog) stays
  // with it, above it.
  const QWidget* parent = window.parentWidget();
  if (parent != nullptr && (parent->window()->windowFlags() & Qt::WindowStaysOnTopHint)) return;
  window.winId();  // the native window takes its parent from the widget's when it is made
  window.windowHandle()->setTransientParent(nullptr);
}

int ExecAboveEveryWindow(QDialog& dialog) {
  PlaceAboveEveryWindow(dialog);
  return dialog.exec();
}

namespace {

// A modal prompt on the heap: while it is open, commands run in its event loop and may close
// the window it belongs to, which then deletes it; what is read from it afterwards must know.
template <class Dialog>
class Prompted {
 public:
  // `owner`, the window the prompt is asked for, lends it its icon.
  Prompted(Dialog* d, QWidget* owner) : d_(d) {
    if (owner != nullptr) d->setWindowIcon(owner->windowIcon());
  }
  ~Prompted() { delete d_.data(); }
  Prompted(const Prompted&) = delete;
  Prompted& operator=(const Prompted&) = delete;
  Dialog* operator->() const { return d_.data(); }
  Dialog* get() const { return d_.data(); }
  // The dialog's result; Rejected when it went while open.
  int exec() {
    const int result = ExecAboveEveryWindow(*d_);
    return d_.isNull() ? QDialog::Rejected : result;
  }

 private:
  QPointer<Dialog> d_;
};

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

QMessageBox::Icon QtIcon(platform::Icon icon) {
  using platform::Icon;
  switch (icon) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
    case Icon::Critical: return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

QString BoxTitle(const std::string& title) {
  return title.empty() ? QString::fromLatin1(kApplicationName) : FromBytes(title);
}

// A box as wide as its whole title needs: a title bar narrower than the title cuts it short
// ("About to ...imulation" over "Are you sure?"). The title bar's font is the window manager's,
// commonly a bold one no larger than the program's; beside the title it holds the box's icon
// and its buttons, about a line's height each, with some room between them.
void MakeRoomForTitle(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) return;
  QFont bold = box.font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int width = metrics.horizontalAdvance(box.windowTitle()) + 6 * metrics.height();
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                grid->columnCount());
}

int ShowBox(QWidget* owner, QMessageBox::Icon icon, const std::string& title, const std::string& text,
            QMessageBox::StandardButtons buttons) {
  Prompted<QMessageBox> box(new QMessageBox(icon, BoxTitle(title), FromBytes(text), buttons, PromptParent()),
                            owner);
  box->setTextFormat(Qt::PlainText);
  MakeRoomForTitle(*box.get());
  return box.exec();
}

// A stored or native folder as the file dialog wants it.
QString DialogFolder(const std::string& folder) {
  return FromBytes(folder).replace(QLatin1Char(0x5c), QLatin1Char(0x2f));
}

std::optional<std::string> ChooseFile(QWidget* owner, QFileDialog::AcceptMode mode, const std::string& title,
                                      const QString& start, const std::string& filter,
                                      platform::Overwrite overwrite) {
  Prompted<QFileDialog> d(new QFileDialog(PromptParent(), FromBytes(title), start, QtFilter(filter)), owner);
  // The toolkit's own dialog on every desktop: a desktop's dialog could neither stay on top
  // nor add the filter's extension.
  d->setOption(QFileDialog::DontUseNativeDialog);
  d->setAcceptMode(mode);
  if (mode == QFileDialog::AcceptSave) {
    d->setFileMode(QFileDialog::AnyFile);
    d->setOption(QFileDialog::DontConfirmOverwrite, overwrite == platform::Overwrite::CallerAsks);
    // A name typed without an extension gets the one of the filter chosen.
    QFileDialog* dialog = d.get();
    dialog->setDefaultSuffix(FilterExtension(dialog->selectedNameFilter()));
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog,
                     [dialog](const QString& f) { dialog->setDefaultSuffix(FilterExtension(f)); });
  } else {
    d->setFileMode(QFileDialog::ExistingFile);
  }
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = d->selectedFiles();
  if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
  return storage::StoredPath(files.first().toLocal8Bit().toStdString());
}

}  // namespace

QString AskText(QWidget* owner, const QString& title, const QString& label, QLineEdit::EchoMode echo,
                const QString& text, bool* ok) {
  Prompted<QInputDialog> d(new QInputDialog(PromptParent()), owner);
  d->setWindowTitle(title);
  d->setLabelText(label);
  d->setTextEchoMode(echo);
  d->setTextValue(text);
  const bool accepted = d.exec() == QDialog::Accepted;
  if (ok != nullptr) *ok = accepted;
  return accepted ? d->textValue() : QString();
}

void QtPrompt::Message(const std::string& text, const std::string& title) {
  ShowBox(parent_, QMessageBox::NoIcon, title, text, QMessageBox::Ok);
}

platform::Answer QtPrompt::Question(const std::string& text, platform::Buttons buttons, const std::string& title,
                                    platform::Icon icon) {
  switch (ShowBox(parent_, QtIcon(icon), title, text, QtButtons(buttons))) {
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
  return ChooseFile(parent_, QFileDialog::AcceptOpen, title, DialogFolder(initialDir), filter,
                    platform::Overwrite::Confirm);
}

std::optional<std::string> QtPrompt::SaveFile(const std::string& title, const std::string& initialDir,
                                              const std::string& filter, const std::string& defaultName,
                                              platform::Overwrite overwrite) {
  QString start = DialogFolder(initialDir);
  if (!defaultName.empty()) start += "/" + FromBytes(defaultName);
  return ChooseFile(parent_, QFileDialog::AcceptSave, title, start, filter, overwrite);
}

}  // namespace ui
