/*
 * Switches the internet mode on and off and keeps the nickname and server settings in a text file.
 * The menu command flips the stored check mark, then calls InternetModeOn or InternetModeOff.
 * Switching on sets InternetMode only after the folders, the emptying and the teleporter slot have
 * succeeded; switching off clears it first, then takes down windows and teleporters, and ends with
 * the server file and the connection. These functions share their state through w.internet.
 */
#include "sharing/internet_mode.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "model/teleporter_slots.h"
#include "model/world.h"
#include "platform/system_random.h"
#include "sharing/server_settings.h"
#include "sharing/transfers.h"
#include "storage/binio.h"
#include "storage/paths.h"

namespace sharing {

namespace {

namespace fs = std::filesystem;
using model::kFalse;
using model::kTrue;
using model::World;

constexpr const char* kNotSwitchedOn = "Internet mode not switched on: ";

// Whether a file can be made in the exchange folder (made and removed again).
bool FolderWritable(const std::string& folder) {
  // An existing file named foo is overwritten by the probe and then deleted.
  const fs::path probe = fs::path(folder) / "foo";
  {
    // The inner block closes the stream before the removal, since Windows normally refuses to
    // delete an open file.
    std::ofstream f(probe, std::ios::binary | std::ios::trunc);
    if (!f) return false;
  }
  std::error_code ec;
  fs::remove(probe, ec);
  return !ec;
}

// The exchange folders exist and take files; missing ones are made.
bool PrepareFolders(World& w) {
  const std::string f1 = storage::NativePath(w, w.MainDir + "\\Transfers\\F1");
  std::error_code ec;
  if (!FolderWritable(f1) || !fs::is_directory(fs::path(f1) / "in", ec) ||
      !fs::is_directory(fs::path(f1) / "out", ec)) {
    // Making in and out also makes F1 and its parents. Errors are not looked at here, because the
    // second check decides.
    fs::create_directories(fs::path(f1) / "in", ec);
    fs::create_directories(fs::path(f1) / "out", ec);
    if (!FolderWritable(f1) || !fs::is_directory(fs::path(f1) / "in", ec) ||
        !fs::is_directory(fs::path(f1) / "out", ec)) {
      return false;
    }
  }
  return true;
}

// The index k is used unchecked, so it must be a slot that AddTeleporter granted. The countdown
// starts at the full poll period, 100.
void MakeInternetTeleporter(World& w, int16_t k) {
  model::Teleporter& t = w.TeleporterArray[static_cast<size_t>(k)];
  t.inbound = kFalse;
  t.outbound = kFalse;
  t.intrasim = kFalse;
  t.internet = kTrue;
  t.driftx = kTrue;
  t.drifty = kTrue;
  t.velocity = model::Vector{};
  t.teleportvegs = kTrue;
  t.teleportcorpses = kTrue;
  t.teleportheterotrophs = kTrue;
  t.respectshapes = kFalse;
  t.pollperiod = 100;
  t.botsperpoll = 10;
  t.pollcountdown = 100;
  t.sendallowed = kTrue;
}

// The lines of a text file, split at CR LF, LF or CR as a line reader does.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  // A final line break adds no empty line: "a\r\n\r\nb\r\n" gives "a", "" and "b".
  while (at < text.size()) {
    const size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace

void F1Internet_Click(World& w) {
  const bool checked = w.internet.F1InternetChecked == kFalse;
  w.internet.F1InternetChecked = checked ? kTrue : kFalse;
  w.Hooks().SetInternetMenuCheck(checked);
  if (checked) InternetModeOn(w);
  else InternetModeOff(w);
}

bool InternetModeOn(World& w) {
  bool made = false;
  if (w.internet.Nickname.empty()) {
    // From the system, not the simulation's generator: every installation and run names
    // itself apart, and the simulation's draws stay as they were.
    w.internet.Nickname = "Newbie " + std::to_string(platform::SystemRandom(1, 10000));
    made = true;
  }
  if (!PrepareFolders(w)) {
    w.Hooks().AddLog(std::string(kNotSwitchedOn) + "the folder " + storage::ShownPath(w, w.MainDir + "\\Transfers\\F1") +
                     " cannot be made.");
    return false;
  }
  // Only the out folder is emptied; files waiting in the in folder stay.
  if (!ClearFolder(w, OutFolder(w))) {
    w.Hooks().AddLog(std::string(kNotSwitchedOn) + "the folder " + storage::ShownPath(w, OutFolder(w)) +
                     " cannot be emptied.");
    return false;
  }
  // This is the last step that can make the function return false, so a failed attempt leaves no
  // teleporter behind.
  const int16_t k = AddTeleporter(w, kFalse, kFalse, 100.0f, kTrue);
  if (k < 0) {
    w.Hooks().AddLog(std::string(kNotSwitchedOn) + "every teleporter slot is in use.");
    return false;
  }
  MakeInternetTeleporter(w, k);
  w.Hooks().ShowInternetPicture(InternetPicture::ServerGood);
  if (!made) {
    w.Hooks().ShowLogWindow();
    w.Hooks().NewGraph(12, "Internet Populations");
  }
  w.internet.InternetMode = kTrue;
  w.Hooks().ShowInternetMarks(true);
  EnsureServerSettingsFile(w);
  // A password the user declined to give, or the server refused, is asked for again.
  Client(w).AllowPasswordRetry(PasswordRetry::RefusedOrNone);
  return true;
}

void InternetModeOff(World& w) {
  w.internet.InternetMode = kFalse;
  w.Hooks().ShowInternetMarks(false);
  w.Hooks().CloseGraph(12);
  w.Hooks().CloseGraph(13);
  w.Hooks().UnloadLogWindow();
  for (int16_t i = 1; i <= model::kMaxTeleporters; ++i) {
    // The same slot is tested again after a deletion, so a teleporter that moves down into it is
    // not skipped. The loop ends only if DeleteTeleporter lowers the count or changes what the
    // slot holds.
    while (i <= w.TeleporterCount && w.TeleporterArray[static_cast<size_t>(i)].exists != kFalse &&
           w.TeleporterArray[static_cast<size_t>(i)].internet != kFalse) {
      model::DeleteTeleporter(w, i);
    }
  }
  DeleteRemotePopFile(w, PopFileName(w));
  FtpClose(w);
}

// Unlike InternetModeOff, this leaves windows, graphs and teleporters as they are. Clearing the
// flag makes a second call do nothing.
void InternetModeQuit(World& w) {
  if (w.internet.InternetMode == kFalse) return;
  w.internet.InternetMode = kFalse;
  DeleteRemotePopFile(w, PopFileName(w));
  FtpClose(w);
}

bool ClearFolder(World& w, const std::string& folder) {
  std::error_code ec;
  fs::directory_iterator it(storage::NativePath(w, folder), ec);
  if (ec) return false;
  bool all = true;
  for (const fs::directory_entry& e : it) {
    if (e.is_directory(ec)) continue;
    // A failure does not stop the loop; the remaining files are still tried. A file already gone
    // counts as a failure, since remove then answers false.
    if (!fs::remove(e.path(), ec) || ec) all = false;
  }
  return all;
}

std::string IntSettPath(const World& w) { return w.MainDir + "\\intsett.ini"; }

bool IntSettSave(World& w) {
  std::string text = w.internet.Nickname + "\r\n" + w.internet.FtpServer + "\r\n" + "\r\n" + "Proxybox\r\n" + "proxyn\r\n";
  for (int i = 0; i < 5; ++i) text += " 1 \r\n";
  try {
    storage::SaveFileAtomically(storage::NativePath(w, IntSettPath(w)), text);
    return true;
  } catch (const storage::FileError&) {
    w.Ask().Message("Cannot write " + storage::ShownPath(w, IntSettPath(w)), "VozizIdur");
    return false;
  }
}

void IntSettLoad(World& w) {
  std::string text;
  try {
    text = storage::ReadWholeFile(storage::NativePath(w, IntSettPath(w)), storage::kTextFileLimit);
  } catch (const storage::FileError&) {
    return;
  }
  const std::vector<std::string> lines = Lines(text);
  // Line numbers count from 1. A line that is present but empty clears its value, while a missing
  // one does not.
  const auto line = [&](size_t n, std::string& into) {
    if (n <= lines.size()) into = lines[n - 1];
  };
  line(1, w.internet.Nickname);
  line(2, w.internet.FtpServer);
  // Line 3 held a password in older files: it is not taken (the sharing server's password
  // never comes from a file), and the next save writes the line empty.
  line(11, w.internet.FtpFolder);
  line(12, w.internet.FtpLogin);
}

}  // namespace sharing
