// Opens the species tab on its own in a dialog, over a program folder holding the sample
// robots, with three of them already listed:
//   show_species            the tab
//   show_species picker     the colour picker alone, on a red
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>
#include <filesystem>
#include <memory>

#include "model/world.h"
#include "storage/paths.h"
#include "ui/main/localise.h"
#include "ui/main/qt_prompt.h"
#include "ui/options/colour_picker.h"
#include "ui/options/species_tab.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("tab");
  if (which == "picker") {
    const std::optional<int32_t> c = ui::PickColour(3947720, nullptr);
    QTextStream(stdout) << (c ? QString::number(*c) : QString("closed")) << "\n";
    return 0;
  }
  if (which != "tab") {
    QTextStream(stderr) << "usage: show_species [tab|picker]\n";
    return 2;
  }

  QTemporaryDir mainDir;
  namespace fs = std::filesystem;
  fs::copy(fs::path(VZ_ASSETS) / "robots", fs::path(mainDir.path().toStdString()) / "robots",
           fs::copy_options::recursive);
  auto world = std::make_unique<model::World>();
  model::World& w = *world;
  w.MainDir = storage::StoredPath(mainDir.path().toStdString());

  QDialog dialog;
  dialog.setWindowTitle("Simulation Settings");
  ui::QtPrompt prompt(&dialog);
  w.prompt = &prompt;
  auto* layout = new QVBoxLayout(&dialog);
  auto* tab = new ui::SpeciesTab(w, &dialog);
  layout->addWidget(tab);
  ui::LocaliseForm(dialog);
  tab->DragInit();
  for (const char* name : {"Forager.txt", "Sunflower.txt", "Linker.txt"}) {
    if (tab->additem(w.MainDir + "\\robots\\" + name)) ++w.TmpOtps.SpeciesCount;
  }
  w.TmpOtps.Specie[1].Veg = model::kTrue;
  dialog.resize(dialog.sizeHint());
  dialog.show();
  return app.exec();
}
