#include "sharing/transfers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "model/numeric.h"
#include "model/random.h"
#include "model/world.h"
#include "sharing/server_settings.h"
#include "storage/binio.h"
#include "storage/paths.h"

namespace sharing {

namespace {

namespace fs = std::filesystem;
using model::kFalse;
using model::kTrue;
using model::World;

constexpr int kRequestTimeout = 30;  // seconds the client waits for the server
constexpr int kDeleteTimeout = 10;   // before a delete
constexpr int16_t kCountdown = 30;   // FtpWait at the start of a command
// An idle wait ends at the latest this long after the client's own time-out would have.
constexpr long long kIdleSlackMs = 5000;

// An error raised by the client: it refused a command or could not talk to the server.
struct Raised {
  FtpFailure failure = FtpFailure::Local;
};

// Keeps the first failure of the server in the exchange under way, so that the exchange skips
// its remaining operations.
void NoteTrouble(World& w, FtpFailure failure) {
  if (w.internet.serverTrouble != model::ServerTrouble::None) return;
  switch (failure) {
    case FtpFailure::Unreachable: w.internet.serverTrouble = model::ServerTrouble::Unreachable; break;
    case FtpFailure::LoginRefused: w.internet.serverTrouble = model::ServerTrouble::LoginRefused; break;
    case FtpFailure::NoPassword: w.internet.serverTrouble = model::ServerTrouble::NoPassword; break;
    case FtpFailure::None:
    case FtpFailure::Local: break;
  }
}

[[noreturn]] void Raise(World& w) {
  const FtpFailure failure = Client(w).Failure();
  NoteTrouble(w, failure);
  throw Raised{failure};
}

// The log line of an operation that ended by an error raised: a refused log-in says so in
// place of the operation's own line, and a missing password is reported by the exchange.
void LogRaised(World& w, const Raised& e, const char* line) {
  if (e.failure == FtpFailure::LoginRefused) w.Hooks().AddLog(kLogLoginRefused);
  else if (e.failure != FtpFailure::NoPassword) w.Hooks().AddLog(line);
}

NullFtpClient& NoServer() {
  static NullFtpClient none;  // holds no state
  return none;
}

// How a command is waited for.
enum class WaitKind {
  Countdown,  // while FtpWait is above 0 and the internet mode is on
  Removal,    // while FtpWait is above 0, whatever the mode, and at most the time-out
};

void Wait(World& w, FtpClient& c, WaitKind kind, int timeoutSeconds) {
  const long long deadline = w.Time().TickCount() + timeoutSeconds * 1000LL + kIdleSlackMs;
  while (c.StillExecuting() && w.internet.FtpWait > 0) {
    if (kind == WaitKind::Countdown && w.internet.InternetMode == kFalse) break;
    if (kind == WaitKind::Removal && w.Time().TickCount() >= deadline) break;
    w.Hooks().Yield();
  }
  // Out of time while the server still has not answered.
  if (w.internet.FtpWait == 0 && c.StillExecuting()) NoteTrouble(w, FtpFailure::Unreachable);
}

// Starts a command after setting the client's time-out and the countdown; raises when the
// client refuses it.
void Send(World& w, const FtpCommand& command, int timeoutSeconds = kRequestTimeout) {
  FtpClient& c = Client(w);
  c.SetRequestTimeout(timeoutSeconds);
  w.internet.FtpWait = kCountdown;
  if (!c.Execute(command)) Raise(w);
}

// A command that ended because the server could not be reached raises its error now.
void RaiseIfFailed(World& w) {
  if (Client(w).ConnectionFailed()) Raise(w);
}

void Command(World& w, const FtpCommand& command, WaitKind kind = WaitKind::Countdown,
             int timeoutSeconds = kRequestTimeout) {
  Send(w, command, timeoutSeconds);
  Wait(w, Client(w), kind, timeoutSeconds);
  RaiseIfFailed(w);
}

// Until the client is idle, at most a little longer than its own time-out would allow.
void WaitUntilIdle(World& w, FtpClient& c) {
  const long long deadline = w.Time().TickCount() + kRequestTimeout * 1000LL + kIdleSlackMs;
  while (c.StillExecuting() && w.Time().TickCount() < deadline) w.Hooks().Yield();
}

std::string FtpDir(World& w, WaitKind kind = WaitKind::Countdown) {
  Command(w, FtpCommand::Dir(), kind);
  std::string result;
  for (;;) {
    const std::string piece = Client(w).GetChunk(1024);
    if (piece.empty()) break;
    result += piece;
  }
  return result;
}

void ParseFileList(const std::string& listing, const std::string& ending, FileNameList& list) {
  for (std::string& s : list) s.clear();
  int count = 0;
  size_t at = 0;
  for (;;) {
    const size_t end = listing.find("\r\n", at);
    if (end == std::string::npos || end < at + 2) break;
    const std::string line = listing.substr(at, end - at);
    at = end + 2;
    const bool plain = line.find('/') == std::string::npos && line.find('\\') == std::string::npos &&
                       line.find("..") == std::string::npos;
    const bool ends = line.size() > ending.size() &&
                      line.compare(line.size() - ending.size(), ending.size(), ending) == 0;
    if (plain && ends && SafeExchangeName(line) && count < kMaxListedNames) list[static_cast<size_t>(++count)] = line;
  }
  list[0] = std::to_string(count);
}

bool TeleporterInUse(const World& w, int16_t t) {
  return t >= 1 && t <= std::min<int>(w.TeleporterCount, model::kMaxTeleporters);
}

bool DeleteNative(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  return !ec;
}

bool FtpDelete(World& w, const std::string& remote, WaitKind kind) {
  try {
    Command(w, FtpCommand::Delete(remote), kind, kDeleteTimeout);
    return true;
  } catch (const Raised&) {
    return false;
  }
}

// Hundredths of a setting, rounded down, from the float's exact value.
std::string Hundredths(float v) {
  return std::to_string(model::FloorToInt32(static_cast<double>(v) * 100.0));
}

std::string TwoDigits(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", ((v % 100) + 100) % 100);
  return buf;
}

}  // namespace

std::string TransfersFolder(const World& w) { return w.MainDir + "\\Transfers\\F1\\"; }
std::string InFolder(const World& w) { return TransfersFolder(w) + "in\\"; }
std::string OutFolder(const World& w) { return TransfersFolder(w) + "out\\"; }

std::string PopFileName(const World& w) {
  const std::string& nick = w.internet.Nickname;
  return (nick.empty() ? std::string() : storage::SafeFileBaseName(nick)) + ".pop";
}

FtpClient& Client(World& w) { return w.ftp != nullptr ? *w.ftp : NoServer(); }

void CountDownFtpWait(World& w) {
  if (w.internet.InternetMode != kFalse && w.internet.FtpWait > 0) w.internet.FtpWait = static_cast<int16_t>(w.internet.FtpWait - 1);
}

bool SafeExchangeName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name[0] == '.') return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == '"' || c == '\'' || c == '/' || c == '\\') return false;
  }
  return true;
}

std::optional<std::string> LocalFileIn(const World& w, const std::string& folder, const std::string& name) {
  if (!SafeExchangeName(name)) return std::nullopt;
  fs::path dir = fs::path(storage::NativePath(w, folder)).lexically_normal();
  if (!dir.has_filename()) dir = dir.parent_path();  // "a/b/" names the folder "a/b"
  const fs::path file = (dir / name).lexically_normal();
  if (file.parent_path() != dir || file.filename() != fs::path(name)) return std::nullopt;
  return file.string();
}

int ListedCount(const FileNameList& list) {
  const std::string& s = list[0];
  if (s.empty() || s.size() > 3 || s.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int n = std::stoi(s);
  return n <= kMaxListedNames ? n : 0;
}

void ParseOrganismFileList(const std::string& listing, FileNameList& list) { ParseFileList(listing, ".gnm", list); }
void ParsePopFileList(const std::string& listing, FileNameList& list) { ParseFileList(listing, ".pop", list); }

void InetSetup(World& w) {
  FtpClient& c = Client(w);
  c.SetAccount(ReadServerSettings(w));
  c.SetRequestTimeout(kRequestTimeout);
  FtpClose(w);
}

void FtpClose(World& w) {
  FtpClient& c = Client(w);
  // With the mode off nothing is waited for: the close ends whatever still runs.
  if (w.internet.InternetMode != kFalse) WaitUntilIdle(w, c);
  c.Execute(FtpCommand::Close());
}

bool FtpGet(World& w, const std::string& remote, const std::string& localFolder) {
  try {
    const auto final = LocalFileIn(w, localFolder, remote);
    const auto copy = LocalFileIn(w, localFolder, remote + ".del");
    if (!final || !copy) return false;
    std::error_code ec;
    if (fs::exists(*copy, ec) && !DeleteNative(*copy)) return false;
    Send(w, FtpCommand::Get(remote, *copy));
    FtpClient& c = Client(w);
    Wait(w, c, WaitKind::Countdown, kRequestTimeout);
    RaiseIfFailed(w);
    if (c.StillExecuting() || c.ResponseCode() != 0) return false;
    // The copy under the final name appears whole, never half written. Only organisms and
    // population files arrive; one larger than an organism can be is not taken.
    storage::SaveFileAtomically(*final, storage::ReadWholeFile(*copy, storage::kOrganismFileLimit));
    return true;
  } catch (const Raised&) {
    return false;
  } catch (const storage::FileError&) {
    return false;
  }
}

bool FtpDelete(World& w, const std::string& remote) { return FtpDelete(w, remote, WaitKind::Countdown); }

bool UploadFile(World& w, const std::string& remote, const std::string& localPath, const std::string& subfolder) {
  InetSetup(w);
  FtpClient& c = Client(w);
  try {
    if (!SafeExchangeName(remote)) throw Raised{FtpFailure::Local};  // no other simulation would take it
    Command(w, FtpCommand::Cd(std::string(kRemoteRoot) + subfolder));
    if (w.internet.FtpWait == 0) {
      FtpClose(w);
      w.Hooks().AddLog(kLogDirectoryTimeOut);
      return false;
    }
    const std::string local = storage::NativePath(w, localPath);
    Send(w, FtpCommand::Put(local, remote));
    Wait(w, c, WaitKind::Countdown, kRequestTimeout);
    // Switched off meanwhile: the upload may still finish, and only then is it done.
    if (w.internet.InternetMode == kFalse && w.internet.FtpWait > 0) WaitUntilIdle(w, c);
    RaiseIfFailed(w);
    if (!c.StillExecuting() && c.ResponseCode() == 0) {
      DeleteNative(local);
      return true;
    }
    const bool timedOut = w.internet.FtpWait == 0;
    FtpClose(w);
    w.Hooks().AddLog(timedOut ? kLogUploadTimeOut : kLogUploadFailed);
    return false;
  } catch (const Raised& e) {
    FtpClose(w);
    LogRaised(w, e, kLogUploadFailed);
    return false;
  }
}

namespace {

// The setup of a download: log in, change to the folder (a time-out there is not treated
// apart), list it and keep the names of one kind; their count.
int ListRemoteFolder(World& w, const char* folder, void (*parse)(const std::string&, FileNameList&),
                     FileNameList& list) {
  InetSetup(w);
  Command(w, FtpCommand::Cd(std::string(kRemoteRoot) + folder));
  parse(FtpDir(w), list);
  return ListedCount(list);
}

}  // namespace

bool DownloadRiru(World& w, int16_t count, int16_t t) {
  if (TeleporterInUse(w, t)) w.TeleporterArray[static_cast<size_t>(t)].sendallowed = kTrue;
  w.Hooks().ShowInternetPicture(InternetPicture::ServerGood);
  try {
    FileNameList list;
    const int n = ListRemoteFolder(w, kRemoteRiru, ParseOrganismFileList, list);
    if (n == 0) {
      FtpClose(w);
      return false;
    }
    int v = std::min<int>(count, n);
    while (v > 0) {
      if (!DownloadBotToIn(w, list[static_cast<size_t>(v)])) break;
      if (!FtpDelete(w, list[static_cast<size_t>(v)])) break;
      --v;
    }
    FtpClose(w);
    return v <= 0;
  } catch (const Raised& e) {
    FtpClose(w);
    // The teleporter may have gone while the transfer waited.
    if (TeleporterInUse(w, t)) w.TeleporterArray[static_cast<size_t>(t)].sendallowed = kFalse;
    w.Hooks().ShowInternetPicture(InternetPicture::ServerBad);
    LogRaised(w, e, kLogServerUnreachable);
    return false;
  }
}

bool DownloadBotToIn(World& w, const std::string& remote) { return FtpGet(w, remote, InFolder(w)); }

bool DownloadPopFiles(World& w) {
  try {
    FileNameList list;
    const int n = ListRemoteFolder(w, kRemotePop, ParsePopFileList, list);
    if (n == 0) {
      FtpClose(w);
      return false;
    }
    int v = n;
    while (v >= 1 && FtpGet(w, list[static_cast<size_t>(v)], TransfersFolder(w))) --v;
    FtpClose(w);
    return v == 0;
  } catch (const Raised&) {
    FtpClose(w);
    return false;
  }
}

void DeleteRemotePopFile(World& w, const std::string& name) {
  if (!SafeExchangeName(name)) return;
  try {
    InetSetup(w);
    Command(w, FtpCommand::Cd(std::string(kRemoteRoot) + kRemotePop), WaitKind::Removal);
    FtpDelete(w, name, WaitKind::Removal);
    FtpClose(w);
  } catch (const Raised&) {
    // silently: the next setup closes the connection
  }
}

std::string MakeUploadName(World& w, int16_t /*robot*/) {
  const model::SimOptions& o = w.SimOpts;
  const platform::DateTime d = w.Time().Now();
  std::string name = "dt" + TwoDigits(d.year) + TwoDigits(d.month) + TwoDigits(d.day) + "cn00";
  name += "mf" + Hundredths(o.BangEfficiency);
  name += "bm" + Hundredths(o.Brownian);
  name += "sf" + Hundredths(o.SfSetting);
  name += "ac" + Hundredths(o.AcSetting);
  name += "sc" + Hundredths(o.Costs[model::StoresCost]);
  name += "ce" + Hundredths(o.Costs[model::ShotFormationCost]);
  if (o.ExchangeProp != kFalse) {
    name += "et" + Hundredths(o.ExchangeFraction) + "tt1";
  } else {
    name += "et" + std::to_string(static_cast<int32_t>(o.ExchangeFixedNrg) * 100) + "tt2";
  }
  name += "rc" + std::to_string(model::Random(w, 0, 99999));
  return name + ".gnm";
}

}  // namespace sharing
