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
#include <vector>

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

TEST_F(AtomicSave, StaleTemporariesOfTheFolderGoAndLiveOnesStay) {
  const std::string dead = std::to_string(EndedProcess());
  const std::string alive = std::to_string(static_cast<long>(::getppid()));
  for (const std::string& name :
       {"x.sim." + dead + ".partial", "x.sim." + alive + ".partial", "other.sim." + dead + ".partial",
        // An autosave of an earlier minute, left by a crash: no save will have its name again.
        "run7.sim." + dead + ".partial", "best3.gnm." + dead + ".partial",
        std::string("x.sim.12ab.partial"), std::string("x.sim..partial"), "." + dead + ".partial",
        "x.sim." + dead + ".partial.keep"}) {
    Touch(name);
  }
  fs::create_directories(dir / ("folder." + dead + ".partial"));
  storage::SaveFileAtomically(Native("x.sim"), "new contents");
  const std::set<std::string> expected = {
      "x.sim",
      // A process that still runs may be saving into the folder right now.
      "x.sim." + alive + ".partial",
      // Names that are no temporary of a save, and what is no file, are not the save's.
      "x.sim.12ab.partial", "x.sim..partial", "." + dead + ".partial", "x.sim." + dead + ".partial.keep",
      "folder." + dead + ".partial"};
  EXPECT_EQ(Entries(), expected);
  EXPECT_EQ(storage::ReadWholeFile(Native("x.sim"), storage::kNoSizeLimit), "new contents");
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

// Records what a writer sends on.
struct Recorder final : storage::ByteSink {
  void Write(const char* data, size_t n) override {
    joined.append(data, n);
    sizes.push_back(n);
  }
  std::string joined;
  std::vector<size_t> sizes;
};

TEST(ByteWriterChunks, SendsTheSameBytesInPiecesNoLargerThanAChunk) {
  const std::string longText(5000, 'L');
  std::set<size_t> texts = {longText.size()};
  auto fill = [&](storage::ByteWriter& out) {
    for (int i = 0; i < 300; ++i) {
      out.Byte(static_cast<uint8_t>(i));
      out.I16(static_cast<int16_t>(-i));
      out.I32(i * 65537);
      out.F64(i / 3.0);
      const std::string name = "name " + std::to_string(i);
      texts.insert(name.size());
      storage::WriteText16(out, name);
    }
    storage::WriteText32(out, longText);
    out.EndMarker();
  };
  storage::ByteWriter whole;
  fill(whole);
  for (size_t chunk : {size_t{1}, size_t{3}, size_t{64}, size_t{4096}}) {
    Recorder sink;
    storage::ByteWriter out(sink, chunk);
    fill(out);
    EXPECT_LT(out.Data().size(), chunk);
    out.Flush();
    EXPECT_EQ(sink.joined, whole.Data()) << chunk;
    // Only a text of a chunk or more goes out whole, from its own place.
    for (size_t n : sink.sizes) EXPECT_TRUE(n <= chunk || texts.count(n) == 1) << chunk << " " << n;
  }
}

}  // namespace
