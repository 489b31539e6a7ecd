// Message boxes, questions, input boxes and file dialogs of the core shown with Qt: their
// titles, plain text and icons; where they open beside windows that stay on top; the
// extension a save dialog adds; the existing-file question a caller may keep for itself.
#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "ui/main/qt_prompt.h"

namespace {

struct Shown {
  QString title;
  QString text;
  Qt::TextFormat format = Qt::AutoText;
};

// Runs `handle` on the first modal dialog that opens (once), while the caller's prompt waits.
void OnNextPrompt(std::function<void(QDialog&)> handle) {
  auto timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, handle] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (d == nullptr || !d->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    handle(*d);
  });
  timer->start();
}

// What a prompt was like when it showed.
struct Placed {
  bool seen = false;
  bool staysOnTop = false;
  QWidget* parent = nullptr;
};

// Closes a prompt of any kind the way its Cancel (or only) button does.
void Dismiss(QDialog& d) {
  if (auto* box = qobject_cast<QMessageBox*>(&d)) {
    QAbstractButton* b = box->button(QMessageBox::No);
    if (b == nullptr) b = box->button(QMessageBox::Ok);
    b->click();
    return;
  }
  d.reject();
}

// Types `name` into a file dialog's name box and accepts it as its Save or Open button does.
void TypeAndAccept(QDialog& d, const QString& name) {
  auto* files = qobject_cast<QFileDialog*>(&d);
  QVERIFY(files != nullptr);
  auto* edit = files->findChild<QLineEdit*>("fileNameEdit");
  QVERIFY(edit != nullptr);
  edit->setText(name);
  d.accept();  // the file dialog's own accept: the Save or Open button
}

}  // namespace

class PromptTest : public QObject {
  Q_OBJECT
 private slots:
  void boxesWithoutATitleAreTitledWithTheApplicationName();
  void boxesAreWideEnoughForTheirWholeTitle();
  void everyPromptOpensAboveWindowsThatStayOnTop();
  void questionsShowTheIconAsked();
  void saveDialogsAddTheFiltersExtension();
  void theExistingFileQuestionIsLeftToACallerThatAsksItsOwn();
};

void PromptTest::boxesWithoutATitleAreTitledWithTheApplicationName() {
  QWidget parent;
  ui::QtPrompt prompt(&parent);
  struct Case {
    std::string title;
    QString expected;
  };
  const Case cases[] = {{"", "VozizIdur"}, {"Robot DNA saved", "Robot DNA saved"}};
  for (const Case& c : cases) {
    for (bool question : {false, true}) {
      auto shown = std::make_shared<Shown>();
      auto timer = new QTimer;
      timer->setInterval(10);
      QObject::connect(timer, &QTimer::timeout, [timer, shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        shown->title = box->windowTitle();
        shown->text = box->text();
        shown->format = box->textFormat();
        timer->stop();
        timer->deleteLater();
        QAbstractButton* b = box->button(QMessageBox::No);
        if (b == nullptr) b = box->button(QMessageBox::Ok);
        b->click();
      });
      timer->start();
      if (question) {
        QCOMPARE(prompt.Question("<b>Go on?</b>", platform::Buttons::YesNo, c.title), platform::Answer::No);
      } else {
        prompt.Message("<b>Done</b>", c.title);
      }
      QCOMPARE(shown->title, c.expected);
      QCOMPARE(shown->format, Qt::PlainText);
      QVERIFY(shown->text.startsWith("<b>"));
    }
  }
}

void PromptTest::boxesAreWideEnoughForTheirWholeTitle() {
  QWidget owner;
  ui::QtPrompt prompt(&owner);
  const QString title = "About to start a new simulation";
  for (bool question : {true, false}) {
    int width = 0;
    QFont font;
    OnNextPrompt([&](QDialog& d) {
      width = d.width();
      font = d.font();
      Dismiss(d);
    });
    if (question) prompt.Question("Are you sure?", platform::Buttons::YesNo, ui::ToBytes(title));
    else prompt.Message("Done.", ui::ToBytes(title));
    // The title bar shows the title in a bold font beside the box's icon and three buttons.
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    QVERIFY2(width >= metrics.horizontalAdvance(title) + 4 * metrics.height(), qPrintable(QString::number(width)));
  }
}

void PromptTest::everyPromptOpensAboveWindowsThatStayOnTop() {
  QWidget owner;
  owner.show();
  ui::QtPrompt prompt(&owner);
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  using Ask = std::function<void()>;
  const std::pair<const char*, Ask> prompts[] = {
      {"message", [&] { prompt.Message("Stealth mode needs a notification area."); }},
      {"question", [&] { prompt.Question("Are you sure you want to quit?", platform::Buttons::YesNo); }},
      {"open", [&] { prompt.OpenFile("Load simulation", folder, "Simulation(*.sim)|*.sim"); }},
      {"save", [&] { prompt.SaveFile("Save simulation", folder, "Simulation(*.sim)|*.sim", ""); }},
      {"input", [&] { ui::AskText(&owner, "VozizIdur", "Password:", QLineEdit::Password, QString(), nullptr); }},
  };
  // The getting-started window, the about box, the graph windows: windows that stay on top.
  QWidget topmost(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
  for (bool topmostShown : {true, false}) {
    topmost.setVisible(topmostShown);
    for (const auto& [kind, ask] : prompts) {
      Placed placed;
      OnNextPrompt([&placed](QDialog& d) {
        placed.seen = true;
        placed.staysOnTop = (d.windowFlags() & Qt::WindowStaysOnTopHint) != 0;
        placed.parent = d.parentWidget();
        Dismiss(d);
      });
      ask();
      QVERIFY2(placed.seen, kind);
      QVERIFY2(placed.staysOnTop == topmostShown, kind);
      // It belongs to no window of the program, so none of them can cover it.
      QVERIFY2(placed.parent == nullptr, kind);
    }
  }
  // Asked from a modal dialog, a prompt belongs to that dialog and opens over it.
  QDialog modal(&owner);
  Placed placed;
  QTimer::singleShot(0, [&] {
    OnNextPrompt([&placed, &modal](QDialog& d) {
      if (&d == &modal) return;
      placed.seen = true;
      placed.parent = d.parentWidget();
      Dismiss(d);
      modal.accept();
    });
    prompt.Message("Existing database: append new records?");
  });
  modal.exec();
  QVERIFY(placed.seen);
  QCOMPARE(placed.parent, static_cast<QWidget*>(&modal));
}

void PromptTest::questionsShowTheIconAsked() {
  QWidget owner;
  ui::QtPrompt prompt(&owner);
  const std::pair<std::optional<platform::Icon>, QMessageBox::Icon> cases[] = {
      {std::nullopt, QMessageBox::Question},  // a question's own picture unless one is named
      {platform::Icon::Exclamation, QMessageBox::Warning},
      {platform::Icon::Question, QMessageBox::Question},
      {platform::Icon::None, QMessageBox::NoIcon},
  };
  for (const auto& [asked, shown] : cases) {
    QMessageBox::Icon icon = QMessageBox::Critical;
    OnNextPrompt([&icon](QDialog& d) {
      icon = qobject_cast<QMessageBox*>(&d)->icon();
      Dismiss(d);
    });
    if (asked) prompt.Question("Are you sure you want to quit?", platform::Buttons::YesNo, "Warning!", *asked);
    else prompt.Question("Are you sure you want to quit?", platform::Buttons::YesNo, "Warning!");
    QCOMPARE(icon, shown);
  }
  QMessageBox::Icon icon = QMessageBox::Critical;
  OnNextPrompt([&icon](QDialog& d) {
    icon = qobject_cast<QMessageBox*>(&d)->icon();
    Dismiss(d);
  });
  prompt.Message("Organism not inserted");
  QCOMPARE(icon, QMessageBox::NoIcon);
}

void PromptTest::saveDialogsAddTheFiltersExtension() {
  QCOMPARE(ui::FilterExtension("Simulation (*.sim)"), QString("sim"));
  QCOMPARE(ui::FilterExtension("Snapshot Database (*.snp)"), QString("snp"));
  QCOMPARE(ui::FilterExtension("Pictures (*.bmp *.jpg *.jpeg)"), QString());
  QCOMPARE(ui::FilterExtension("All (*.*)"), QString());
  QCOMPARE(ui::FilterExtension("Everything (*)"), QString());

  QWidget owner;
  ui::QtPrompt prompt(&owner);
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  struct Case {
    const char* filter;
    const char* typed;
    const char* saved;
  };
  const Case cases[] = {
      {"Simulation(*.sim)|*.sim", "t1", "t1.sim"},
      {"Simulation(*.sim)|*.sim", "t2.sim", "t2.sim"},
      {"Simulation(*.sim)|*.sim", "t3.old", "t3.old"},  // an extension of its own stays
      {"Snapshot Database (*.snp)|*.snp", "snap", "snap.snp"},
      {"Settings file(*.set)|*.set", "mine", "mine.set"},
      {"Organism file(*.gnm)|*.gnm", "worm", "worm.gnm"},
      {"DNA file(*.txt)|*.txt", "bot", "bot.txt"},
      {"Pictures|*.bmp;*.jpg", "picture", "picture"},
  };
  for (const Case& c : cases) {
    OnNextPrompt([&c](QDialog& d) { TypeAndAccept(d, c.typed); });
    const std::optional<std::string> saved = prompt.SaveFile("Save", folder, c.filter, "");
    QVERIFY2(saved.has_value(), c.typed);
    const std::string expected = ui::ToBytes(dir.filePath(c.saved)).c_str();
    QCOMPARE(QString::fromStdString(*saved), QString::fromStdString(expected).replace('/', '\\'));
  }
}

void PromptTest::theExistingFileQuestionIsLeftToACallerThatAsksItsOwn() {
  QWidget owner;
  ui::QtPrompt prompt(&owner);
  QTemporaryDir dir;
  QFile existing(dir.filePath("records.txt"));
  QVERIFY(existing.open(QIODevice::WriteOnly));
  existing.close();
  for (platform::Overwrite overwrite : {platform::Overwrite::CallerAsks, platform::Overwrite::Confirm}) {
    QString asked;
    OnNextPrompt([&asked](QDialog& d) {
      // The dialog's own question, if it asks one, is answered Yes.
      OnNextPrompt([&asked](QDialog& q) {
        if (auto* box = qobject_cast<QMessageBox*>(&q)) {
          asked = box->text();
          box->button(QMessageBox::Yes)->click();
        }
      });
      TypeAndAccept(d, "records");
    });
    const std::optional<std::string> chosen =
        prompt.SaveFile("Select a name for the DataBase.", dir.path().toStdString(), "Text Database (*.txt)|*.txt",
                        "", overwrite);
    QVERIFY(chosen.has_value());
    QVERIFY(QString::fromStdString(*chosen).endsWith("\\records.txt"));
    if (overwrite == platform::Overwrite::CallerAsks) {
      QVERIFY2(asked.isEmpty(), qPrintable(asked));
      // The timer left waiting for a second dialog goes with the next case's first one.
      QTest::qWait(50);
    } else {
      QVERIFY(asked.contains("already exists"));
    }
  }
}

QTEST_MAIN(PromptTest)
#include "prompt_test.moc"
