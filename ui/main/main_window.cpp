#include "ui/main/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <exception>

#include "engine/sim_control.h"
#include "model/settings.h"
#include "storage/paths.h"
#include "storage/sim_file.h"
#include "ui/main/field_window.h"
#include "ui/main/localise.h"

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
  // The program ends only through its shut-down (or start-up refusing to go on), never because
  // its window was hidden in stealth mode.
  QGuiApplication::setQuitOnLastWindowClosed(false);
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
  setObjectName("MDIForm1");
  SetTag(*this, 1000);
  setWindowTitle(kCaption);
  setWindowIcon(ToolbarIcon("app"));
  setCentralWidget(mdi_);
  // Without a parent until the toolbar takes it, so that it never shows on its own.
  Combo1 = new QComboBox;
  form1_ = new Form1(world_, this, host_);
  // The field window fills the main window's client area, following its resizes.
  sub_ = mdi_->addSubWindow(form1_, Qt::FramelessWindowHint);
  sub_->setWindowTitle("Field");

  sub_->showMaximized();

  menus_ = std::make_unique<MainMenus>(*this, *menuBar());
  popup = menus_->RobotsMenu();
  auto* bar = new QToolBar(this);
  addToolBar(Qt::TopToolBarArea, bar);
  toolbar_ = std::make_unique<MainToolbar>(*this, *bar);
  status_ = std::make_unique<MainStatusBar>(*statusBar());
  tray_ = std::make_unique<TrayIcon>(this);
  connect(tray_.get(), &TrayIcon::MouseDown, this, &MDIForm1::t_MouseDown);

  // The field window's notice while drawing is switched off.
  videoOffLabel_ = new QLabel(form1_);
  videoOffLabel_->setObjectName("Label1");
  videoOffLabel_->setTextFormat(Qt::PlainText);
  videoOffLabel_->setWordWrap(true);
  videoOffLabel_->setStyleSheet(
      "QLabel { color: white; background-color: #202048; border: 1px solid #8080c0; font-weight: bold; "
      "padding: 8px; }");
  videoOffLabel_->setText(FromBytes(world_.ResText.Text(30000)));
  // Below the internet mode's label, which stands in the top left corner.
  videoOffLabel_->setGeometry(8, 56, 420, 60);
  videoOffLabel_->hide();

  form1_->renderer.onBackPictureUnreadable = [this](const QString& file) { BackPictureUnreadable(file); };

  resize(1024, 768);
}

MDIForm1::~MDIForm1() {
  // The host and the field window go before the world; it must not call into them afterwards.
  world_.hooks = &noHooks_;
  host_.SetField(nullptr);
  if (Combo1->parent() == nullptr) delete Combo1;
}

void MDIForm1::EndProgram(int code) {
  exitCode_ = code;
  form1_->RequestQuit();
  if (tray_ != nullptr) tray_->Remove();
  hide();
  QCoreApplication::exit(code);
}

}  // namespace ui
