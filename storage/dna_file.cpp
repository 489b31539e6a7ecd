/*
 * Moves robot DNA between disk and the robot table. Loading a new robot runs in a fixed order: a
 * slot is allocated, given its starting values, filled from the file, and then its commands and
 * length are counted from the parsed DNA. Saving builds the whole text in memory before the disk
 * is touched. Paths stay in stored form throughout and are converted to native form just for file
 * system calls.
 */
#include "storage/dna_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "dna/dna_counts.h"
#include "dna/dna_file.h"
#include "dna/robot_dna.h"
#include "model/random.h"
#include "model/robot_slots.h"
#include "model/world.h"
#include "storage/binio.h"
#include "storage/paths.h"

namespace storage {

namespace {

// The bytes of a DNA file; false with what is wrong (a folder, no permission, ...) otherwise.
bool ReadFileBytes(const std::string& native, std::string& out, std::string& error) {
  try {
    out = ReadWholeFile(native, kDnaFileLimit);
    return true;
  } catch (const FileError& e) {
    // The problem alone is passed on, without the file name, because LoadDNA adds the path to its
    // message itself.
    error = e.Problem();
    return false;
  }
}

}  // namespace

bool LoadDNA(model::World& w, std::string& path, int slot) {
  if (path.empty()) return false;
  if (slot <= 0 || static_cast<size_t>(slot) >= w.RobotArray.size()) return false;
  model::Robot& robot = w.RobotArray[slot];
  for (;;) {
    // From here on the old DNA is gone: cancelling the prompt leaves the robot with this single
    // default token.
    robot.dna.assign(1, model::DNAToken{});
    const std::string native = NativePath(w, path);
    std::error_code ec;
    // With an error code, exists gives false instead of throwing, so a path that cannot be
    // examined also leads to the prompt.
    if (!std::filesystem::exists(native, ec)) {
      std::optional<std::string> chosen = w.Ask().OpenFile(w.ResText.Text(20013) + ShownPath(w, path), "", "");
      // Picking the same missing path again ends the load rather than repeating the prompt.
      if (!chosen || chosen->empty() || *chosen == path) return false;
      path = *chosen;
      const int count = std::min<int>(w.SimOpts.SpeciesCount, static_cast<int>(w.SimOpts.Specie.size()));
      for (int i = 0; i < count; ++i) {
        if (w.SimOpts.Specie[i].Name == robot.FName) {
          w.SimOpts.Specie[i].Path = ExtractPath(path);
          break;
        }
      }
      continue;
    }
    std::string text;
    std::string error;
    dna::DnaFileContents contents = dna::StartDnaLoad(robot);
    // A failed read skips the parsing, yet ApplyDnaLoad below still runs, so the robot takes
    // whatever contents holds even on failure.
    bool ok = ReadFileBytes(native, text, error) && dna::ReadDnaText(w, text, contents, error);
    dna::ApplyDnaLoad(contents, robot);
    if (!ok) {
      w.Ask().Message(error + ".  Path: " + ShownPath(w, path) + w.ResText.Text(20014));
      return false;
    }
    return true;
  }
}

bool SaveDNA(model::World& w, int slot, const std::string& path, bool noPrompt) {
  if (path.empty() || slot <= 0 || static_cast<size_t>(slot) >= w.RobotArray.size()) return false;
  const std::string text = dna::DnaFileText(w, slot);
  try {
    SaveFileAtomically(NativePath(w, path), text);
  } catch (const FileError&) {
    return false;
  }
  if (!noPrompt) {
    const std::string name = ExtractName(path);
    if (w.Ask().Question("Do you want to change robot's name to " + name + " ?", platform::Buttons::YesNo,
                         "Robot DNA saved") == platform::Answer::Yes) {
      w.RobotArray[slot].FName = name;
    }
  }
  return true;
}

int16_t LoadRobotFromDNA(model::World& w, std::string& path) {
  const int16_t slot = AllocateRobot(w);
  if (slot <= 0) return kRobotTableFull;
  // Must precede LoadDNA, which finds the species to update by the FName set here.
  InitLoadedRobot(w, slot, path);
  model::Robot& r = w.RobotArray[static_cast<size_t>(slot)];
  if (LoadDNA(w, path, slot)) {
    dna::CountDnaCommands(w, slot);
    r.DnaLen = static_cast<int16_t>(dna::DnaLength(r.dna));
    return slot;
  }
  r.exist = model::kFalse;
  return kDnaFileUnreadable;
}

void InitLoadedRobot(model::World& w, int16_t slot, const std::string& path) {
  model::Robot& r = w.RobotArray[static_cast<size_t>(slot)];
  r.pos.x = static_cast<float>(model::Random(w, 50, w.ScaleWidth));
  r.pos.y = static_cast<float>(model::Random(w, 50, w.ScaleHeight));
  r.aim = static_cast<float>(model::Random(w, 0, 628)) / 100.0f;
  r.aimVector.x = std::cos(r.aim);
  r.aimVector.y = std::sin(r.aim);
  // Separate statements fix the order of the draws; inside one expression it would be unspecified.
  const int32_t c1 = model::Random(w, 50, 255);
  const int32_t c2 = model::Random(w, 50, 255);
  const int32_t c3 = model::Random(w, 50, 255);
  // One byte per component: 50, 100 and 200 give 3276800 + 25600 + 200 = 3302600.
  r.color = c1 * 65536 + c2 * 256 + c3;
  r.exist = model::kTrue;
  r.nextDef = 1;
  r.nrg = 20000.0f;
  r.veg = model::kFalse;
  const size_t cut = path.rfind('\\');
  r.FName = cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace storage
