// Runs the program's main window like the shipping program, with a plain stand-in toolbar and
// menu entries for the field's commands (zoom buttons, zoom lock, insertion mode with the
// species box, the file commands and the "Robots" menu), for looking at the field under the
// mouse under a window manager. Without an argument it first writes a small simulation of
// foragers and vegetables to "saves/look.sim" in the program folder and opens it.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "engine/sim_control.h"
#include "model/settings.h"
#include "platform/clock.h"
#include "storage/paths.h"
#include "storage/sim_file.h"
#include "tests/ui/sample_world.h"
#include "ui/main/field_window.h"
#include "ui/main/main_window.h"

namespace {

std::string WriteLookSimulation(const QString& programDir) {
  model::World w;
  platform::NullPrompt prompt;
  platform::SystemClock clock;
  w.prompt = &prompt;
  w.clock = &clock;
  w.MainDir = storage::StoredPath(programDir.toLocal8Bit().toStdString());
  vztest::SetUpSampleWorld(w, w.MainDir + "\\robots", {16000, 12000, 3, 25, 40});
  engine::PrepareFieldWindow(w);
  engine::StartSimulation(w);
  QDir(programDir).mkpath("saves");
  const std::string path = w.MainDir + "\\saves\\look.sim";
  storage::SaveSimulation(w, path);
  return storage::NativePath(w, path);
}

QToolButton* Button(QToolBar* bar, const QString& text) {
  auto* b = new QToolButton(bar);
  b->setText(text);
  bar->addWidget(b);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ui::MDIForm1 m;

  QMenu* file = m.menuBar()->actions().isEmpty() ? m.menuBar()->addMenu("&File")
                                                  : m.menuBar()->actions().first()->menu();
  file->addAction("Save Simulation", QKeySequence(Qt::Key_F3), &m, &ui::MDIForm1::SaveSim_Click);
  file->addAction("Save Sim Without Mutations", QKeySequence(Qt::CTRL | Qt::Key_F3), &m,
                  &ui::MDIForm1::SaveSimWithoutMutations_Click);
  file->addAction("Pause simulation", QKeySequence(Qt::Key_F12), &m, [&m] {
    model::World& w = m.world();
    w.Active = w.Active != model::kFalse ? model::kFalse : model::kTrue;
  });
  QMenu* edit = m.menuBar()->addMenu("&Edit");
  edit->addAction("Insert organism...", QKeySequence(Qt::CTRL | Qt::Key_I), &m, &ui::MDIForm1::inssp_Click);
  m.popup = m.menuBar()->addMenu("&Robots");
  m.popup->addAction("Save robot's DNA", QKeySequence(Qt::CTRL | Qt::Key_S), &m, &ui::MDIForm1::sdna_Click);
  m.popup->addAction("Save entire organism", QKeySequence(Qt::CTRL | Qt::Key_F2), &m, &ui::MDIForm1::saveorg_Click);

  QToolBar* bar = m.addToolBar("Tools");
  QToolButton* czin = Button(bar, "Zoom in");
  QObject::connect(czin, &QToolButton::pressed, &m, &ui::MDIForm1::czin_MouseDown);
  QObject::connect(czin, &QToolButton::released, &m, &ui::MDIForm1::czin_MouseUp);
  QToolButton* czo = Button(bar, "Zoom out");
  QObject::connect(czo, &QToolButton::pressed, &m, &ui::MDIForm1::czo_MouseDown);
  QObject::connect(czo, &QToolButton::released, &m, &ui::MDIForm1::czo_MouseUp);
  auto* lock = new QCheckBox("Zoom lock", bar);
  bar->addWidget(lock);
  QObject::connect(lock, &QCheckBox::toggled, &m, &ui::MDIForm1::ZoomLock_Click);
  QToolButton* insert = Button(bar, "Insert");
  insert->setCheckable(true);
  QObject::connect(insert, &QToolButton::toggled, &m, [&m](bool on) {
    m.insrob = on;
    m.form1()->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
  });
  m.Combo1->setMinimumWidth(140);
  bar->addWidget(m.Combo1);

  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
  if (argc < 2) args.push_back(WriteLookSimulation(QCoreApplication::applicationDirPath()));
  std::vector<char*> argvLook;
  for (std::string& a : args) argvLook.push_back(a.data());
  return ui::RunProgram(m, static_cast<int>(argvLook.size()), argvLook.data());
}
