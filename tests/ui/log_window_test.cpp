// The internet log window: entries made while it is closed or hidden, reopening, the caption of
// the exchange, the box at the least window size, and names from the network as plain text.
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

#include "platform/clock.h"
#include "ui/sharing/log_window.h"

namespace {

platform::DateTime At(int second) { return {2007, 11, 15, 0, 10, second, 0}; }

}  // namespace

class LogWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void EntriesMadeWhileClosedAppearWhenShown();
  void TheExchangeCaptionShowsOnlyWhileVisible();
  void TheBoxKeepsItsSizeAtTheLeastWindowSize();
};

void LogWindowTest::EntriesMadeWhileClosedAppearWhenShown() {
  platform::FixedClock clock;
  clock.now = At(5);
  ui::InternetLogWindows logs(clock);
  logs.AddLog("<b>Bot</b> teleported in from Far");  // names from the network stay as they are
  for (int i = 0; i < 200; ++i) logs.AddLog("entry " + std::to_string(i));
  QVERIFY(!logs.logForm().isVisible());

  logs.ShowLogWindow();
  ui::LogForm& form = logs.logForm();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QCOMPARE(form.windowTitle(), QStringLiteral("Internet Log window"));
  QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
  const QStringList lines = form.TextBox()->toPlainText().split(QLatin1Char('\n'));
  QCOMPARE(lines.size(), 202);
  QCOMPARE(lines[0], QString());
  QVERIFY2(lines[1].endsWith(QStringLiteral(": <b>Bot</b> teleported in from Far")), qPrintable(lines[1]));
  QVERIFY2(lines[1].contains(QStringLiteral("00:10:05")), qPrintable(lines[1]));
  QScrollBar* bar = form.TextBox()->verticalScrollBar();
  QCOMPARE(bar->value(), bar->maximum());

  // Unloading (as switching the mode off does) and closing keep the log; each entry is
  // appended, and the next opening shows them all.
  logs.UnloadLogWindow();
  QVERIFY(!form.isVisible());
  logs.AddLog("after unloading");
  logs.ShowLogWindow();
  form.close();
  logs.AddLog("after closing");
  logs.ShowLogWindow();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  const QStringList all = form.TextBox()->toPlainText().split(QLatin1Char('\n'));
  QCOMPARE(all.size(), 204);
  QVERIFY(all[202].endsWith(QStringLiteral(": after unloading")));
  QVERIFY(all[203].endsWith(QStringLiteral(": after closing")));
  QCOMPARE(QString::fromLatin1(logs.log().LogText().c_str()).count(QStringLiteral("\r\n")), 203);
  QCOMPARE(bar->value(), bar->maximum());
}

void LogWindowTest::TheExchangeCaptionShowsOnlyWhileVisible() {
  platform::FixedClock clock;
  ui::InternetLogWindows logs(clock);
  logs.SetLogCaption("Internet Log  -  7      Out: 1     In: 2    Sims: 3");
  QCOMPARE(logs.logForm().windowTitle(), QStringLiteral("Internet Log window"));
  logs.ShowLogWindow();
  logs.SetLogCaption("Internet Log  -  7      Out: 1     In: 2    Sims: 3");
  QCOMPARE(logs.logForm().windowTitle(), QStringLiteral("Internet Log  -  7      Out: 1     In: 2    Sims: 3"));
  logs.UnloadLogWindow();
  logs.ShowLogWindow();
  QCOMPARE(logs.logForm().windowTitle(), QStringLiteral("Internet Log window"));
}

void LogWindowTest::TheBoxKeepsItsSizeAtTheLeastWindowSize() {
  platform::FixedClock clock;
  ui::InternetLogWindows logs(clock);
  logs.ShowLogWindow();
  ui::LogForm& form = logs.logForm();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  form.resize(600, 300);
  QCOMPARE(form.TextBox()->size(), QSize(600, 300));
  form.resize(10, 300);  // 150 twips wide: the box stays as wide as it was
  QCOMPARE(form.TextBox()->size(), QSize(600, 300));
  form.resize(10, 20);
  QCOMPARE(form.TextBox()->size(), QSize(600, 300));
  form.resize(500, 200);
  QCOMPARE(form.TextBox()->size(), QSize(500, 200));
}

QTEST_MAIN(LogWindowTest)
#include "log_window_test.moc"
