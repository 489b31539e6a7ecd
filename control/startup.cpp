/*
 * Prepares the world at start-up and writes its settings and simulation at shut-down. The two path
 * functions give the stored form, and the existence check and the simulation save use the same
 * name, so a later start looks for the file this one wrote.
 */
#include "control/startup.h"

#include <exception>
#include <filesystem>

#include "engine/teleporters.h"
#include "model/settings.h"
#include "model/world.h"
#include "storage/paths.h"
#include "storage/settings_file.h"
#include "storage/sim_file.h"

namespace control {

std::string LastExitSettingsFile(const World& w) { return w.MainDir + "\\settings\\lastexit.set"; }

std::string LastExitSimulationFile(const World& w) { return w.MainDir + "\\saves\\lastexit.sim"; }

void SetStartupState(World& w) {
  w.internet.InternetMode = kFalse;
  w.shapeDialogs.MazeCorridor = 500;
  w.shapeDialogs.MazeWall = 50;
  engine::HighlightTeleporters(w);
  SetStartupDefaults(w.TmpOtps);
}

bool HasLastExitSimulation(const World& w) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(storage::NativePath(w, LastExitSimulationFile(w)), ec);
  // On an error file_size returns the largest value of its type, so the size alone would pass for
  // a file that is missing.
  return !ec && size > 0;
}

bool SaveAtShutdown(World& w, bool optionsDialogVisible, bool simulationStarted) {
  if (!optionsDialogVisible) CopyLiveToWorking(w);
  const bool settings = storage::savesett(w, LastExitSettingsFile(w));
  if (!simulationStarted) return settings;
  bool simulation = true;
  try {
    storage::SaveSimulation(w, LastExitSimulationFile(w));
  } catch (const std::exception& e) {
    // The exception ends here, so shut-down continues and the failure shows only in the message
    // and the result.
    simulation = false;
    w.Ask().Message(std::string("Saving sim failed.  ") + e.what());
  }
  return settings && simulation;
}

}  // namespace control
