/*
 * Writes robots as comma-separated rows, either appended one at a time to an open database or
 * gathered into a snapshot file. Both use Header and Row, so their columns agree. For the
 * database, CreateDatabaseFile writes the header, OpenDatabaseAppend puts the handle in
 * w.Database, AddDatabaseRecord adds rows through it and CloseDatabase releases it. Write failures
 * of rows and snapshots pass through FailureOf and end as a message to the user.
 */
#include "storage/robot_database.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "dna/tokenizer.h"
#include "model/numeric.h"
#include "model/world.h"
#include "storage/binio.h"
#include "storage/paths.h"

namespace storage {

namespace {

// Why a file operation failed, as the messages name it: the error number and description of
// the program's file errors, and whether access was denied.
struct Failure {
  int number;
  const char* description;
  bool denied;
};

Failure FailureOf(const std::error_code& code) {
  switch (code.value()) {
    // For this group both callers show their own "already open" message in place of the number and
    // description.
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
      return {70, "Permission denied", true};
    case ENOENT:
    case ENOTDIR:
      return {76, "Path not found", false};
    case ENOSPC:
    case EDQUOT:
      return {61, "Disk full", false};
    case EISDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return {75, "Path/File access error", false};
    // Also takes code 0, which is what remains when a stdio call fails without setting errno.
    default:
      return {57, "Device I/O error", false};
  }
}

std::string FileErrorText(const Failure& f) {
  return "File error " + model::NumberForm(f.number) + f.description;
}

std::string Header() {
  std::string h =
      "Rob id,Parent id,Founder name,Generation,Birth cycle,Age,Mutations,New mutations,Dna length,"
      "Offspring number,Total pop,Vegs pop,Robs pop,kills";
  for (int k = 1; k <= 100; ++k) h += ",gene" + std::to_string(k);
  h += "end \r\n";
  return h;
}

// A text column: quoted as CSV quotes a field when it holds a comma, a quote or a line break,
// so the row keeps its columns.
std::string TextColumn(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  // Inner quotes are doubled, so the name a"b,c is written as "a""b,c".
  for (char c : s) {
    if (c == '"') q += '"';
    q += c;
  }
  q += '"';
  return q;
}

// The fourteen columns of robot n, each followed by ",", then its DNA listing.
std::string Row(const model::World& w, int16_t n) {
  // The order here must follow the names in Header. The line end is left to the callers, which
  // finish a row differently.
  const model::Robot& r = w.RobotArray[static_cast<size_t>(n)];
  std::string row;
  const auto num = [&row](int64_t v) { row += NumText(v) + ","; };
  num(r.uniqueId);
  num(r.par);
  row += TextColumn(r.FName) + ",";
  num(r.gennum);
  num(r.birthCycle);
  num(r.age);
  num(r.mut);
  num(r.mo);
  num(r.DnaLen);
  num(r.son);
  num(w.TotalRobots);
  num(w.VegCount);
  num(w.BotCount);
  num(r.kills);
  row += dna::DetokenizeDNA(w, n, false);
  return row;
}

// Vegetables are left out only while DBExcludeVegs is set. TakeSnapshot applies this test;
// AddDatabaseRecord writes the robot it is given.
bool Recorded(const model::World& w, const model::Robot& r) {
  return r.veg == model::kFalse || w.SimOpts.DBExcludeVegs == model::kFalse;
}

}  // namespace

std::string NumText(int64_t value) {
  // The number form without its leading blank; a negative number keeps its sign.
  return std::to_string(value);
}

// Replaces a file already at the path with the header alone, so on an existing database its rows
// are lost. It has to run before OpenDatabaseAppend, which writes no header.
void CreateDatabaseFile(model::World& w, const std::string& path) {
  if (path.empty()) return;
  SaveFileAtomically(NativePath(w, path), Header());
}

void OpenDatabaseAppend(model::World& w, const std::string& path) {
  if (path.empty()) return;
  // The previous file is let go before the new one is opened; if opening then fails, no database
  // is open and AddDatabaseRecord does nothing.
  w.Database.file.reset();
  w.Database.failing = false;
  const std::string native = NativePath(w, path);
  errno = 0;
  std::FILE* f = std::fopen(native.c_str(), "ab");
  if (f == nullptr) {
    throw FileError("Cannot open " + ShownNativePath(native), std::error_code(errno, std::generic_category()));
  }
  // The deleter closes the file when the handle is released, so CloseDatabase needs no fclose of
  // its own.
  w.Database.file.reset(f, [](std::FILE* p) { std::fclose(p); });
  w.Hooks().DBOptsEnable(false);
}

void CloseDatabase(model::World& w) {
  w.Database.file.reset();
  w.Database.failing = false;
  w.Hooks().DBOptsEnable(true);
}

void AddDatabaseRecord(model::World& w, int16_t n) {
  std::FILE* f = w.Database.file.get();
  if (f == nullptr || n < 1 || n >= model::kRobotSlots) return;
  const std::string row = Row(w, n) + "\r\n";
  errno = 0;
  // Flushing after each row brings a full disk to light here, while errno still belongs to this
  // row, and not at some later write.
  const bool written = std::fwrite(row.data(), 1, row.size(), f) == row.size() && std::fflush(f) == 0;
  if (written) {
    w.Database.failing = false;
    return;
  }
  // Taken before the calls below can change errno.
  const std::error_code code(errno, std::generic_category());
  std::clearerr(f);
  // One message per run of failures: if three rows in a row fail, only the first is reported. A
  // row that succeeds clears the flag, so a later failure is reported again.
  if (w.Database.failing) return;
  w.Database.failing = true;
  ReportDatabaseError(w, FileError("Cannot write the robot database", code));
}

void ReportDatabaseError(model::World& w, const FileError& error) {
  const Failure f = FailureOf(error.code());
  w.Ask().Message(f.denied ? "The Database file is already open in another program" : FileErrorText(f));
}

std::optional<std::string> ChooseSnapshotFile(model::World& w) {
  std::optional<std::string> chosen =
      w.Ask().SaveFile("Select a name for your snapshot file.", NativePath(w, w.MainDir + "\\database"),
                       "Snapshot Database (*.snp)|*.snp", "");
  // An empty name counts as a cancelled dialog, so callers test for one case only.
  if (chosen && chosen->empty()) chosen.reset();
  return chosen;
}

void TakeSnapshot(model::World& w) {
  const std::optional<std::string> path = ChooseSnapshotFile(w);
  if (!path) return;
  std::string text = Header();
  // Slot 0 is not used for robots. If no robot qualifies, the snapshot still gets its header.
  for (int t = 1; t <= w.HighestRobotSlot && t < model::kRobotSlots; ++t) {
    const model::Robot& r = w.RobotArray[static_cast<size_t>(t)];
    if (r.exist == model::kFalse || !Recorded(w, r)) continue;
    text += Row(w, static_cast<int16_t>(t)) + ",\r\n";
  }
  try {
    SaveFileAtomically(NativePath(w, *path), text);
  } catch (const FileError& e) {
    const Failure f = FailureOf(e.code());
    w.Ask().Message(f.denied ? "That file is already open in another program" : FileErrorText(f));
    return;
  }
  w.Ask().Message("Saved snapshot successfully.");
}

}  // namespace storage
