// Saves that reach the disk: the temporary file is flushed before it takes the real name and the
// folder after the rename, for every writer of whole files; a flush that fails fails the save and
// keeps the old file. This program defines fsync and rename itself, so that the core's calls come
// here (an executable's own definitions take the place of the C library's); they note each call
// and pass it on to the system.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dna/sysvars.h"
#include "model/settings.h"
#include "model/world.h"
#include "platform/prompt.h"
#include "storage/binio.h"
#include "storage/dna_file.h"
#include "storage/league_file.h"
#include "storage/organism_file.h"
#include "storage/paths.h"
#include "storage/settings_file.h"
#include "storage/sim_file.h"
#include "tests/temp_dir.h"

namespace {

struct Call {
  std::string what;  // "fsync" or "rename"
  std::string path;  // the flushed file or folder; the rename's new name
  std::string from;  // the rename's old name
};

std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}

// The errno the next flush of a file (not a folder) fails with; 0 for none.
int& FailNextFileFlush() {
  static int err = 0;
  return err;
}

std::string PathOf(int fd) {
  char buf[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

}  // namespace

extern "C" int fsync(int fd) {
  const std::string path = PathOf(fd);
  Calls().push_back({"fsync", path, ""});
  std::error_code ec;
  if (FailNextFileFlush() != 0 && !std::filesystem::is_directory(path, ec)) {
    errno = FailNextFileFlush();
    FailNextFileFlush() = 0;
    return -1;
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) noexcept {
  Calls().push_back({"rename", to, from});
  return static_cast<int>(::syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}

namespace {

namespace fs = std::filesystem;

class SaveSync : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::canonical(vztest::MakeTempDir("vz-save-sync"));
    w.MainDir = storage::StoredPath(dir.string());
    w.prompt = &prompt;
    model::SetStartupDefaults(w.SimOpts);
    model::SetStartupDefaults(w.TmpOtps);
    dna::LoadSysVars(w);
    model::Robot& r = w.RobotArray[1];
    r.exist = model::kTrue;
    r.dna = {{}, {0, 5}, {10, 1}};
    r.FName = "Sync.txt";
    w.HighestRobotSlot = 1;
    Calls().clear();
  }
  void TearDown() override {
    FailNextFileFlush() = 0;
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Stored(const std::string& name) const { return storage::StoredPath((dir / name).string()); }

  fs::path dir;
  model::World w;
  platform::ScriptedPrompt prompt;
};

struct Writer {
  const char* file;
  // Writes the file; false when the writer reports a failure.
  bool (*save)(model::World&, const std::string& stored);
};

const Writer kWriters[] = {
    {"a.sim",
     [](model::World& w, const std::string& p) {
       try {
         storage::SaveSimulation(w, p);
         return true;
       } catch (const storage::FileError&) {
         return false;
       }
     }},
    {"a.set", [](model::World& w, const std::string& p) { return storage::savesett(w, p); }},
    {"a.gnm", [](model::World& w, const std::string& p) { return storage::SaveOrganism(w, p, 1); }},
    {"a.txt", [](model::World& w, const std::string& p) { return storage::SaveDNA(w, 1, p, true); }},
};

TEST_F(SaveSync, TheFileIsFlushedBeforeItsRenameAndTheFolderAfter) {
  for (const Writer& wr : kWriters) {
    Calls().clear();
    ASSERT_TRUE(wr.save(w, Stored(wr.file))) << wr.file;
    const std::string target = (dir / wr.file).string();
    const std::string temp = target + "." + std::to_string(::getpid()) + ".partial";
    ASSERT_EQ(Calls().size(), 3u) << wr.file;
    EXPECT_EQ(Calls()[0].what, "fsync") << wr.file;
    EXPECT_EQ(Calls()[0].path, temp) << wr.file;
    EXPECT_EQ(Calls()[1].what, "rename") << wr.file;
    EXPECT_EQ(Calls()[1].from, temp) << wr.file;
    EXPECT_EQ(Calls()[1].path, target) << wr.file;
    EXPECT_EQ(Calls()[2].what, "fsync") << wr.file;
    EXPECT_EQ(Calls()[2].path, dir.string()) << wr.file;
  }
}

TEST_F(SaveSync, AFlushThatFailsKeepsTheOldFile) {
  const struct {
    int err;
    const char* problem;
  } cases[] = {{EIO, "Cannot write the file"}, {ENOSPC, "The disk is full"}, {EDQUOT, "The disk is full"}};
  for (const auto& c : cases) {
    std::ofstream(dir / "old.sim", std::ios::binary) << "the last good file";
    FailNextFileFlush() = c.err;
    try {
      storage::SaveFileAtomically((dir / "old.sim").string(), "new bytes");
      ADD_FAILURE() << "saved although the flush failed";
    } catch (const storage::FileError& e) {
      EXPECT_EQ(std::string(e.what()), std::string(c.problem) + ": " + (dir / "old.sim").string());
    }
    EXPECT_EQ(storage::ReadWholeFile((dir / "old.sim").string(), storage::kNoSizeLimit), "the last good file");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"old.sim"});
  }
}

}  // namespace

namespace {

// The league table keeps its own ".tmp" and ".bak" scheme, and reaches the disk like the rest:
// the new table is on the disk under its temporary name before it replaces the old one, and the
// folder after. A table that is there but cannot be read is left as it is.
TEST_F(SaveSync, TheLeagueTableReachesTheDiskBeforeItReplacesTheOldOne) {
  fs::create_directories(dir / "Leagues");
  const fs::path table = dir / "Leagues" / "cupleaguetable.txt";
  std::ofstream(table, std::ios::binary) << "'a header\r\n#F1\r\n1 - a.txt\r\n";
  ASSERT_EQ(storage::SaveLeague(w, "cup"), 0);
  const std::string temp = (dir / "Leagues" / "cupleaguetable.tmp").string();
  std::vector<std::string> flushed;
  size_t replaced = 0;
  for (size_t i = 0; i < Calls().size(); ++i) {
    if (Calls()[i].what == "fsync") flushed.push_back(Calls()[i].path);
    if (Calls()[i].what == "rename" && Calls()[i].path == table.string()) {
      EXPECT_EQ(Calls()[i].from, temp);
      replaced = i;
    }
  }
  ASSERT_NE(replaced, 0u);
  EXPECT_NE(std::find(flushed.begin(), flushed.end(), temp + "." + std::to_string(::getpid()) + ".partial"),
            flushed.end());
  EXPECT_EQ(Calls().back().what, "fsync");
  EXPECT_EQ(Calls().back().path, (dir / "Leagues").string());
  EXPECT_EQ(storage::ReadWholeFile((dir / "Leagues" / "cupleaguetable.bak").string(), storage::kNoSizeLimit),
            "'a header\r\n#F1\r\n1 - a.txt\r\n");

  // Too large to be read: not taken for a missing table and replaced by a new league.
  const std::string vast(storage::kTextFileLimit + 1, '\'');
  std::ofstream(table, std::ios::binary | std::ios::trunc) << vast;
  prompt.shown.clear();
  EXPECT_EQ(storage::SaveLeague(w, "cup"), -1);
  EXPECT_EQ(fs::file_size(table), vast.size());
  EXPECT_EQ(prompt.shown.size(), 1u);
}

}  // namespace
