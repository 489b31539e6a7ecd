// What every file reader says about a file it cannot take: which file, and what is wrong with
// it, as the storage error; and that readers open only regular files and read no more of a
// file than its fields ask for.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "dna/dna_file.h"
#include "dna/sysvars.h"
#include "model/settings.h"
#include "model/world.h"
#include "options/species.h"
#include "sharing/internet_mode.h"
#include "sharing/server_settings.h"
#include "storage/binio.h"
#include "storage/dna_file.h"
#include "storage/organism_file.h"
#include "storage/paths.h"
#include "storage/population_file.h"
#include "storage/robot_record.h"
#include "storage/sim_file.h"

namespace {

namespace fs = std::filesystem;
using model::World;

class FileErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vz_file_errors_" + std::to_string(rd()));
    fs::create_directories(dir / "robots");
    w = std::make_unique<World>();
    w->MainDir = storage::StoredPath(dir.string());
    w->prompt = &prompt;
    model::SetStartupDefaults(w->SimOpts);
    dna::LoadSysVars(*w);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir / "locked", fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  std::string Native(const std::string& name) const { return (dir / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Native(name), std::ios::binary) << bytes;
  }

  // The reader's own message about the file at the native path, "" when it took the file.
  struct Reader {
    const char* name;
    std::function<std::string(FileErrors&, const std::string&)> read;
  };
  static std::string ThrownText(const std::function<void()>& f) {
    try {
      f();
    } catch (const storage::FileError& e) {
      return e.what();
    } catch (const std::exception& e) {
      return std::string("not the storage error: ") + e.what();
    }
    return "";
  }
  static std::vector<Reader> Readers() {
    return {
        {"simulation",
         [](FileErrors& t, const std::string& native) {
           return ThrownText([&] { storage::LoadSimulation(*t.w, storage::StoredPath(native)); });
         }},
        {"population",
         [](FileErrors& t, const std::string& native) {
           return ThrownText([&] { storage::LoadPopulationFile(*t.w, storage::StoredPath(native)); });
         }},
        {"organism",
         [](FileErrors& t, const std::string& native) {
           std::string error;
           storage::LoadOrganism(*t.w, storage::StoredPath(native), 100.0f, 100.0f, &error);
           return error;
         }},
    };
  }

  fs::path dir;
  std::unique_ptr<World> w;
  platform::ScriptedPrompt prompt;
};

TEST_F(FileErrors, EveryReaderNamesTheFileAndWhatIsWrong) {
  fs::create_directories(dir / "folder.sim");
  ASSERT_EQ(::mkfifo(Native("pipe.sim").c_str(), 0600), 0);
  struct Case {
    std::string native;
    std::string problem;
  };
  const Case cases[] = {
      {Native("missing.sim"), "File not found"},
      {Native("no-folder/x.sim"), "File not found"},
      {Native("folder.sim"), "Is a folder, not a file"},
      // Neither blocks waiting for a writer nor reads without end.
      {Native("pipe.sim"), "Not a regular file"},
      {"/dev/zero", "Not a regular file"},
      {Native(""), "Is a folder, not a file"},
  };
  for (const Reader& reader : Readers()) {
    for (const Case& c : cases) {
      EXPECT_EQ(reader.read(*this, c.native), c.problem + ": " + c.native) << reader.name << " " << c.native;
    }
  }
}

TEST_F(FileErrors, AFileWithoutReadPermissionSaysSo) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  Write("locked.sim", "whatever");
  fs::permissions(Native("locked.sim"), fs::perms::none);
  for (const Reader& reader : Readers()) {
    EXPECT_EQ(reader.read(*this, Native("locked.sim")), "No permission to read the file: " + Native("locked.sim"))
        << reader.name;
  }
}

TEST_F(FileErrors, CutFilesSayTheyEndEarly) {
  // A simulation with robots (their records come first), an organism and a population
  // summary, each cut inside unconditional fields: its first count, its first record, its
  // middle and its last fields.
  World a;
  a.MainDir = w->MainDir;
  model::SetStartupDefaults(a.SimOpts);
  for (int16_t n = 1; n <= 3; ++n) {
    model::Robot& r = a.RobotArray[n];
    r.exist = model::kTrue;
    r.dna = {{}, {0, 5}, {10, 1}};
    r.FName = "Cut.txt";
  }
  a.HighestRobotSlot = 3;
  const std::string sim = storage::SimulationBytes(a);
  ASSERT_TRUE(storage::SaveOrganism(a, storage::StoredPath(Native("whole.gnm")), 2));
  const std::string organism = storage::ReadWholeFile(Native("whole.gnm"), storage::kNoSizeLimit);
  a.SimOpts.SpeciesCount = 2;
  a.SimOpts.Specie[0].Name = "One";
  a.SimOpts.Specie[0].Population = 4;
  a.SimOpts.Specie[1].Name = "Two";
  a.SimOpts.Specie[1].Population = 5;
  storage::SavePopulationFile(a, storage::StoredPath(Native("whole.pop")));
  const std::string pop = storage::ReadWholeFile(Native("whole.pop"), storage::kNoSizeLimit);
  struct Cuts {
    const std::string& whole;
    std::vector<size_t> at;
  };
  const std::map<std::string, Cuts> cuts = {
      {"simulation", {sim, {0, 1, 5, 3000, sim.size() / 2, sim.size() - 1}}},
      {"organism", {organism, {0, 1, 5, 100, storage::kRobotFixedBytes}}},
      {"population", {pop, {0, 3, 10, pop.size() - 4}}},
  };
  const std::string endsEarly = storage::kEndsEarly;
  for (const Reader& reader : Readers()) {
    const Cuts& c = cuts.at(reader.name);
    for (size_t cut : c.at) {
      Write("cut.bin", c.whole.substr(0, cut));
      EXPECT_EQ(reader.read(*this, Native("cut.bin")), endsEarly + ": " + Native("cut.bin"))
          << reader.name << " cut at " << cut;
    }
  }
}

TEST_F(FileErrors, DnaFilesThatCannotBeReadSayWhy) {
  ASSERT_EQ(::mkfifo(Native("robots/Pipe.txt").c_str(), 0600), 0);
  struct Case {
    std::string stored;
    std::string problem;
    std::string shown;  // as the file system names it
  };
  const Case cases[] = {
      {w->MainDir + "\\robots\\Pipe.txt", "Not a regular file", Native("robots/Pipe.txt")},
      {"\\dev\\zero", "Not a regular file", "/dev/zero"},
  };
  for (const Case& c : cases) {
    prompt.shown.clear();
    w->RobotArray[1] = model::Robot{};
    std::string path = c.stored;
    EXPECT_FALSE(storage::LoadDNA(*w, path, 1)) << c.stored;
    ASSERT_EQ(prompt.Messages().size(), 1u) << c.stored;
    EXPECT_EQ(prompt.Messages()[0], c.problem + ".  Path: " + c.shown + " is not a valid robot");
  }
}

TEST_F(FileErrors, ARobotRecordCutAnywhereEndsEarly) {
  World a;
  model::Robot& r = a.RobotArray[1];
  r.exist = model::kTrue;
  r.dna = {{}, {0, 5}, {1, 7}, {10, 1}};
  r.FName = "Cut.txt";
  r.mutDetails = "a long log of what changed";
  storage::ByteWriter out;
  storage::WriteRobotRecord(a, out, 1);
  const std::string whole = out.Data();
  // Cuts before the trailing fields begin (the fixed part and the DNA); later fields are
  // optional and a record may end at them.
  for (size_t cut = 0; cut < storage::kRobotFixedBytes; cut += 7) {
    storage::ByteReader in(whole.substr(0, cut));
    model::Robot back;
    try {
      storage::ReadRobotRecord(a, in, back);
      ADD_FAILURE() << "a record cut at " << cut << " was taken";
    } catch (const storage::FileError& e) {
      EXPECT_EQ(e.Problem(), storage::kEndsEarly) << cut;
      EXPECT_EQ(e.File(), "");
    }
  }
}

TEST_F(FileErrors, ReadingTakesOnlyWhatTheFieldsAskFor) {
  // A whole simulation followed by a vast hole: the reader stops after the simulation's last
  // field instead of reading the file into memory.
  World a;
  a.MainDir = w->MainDir;
  model::SetStartupDefaults(a.SimOpts);
  a.SimOpts.FieldWidth = 4321;
  const std::string sim = storage::SimulationBytes(a);
  Write("vast.sim", sim);
  ASSERT_EQ(::truncate(Native("vast.sim").c_str(), off_t{1} << 36), 0);
  storage::LoadSimulation(*w, storage::StoredPath(Native("vast.sim")));
  EXPECT_EQ(w->SimOpts.FieldWidth, 4321);

  // Counts backed by fewer bytes than they need are refused before anything is made for them.
  std::string huge = sim;
  huge[0] = '\x0F';
  huge[1] = '\x27';  // 9999 robots
  Write("huge.sim", huge);
  EXPECT_EQ(ThrownText([&] { storage::LoadSimulation(*w, storage::StoredPath(Native("huge.sim"))); }),
            std::string(storage::kEndsEarly) + ": " + Native("huge.sim"));
}

TEST_F(FileErrors, FilesLargerThanTheirKindAreRefusedBeforeTheyAreRead) {
  // Each file starts as a valid one would and then runs on (a hole, 64 GB): read into memory,
  // it would take its size there; refused, it names the file and the limit at once.
  const off_t vast = off_t{1} << 36;
  const auto Vast = [&](const std::string& name, const std::string& start) {
    Write(name, start);
    EXPECT_EQ(::truncate(Native(name).c_str(), vast), 0) << name;
    return Native(name);
  };
  const std::string organism = Vast("vast.gnm", std::string("\x01\x00", 2));
  const std::string population = Vast("vast.pop", std::string(4, '\0'));
  for (const Reader& reader : Readers()) {
    if (std::string(reader.name) == "simulation") continue;  // its counts bound it instead
    const std::string& native = std::string(reader.name) == "organism" ? organism : population;
    const std::string limit = std::string(reader.name) == "organism" ? "64" : "4";
    EXPECT_EQ(reader.read(*this, native), "Too large for its kind (over " + limit + " MB): " + native) << reader.name;
  }

  // A DNA file, as a robot is made from it and as the species list reads its comment lines.
  Vast("robots/Vast.txt", "' a comment\ncond\nstart\n10 .up store\nstop\nend\n");
  std::string path = w->MainDir + "\\robots\\Vast.txt";
  EXPECT_FALSE(storage::LoadDNA(*w, path, 1));
  EXPECT_EQ(prompt.Messages(),
            std::vector<std::string>{"Too large for its kind (over 16 MB).  Path: " + storage::ShownPath(*w, path) +
                                     " is not a valid robot"});
  EXPECT_EQ(options::ReadCommentLines(*w, path), std::nullopt);

  // The sharing settings, read as if they were missing.
  w->internet.Nickname = "before";
  Vast("intsett.ini", "after\r\n");
  sharing::IntSettLoad(*w);
  EXPECT_EQ(w->internet.Nickname, "before");
  Vast("sharingserver.ini", "host=example.org\r\n");
  EXPECT_EQ(sharing::ReadServerSettings(*w).host, "");

  // Just within its limit a file is read.
  Write("robots/Big.txt", "' big\n");
  ASSERT_EQ(::truncate(Native("robots/Big.txt").c_str(), static_cast<off_t>(storage::kDnaFileLimit)), 0);
  EXPECT_EQ(options::ReadCommentLines(*w, w->MainDir + "\\robots\\Big.txt"), std::optional<std::string>(" big\r\n"));
}

}  // namespace
