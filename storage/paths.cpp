/*
 * Translates between the backslash paths the program keeps and the slash paths the file system
 * takes, and reduces names to plain file names. NativePath does the main work: AbsolutePath
 * expands the token, then the path is rebuilt part by part while MatchEntry finds the on-disk
 * spelling of known folders. That lookup is the one step that reads the disk; the rest is text
 * work.
 */
#include "storage/paths.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "model/cp1252.h"
#include "model/text.h"

namespace storage {

namespace {

constexpr std::array<std::string_view, 10> kKnownFolders = {
    "settings", "saves", "robots", "autosave", "database", "leagues", "transfers", "f1", "in", "out"};

bool IsKnownFolder(std::string_view name) {
  for (auto k : kKnownFolders) {
    if (EqualIgnoringCase(k, name)) return true;
  }
  return false;
}

// The entry of folder dir whose name equals name without regard to letter case, or name itself.
std::string MatchEntry(const std::filesystem::path& dir, const std::string& name) {
  // The error code keeps a missing or unreadable folder from throwing: the loop is then skipped
  // and the name comes back as it was given.
  std::error_code ec;
  if (std::filesystem::exists(dir / name, ec)) return name;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (EqualIgnoringCase(entry, name)) return entry;
  }
  return name;
}

}  // namespace

std::string ExtractPath(std::string_view path) {
  size_t k = path.rfind('\\');
  if (k == std::string_view::npos) return {};
  return std::string(path.substr(0, k));
}

std::string ExtractName(std::string_view path) {
  size_t k = path.rfind('\\');
  if (k == std::string_view::npos) return std::string(path);
  return std::string(path.substr(k + 1));
}

std::string RelativePath(const model::World& w, std::string& path) {
  if (path.compare(0, w.MainDir.size(), w.MainDir) == 0) {
    // The separator after MainDir stays in the rest: with MainDir "C:\DB", "C:\DB\saves\a" becomes
    // "&#\saves\a", which AbsolutePath can join again directly.
    path = std::string(kMainDirToken) + path.substr(w.MainDir.size());
  }
  return path;
}

std::string AbsolutePath(const model::World& w, std::string& path) {
  if (path.compare(0, kMainDirToken.size(), kMainDirToken) == 0) {
    path = w.MainDir + path.substr(kMainDirToken.size());
  }
  // NativePath passes through here too, so an empty stored path names the robots folder there as
  // well.
  if (path.empty()) path = w.MainDir + "\\Robots";
  return path;
}

std::string ShownPath(const model::World& w, std::string_view stored) {
  return ShownNativePath(NativePath(w, stored));
}

std::string ShownNativePath(std::string_view native) { return model::Cp1252FromUtf8(native); }

std::string NativePath(const model::World& w, std::string_view stored) {
  std::string s(stored);
  AbsolutePath(w, s);
  // Split on both separators; empty components (doubled separators) are dropped.
  std::string out;
  bool absolute = !s.empty() && (s[0] == '\\' || s[0] == '/');
  std::filesystem::path built = absolute ? std::filesystem::path("/") : std::filesystem::path(".");
  size_t i = 0;
  bool first = true;
  while (i <= s.size()) {
    size_t j = s.find_first_of("\\/", i);
    if (j == std::string::npos) j = s.size();
    std::string part = s.substr(i, j - i);
    if (!part.empty()) {
      // The path in built takes the corrected spelling, so the next lookup searches the folder
      // really found: "/u/db\Robots\a.txt" becomes "/u/db/robots/a.txt" when only "robots" exists.
      // Parts that are not known folders keep their letter case.
      if (IsKnownFolder(part)) part = MatchEntry(built, part);
      built /= part;
      if (!first || absolute) out += '/';
      out += part;
      first = false;
    }
    i = j + 1;
  }
  if (out.empty()) return absolute ? "/" : "";
  // Keep a trailing separator: it marks a folder.
  if (!s.empty() && (s.back() == '\\' || s.back() == '/')) out += '/';
  return out;
}

std::string StoredPath(std::string_view native) {
  std::string s(native);
  for (char& c : s) {
    if (c == '/') c = '\\';
  }
  return s;
}

std::string SafeFileBaseName(const std::string& name) {
  std::string base = name;
  const size_t cut = base.find_last_of("\\/");
  if (cut != std::string::npos) base = base.substr(cut + 1);
  for (char& c : base) {
    // Unsigned, because where char is signed, bytes from 128 up would be negative, count as below
    // 32 and turn accented letters into "_".
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|') {
      c = '_';
    }
  }
  if (base.empty() || base == "." || base == "..") base.assign(1, '_');
  return base;
}

}  // namespace storage
