// Message boxes and questions of the core shown with Qt: their titles and their plain text.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "ui/main/qt_prompt.h"

namespace {

struct Shown {
  QString title;
  QString text;
  Qt::TextFormat format = Qt::AutoText;
};

}  // namespace

class PromptTest : public QObject {
  Q_OBJECT
 private slots:
  void boxesWithoutATitleAreTitledWithTheApplicationName();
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

QTEST_MAIN(PromptTest)
#include "prompt_test.moc"
