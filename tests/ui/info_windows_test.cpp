// The about box and the getting-started window: their texts come from the string table, the
// designed texts stay where the table has none, and each opens, hides and closes as it should.
#include <QtTest>

#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/inspect/about_window.h"
#include "ui/inspect/getting_started_window.h"

namespace {

QString Table(int n) { return QString::fromLatin1(model::StringTableText(n).value().data()); }

QString LabelText(QWidget* w, const char* name) {
  auto* l = w->findChild<QLabel*>(name);
  return l != nullptr ? l->text() : QString("<no %1>").arg(name);
}

// The string table without one number.
model::TextLookup Without(int missing) {
  return [missing](int n) -> std::optional<std::string_view> {
    if (n == missing) return std::nullopt;
    return model::StringTableText(n);
  };
}

class InfoWindowsTest : public QObject {
  Q_OBJECT
 private slots:
  void gettingStartedTakesItsTexts() {
    QMainWindow owner;
    ui::InfoForm* f = ui::ShowGettingStarted(&owner);
    QVERIFY(f->isVisible());
    QCOMPARE(f->windowTitle(), QString("VozizIdur: getting started"));
    const struct {
      const char* name;
      int number;
    } labels[] = {{"Label1", 16001}, {"Label7", 16002}, {"Label2", 16003}, {"Label3", 16004},
                  {"Label4", 16005}, {"Label5", 16006}, {"Label6", 16007}};
    for (const auto& l : labels) QCOMPARE(LabelText(f, l.name), Table(l.number));
    QCOMPARE(LabelText(f, "Label3").right(1), QString(" "));  // the table's trailing blank stays
    QVERIFY(LabelText(f, "Label8").startsWith("Tips: click on a robot to drag it"));
    QVERIFY(f->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(f->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(f->size(), QSize(640, 400));
    QVERIFY(!f->isModal());

    // Clicks on the picture and on the button-like picture do nothing.
    QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(300, 250));
    QTest::mouseClick(f->findChild<QLabel*>("Image1"), Qt::LeftButton);
    QVERIFY(f->isVisible());
    // Opening it again while open shows the same window.
    QCOMPARE(ui::ShowGettingStarted(&owner), f);

    // The close box closes it; the next opening makes a new one.
    QPointer<ui::InfoForm> closed = f;
    QVERIFY(f->close());
    ui::InfoForm* again = ui::ShowGettingStarted(&owner);
    QVERIFY(again != f);
    QTRY_VERIFY(closed.isNull());
    QVERIFY(again->isVisible());
  }

  void gettingStartedKeepsDesignedTexts() {
    ui::InfoForm f(nullptr, Without(16003));
    QVERIFY(LabelText(&f, "Label2").startsWith("Ogni robot ha bisogno di energia"));
    QCOMPARE(LabelText(&f, "Label1"), Table(16001));
    ui::InfoForm g(nullptr, Without(16000));
    QCOMPARE(g.windowTitle(), QString("Vozizidur"));
  }

  void aboutBoxTakesItsTexts() {
    QMainWindow owner;
    ui::frmAbout* box = ui::ShowAboutBox(&owner);
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal());
    QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(box->windowTitle(), Table(12001));
    QCOMPARE(LabelText(box, "Label1"), Table(12002));
    QCOMPARE(LabelText(box, "Label2"), Table(12006));
    auto* ok = box->findChild<QPushButton*>("cmdOK");
    QVERIFY(ok != nullptr);
    QCOMPARE(ok->text(), QString("Feel better now"));
    QCOMPARE(LabelText(box, "lblTitle"), QString("VozizIdur"));
    QCOMPARE(LabelText(box, "Label6"), QString("Version 2.43r - Nov 2007"));
    const QStringList lines = box->Text1()->toPlainText().split('\n');
    QCOMPARE(lines.value(0), QString("VozizIdur v2.43r"));
    QCOMPARE(lines.value(1), QString());  // blocks apart by an empty line
    QVERIFY(box->Text1()->isReadOnly());
  }

  void feelBetterNowHidesAndKeepsTheBox() {
    QMainWindow owner;
    ui::frmAbout* box = ui::ShowAboutBox(&owner);
    box->Text1()->appendPlainText("mark");  // shows whether the text is built again
    box->findChild<QPushButton*>("cmdOK")->click();
    QVERIFY(!box->isVisible());
    QCOMPARE(ui::ShowAboutBox(&owner), box);
    QVERIFY(box->isVisible());
    QVERIFY(box->Text1()->toPlainText().endsWith("mark"));

    // Enter and Esc press the button.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
      ui::ShowAboutBox(&owner);
      QVERIFY(box->isVisible());
      QTest::keyClick(box, key);
      QVERIFY(!box->isVisible());
    }

    // The close box closes it: the next "About" builds a new, freshly filled box.
    ui::ShowAboutBox(&owner);
    QPointer<ui::frmAbout> closed = box;
    QVERIFY(box->close());
    ui::frmAbout* fresh = ui::ShowAboutBox(&owner);
    QVERIFY(fresh != box);
    QTRY_VERIFY(closed.isNull());
    QVERIFY(!fresh->Text1()->toPlainText().endsWith("mark"));
  }

  void aboutBoxKeepsDesignedTexts() {
    ui::frmAbout box(nullptr, Without(12008));
    QCOMPARE(box.findChild<QPushButton*>("cmdOK")->text(), QString("Mi sento meglio"));
    QCOMPARE(box.windowTitle(), Table(12001));
  }
};

}  // namespace

QTEST_MAIN(InfoWindowsTest)
#include "info_windows_test.moc"
