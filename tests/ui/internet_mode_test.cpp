// The internet mode as the program shows it: switching it on and off through the host marks
// the main window and the field window, opens and unloads the log window and graph 12, and the
// log window gets the entries of an exchange with no sharing server.
#include <QLabel>
#include <QPlainTextEdit>
#include <QtTest>

#include "model/world.h"
#include "sharing/exchange.h"
#include "sharing/internet_mode.h"
#include "storage/paths.h"
#include "ui/main/field_window.h"
#include "ui/main/host.h"
#include "ui/main/main_window.h"

class InternetModeTest : public QObject {
  Q_OBJECT
 private slots:
  void SwitchingOnAndOffMarksTheWindows();
};

void InternetModeTest::SwitchingOnAndOffMarksTheWindows() {
  QTemporaryDir dir;
  ui::MDIForm1 main;
  model::World& w = main.world();
  w.MainDir = storage::StoredPath(dir.path().toLocal8Bit().toStdString());
  w.SimOpts.FieldWidth = 16000;
  w.SimOpts.FieldHeight = 12000;
  w.internet.Nickname = "Zoo";
  main.setWindowTitle(QStringLiteral("VozizIdur 2.43r"));
  main.show();
  ui::Host& host = main.host();
  QVERIFY(w.ftp != nullptr);

  sharing::F1Internet_Click(w);
  QCOMPARE(main.windowTitle(), QStringLiteral("VozizIdur 2.43r    Internet Mode"));
  auto* label = main.form1()->findChild<QLabel*>(QStringLiteral("InternetMode"));
  QVERIFY(label != nullptr);
  QVERIFY(label->isVisible());
  QCOMPARE(label->text(), QStringLiteral("Internet Mode"));
  QVERIFY(host.internetMenuChecked());
  QVERIFY(host.internetLogs().logForm().isVisible());
  QVERIFY(host.graphWindows().GraphFilled(12));

  // The first exchange without a server: its lines reach the log window.
  w.TeleporterArray[1].pollcountdown = 0;
  sharing::TeleporterTransfers(w);
  const QString text = host.internetLogs().logForm().TextBox()->toPlainText();
  QVERIFY2(text.contains(QStringLiteral(": Server unreachable.  Teleporting intrasim.")), qPrintable(text));
  // The rest of the exchange is skipped: the button keeps the unreachable server's picture.
  QVERIFY(host.internetPicture() == model::InternetPicture::ServerBad);
  QVERIFY2(!text.contains(QStringLiteral("Problem uploading population file.")), qPrintable(text));
  QVERIFY(host.internetLogs().logForm().windowTitle().startsWith(QStringLiteral("Internet Log  -  ")));

  // A caption set anew meanwhile is left as it is when the mode goes off.
  sharing::F1Internet_Click(w);
  QCOMPARE(main.windowTitle(), QStringLiteral("VozizIdur 2.43r"));
  QVERIFY(!label->isVisible());
  QVERIFY(!host.internetMenuChecked());
  QVERIFY(!host.internetLogs().logForm().isVisible());
  QCOMPARE(w.TeleporterCount, int16_t{0});
  sharing::F1Internet_Click(w);
  main.setWindowTitle(QStringLiteral("Another caption"));
  sharing::F1Internet_Click(w);
  QCOMPARE(main.windowTitle(), QStringLiteral("Another caption"));
  // The log kept every entry through it all.
  QVERIFY(host.internetLogs().log().LogText().find("Server unreachable") != std::string::npos);
}

QTEST_MAIN(InternetModeTest)
#include "internet_mode_test.moc"
