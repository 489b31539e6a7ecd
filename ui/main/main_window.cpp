#include "ui/main/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <exception>

#include "engine/sim_control.h"
#include "model/settings.h"
#include "storage/paths.h"
#include "storage/sim_file.h"
#include "ui/main/field_window.h"

namespace ui {

std::string CommandLineFile(const std::string& mainDir, const std::string& args) {
  std::string name;
  for (char c : args)
    if (c != '"') name += c;
  if (name.find('\\') != std::string::npos || name.find('/') != std::string::npos)
    return storage::StoredPath(name);
  return mainDir + "\\saves\\" + name;
}

int RunProgram(MDIForm1& w, int argc, char** argv) {
  QStringList parts;
  for (int i = 1; i < argc; ++i) parts << QString::fromLocal8Bit(argv[i]);
  const QString args = parts.join(' ');
  QTimer::singleShot(0, &w, [&w, args] {
    try {
      w.MDIForm_Load(args);
    } catch (const std::exception& e) {
      w.world().Ask().Message(std::string("Error. ") + e.what());
      w.EndProgram(1);
    }
  });
  const int rc = QCoreApplication::exec();
  return std::max(rc, w.exitCode());
}

MDIForm1::MDIForm1(QWidget* parent)
    : QMainWindow(parent), host_(world_, this), prompt_(this), mdi_(new QMdiArea(this)) {
  host_.SetMainWindow(this);
  world_.hooks = &host_;
  world_.prompt = &prompt_;
  world_.clock = &clock_;
  setWindowTitle(kCaption);
  setCentralWidget(mdi_);
  // Without a parent until the toolbar takes it, so that it never shows on its own.
  Combo1 = new QComboBox;
  form1_ = new Form1(world_, this, host_);
  // The field window fills the main window's client area, following its resizes.
  sub_ = mdi_->addSubWindow(form1_, Qt::FramelessWindowHint);
  sub_->setWindowTitle("Field");
  sub_->showMaximized();
  QMenu* file = menuBar()->addMenu("&File");
  QAction* load = file->addAction("Load Simulation", this, &MDIForm1::loadsim_Click);
  load->setShortcut(Qt::Key_F2);
  QAction* quit = file->addAction("Quit", this, &QWidget::close);
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  resize(1024, 768);
}

MDIForm1::~MDIForm1() {
  // The host and the field window go before the world; it must not call into them afterwards.
  world_.hooks = &noHooks_;
  host_.SetField(nullptr);
  if (Combo1->parent() == nullptr) delete Combo1;
}

void MDIForm1::MDIForm_Load(const QString& args) {
  setWindowTitle(kCaption);
  world_.MainDir = storage::StoredPath(QCoreApplication::applicationDirPath().toLocal8Bit().toStdString());
  showMaximized();
  sub_->showMaximized();
  form1_->Form_Load();
  world_.internet.InternetMode = model::kFalse;
  world_.shapeDialogs.MazeCorridor = 500;
  world_.shapeDialogs.MazeWall = 50;
  model::SetStartupDefaults(world_.TmpOtps);
  EnableRobotsMenu();
  model::CopyWorkingToLive(world_);
  const std::string line = args.toLocal8Bit().toStdString();
  if (!line.empty()) {
    OpenSimulation(CommandLineFile(world_.MainDir, line));
    return;
  }
  form1_->StartSimul();
}

void MDIForm1::EndProgram(int code) {
  exitCode_ = code;
  form1_->RequestQuit();
  hide();
  QCoreApplication::exit(code);
}

void MDIForm1::closeEvent(QCloseEvent* e) {
  form1_->RequestQuit();
  e->accept();
  QCoreApplication::exit(exitCode_);
}

}  // namespace ui
