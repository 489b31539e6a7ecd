#include "storage/league_file.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "model/random.h"
#include "model/world.h"
#include "storage/binio.h"
#include "storage/paths.h"

namespace storage {

namespace {

namespace fs = std::filesystem;

constexpr int kWrittenRanks = 30;

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// The line the reader takes as the first entry line.
bool IsFirstEntryLine(std::string_view line) { return StartsWith(line, "1 -"); }

// The files of one league. The name is a prefix joined to the file names; reduced to a safe
// base name it cannot lead out of the league folder.
struct LeagueFiles {
  std::string folder;  // MainDir\Leagues
  std::string prefix;
  std::string table;
  std::string temp;
  std::string backup;
  std::string robots;  // the folder of the ranked robots' DNA files, without a final "\"

  LeagueFiles(const model::World& w, const std::string& name)
      : folder(w.MainDir + "\\Leagues"),
        prefix(name.empty() ? std::string() : storage::SafeFileBaseName(name)),
        table(folder + "\\" + prefix + "leaguetable.txt"),
        temp(folder + "\\" + prefix + "leaguetable.tmp"),
        backup(folder + "\\" + prefix + "leaguetable.bak"),
        robots(folder + "\\" + prefix + "league") {}
};

// The lines of a text file; CR LF, LF and CR all end a line, and text after the last line end
// is a line of its own.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The contest conditions a "#F1" directive switches the simulation to.
void ApplyContestConditions(model::SimOptions& o) {
  o.F1Conditions = model::kTrue;
  o.CorpseMode = model::kFalse;
  o.Costs[model::ShotFormationCost] = 2.0f;
  o.AcSetting = 0.004f;
  o.Costs[model::StoresCost] = 0.04f;
  o.DayCycles = model::kFalse;
  o.FieldWidth = 9237;
  o.FieldHeight = 6928;
  o.FieldSize = 1;
  o.VegNrg = 40;
  o.MaxPop = 25;
  o.MinVeg = 10;
  o.PondMode = model::kFalse;
  o.Brownian = 0.0f;
  o.Toroid = model::kTrue;
}

// The name of a ladder entry as its table line shows it: without the four characters of its
// extension.
std::string ShownName(const std::string& name) {
  return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
}

// Copies the DNA file of a ranked entry into the league's robot folder unless the folder holds
// it already. A missing file is reported and skipped; a copy that fails throws.
void CopyIntoLeague(model::World& w, const model::SpeciesRecord& e, const LeagueFiles& files) {
  const std::string file = storage::SafeFileBaseName(e.Name);
  const std::string target = NativePath(w, files.robots + "\\" + file);
  std::error_code ec;
  if (fs::exists(target, ec)) return;
  std::string source = e.Path + "\\" + file;
  AbsolutePath(w, source);
  const std::string native = NativePath(w, source);
  if (!fs::is_regular_file(native, ec)) {
    w.Ask().Message("Error copying " + ShownPath(w, e.Path + "\\" + file) + " into league directory.  Continuing...",
                    "Copy File Error");
    return;
  }
  SaveFileAtomically(target, ReadWholeFile(native, kDnaFileLimit));
}

}  // namespace

void ClearLeagueEntry(model::World& w, int i) {
  if (i < 0 || i >= model::kLeagueEntries) return;
  w.league.League[static_cast<size_t>(i)] = model::SpeciesRecord{};
}

void SetLeagueEntry(model::World& w, const std::string& path, int i, const std::string& description) {
  if (i < 0 || i >= model::kLeagueEntries) return;
  model::SpeciesRecord& e = w.league.League[static_cast<size_t>(i)];
  e.PosTop = 0.0f;
  e.PosLeft = 0.0f;
  e.PosBottom = 1.0f;
  e.PosRight = 1.0f;
  e.Name = ExtractName(path);
  std::string folder = ExtractPath(path);
  e.Path = RelativePath(w, folder);
  e.Veg = model::kFalse;
  e.Color = 0xFF0000;
  e.Mutables.MutEnabled = model::kFalse;
  e.Qty = 5;
  e.StartNrg = 3000;
  e.Fixed = model::kFalse;
  for (size_t k = 0; k < 8; ++k) {
    e.Skin[k] = static_cast<int16_t>(model::Random(w, 0, k % 2 == 0 ? 60 : 628));
  }
  e.Description = description;
}

int LoadLeague(model::World& w, const std::string& name) {
  std::string text;
  try {
    text = ReadWholeFile(NativePath(w, LeagueFiles(w, name).table), kTextFileLimit);
  } catch (const FileError&) {
    // reported as a table not found
  }
  return LoadLeagueFromText(w, name, text);
}

int LoadLeagueFromText(model::World& w, const std::string& name, const std::string& text) {
  const LeagueFiles files(w, name);
  const std::vector<std::string> lines = SplitLines(text);
  if (lines.empty()) {
    w.Ask().Message(ShownPath(w, files.table) + " doesn't exist.", "League File Not Found");
    return -1;
  }
  const auto readingError = [&]() {
    w.Ask().Message("Error reading from " + ShownPath(w, files.table) + ".  Abandoning attempt.", "File Reading Error");
    return -5;
  };

  size_t next = 1;
  std::string line = lines[0];
  // Header: comments, directives and lines of any other kind (an empty line among them) are
  // passed over alike, so no line can hold the reader in place.
  while (!IsFirstEntryLine(line)) {
    if (StartsWith(line, "#F1")) ApplyContestConditions(w.SimOpts);
    if (next >= lines.size()) return readingError();
    line = lines[next++];
  }

  int i = 0;
  while (i < model::kLeagueEntries) {
    if (line.size() < 4) return readingError();
    // The comment runs from the first "'" on, with the one blank before it; a blank that ends
    // a line without a comment is kept the same way, so writing the line back reproduces it.
    size_t cut = line.find('\'');
    if (cut == std::string::npos) cut = line.size();
    if (cut > 0 && line[cut - 1] == ' ') --cut;
    const std::string entry = line.substr(0, cut);
    const std::string comment = line.substr(cut);
    const std::string robot = entry.size() > 4 ? entry.substr(4) : std::string();
    if (robot.empty() || robot == "EMPTY") {
      ClearLeagueEntry(w, i);
    } else {
      SetLeagueEntry(w, files.robots + "\\" + storage::SafeFileBaseName(robot) + ".txt", i, comment);
    }
    ++i;
    if (next >= lines.size()) break;
    line = lines[next++];
  }
  for (; i < model::kLeagueEntries; ++i) ClearLeagueEntry(w, i);
  return 0;
}

int SaveLeague(model::World& w, const std::string& name) {
  const LeagueFiles files(w, name);
  const std::string temp = NativePath(w, files.temp);
  try {
    std::error_code ec;
    fs::create_directories(NativePath(w, files.folder), ec);
    if (ec) throw FileError("Cannot create " + files.folder);
    fs::create_directories(NativePath(w, files.robots), ec);
    if (ec) throw FileError("Cannot create " + files.robots);

    // No table yet: a new league. A table that is there but cannot be read is not replaced
    // (its ranks and header would be lost): the save is abandoned.
    std::optional<std::string> old;
    const std::string table = NativePath(w, files.table);
    if (fs::exists(fs::symlink_status(table, ec))) old = ReadWholeFile(table, kTextFileLimit);

    std::string out;
    if (!old) {
      out = "'New league created by program.\r\n#F1\r\n";
    } else {
      // The header is every line before the first one the reader takes as an entry line.
      for (const std::string& line : SplitLines(*old)) {
        if (IsFirstEntryLine(line)) break;
        out += line + "\r\n";
      }
    }
    for (int k = 0; k < kWrittenRanks; ++k) {
      model::SpeciesRecord& e = w.league.League[static_cast<size_t>(k)];
      if (e.Name.empty()) e.Name = "EMPTY.TXT";
      const int rank = k + 1;
      out += std::to_string(rank) + (rank <= 9 ? " - " : "- ");
      // The safe base name is what the table is read back as and what the copy is named.
      out += ShownName(storage::SafeFileBaseName(e.Name));
      out += e.Description + "\r\n";
      if (rank <= 9 && e.Name != "EMPTY.TXT") CopyIntoLeague(w, e, files);
    }

    // The new table reaches the disk under its temporary name before it replaces the old one,
    // and the folder after, so a power loss leaves one of the two whole.
    SaveFileAtomically(temp, out);
    if (old) SaveFileAtomically(NativePath(w, files.backup), *old);
    fs::rename(temp, table, ec);
    if (ec) throw FileError("Cannot replace " + files.table);
    SyncFolder(NativePath(w, files.folder));
  } catch (const FileError&) {
    std::error_code ignored;
    if (!fs::is_directory(temp, ignored)) fs::remove(temp, ignored);
    w.Ask().Message("Error writing to " + ShownPath(w, files.temp) + ".  Abandoning save attempt.", "Save file error");
    return -1;
  }
  return 0;
}

}  // namespace storage
