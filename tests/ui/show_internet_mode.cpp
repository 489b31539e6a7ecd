// Runs the main window with an empty simulation and switches the internet mode on after a
// moment, as the Internet menu's "F1 Internet Mode" does, with its program folder in a new
// temporary folder: the caption, the field's label, the log window with the exchange's lines
// and the internet graph.
//   show_internet_mode [NICKNAME [HOST:PORT]]   (no host: no sharing server)
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "sharing/internet_mode.h"
#include "storage/paths.h"
#include "ui/main/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTemporaryDir dir;
  ui::MDIForm1 main;
  QTimer::singleShot(0, [&] { main.MDIForm_Load(QString()); });
  QTimer::singleShot(1500, [&] {
    model::World& w = main.world();
    w.MainDir = storage::StoredPath(dir.path().toLocal8Bit().toStdString());
    w.internet.Nickname = argc > 1 ? argv[1] : "Zoo";
    if (argc > 2) {
      QFile ini(dir.filePath(QStringLiteral("sharingserver.ini")));
      if (ini.open(QIODevice::WriteOnly)) ini.write(QByteArray("host=") + argv[2] + "\r\n");
    }
    sharing::F1Internet_Click(w);
  });
  return app.exec();
}
