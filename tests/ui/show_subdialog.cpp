// Opens one of the settings sub-dialogs, or the shapes or teleporter dialog, on its own over a
// small running world (a few robots, shapes and teleporters), for looking at it under a window
// manager:
//   show_subdialog mutation | physics | costs | energy | shapes | teleporter | teleporter-properties
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QPainter>
#include <QTextStream>
#include <QTimer>

#include "dna/mutations.h"
#include "engine/cycle.h"
#include "engine/scenes.h"
#include "model/settings.h"
#include "model/world.h"
#include "storage/paths.h"
#include "ui/main/qt_prompt.h"
#include "ui/main/renderer.h"
#include "ui/options/subdialogs.h"

namespace {

// The field as the field window draws it, redrawn after each cycle, so that what the dialogs
// change in the running world can be seen.
class FieldView : public QWidget, public model::EngineHooks {
 public:
  explicit FieldView(model::World& w) : renderer_(w) {
    w.hooks = this;
    renderer_.scale = {0.0f, 0.0f, static_cast<float>(w.SimOpts.FieldWidth), static_cast<float>(w.SimOpts.FieldHeight)};
    renderer_.visiblew = renderer_.scale.width;
  }
  // Lines drawn during a cycle (a robot teleported within the field) go onto the frame.
  model::FieldCanvas* FieldSurface() override { return &renderer_; }
  void Redraw() {
    renderer_.Redraw();
    update();
  }

 protected:
  void resizeEvent(QResizeEvent*) override {
    renderer_.Resize(width(), height());
    Redraw();
  }
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, renderer_.image()); }

 private:
  ui::FieldRenderer renderer_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

  QMainWindow owner;
  owner.setWindowTitle("owner");
  owner.resize(1000, 700);
  owner.show();

  model::World w;
  ui::QtPrompt prompt(&owner);
  w.prompt = &prompt;
  w.MainDir = storage::StoredPath(QDir::tempPath().toStdString());
  engine::scenes::FillWithShapesAndTeleporters(w, 3, 12);
  w.TmpOtps.SpeciesCount = 1;
  w.TmpOtps.Specie[0].Name = "Forager.txt";
  dna::SetDefaultMutationRates(w.TmpOtps.Specie[0].Mutables);
  w.SelectedTeleporter = 2;
  auto* field = new FieldView(w);
  owner.setCentralWidget(field);

  // The simulation runs on while the modeless dialogs are open.
  QTimer cycles;
  QObject::connect(&cycles, &QTimer::timeout, [&] {
    engine::SimCycle(w);
    field->Redraw();
  });

  if (which == "mutation") {
    QTimer::singleShot(0, [&] { ui::ShowMutationRatesDialog(w, 0, &owner); app.quit(); });
  } else if (which == "physics") {
    QTimer::singleShot(0, [&] { ui::ShowAdvancedPhysicsDialog(w, &owner); app.quit(); });
  } else if (which == "costs") {
    QTimer::singleShot(0, [&] { ui::ShowCostsDialog(w, &owner); app.quit(); });
  } else if (which == "energy") {
    QTimer::singleShot(0, [&] { ui::ShowEnergyDialog(w, &owner); app.quit(); });
  } else if (which == "shapes") {
    cycles.start(100);
    ui::ShowShapesDialog(w, &owner);
  } else if (which == "teleporter" || which == "teleporter-properties") {
    cycles.start(100);
    ui::ShowTeleporterDialog(w, which == "teleporter-properties", &owner);
  } else {
    QTextStream(stderr) << "usage: show_subdialog mutation|physics|costs|energy|shapes|teleporter|"
                           "teleporter-properties\n";
    return 2;
  }
  return app.exec();
}
