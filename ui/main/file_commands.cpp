// The main window's commands that move a whole simulation, one organism or one robot's DNA
// between the running program and a file. Each asks for the file with the file dialog, calls
// the storage reader or writer and reports a failure in one message; a cancelled dialog
// touches no file and says nothing. Commands run between two cycles, never inside one.
#include <QFile>
#include <algorithm>
#include <exception>
#include <string>

#include "model/settings.h"
#include "storage/dna_file.h"
#include "storage/organism_file.h"
#include "storage/paths.h"
#include "storage/sim_file.h"
#include "ui/main/field_window.h"
#include "ui/main/main_window.h"
#include "ui/main/qt_prompt.h"

namespace ui {

namespace {

constexpr const char* kSimulationFilter = "Simulation(*.sim)|*.sim";
constexpr const char* kOrganismFilter = "Organism file(*.gnm)|*.gnm";
constexpr const char* kDnaFilter = "DNA file(*.txt)|*.txt";

// The part of a view's span [start, start + length] that lies inside a field side of `size`;
// the whole side when the view shows none of it.
struct Span {
  float low, high;
};
Span InsideField(float start, float length, int32_t size) {
  const float side = static_cast<float>(size);
  const float low = std::max(start, 0.0f);
  const float high = std::min(start + length, side);
  if (!(low <= high)) return {0.0f, side};
  return {low, high};
}

// A folder of the program folder, as the user's system writes it.
std::string ProgramFolder(model::World& w, const char* name) {
  return storage::NativePath(w, w.MainDir + "\\" + name);
}

}  // namespace

void MDIForm1::loadsim_Click() {
  form1_->RunBetweenCycles([this] {
    // Nothing thrown may leave a menu command into Qt's event dispatch.
    try {
      OpenSimulation(std::string());
    } catch (const std::exception& e) {
      world_.Ask().Message(std::string(kCannotContinue) + e.what() + " VozizIdur 0 0.");
    }
  });
}

bool MDIForm1::OpenSimulation(std::string path) {
  if (path.empty()) {
    host_.HideOptionsDialog();
    const auto chosen = world_.Ask().OpenFile(world_.ResText.Text(20018), ProgramFolder(world_, "saves"),
                                              kSimulationFilter);
    if (!chosen) return false;
    path = *chosen;
  }
  try {
    // The reader builds the new world aside and takes it only when the whole file was read.
    storage::LoadSimulation(world_, path);
  } catch (const std::exception& e) {
    world_.Ask().Message(std::string("The simulation could not be loaded.  ") + e.what() + ".");
    return false;
  }
  // The name as the file system spells it, whatever its letters.
  const QString shown = QFile::decodeName(QByteArray::fromStdString(storage::NativePath(world_, path)));
  setWindowTitle(QString(kCaption) + " " + shown);
  // The species box keeps what it listed: species are added, not replaced.
  for (int k = 0; k < world_.SimOpts.SpeciesCount && k < model::kSpeciesSlots; ++k)
    host_.AddInsertableSpecies(world_.SimOpts.Specie[static_cast<size_t>(k)].Name);
  world_.inspection.ConsoleTrace = model::kFalse;
  form1_->startloaded();
  return true;
}

void MDIForm1::SaveSim_Click() {
  world_.SaveWithoutMutations = model::kFalse;
  SaveSimulationAs();
}

void MDIForm1::SaveSimWithoutMutations_Click() {
  // Every later write of robot records follows it, the one at exit too, until a save command
  // or the autosave sets it again.
  world_.SaveWithoutMutations = model::kTrue;
  SaveSimulationAs();
}

void MDIForm1::SaveSimulationAs() {
  form1_->RunBetweenCycles([this] {
    const auto chosen = world_.Ask().SaveFile(world_.ResText.Text(20017), ProgramFolder(world_, "saves"),
                                              kSimulationFilter, "");
    if (!chosen) return;
    try {
      storage::SaveSimulation(world_, *chosen);
    } catch (const std::exception& e) {
      world_.Ask().Message(std::string("Saving sim failed.  ") + e.what());
    }
  });
}

void MDIForm1::inssp_Click() {
  form1_->RunBetweenCycles([this] {
    const auto chosen = world_.Ask().OpenFile("Load organism", ProgramFolder(world_, "robots"), kOrganismFilter);
    if (!chosen) return;
    int16_t last = 0;
    std::string error;
    try {
      // A random point of the view; where the view reaches past the field, of its part inside.
      const Span x = InsideField(world_.ScaleLeft, world_.ScaleWidth, world_.SimOpts.FieldWidth);
      const Span y = InsideField(world_.ScaleTop, world_.ScaleHeight, world_.SimOpts.FieldHeight);
      last = storage::LoadOrganismAtRandom(world_, *chosen, x.low, x.high, y.low, y.high, &error);
    } catch (const std::exception& e) {
      last = 0;
      error = e.what();
    }
    // The reader places nothing from a missing or damaged file and says nothing itself: the
    // message tells what was wrong with which file, as the simulation loader's does.
    if (last == 0) {
      world_.Ask().Message("Organism not inserted.  " + error + ".");
      return;
    }
    if (world_.Active == model::kFalse) form1_->Redraw();
  });
}

void MDIForm1::saveorg_Click() {
  form1_->RunBetweenCycles([this] {
    const auto chosen = world_.Ask().SaveFile("Save organism", ProgramFolder(world_, "robots"), kOrganismFilter, "");
    if (!chosen) return;
    bool saved = false;
    try {
      saved = storage::SaveOrganism(world_, *chosen, world_.SelectedRobot);
    } catch (const std::exception&) {
      saved = false;
    }
    if (!saved) world_.Ask().Message("Organism not saved");
  });
}

void MDIForm1::sdna_Click() { SaveRobotDna(); }

void MDIForm1::SaveRobotDna() {
  form1_->RunBetweenCycles([this] {
    const auto chosen =
        world_.Ask().SaveFile(world_.ResText.Text(20016), ProgramFolder(world_, "robots"), kDnaFilter, "");
    if (!chosen) return;
    const int16_t n = world_.SelectedRobot;
    bool saved = false;
    try {
      const bool live = n >= 1 && n < static_cast<int>(world_.RobotArray.size()) &&
                        world_.RobotArray[static_cast<size_t>(n)].exist != model::kFalse;
      // Afterwards it asks whether the robot should be named after the file.
      saved = live && storage::SaveDNA(world_, n, *chosen, false);
    } catch (const std::exception&) {
      saved = false;
    }
    if (!saved) world_.Ask().Message(world_.ResText.Text(20015));
  });
}

}  // namespace ui
