// Opens the internet log window over an empty main window, with the entries of a few internet
// exchanges and the caption of a running one, as switching the internet mode on shows it.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

#include "platform/clock.h"
#include "sharing/transfers.h"
#include "ui/sharing/log_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow owner;
  owner.setWindowTitle(QStringLiteral("VozizIdur 2.43r    Internet Mode"));
  owner.resize(1200, 800);
  owner.show();
  platform::SystemClock clock;
  ui::InternetLogWindows logs(clock);
  logs.ShowLogWindow();
  const char* lines[] = {"Animal_Minimalis.txt sent to internet.",
                         sharing::kLogServerUnreachable,
                         "Alga_Minimalis.txt teleported within sim.",
                         sharing::kLogPopUploadProblem,
                         sharing::kLogPopDownloadProblem,
                         "Animal_Minimalis.txt teleported in from Newbie 731",
                         "Deleted population file Newbie 17.pop",
                         "A name from the network: <b>not bold</b> & \"quoted\""};
  int next = 0;
  QTimer feed;
  QObject::connect(&feed, &QTimer::timeout, [&] {
    logs.AddLog(lines[next % 8]);
    logs.SetLogCaption("Internet Log  -  " + std::to_string(1250 - next) + "      Out: 3     In: " +
                       std::to_string(next / 4) + "    Sims: 2");
    ++next;
  });
  for (int i = 0; i < 20; ++i) logs.AddLog(lines[i % 8]);
  feed.start(300);
  return app.exec();
}
