// Fuzzes what reads the exchange folders, where other programs and other simulations drop
// files: the scan of the population files of "\Transfers\F1\" and an inbound teleporter's poll
// of its folder. The input makes the folder's files (names and contents). Whatever they are,
// the internet tables stay within their bounds, and every robot placed is whole, its ties
// leading to live robots or nowhere.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/program_folder.h"
#include "model/teleporter_slots.h"
#include "model/world.h"
#include "sharing/exchange.h"
#include "sharing/transfers.h"
#include "storage/paths.h"

namespace {

namespace fs = std::filesystem;

// A file name from the input: mostly of the kinds the readers look for, any bytes a name can
// hold in its stem.
std::string FileName(FuzzedDataProvider& in) {
  static const char* const kEndings[] = {".pop", ".gnm", ".pop.del", ".gnm.del", "", ".txt"};
  std::string stem = in.ConsumeRandomLengthString(24);
  for (char& c : stem)
    if (c == '/' || c == '\0') c = '_';
  std::string name = stem + kEndings[in.ConsumeIntegralInRange<size_t>(0, 5)];
  if (name.empty() || name == "." || name == "..") name = "x.pop";
  return name;
}

void Refill(const fs::path& folder, FuzzedDataProvider& in, int files) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  for (int i = 0; i < files; ++i) {
    const std::string name = FileName(in);
    const std::string bytes = in.ConsumeRandomLengthString(4096);
    fuzzing::WriteFile(folder / name, bytes.data(), bytes.size());
  }
}

void CheckRobots(const model::World& w) {
  if (w.HighestRobotSlot < 0 || w.HighestRobotSlot > model::kMaxRobots) std::abort();
  for (int i = 1; i <= w.HighestRobotSlot; ++i) {
    const model::Robot& r = w.RobotArray[static_cast<size_t>(i)];
    if (r.exist == model::kFalse) continue;
    for (int k = 1; k < model::kTieSlots; ++k) {
      const int16_t p = r.ties[static_cast<size_t>(k)].partner;
      if (p > 0 && (p > w.HighestRobotSlot || w.RobotArray[static_cast<size_t>(p)].exist == model::kFalse)) {
        std::abort();
      }
    }
  }
}

void Reset(model::World& w) {
  for (int i = 1; i <= w.HighestRobotSlot; ++i) w.RobotArray[static_cast<size_t>(i)] = model::Robot{};
  w.HighestRobotSlot = 0;
  w.SimOpts.SpeciesCount = 0;
  w.TmpOtps.SpeciesCount = 0;
  model::DeleteAllTeleporters(w);
  w.internet.InternetSimCount = 0;
  w.internet.InternetSpeciesCount = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  model::World& w = fuzzing::TheWorld();
  w.SimOpts.FieldWidth = 16000;
  w.SimOpts.FieldHeight = 12000;
  FuzzedDataProvider in(data, size);
  const fs::path root = fuzzing::ProgramFolder();

  // The population files of the other simulations.
  Refill(root / "Transfers" / "F1", in, in.ConsumeIntegralInRange<int>(0, 6));
  sharing::ScanPopulationFiles(w);
  const model::InternetState& i = w.internet;
  if (i.InternetSimCount < 0 || i.InternetSimCount >= model::kInternetEntries) std::abort();
  if (i.InternetSpeciesCount < 0 || i.InternetSpeciesCount > model::kInternetEntries) std::abort();

  // An inbound teleporter's folder of organisms.
  const fs::path drop = root / "drop";
  Refill(drop, in, in.ConsumeIntegralInRange<int>(0, 4));
  const int16_t t = model::AddTeleporter(w, model::kTrue, model::kFalse, 100.0f, model::kFalse);
  if (t < 1) std::abort();
  model::Teleporter& tp = w.TeleporterArray[static_cast<size_t>(t)];
  tp.path = storage::StoredPath(drop.string());
  tp.pollcountdown = 0;
  tp.botsperpoll = 10;
  sharing::InboundPoll(w, t);
  CheckRobots(w);

  Reset(w);
  return 0;
}
