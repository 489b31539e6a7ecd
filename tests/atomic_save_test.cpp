// Whole-file saves through a temporary file: what is left in the folder afterwards, and what a
// failed save says.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "storage/binio.h"

namespace {

namespace fs = std::filesystem;

class AtomicSave : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vz_atomic_save_" + std::to_string(rd()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string Native(const std::string& name) const { return (dir / name).string(); }
  void Touch(const std::string& name) const { std::ofstream(Native(name)) << "half"; }
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }
  fs::path dir;
};

// The id of a process that has ended.
long EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return static_cast<long>(child);
}

TEST_F(AtomicSave, StaleTemporariesOfTheTargetGoAndLiveOnesStay) {
  const std::string dead = std::to_string(EndedProcess());
  const std::string alive = std::to_string(static_cast<long>(::getppid()));
  for (const std::string& name :
       {"x.sim." + dead + ".partial", "x.sim." + alive + ".partial", "other.sim." + dead + ".partial",
        std::string("x.sim.12ab.partial"), std::string("x.sim..partial"), "x.sim." + dead + ".partial.keep"}) {
    Touch(name);
  }
  storage::SaveFileAtomically(Native("x.sim"), "new contents");
  const std::set<std::string> expected = {
      "x.sim",
      // A process that still runs may be saving this very file.
      "x.sim." + alive + ".partial",
      // Temporaries of other files, and names that are no temporary, are not this save's.
      "other.sim." + dead + ".partial", "x.sim.12ab.partial", "x.sim..partial",
      "x.sim." + dead + ".partial.keep"};
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(storage::ReadWholeFile(Native("x.sim")), "new contents");
}

TEST_F(AtomicSave, FailedSavesSayWhyAndLeaveNothingBehind) {
  fs::create_directories(dir / "taken.sim");
  struct Case {
    std::string native;
    std::string problem;
  };
  const Case cases[] = {
      {Native("missing/x.sim"), "Path not found"},
      {Native("taken.sim"), "Is a folder, not a file"},
  };
  for (const Case& c : cases) {
    try {
      storage::SaveFileAtomically(c.native, "bytes");
      ADD_FAILURE() << c.native << " was written";
    } catch (const storage::FileError& e) {
      EXPECT_EQ(std::string(e.what()), c.problem + ": " + c.native);
    }
  }
  EXPECT_EQ(Entries(), std::set<std::string>{"taken.sim"});
}

}  // namespace
