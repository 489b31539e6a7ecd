/*
 * Turns the text of the settings file into the account the FTP client logs in with, and puts a
 * commented starter file in place when none exists. Reading starts from a default FtpAccount and
 * lets each recognised line overwrite one field, so a missing file, line or key leaves the default
 * standing. Storage errors end here as defaults or a false result and do not reach the caller.
 */
#include "sharing/server_settings.h"

#include <filesystem>

#include "model/text.h"
#include "model/world.h"
#include "storage/binio.h"
#include "storage/paths.h"

namespace sharing {

namespace {

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

constexpr const char* kTemplate =
    "; The sharing server of the internet mode.\r\n"
    "; host: its name or address, with \":port\" when the port is not 21; empty: no server.\r\n"
    "; tls: \"try\" uses TLS when the server offers it; \"require\" never logs in without it,\r\n"
    ";      so the password is never sent in clear. Any other value counts as \"require\".\r\n"
    "; The password is not kept here: the program keeps it in the desktop's credential store\r\n"
    "; once a log-in with it succeeded, or asks for it.\r\n"
    "host=\r\n"
    "user=Vozizidur\r\n"
    "tls=try\r\n";

}  // namespace

std::string ServerSettingsPath(const model::World& w) { return w.MainDir + "\\sharingserver.ini"; }

FtpAccount ParseServerSettings(const std::string& text, std::string* note) {
  FtpAccount a;
  if (note != nullptr) note->clear();
  size_t start = 0;
  // CR and LF each end a line, so "host=a\r\nuser=b" yields "host=a", an empty piece that is
  // skipped, then "user=b"; files with bare LF parse the same way.
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    // Only the first "=" splits the line, so a value may contain more of them. When a key is
    // repeated, the later line wins.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    if (model::EqualIgnoringCase(key, "host")) {
      a.host = value;
    } else if (model::EqualIgnoringCase(key, "user")) {
      // An empty user keeps the default, whereas an empty host is stored, since it means no
      // server.
      if (!value.empty()) a.user = value;
    } else if (model::EqualIgnoringCase(key, "tls")) {
      // A misspelt choice must not send the password in clear: only "try" allows that.
      a.tls = model::EqualIgnoringCase(value, "try") ? TlsMode::Try : TlsMode::Require;
      if (note != nullptr && a.tls == TlsMode::Require && !model::EqualIgnoringCase(value, "require")) {
        *note = "sharingserver.ini: the tls value \"" + value.substr(0, 40) +
                "\" is not understood; TLS is required.";
      }
    }
  }
  return a;
}

FtpAccount ReadServerSettings(const model::World& w, std::string* note) {
  if (note != nullptr) note->clear();
  try {
    return ParseServerSettings(
        storage::ReadWholeFile(storage::NativePath(w, ServerSettingsPath(w)), storage::kTextFileLimit), note);
  } catch (const storage::FileError&) {
    // An unreadable or oversized file also gives the defaults, and the note stays empty.
    return FtpAccount{};
  }
}

bool EnsureServerSettingsFile(model::World& w) {
  const std::string path = storage::NativePath(w, ServerSettingsPath(w));
  std::error_code ec;
  // An existing file is left untouched, which preserves the user's edits.
  if (std::filesystem::exists(path, ec)) return true;
  try {
    storage::SaveFileAtomically(path, kTemplate);
    return true;
  } catch (const storage::FileError&) {
    return false;
  }
}

}  // namespace sharing
