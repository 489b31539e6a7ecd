#include "sharing/exchange.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <filesystem>
#include <vector>

#include "model/numeric.h"
#include "model/random.h"
#include "model/teleporter_slots.h"
#include "model/world.h"
#include "sharing/internet_mode.h"
#include "sharing/server_settings.h"
#include "sharing/transfers.h"
#include "storage/binio.h"
#include "storage/organism_file.h"
#include "storage/paths.h"
#include "storage/population_file.h"

namespace sharing {

namespace {

namespace fs = std::filesystem;
using model::kFalse;
using model::kTrue;
using model::Teleporter;
using model::World;

constexpr int32_t kArrivalLineColor = 0xFF0000;  // blue

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The files of a folder (not subfolders) in the order the file system lists them; empty when
// the folder cannot be listed.
std::vector<fs::path> ListFiles(const std::string& nativeFolder) {
  std::vector<fs::path> files;
  std::error_code ec;
  fs::directory_iterator it(nativeFolder, ec);
  if (ec) return files;
  for (const fs::directory_entry& e : it) {
    if (!e.is_directory(ec)) files.push_back(e.path());
  }
  return files;
}

// The bytes of a file, "" when it cannot be read (the organism reader then places nothing).
std::string ReadOrNothing(const fs::path& p) {
  try {
    return storage::ReadWholeFile(p.string(), storage::kOrganismFileLimit);
  } catch (const storage::FileError&) {
    return std::string();
  }
}

void Remove(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

// Teleporter t when slot t still holds an internet teleporter (a transfer's waits let the
// user delete it or switch the mode off).
Teleporter* InternetTeleporter(World& w, int16_t t) {
  if (t < 1 || t > w.TeleporterCount || t > model::kMaxTeleporters) return nullptr;
  Teleporter& tp = w.TeleporterArray[static_cast<size_t>(t)];
  return tp.internet != kFalse ? &tp : nullptr;
}

int FileHour(const fs::path& p) {
  const auto written = fs::last_write_time(p);
  const std::time_t tt =
      std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
  std::tm tm{};
  localtime_r(&tt, &tm);
  return tm.tm_hour;
}

// Moves a file that is not an organism out of the outbound folder.
void MoveAside(World& w, const fs::path& file) {
  const fs::path aside = fs::path(storage::NativePath(w, TransfersFolder(w))) / "unsent";
  std::error_code ec;
  fs::create_directories(aside, ec);
  fs::rename(file, aside / file.filename(), ec);
  if (ec) Remove(file);
  w.Hooks().AddLog("Not an organism file, moved out of " + storage::ShownPath(w, OutFolder(w)) + ": " +
                   storage::ShownNativePath(file.filename().string()));
}

// Step 6 of the exchange: organisms that arrived in "\Transfers\F1\in\".
void LoadArrivals(World& w, int16_t t) {
  int quota = w.TeleporterArray[static_cast<size_t>(t)].botsperpoll;
  for (const fs::path& p : ListFiles(storage::NativePath(w, InFolder(w)))) {
    if (quota <= 0) break;
    const std::string name = p.filename().string();
    if (!EndsWith(name, "gnm")) {
      Remove(p);
      continue;
    }
    const float r1 = model::NextUniform(w);
    const float r2 = model::NextUniform(w);
    const float x = static_cast<float>(w.SimOpts.FieldWidth) * r1;
    const float y = static_cast<float>(w.SimOpts.FieldHeight) * r2;
    const int16_t n = storage::LoadOrganismFromBytes(w, ReadOrNothing(p), x, y);
    Teleporter& tp = w.TeleporterArray[static_cast<size_t>(t)];
    if (w.visualize != kFalse) {
      if (FieldCanvas* field = w.Hooks().FieldSurface()) {
        field->FieldLine(tp.position.x + tp.width / 2.0f, tp.position.y + tp.width / 2.0f, x, y, kArrivalLineColor);
      }
    }
    tp.teleportedin = model::ClampToInt32(static_cast<int64_t>(tp.teleportedin) + 1);
    Remove(p);
    const model::Robot& r = w.RobotArray[static_cast<size_t>(n)];
    w.Hooks().AddLog(r.FName + kLogTeleportedIn + r.lastown);
    --quota;
  }
}

// Step 9 of the exchange: the organisms waiting in "\Transfers\F1\out\". Each upload spends
// two units of the quota.
void SendWaiting(World& w, int16_t t) {
  int quota = w.TeleporterArray[static_cast<size_t>(t)].botsperpoll;
  bool again = true;
  while (again && quota > 0) {
    again = false;
    for (const fs::path& p : ListFiles(storage::NativePath(w, OutFolder(w)))) {
      if (quota <= 0) break;
      const std::string name = p.filename().string();
      if (!EndsWith(name, "gnm") || !SafeExchangeName(name)) {
        MoveAside(w, p);
        continue;
      }
      --quota;
      if (!UploadFile(w, name, OutFolder(w) + name, kRemoteRiru)) {
        quota = 0;
        break;
      }
      Teleporter* tp = InternetTeleporter(w, t);
      if (tp == nullptr) return;
      tp->teleportedout = model::ClampToInt32(static_cast<int64_t>(tp->teleportedout) + 1);
      --quota;
      again = true;  // the listing starts again from its beginning
      break;
    }
  }
}

}  // namespace

bool FreshByHour(int fileHour, int nowHour) {
  const int d = fileHour - nowHour;
  return (d >= -1 && d <= 1) || (fileHour == 23 && nowHour == 0) || (fileHour == 0 && nowHour == 23);
}

std::string LogCaption(const Teleporter& t, int16_t sims) {
  return "Internet Log  -  " + std::to_string(t.pollcountdown) + "      Out: " + std::to_string(t.teleportedout) +
         "     In: " + std::to_string(t.teleportedin) + "    Sims: " + std::to_string(sims);
}

void TeleporterTransfers(World& w) {
  const int16_t count = w.TeleporterCount;
  for (int16_t t = 1; t <= count && t <= model::kMaxTeleporters; ++t) {
    if (t > w.TeleporterCount) break;
    try {
      if (w.TeleporterArray[static_cast<size_t>(t)].inbound != kFalse && !InboundPoll(w, t)) continue;
      if (InternetTeleporter(w, t) != nullptr) InternetExchange(w, t);
    } catch (const std::exception&) {
      // this teleporter's turn ends; the others take theirs
    }
  }
}

bool InboundPoll(World& w, int16_t t) {
  Teleporter& tp = w.TeleporterArray[static_cast<size_t>(t)];
  if (tp.pollcountdown > 0) {
    tp.pollcountdown = static_cast<int16_t>(tp.pollcountdown - 1);
    return true;
  }
  tp.pollcountdown = tp.pollperiod;
  int quota = tp.botsperpoll;
  for (const fs::path& p : ListFiles(storage::NativePath(w, tp.path + "\\"))) {
    if (quota <= 0) break;
    const std::string name = p.filename().string();
    if (!EndsWith(name, "gnm")) {
      const std::string folder = tp.path;
      w.Ask().Message("Non gnm file " + storage::ShownNativePath(name) + "found in " + storage::ShownPath(w, folder) +
                      ".  Inbound Teleporter Deleted.");
      model::DeleteTeleporter(w, t);
      if (w.SelectedTeleporter == t) w.SelectedTeleporter = 0;
      return false;
    }
    storage::LoadOrganismFromBytes(w, ReadOrNothing(p), tp.position.x + tp.width / 2.0f,
                                   tp.position.y + tp.height / 3.0f);
    tp.teleportedin = model::ClampToInt32(static_cast<int64_t>(tp.teleportedin) + 1);
    Remove(p);
    --quota;
  }
  return true;
}

void InternetExchange(World& w, int16_t t) {
  {
    Teleporter& tp = w.TeleporterArray[static_cast<size_t>(t)];
    w.Hooks().SetLogCaption(LogCaption(tp, w.internet.InternetSimCount));
    if (tp.pollcountdown > 0) {
      tp.pollcountdown = static_cast<int16_t>(tp.pollcountdown - 1);
      return;
    }
    tp.pollcountdown = tp.pollperiod;
    // About every hundred seconds of running; a countdown that does not fit 16 bits is held
    // at the largest one that does.
    if (w.SimOpts.CyclesPerSec > 1.0f) tp.pollcountdown = model::RoundToInt16(w.SimOpts.CyclesPerSec * 100.0f);
  }
  // A new exchange: the server's failures of the last one are forgotten, and a password it
  // refused then is asked for again.
  w.internet.serverTrouble = model::ServerTrouble::None;
  Client(w).AllowPasswordRetry(PasswordRetry::Refused);
  std::string note;
  ReadServerSettings(w, &note);
  if (!note.empty()) w.Hooks().AddLog(note);

  const int16_t quota = w.TeleporterArray[static_cast<size_t>(t)].botsperpoll;
  if (!DownloadRiru(w, quota, t)) FtpClose(w);
  if (InternetTeleporter(w, t) == nullptr) return;
  LoadArrivals(w, t);

  // Once the server failed an operation (no connection, no answer in time, the password
  // refused or none given), the remaining ones are skipped: a hung server costs one time-out
  // per exchange, and a refused password is not tried again.
  const auto serverHeld = [&w] { return w.internet.serverTrouble == model::ServerTrouble::None; };
  if (serverHeld()) {
    const std::string pop = TransfersFolder(w) + PopFileName(w);
    storage::SavePopulationFile(w, pop);
    if (!UploadFile(w, PopFileName(w), pop, kRemotePop)) {
      w.Hooks().AddLog(kLogPopUploadProblem);
      w.Hooks().ShowInternetPicture(InternetPicture::PopFileProblem);
    }
  }
  if (serverHeld() && !DownloadPopFiles(w)) {
    w.Hooks().AddLog(kLogPopDownloadProblem);
    w.Hooks().ShowInternetPicture(InternetPicture::PopFileProblem);
  }
  if (InternetTeleporter(w, t) == nullptr) return;
  if (serverHeld()) SendWaiting(w, t);
  FtpClose(w);
  if (w.internet.serverTrouble == model::ServerTrouble::NoPassword) w.Hooks().AddLog(kLogNoPassword);
  if (Teleporter* tp = InternetTeleporter(w, t)) tp->sendquota = 9;
}

void ScanPopulationFiles(World& w) {
  model::InternetState& internet = w.internet;
  internet.InternetSpeciesCount = 0;
  internet.InternetSimCount = 0;
  const int now = w.Time().Now().hour;
  for (const fs::path& p : ListFiles(storage::NativePath(w, TransfersFolder(w)))) {
    try {
      const std::string name = p.filename().string();
      if (!FreshByHour(FileHour(p), now)) {
        w.Hooks().AddLog(kLogDeletedPopFile + name);
        if (EndsWith(name, "pop")) DeleteRemotePopFile(w, name);
        Remove(p);
        continue;
      }
      if (!EndsWith(name, "pop") || !SafeExchangeName(name)) continue;
      if (internet.InternetSimCount >= model::kInternetEntries - 1) continue;  // the table is full
      internet.InternetSimCount = static_cast<int16_t>(internet.InternetSimCount + 1);
      try {
        storage::LoadPopulationFile(w, TransfersFolder(w) + name);
      } catch (const storage::FileError&) {
        // A damaged file counts as no simulation; its species were not counted either.
        internet.InternetSimCount = static_cast<int16_t>(internet.InternetSimCount - 1);
        continue;
      }
      internet.InternetSims[static_cast<size_t>(internet.InternetSimCount)].name =
          name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
    } catch (const std::exception&) {
      // this file is passed over; the scan goes on with the next
    }
  }
}

}  // namespace sharing
