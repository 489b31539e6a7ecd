/*
 * Checks the robot database, a text file that gains a row for each recorded death, and the
 * snapshot, which writes similar rows for the robots alive at one moment. The fixture builds a
 * world in a temporary folder and gives it a scripted prompt and recording hooks, so messages and
 * control changes can be compared afterwards. Robots exist only once StartSimulation has run,
 * because the fixture itself merely describes the species. The recording tests then kill robots
 * through the engine and read the file back while it is still open, so they depend on every row
 * being flushed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dna/tokenizer.h"
#include "engine/robot_table.h"
#include "engine/sim_control.h"
#include "model/world.h"
#include "platform/prompt.h"
#include "storage/binio.h"
#include "storage/paths.h"
#include "storage/robot_database.h"

namespace {

namespace fs = std::filesystem;
using model::kFalse;
using model::kTrue;
using model::World;

// The order of the flags tells how a recording went: opening a database adds false, closing it
// adds true, and a database that could not be made leaves a single true.
class DatabaseControls : public model::EngineHooks {
 public:
  std::vector<bool> calls;
  void DBOptsEnable(bool enab) override { calls.push_back(enab); }
};

// The word "end" is joined to the last gene name without a comma, so it is not a column of its
// own. Rows() uses the length of this text to find where the data starts.
std::string Header() {
  std::string h =
      "Rob id,Parent id,Founder name,Generation,Birth cycle,Age,Mutations,New mutations,Dna length,"
      "Offspring number,Total pop,Vegs pop,Robs pop,kills";
  for (int k = 1; k <= 100; ++k) h += ",gene" + std::to_string(k);
  return h + "end \r\n";
}

struct RobotDatabase : ::testing::Test {
  World w;
  platform::ScriptedPrompt prompt;
  DatabaseControls controls;
  fs::path dir;

  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vz_db_" + std::to_string(rd()));
    fs::create_directories(dir / "database");
    std::ofstream(dir / "mover.txt") << "cond\nstart\n10 .up store\nstop\n";
    // Kept in the program's stored form. The tests append to it with backslashes, and the storage
    // functions have to map the result onto the real folder in dir.
    w.MainDir = storage::StoredPath(dir.string());
    w.prompt = &prompt;
    w.hooks = &controls;
    engine::PrepareFieldWindow(w);
    w.SimOpts.FieldWidth = 16000;
    w.SimOpts.FieldHeight = 12000;
    w.SimOpts.UseUserSeed = kTrue;
    w.SimOpts.UserSeedValue = 3;
    w.SimOpts.MaxVel = 60.0f;
    // Species are placed in this order, so slots 1 to 3 hold ordinary robots and slot 4 the
    // vegetable. The slot numbers in the tests depend on it.
    Species("mover.txt", 3, false);
    Species("mover.txt", 1, true);
  }
  void TearDown() override {
    // The file is released first because some platforms refuse to delete one that is open. The
    // error_code form of remove_all keeps a failed cleanup from throwing.
    w.Database.file.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Species(const std::string& name, int qty, bool veg) {
    model::SimOptions& o = w.SimOpts;
    model::SpeciesRecord& s = o.Specie[static_cast<size_t>(o.SpeciesCount++)];
    s.Name = name;
    s.Path = w.MainDir;
    s.Qty = static_cast<int16_t>(qty);
    s.StartNrg = 3000;
    s.PosRight = 1.0f;
    s.PosBottom = 1.0f;
    s.Veg = model::ToBool16(veg);
  }
  void StartRecording(const std::string& stored) {
    // Both options must be set before the start, since StartSimulation is what creates and opens
    // the database.
    w.SimOpts.DBEnable = kTrue;
    w.SimOpts.DBName = stored;
    engine::StartSimulation(w);
  }
  std::string Db(const std::string& name = "run.txt") { return storage::ReadWholeFile((dir / "database" / name).string(), storage::kNoSizeLimit); }
  std::string DbPath(const std::string& name = "run.txt") { return w.MainDir + "\\database\\" + name; }
  model::Robot& Bot(int n) { return w.RobotArray[static_cast<size_t>(n)]; }
  // The rows after the header.
  std::string Rows(const std::string& file) {
    // A wrong header is reported without ending the test, so the next line must cope with a file
    // shorter than the header, where substr would throw.
    EXPECT_EQ(file.substr(0, Header().size()), Header());
    return file.size() < Header().size() ? std::string() : file.substr(Header().size());
  }
};

TEST(NumText, DigitsWithoutTheBlankAndNegativesKeepTheirSign) {
  struct Case {
    int64_t v;
    const char* text;
  };
  for (const Case& c : {Case{0, "0"}, Case{7, "7"}, Case{2147483647, "2147483647"}, Case{-1, "-1"},
                        Case{-32768, "-32768"}}) {
    EXPECT_EQ(storage::NumText(c.v), c.text);
  }
}

TEST_F(RobotDatabase, HeaderLineEndsWithTheHundredthGene) {
  storage::CreateDatabaseFile(w, DbPath());
  const std::string file = Db();
  EXPECT_EQ(file, Header());
  const std::string end = ",gene99,gene100end \r\n";
  ASSERT_GE(file.size(), end.size());
  EXPECT_EQ(file.substr(file.size() - end.size()), end);
  // An empty name makes no file and leaves the controls alone.
  storage::CreateDatabaseFile(w, "");
  storage::OpenDatabaseAppend(w, "");
  EXPECT_EQ(w.Database.file, nullptr);
  EXPECT_TRUE(controls.calls.empty());
}

TEST_F(RobotDatabase, OneRowPerDeathWhileRecording) {
  w.SimOpts.DBExcludeVegs = kTrue;
  StartRecording(DbPath());
  EXPECT_EQ(controls.calls, std::vector<bool>{false});
  EXPECT_EQ(Db(), Header());
  ASSERT_EQ(w.HighestRobotSlot, 4);
  ASSERT_EQ(Bot(4).veg, kTrue);

  model::Robot& r = Bot(2);
  // Nearly every column gets a different number, so two swapped columns would change the expected
  // row.
  r.par = 0;
  r.gennum = 3;
  r.birthCycle = 7;
  r.age = 12;
  r.mut = 2;
  r.mo = 1;
  r.son = 4;
  r.kills = 5;
  w.TotalRobots = 4;
  w.VegCount = 1;
  w.BotCount = 3;
  // Taken while the robot is still alive, as the expected row needs the listing the kill will
  // write.
  const std::string listing = dna::DetokenizeDNA(w, 2, false);
  ASSERT_NE(listing.find("\r\n"), std::string::npos);  // the listing spans lines
  // The columns follow the header up to kills. The whole DNA listing then fills the gene columns
  // unquoted, so one row covers several lines and cannot be found by counting line breaks.
  const std::string row = storage::NumText(r.uniqueId) + ",0,mover.txt,3,7,12,2,1," + storage::NumText(r.DnaLen) +
                          ",4,4,1,3,5," + listing + "\r\n";
  engine::KillRobot(w, 2);
  EXPECT_EQ(Rows(Db()), row);  // flushed: readable while the file is still open

  engine::KillRobot(w, 4);  // a vegetable, excluded
  EXPECT_EQ(Rows(Db()), row);
  Bot(3).veg = kTrue;  // a vegetable is recorded once vegetables are no longer excluded
  w.SimOpts.DBExcludeVegs = kFalse;
  engine::KillRobot(w, 3);
  const std::string rows = Rows(Db());
  EXPECT_EQ(rows.compare(0, row.size(), row), 0);
  // Searching from row.size() and expecting exactly that position proves the second row follows
  // the first with nothing between them.
  EXPECT_EQ(rows.find(storage::NumText(Bot(3).uniqueId) + ",0,mover.txt,", row.size()), row.size());

  storage::CloseDatabase(w);
  EXPECT_EQ(controls.calls, (std::vector<bool>{false, true}));
  const std::string closed = Db();
  engine::KillRobot(w, 1);  // recording switched on, but no file open: nothing, silently
  EXPECT_EQ(Db(), closed);
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(RobotDatabase, FounderNamesKeepTheirColumn) {
  struct Case {
    std::string name;
    std::string column;
  };
  // A name with a comma, quote or line break is wrapped in quotes and its inner quotes are
  // doubled; a plain name stays bare.
  const std::vector<Case> cases = {
      {"plain.txt", "plain.txt"},
      {"a,b.txt", "\"a,b.txt\""},
      {"say \"hi\".txt", "\"say \"\"hi\"\".txt\""},
      {"two\r\nlines.txt", "\"two\r\nlines.txt\""},
  };
  StartRecording(DbPath());
  int slot = 1;
  std::string expected;
  // The four cases use up slots 1 to 4. The last is the vegetable, so its row appears only because
  // vegetables are not excluded here.
  for (const Case& c : cases) {
    model::Robot& r = Bot(slot);
    r.FName = c.name;
    r.par = 41;
    const std::string lead = storage::NumText(r.uniqueId) + ",41,";
    const std::string before = Db();
    engine::KillRobot(w, static_cast<int16_t>(slot++));
    const std::string row = Db().substr(before.size());
    EXPECT_EQ(row.substr(0, lead.size() + c.column.size() + 1), lead + c.column + ",") << c.name;
  }
}

TEST_F(RobotDatabase, NewRunReplacesTheFileOfTheSameName) {
  StartRecording(DbPath());
  engine::KillRobot(w, 1);
  ASSERT_GT(Db().size(), Header().size());
  // The name is unchanged, so the second start must cut the file back to its header instead of
  // appending. The controls get a second false with no true between.
  engine::StartSimulation(w);
  EXPECT_EQ(Db(), Header());
  EXPECT_EQ(controls.calls, (std::vector<bool>{false, false}));
  engine::KillRobot(w, 2);
  const std::string rows = Rows(Db());
  // With a start position of 0, rfind can match only at the very beginning, which makes this a
  // starts-with test.
  EXPECT_EQ(rows.rfind(storage::NumText(Bot(2).uniqueId) + ",", 0), 0u);
  EXPECT_EQ(rows.find("\r\n" + storage::NumText(Bot(1).uniqueId) + ","), std::string::npos);
}

TEST_F(RobotDatabase, FailedRowsShowOneMessageAndRecordingGoesOn) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  engine::StartSimulation(w);
  w.SimOpts.DBEnable = kTrue;
  // This device opens normally but fails writes for lack of space, so the error arises at the rows
  // and not at the opening.
  storage::OpenDatabaseAppend(w, "\\dev\\full");
  for (int n = 1; n <= 3; ++n) engine::KillRobot(w, static_cast<int16_t>(n));
  EXPECT_EQ(prompt.Messages(), std::vector<std::string>{"File error  61Disk full"});
  EXPECT_NE(w.Database.file, nullptr);  // still recording

  // Opening another database replaces the failing one, and the next death is written without a new
  // message.
  storage::OpenDatabaseAppend(w, DbPath("good.txt"));
  engine::KillRobot(w, 4);
  EXPECT_FALSE(Db("good.txt").empty());
  EXPECT_EQ(prompt.Messages().size(), 1u);
}

TEST_F(RobotDatabase, DatabaseThatCannotBeMadeIsReportedOnceAndTheRunStarts) {
  StartRecording(w.MainDir + "\\missing\\run.txt");
  EXPECT_EQ(prompt.Messages(), std::vector<std::string>{"File error  76Path not found"});
  EXPECT_EQ(w.HighestRobotSlot, 4);
  EXPECT_EQ(controls.calls, std::vector<bool>{true});  // the controls stay usable
  // With no file open, four more deaths must add no message to the one shown at the start.
  for (int n = 1; n <= 4; ++n) engine::KillRobot(w, static_cast<int16_t>(n));
  EXPECT_EQ(prompt.Messages().size(), 1u);
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(RobotDatabase, SnapshotOfTheLiveRobots) {
  const std::string snp = w.MainDir + "\\database\\now.snp";
  // An empty world: the header only.
  prompt.files = {snp};
  storage::TakeSnapshot(w);
  EXPECT_EQ(storage::ReadWholeFile((dir / "database" / "now.snp").string(), storage::kNoSizeLimit), Header());
  ASSERT_EQ(prompt.shown.size(), 2u);
  EXPECT_EQ(prompt.shown[0].kind, platform::ScriptedPrompt::Shown::SaveFile);
  EXPECT_EQ(prompt.shown[0].title, "Select a name for your snapshot file.");
  EXPECT_EQ(prompt.shown[1].text, "Saved snapshot successfully.");

  engine::StartSimulation(w);
  engine::KillRobot(w, 2);
  w.SimOpts.DBExcludeVegs = kTrue;
  // The same name is used again, so the rows checked below also show that the second snapshot
  // replaced the first.
  prompt.files = {snp};
  storage::TakeSnapshot(w);
  // Rows of the live robots that are not vegetables, in slot order.
  const std::string rows = storage::ReadWholeFile((dir / "database" / "now.snp").string(), storage::kNoSizeLimit).substr(Header().size());
  size_t at = 0;
  for (int n : {1, 3}) {
    const std::string lead = storage::NumText(Bot(n).uniqueId) + ",0,mover.txt,";
    ASSERT_EQ(rows.compare(at, lead.size(), lead), 0) << n;
    // A snapshot row has a comma between listing and line end, unlike a database row. Finding this
    // tail moves the position to the next robot's row.
    const std::string tail = dna::DetokenizeDNA(w, n, false) + ",\r\n";
    at = rows.find(tail, at);
    ASSERT_NE(at, std::string::npos) << n;
    at += tail.size();
  }
  EXPECT_EQ(at, rows.size());  // no row for the dead robot 2 or the vegetable 4
}

TEST_F(RobotDatabase, SnapshotCancelledOrUnwritable) {
  // Cancelled: no file, no message.
  storage::TakeSnapshot(w);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].kind, platform::ScriptedPrompt::Shown::SaveFile);
  EXPECT_TRUE(fs::is_empty(dir / "database"));

  prompt.shown.clear();
  prompt.files = {w.MainDir + "\\nowhere\\x.snp"};
  storage::TakeSnapshot(w);
  EXPECT_EQ(prompt.Messages(), std::vector<std::string>{"File error  76Path not found"});
}

}  // namespace
