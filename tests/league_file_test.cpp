/*
 * Runs the league reader and writer on real files in a temporary program folder and compares the
 * tables byte by byte. LoadLeague turns the entry lines of a table into ladder entries, and
 * SaveLeague writes the ladder back below the header of the existing table and copies ranked robot
 * files into the league's own folder. The ladder lives in the World, so it carries over from one
 * call to the next within a test. Messages go to a scripted prompt, where the tests read their
 * titles and texts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/world.h"
#include "platform/prompt.h"
#include "storage/binio.h"
#include "storage/league_file.h"
#include "storage/paths.h"

namespace {

namespace fs = std::filesystem;
using model::kFalse;
using model::kTrue;
using model::World;

// Each test gets its own World and folder. The random number in the folder name keeps runs at the
// same time from sharing files.
struct LeagueFiles : ::testing::Test {
  World w;
  platform::ScriptedPrompt prompt;
  fs::path dir;

  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vz_league_" + std::to_string(rd()));
    fs::create_directories(dir);
    w.MainDir = storage::StoredPath(dir.string());
    w.prompt = &prompt;
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path Leagues() { return dir / "Leagues"; }
  // Binary mode keeps the CR LF pairs exactly as given. The stream is a temporary, so the file is
  // closed and complete when the statement ends.
  void WriteTable(const std::string& league, const std::string& text) {
    fs::create_directories(Leagues());
    std::ofstream(Leagues() / (league + "leaguetable.txt"), std::ios::binary) << text;
  }
  std::string Read(const fs::path& p) { return storage::ReadWholeFile(p.string(), storage::kNoSizeLimit); }
  // Entries count from 0 and ranks from 1: rank 10 is Entry(9).
  model::SpeciesRecord& Entry(int i) { return w.league.League[static_cast<size_t>(i)]; }
  // The stored path of a file or folder under the program folder.
  std::string Stored(const std::string& rest) { return w.MainDir + "\\" + rest; }
};

// Lines joined with CR LF, each ended by it.
std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// The 30 entry lines of a table whose ranks are all free, after the given first ones.
std::vector<std::string> EntryLines(std::vector<std::string> first) {
  // The blank before the dash is dropped from rank 10 on, so the name starts in the fifth column
  // either way: "9 - EMPTY", "10- EMPTY".
  for (int rank = static_cast<int>(first.size()) + 1; rank <= 30; ++rank)
    first.push_back(std::to_string(rank) + (rank <= 9 ? " - " : "- ") + "EMPTY");
  return first;
}

// With no table to take a header from, the save writes a default one of two lines.
TEST_F(LeagueFiles, NewLeagueGetsItsHeaderAndThirtyFreeRanks) {
  w.league.League[0].Name = "";  // all ranks free
  ASSERT_EQ(storage::SaveLeague(w, "cup"), 0);
  std::vector<std::string> expected = {"'New league created by program.", "#F1"};
  for (const std::string& l : EntryLines({})) expected.push_back(l);
  const std::string table = Read(Leagues() / "cupleaguetable.txt");
  EXPECT_EQ(table, Lines(expected));
  EXPECT_NE(table.find("\r\n9 - EMPTY\r\n10- EMPTY\r\n"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(Leagues() / "cupleague"));
  EXPECT_FALSE(fs::exists(Leagues() / "cupleaguetable.bak"));  // nothing to back up
  EXPECT_FALSE(fs::exists(Leagues() / "cupleaguetable.tmp"));
  // Saving also changes the ladder: a free rank gets the name "EMPTY.TXT", which the table shows
  // without its extension. Entry(30) lies past the 30 ranks written and stays blank.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(Entry(i).Name, "EMPTY.TXT");  // in the ladder itself
  EXPECT_EQ(Entry(30).Name, "");
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(LeagueFiles, LoadThenSaveKeepsHeaderAndEntryComments) {
  // The header is everything before "1 - Alpha", whatever its lines hold, the blank one included.
  const std::string old = Lines({"'My league", "#X other directive", "a line of another kind", "", "#F1",
                                 "1 - Alpha 'champion since May", "2 - EMPTY", "3 - Beta'close one",
                                 "4 - Gamma ", "5 - "});
  WriteTable("cup", old);
  fs::create_directories(Leagues() / "cupleague");
  // With these files in place the save has nothing to copy and no missing file to report.
  for (const char* f : {"Alpha.txt", "Beta.txt", "Gamma.txt"})
    std::ofstream(Leagues() / "cupleague" / f) << "cond start stop\n";
  // Old names in every entry show that a load clears the ranks the table does not fill.
  for (int i = 0; i < model::kLeagueEntries; ++i) Entry(i).Name = "stale.txt";

  ASSERT_EQ(storage::LoadLeague(w, "cup"), 0);
  EXPECT_TRUE(prompt.shown.empty());
  // In a stored path "&#" takes the place of the program folder.
  const std::string folder = "&#\\Leagues\\cupleague";
  EXPECT_EQ(Entry(0).Name, "Alpha.txt");
  EXPECT_EQ(Entry(0).Path, folder);
  // The description keeps the blank before the apostrophe, so name plus description gives back the
  // same text on saving. "Beta'close one" has no blank there and gets none.
  EXPECT_EQ(Entry(0).Description, " 'champion since May");
  EXPECT_EQ(Entry(1).Name, "");  // "EMPTY" clears
  EXPECT_EQ(Entry(2).Name, "Beta.txt");
  EXPECT_EQ(Entry(2).Description, "'close one");
  EXPECT_EQ(Entry(3).Name, "Gamma.txt");  // the blank that ends the line is kept apart
  EXPECT_EQ(Entry(3).Description, " ");
  EXPECT_EQ(Entry(4).Name, "");  // no name clears
  for (int i = 5; i < model::kLeagueEntries; ++i) EXPECT_EQ(Entry(i).Name, "") << i;

  ASSERT_EQ(storage::SaveLeague(w, "cup"), 0);
  EXPECT_TRUE(prompt.shown.empty());  // the ranked files are in the league folder already
  std::vector<std::string> expected = {"'My league", "#X other directive", "a line of another kind", "", "#F1"};
  for (const std::string& l :
       EntryLines({"1 - Alpha 'champion since May", "2 - EMPTY", "3 - Beta'close one", "4 - Gamma ", "5 - EMPTY"}))
    expected.push_back(l);
  // The entry lines come from the ladder, so "5 - " returns as "5 - EMPTY" and ranks 6 to 30 are
  // added.
  EXPECT_EQ(Read(Leagues() / "cupleaguetable.txt"), Lines(expected));
  // The backup holds the table as it was before this save, byte for byte.
  EXPECT_EQ(Read(Leagues() / "cupleaguetable.bak"), old);
  EXPECT_FALSE(fs::exists(Leagues() / "cupleaguetable.tmp"));

  // Read again, the ladder is the same (apart from the skins).
  const auto before = w.league.League;
  ASSERT_EQ(storage::LoadLeague(w, "cup"), 0);
  for (int i = 0; i < model::kLeagueEntries; ++i) {
    // The save left "EMPTY.TXT" in the free ranks, while a load leaves them blank, so the two
    // count as equal here.
    const std::string name = before[static_cast<size_t>(i)].Name == "EMPTY.TXT" ? "" : before[static_cast<size_t>(i)].Name;
    EXPECT_EQ(Entry(i).Name, name) << i;
    EXPECT_EQ(Entry(i).Description, before[static_cast<size_t>(i)].Description) << i;
  }
}

TEST_F(LeagueFiles, TablesWithoutHeaderOrWithoutEntriesKeepEveryLine) {
  // Entry lines only: the first line's entry has no comment of its own.
  WriteTable("bare", Lines({"1 - Solo", "2 - Duo 'second"}));
  ASSERT_EQ(storage::LoadLeague(w, "bare"), 0);
  EXPECT_EQ(Entry(0).Description, "");
  EXPECT_EQ(Entry(1).Description, " 'second");
  ASSERT_EQ(storage::SaveLeague(w, "bare"), 0);
  // An existing table without a header stays without one; the default header is for new leagues
  // only.
  EXPECT_EQ(Read(Leagues() / "bareleaguetable.txt"), Lines(EntryLines({"1 - Solo", "2 - Duo 'second"})));

  // A header without entry lines is kept whole, its last line too.
  WriteTable("head", Lines({"'only a header", "#F1"}));
  // Nothing is loaded from this table first, so the ladder still holds Solo and Duo from the one
  // before and they are written below its header.
  ASSERT_EQ(storage::SaveLeague(w, "head"), 0);
  std::vector<std::string> expected = {"'only a header", "#F1"};
  for (const std::string& l : EntryLines({"1 - Solo", "2 - Duo 'second"})) expected.push_back(l);
  EXPECT_EQ(Read(Leagues() / "headleaguetable.txt"), Lines(expected));
  // The header ends where the reader's entries begin.
  WriteTable("odd", Lines({"'h", "1 -Solo", "2 - Duo"}));
  // "1 -Solo" lacks the blank after the dash but still counts as an entry line. It is therefore
  // replaced from the ladder, and only "'h" remains as header.
  ASSERT_EQ(storage::SaveLeague(w, "odd"), 0);
  expected = {"'h"};
  for (const std::string& l : EntryLines({"1 - Solo", "2 - Duo 'second"})) expected.push_back(l);
  EXPECT_EQ(Read(Leagues() / "oddleaguetable.txt"), Lines(expected));
}

TEST_F(LeagueFiles, ContestConditionsComeOnlyWithTheF1Directive) {
  struct Case {
    std::string header;
    bool applied;
  };
  // The directive has to start its line in exactly this case, though words may follow it and other
  // header lines may come first. A leading blank or apostrophe is enough to turn it off.
  for (const Case& c : {Case{"#F1", true}, Case{"'comment\r\n#F1 with words", true}, Case{"#F2", false},
                        Case{"#f1", false}, Case{"'#F1 in a comment", false}, Case{" #F1", false}}) {
    SCOPED_TRACE(c.header);
    // Options start afresh for each case, or the conditions set by an earlier "#F1" would still be
    // there when a later header is checked. The values below differ from the contest's, so a
    // change shows.
    w.SimOpts = model::SimOptions{};
    w.SimOpts.FieldWidth = 16000;
    w.SimOpts.FieldHeight = 12000;
    w.SimOpts.MaxPop = 300;
    w.SimOpts.Toroid = kFalse;
    w.SimOpts.CorpseMode = kTrue;
    w.SimOpts.DayCycles = kTrue;
    w.SimOpts.PondMode = kTrue;
    w.SimOpts.Brownian = 0.5f;
    WriteTable("f", c.header + "\r\n1 - Bot\r\n");
    ASSERT_EQ(storage::LoadLeague(w, "f"), 0);
    const model::SimOptions& o = w.SimOpts;
    if (c.applied) {
      EXPECT_EQ(o.FieldWidth, 9237);
      EXPECT_EQ(o.FieldHeight, 6928);
      EXPECT_EQ(o.MaxPop, 25);
      EXPECT_EQ(o.F1Conditions, kTrue);
      EXPECT_EQ(o.CorpseMode, kFalse);
      EXPECT_EQ(o.Costs[model::ShotFormationCost], 2.0f);
      EXPECT_EQ(o.AcSetting, 0.004f);
      EXPECT_EQ(o.Costs[model::StoresCost], 0.04f);
      EXPECT_EQ(o.DayCycles, kFalse);
      EXPECT_EQ(o.FieldSize, 1);
      EXPECT_EQ(o.VegNrg, 40);
      EXPECT_EQ(o.MinVeg, 10);
      EXPECT_EQ(o.PondMode, kFalse);
      EXPECT_EQ(o.Brownian, 0.0f);
      EXPECT_EQ(o.Toroid, kTrue);
    } else {
      EXPECT_EQ(o.FieldWidth, 16000);
      EXPECT_EQ(o.MaxPop, 300);
      EXPECT_EQ(o.F1Conditions, kFalse);
      EXPECT_EQ(o.Toroid, kFalse);
    }
    EXPECT_EQ(w.TmpOtps.FieldWidth, 0);  // the working copy is not touched
    // The entries are read whether or not the directive is there.
    EXPECT_EQ(Entry(0).Name, "Bot.txt");
  }
}

// A missing or empty table gives -1, and one without a usable entry line, or with a line that is
// too short, gives -5. Both show one message; success gives 0 and shows none.
TEST_F(LeagueFiles, ResultsAndMessagesOfTheReader) {
  struct Case {
    const char* what;
    std::optional<std::string> file;  // none: no table
    int result;
    std::string title;
    std::string message;
    // A failed load clears nothing, so all 31 entries still have a name. After a successful one
    // only the ranks read from the table do.
    int filled;  // entries named after the call
  };
  // Messages name the table as the file system does.
  const std::string shown = (Leagues() / "rleaguetable.txt").string();
  const std::string notFound = shown + " doesn't exist.";
  const std::string readError = "Error reading from " + shown + ".  Abandoning attempt.";
  const std::vector<Case> cases = {
      {"no table", std::nullopt, -1, "League File Not Found", notFound, 31},
      {"empty file", std::string(), -1, "League File Not Found", notFound, 31},
      {"header only", Lines({"'just a comment", "#F1"}), -5, "File Reading Error", readError, 31},
      {"entry line too short", Lines({"1 - One", "2 - Two", "3", "4 - Four"}), -5, "File Reading Error", readError, 31},
      {"first line empty", Lines({"", "1 - One"}), 0, "", "", 1},
      {"entries only, LF endings", "1 - One\n2 - Two 'c", 0, "", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompt.shown.clear();
    // Old names everywhere make a cleared entry stand out in the count below.
    for (int i = 0; i < model::kLeagueEntries; ++i) Entry(i).Name = "old" + std::to_string(i) + ".txt";
    std::error_code ec;
    fs::remove(Leagues() / "rleaguetable.txt", ec);
    if (c.file) WriteTable("r", *c.file);
    EXPECT_EQ(storage::LoadLeague(w, "r"), c.result);
    if (c.message.empty()) {
      EXPECT_TRUE(prompt.shown.empty());
    } else {
      // This has to be an ASSERT, since the next lines index the first message.
      ASSERT_EQ(prompt.shown.size(), 1u);
      EXPECT_EQ(prompt.shown[0].title, c.title);
      EXPECT_EQ(prompt.shown[0].text, c.message);
    }
    int named = 0;
    for (int i = 0; i < model::kLeagueEntries; ++i) named += Entry(i).Name.empty() ? 0 : 1;
    EXPECT_EQ(named, c.filled);
  }
  // The short line stops the reader: what was read stays, what follows keeps its old value.
  WriteTable("r", Lines({"1 - One", "2 - Two", "3", "4 - Four"}));
  for (int i = 0; i < model::kLeagueEntries; ++i) Entry(i).Name = "old.txt";
  EXPECT_EQ(storage::LoadLeague(w, "r"), -5);
  EXPECT_EQ(Entry(0).Name, "One.txt");
  EXPECT_EQ(Entry(1).Name, "Two.txt");
  EXPECT_EQ(Entry(2).Name, "old.txt");
  EXPECT_EQ(Entry(3).Name, "old.txt");
}

TEST_F(LeagueFiles, ThirtyOneEntryLinesAreReadAndNoMore) {
  std::string text = "'long\r\n";
  // One line more than the ladder has room for: ranks 1 to 31 fill Entry(0) to Entry(30), and the
  // line for rank 32 is ignored.
  for (int k = 1; k <= 32; ++k) text += std::to_string(k) + (k <= 9 ? " - " : "- ") + "Bot" + std::to_string(k) + "\r\n";
  WriteTable("long", text);
  ASSERT_EQ(storage::LoadLeague(w, "long"), 0);
  EXPECT_EQ(Entry(0).Name, "Bot1.txt");
  // Rank 31 is read although a save writes only 30 lines.
  EXPECT_EQ(Entry(30).Name, "Bot31.txt");
}

TEST_F(LeagueFiles, EntryTakesItsSkinFromEightDrawsInOrder) {
  model::SpeciesRecord& e = Entry(4);
  // These values differ from what a new entry gets. Comment and Skin[8] must survive the call,
  // while the three flags must be reset.
  e.Comment = "kept";
  e.Skin[8] = 77;
  e.Veg = kTrue;
  e.Fixed = kTrue;
  e.Mutables.MutEnabled = kTrue;
  const std::vector<float> draws = {0.0f, 0.5f, 0.999f, 0.25f, 0.1f, 0.75f, 0.5f, 0.0f};
  w.rng.scripted.assign(draws.begin(), draws.end());
  w.rng.scripted.push_back(0.3f);  // must stay: exactly eight draws
  // The full path is split: the last part becomes the name, and the folder is stored relative to
  // the program folder.
  storage::SetLeagueEntry(w, Stored("robots\\Hunter.txt"), 4, " 'note");
  EXPECT_EQ(w.rng.scripted.size(), 1u);
  // Random(0, 60) = floor(u * 61) for the distances, Random(0, 628) = floor(u * 629) for the angles.
  const std::vector<int16_t> skin = {0, 314, 60, 157, 6, 471, 30, 0};
  // Distances and angles alternate, so the order of the draws matters. For example 0.999 * 61 =
  // 60.9 gives the distance 60, the largest possible, and 0.75 * 629 = 471.75 gives the angle 471.
  for (size_t k = 0; k < 8; ++k) EXPECT_EQ(e.Skin[k], skin[k]) << k;
  EXPECT_EQ(e.Skin[8], 77);
  EXPECT_EQ(e.Name, "Hunter.txt");
  EXPECT_EQ(e.Path, "&#\\robots");
  EXPECT_EQ(e.Description, " 'note");
  EXPECT_EQ(e.Veg, kFalse);
  EXPECT_EQ(e.Fixed, kFalse);
  EXPECT_EQ(e.Mutables.MutEnabled, kFalse);
  EXPECT_EQ(e.Color, 0xFF0000);
  EXPECT_EQ(e.Qty, 5);
  EXPECT_EQ(e.StartNrg, 3000);
  EXPECT_EQ(e.PosTop, 0.0f);
  EXPECT_EQ(e.PosLeft, 0.0f);
  EXPECT_EQ(e.PosBottom, 1.0f);
  EXPECT_EQ(e.PosRight, 1.0f);
  EXPECT_EQ(e.Comment, "kept");
}

TEST_F(LeagueFiles, NamesBecomePathsOnlyInsideTheLeagueFolder) {
  // A league name with separators keeps only its last part as the prefix.
  WriteTable("evil", "1 - ..\\..\\outside 'x\r\n2 - ../up\r\n");
  // Folder parts are cut from the league name and from the names in the entry lines, with either
  // kind of slash, and each entry's path is the league folder.
  ASSERT_EQ(storage::LoadLeague(w, "..\\..\\evil"), 0);
  EXPECT_EQ(Entry(0).Name, "outside.txt");
  EXPECT_EQ(Entry(0).Path, "&#\\Leagues\\evilleague");
  EXPECT_EQ(Entry(1).Name, "up.txt");
  EXPECT_EQ(Entry(1).Path, "&#\\Leagues\\evilleague");

  ASSERT_EQ(storage::SaveLeague(w, "../../evil"), 0);
  EXPECT_TRUE(fs::exists(Leagues() / "evilleaguetable.txt"));
  EXPECT_TRUE(fs::exists(Leagues() / "evilleaguetable.bak"));
  // Used as it stands, "../../evil" would lead from the Leagues folder to the parent of the
  // program folder, so that is where a stray table would appear.
  EXPECT_FALSE(fs::exists(dir.parent_path() / "evilleaguetable.txt"));
  // An entry whose name leads elsewhere is copied under its base name into the league folder.
  fs::create_directories(dir / "robots");
  std::ofstream(dir / "robots" / "sneaky.txt") << "x";
  // The base name serves for the source as well: the file is found as robots\sneaky.txt, although
  // the name taken literally would point above the program folder.
  Entry(0).Name = "..\\..\\sneaky.txt";
  Entry(0).Path = "&#\\robots";
  ASSERT_EQ(storage::SaveLeague(w, "evil"), 0);
  EXPECT_TRUE(fs::exists(Leagues() / "evilleague" / "sneaky.txt"));
  // rfind with position 0 matches only at the start of the text, so this checks the first line.
  // Its description is still the one loaded for rank 1.
  EXPECT_EQ(Read(Leagues() / "evilleaguetable.txt").rfind("1 - sneaky 'x\r\n", 0), 0u);
}

TEST_F(LeagueFiles, SaveCopiesTheFilesOfTheFirstNineRanks) {
  fs::create_directories(dir / "robots");
  std::ofstream(dir / "robots" / "Top.txt") << "top dna";
  std::ofstream(dir / "robots" / "Tenth.txt") << "tenth dna";
  storage::SetLeagueEntry(w, Stored("robots\\Top.txt"), 0, "");
  // No such file exists. The save reports it, goes on and still returns 0, and the rank keeps its
  // line in the table.
  storage::SetLeagueEntry(w, Stored("robots\\Gone.txt"), 1, " 'lost");
  storage::SetLeagueEntry(w, Stored("robots\\Tenth.txt"), 9, "");
  ASSERT_EQ(storage::SaveLeague(w, "lg"), 0);
  EXPECT_EQ(Read(Leagues() / "lgleague" / "Top.txt"), "top dna");
  EXPECT_FALSE(fs::exists(Leagues() / "lgleague" / "Tenth.txt"));  // rank 10
  // One message, for Gone.txt only: rank 10 is not copied, so it cannot fail either.
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].title, "Copy File Error");
  EXPECT_EQ(prompt.shown[0].text,
            "Error copying " + (dir / "robots" / "Gone.txt").string() + " into league directory.  Continuing...");
  const std::string table = Read(Leagues() / "lgleaguetable.txt");
  EXPECT_NE(table.find("\r\n1 - Top\r\n2 - Gone 'lost\r\n"), std::string::npos);
  EXPECT_NE(table.find("\r\n10- Tenth\r\n"), std::string::npos);

  // A copy already in the league folder is kept as it is.
  std::ofstream(dir / "robots" / "Top.txt") << "changed";
  prompt.shown.clear();
  // Freeing the rank of the missing file avoids a second copy message, so the prompt must stay
  // empty.
  Entry(1).Name = "";
  ASSERT_EQ(storage::SaveLeague(w, "lg"), 0);
  // Later edits to the robot's source file therefore do not reach a league that already has its
  // copy.
  EXPECT_EQ(Read(Leagues() / "lgleague" / "Top.txt"), "top dna");
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(LeagueFiles, FailedSaveLeavesTheOldTable) {
  const std::string old = Lines({"'keep me", "1 - Bot"});
  WriteTable("bad", old);
  // A folder of that name blocks the file of the same name, which makes the save fail at its first
  // write.
  fs::create_directories(Leagues() / "badleaguetable.tmp");  // the temporary file cannot be made
  EXPECT_EQ(storage::SaveLeague(w, "bad"), -1);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].title, "Save file error");
  EXPECT_EQ(prompt.shown[0].text,
            "Error writing to " + (Leagues() / "badleaguetable.tmp").string() + ".  Abandoning save attempt.");
  EXPECT_EQ(Read(Leagues() / "badleaguetable.txt"), old);
  // No backup exists either, so the old table is not touched before the temporary file has been
  // opened.
  EXPECT_FALSE(fs::exists(Leagues() / "badleaguetable.bak"));
}

}  // namespace
