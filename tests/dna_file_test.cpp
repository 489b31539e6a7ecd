/*
 * Tests reading robot DNA from text and files, and writing it back. Each test gets its own
 * temporary folder, a world whose main folder points there, and a scripted prompt that records
 * messages and supplies queued answers. Parser tests read text straight into a contents record,
 * while file tests load into robot slot 1 and then look at the robot and the prompt. Saved files
 * end in a hash line that guards the generation and mutation counts, so several tests build, alter
 * or reload such text. Answers must be queued before the call that asks, and the shown list
 * cleared before a new check of it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "dna/dna_file.h"
#include "storage/dna_file.h"
#include "dna/sysvars.h"
#include "dna/tokenizer.h"
#include "dna/tokens.h"
#include "storage/paths.h"

namespace fs = std::filesystem;

namespace {

using model::DNAToken;

// Binary mode keeps \r\n as it is on each platform, which the exact text comparisons rely on.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

class DnaFile : public ::testing::Test {
 protected:
  // Two random numbers in the folder name keep test processes that run at the same time apart. The
  // system variables must be loaded before any text is read, since names such as .up are looked up
  // there.
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vz_dnafile_" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir / "robots");
    w.MainDir = storage::StoredPath(dir.string());
    w.prompt = &prompt;
    dna::LoadSysVars(w);
  }
  void TearDown() override {
    // The error_code form does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // A fresh robot in slot 1, as a robot made from a DNA file starts.
  model::Robot& Fresh(const std::string& name = "test.txt") {
    // Resets the whole slot, so nothing from an earlier load in the same test can satisfy a later
    // check. Definitions are counted from 1, hence nextDef starts there and the first def line
    // fills defs[1].
    w.RobotArray[1] = model::Robot{};
    w.RobotArray[1].nextDef = 1;
    w.RobotArray[1].FName = name;
    return w.RobotArray[1];
  }
  // Stored path of a file in the robots folder, written with text.
  std::string Put(const std::string& name, const std::string& text) {
    WriteAll(dir / "robots" / name, text);
    return w.MainDir + "\\robots\\" + name;
  }
  bool Load(const std::string& stored) {
    // LoadDNA takes the path by reference and may replace it; this copy drops the change. A test
    // that needs the new path calls LoadDNA itself.
    std::string path = stored;
    return storage::LoadDNA(w, path, 1);
  }
  // Reads text into a fresh robot's contents.
  dna::DnaFileContents Read(const std::string& text, bool expectOk = true) {
    // The result stays in the returned contents; the robot only supplies the starting values, such
    // as the name test.txt when no name line applies.
    dna::DnaFileContents c = dna::StartDnaLoad(Fresh());
    std::string error;
    EXPECT_EQ(dna::ReadDnaText(w, text, c, error), expectOk) << error;
    return c;
  }
  // Builds the expected array: a default token at index 0, the given tokens from index 1, then the
  // end token {10, 1}. An empty list therefore gives two elements.
  static model::DNAArray Dna(std::vector<DNAToken> tokens) {
    model::DNAArray d(1);
    d.insert(d.end(), tokens.begin(), tokens.end());
    d.push_back({10, 1});
    return d;
  }

  fs::path dir;
  model::World w;
  platform::ScriptedPrompt prompt;
};

TEST_F(DnaFile, LinesCommentsAndDirectives) {
  // Tokens are {type, value}: .up becomes the number 1 and cond becomes {9, 1}. \r\n, \n and \r
  // each end a line. A word that is not recognised still yields a token, the number 0, which is
  // how the tab before cond shows in the result.
  const struct {
    const char* text;
    model::DNAArray dna;
  } cases[] = {
      {"' only a comment\r\n/ another\r\n\r\n", Dna({})},
      {"5 .up store 'go up\r\n", Dna({{0, 5}, {0, 1}, {7, 1}})},
      {"  5   .up  store  \r\n", Dna({{0, 5}, {0, 1}, {7, 1}})},
      {"\tcond 5\r\n", Dna({{0, 0}, {0, 5}})},  // a tab is part of the word
      {"cond\nstart\rstop", Dna({{9, 1}, {9, 2}, {9, 4}})},
      {"'cond start stop\r\n", Dna({})},
      {" '#name: x\r\ncond\r\n", Dna({{9, 1}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Read(c.text).dna, c.dna);
  }

  EXPECT_EQ(Read("shp 3\r\n").shape, 3);
  // A shape of 12 comes out as 2, and a word that is no number as 0; neither makes the read fail.
  EXPECT_EQ(Read("shp 12\r\n").shape, 2);
  EXPECT_EQ(Read("shp x\r\n").shape, 0);
  EXPECT_EQ(Read("use NewMove\r\n").NewMove, model::kTrue);
  EXPECT_EQ(Read("use newmove\r\n").NewMove, model::kFalse);
  EXPECT_EQ(Read("use NewMove \r\n").NewMove, model::kTrue);  // trailing blanks are trimmed

  auto named = Read("'#name: Alpha\r\n");
  EXPECT_EQ(named.FName, "Alpha");
  // A name line counts only when the comment sign is the first character; with a blank before it,
  // the line is an ordinary comment and the old name stays.
  EXPECT_EQ(Read(" '#name: Alpha\r\n").FName, "test.txt");
  EXPECT_EQ(Read("'# name: Alpha\r\n").FName, "test.txt");  // the key keeps the blank
  EXPECT_EQ(Read("/#name: Beta\r\n").FName, "Beta");

  auto defs = Read("def food 30\r\ndef big 2.5\r\ndefine x 9\r\ncond *.food .big .food .x .ne\r\n");
  EXPECT_EQ(defs.defs[1].name, "food");
  EXPECT_EQ(defs.defs[1].value, 30);
  EXPECT_EQ(defs.defs[2].name, "big");
  // The fraction is lost: 2.5 is stored as 2, not 3.
  EXPECT_EQ(defs.defs[2].value, 2);
  // "define" is a def line too, its argument from the fifth character: name "ne", value of "x 9".
  EXPECT_EQ(defs.defs[3].name, "ne");
  EXPECT_EQ(defs.defs[3].value, 0);
  EXPECT_EQ(defs.nextDef, 4);
  // The last two tokens are equal for different reasons: .x is not defined and reads as 0, while
  // .ne is defined with the value 0.
  EXPECT_EQ(defs.dna, Dna({{9, 1}, {1, 30}, {0, 2}, {0, 30}, {0, 0}, {0, 0}}));
}

// The table takes 100 definitions. Five more are dropped without an error, nextDef stops at 101,
// and .d101 then reads as 0 like any unknown name.
TEST_F(DnaFile, DefinitionsBeyondTheTableAreIgnored) {
  std::string text;
  for (int i = 1; i <= 105; ++i) text += "def d" + std::to_string(i) + " " + std::to_string(i) + "\r\n";
  text += ".d100 .d101\r\n";
  auto c = Read(text);
  EXPECT_EQ(c.nextDef, 101);
  EXPECT_EQ(c.defs[100].name, "d100");
  EXPECT_EQ(c.dna, Dna({{0, 100}, {0, 0}}));
}

// 33000 tokens exceed the 16-bit maximum of 32767, so a 16-bit index or counter would show here.
// The size expected is the tokens plus the element at index 0 and the end token.
TEST_F(DnaFile, LongFilesAreReadWhole) {
  std::string text;
  for (int i = 0; i < 33000; ++i) text += "1 ";
  auto c = Read(text);
  ASSERT_EQ(c.dna.size(), 33002u);
  EXPECT_TRUE(dna::IsEndToken(c.dna.back()));
}

// Numbers in the DNA and in definitions must fit 16 bits, and the counts 32 bits. A directive
// without its argument or its colon is refused as well. Where description is null, only the end of
// the message is fixed, and some text must stand before it.
TEST_F(DnaFile, RefusedFilesNameTheError) {
  const struct {
    const char* text;
    const char* description;
  } cases[] = {
      {"cond 40000\r\n", "Overflow"},
      {"-40000\r\n", "Overflow"},
      {"def big 40000\r\n", "Overflow"},
      {"def\r\n", nullptr},
      {"def food\r\n", nullptr},
      {"use\r\n", nullptr},
      {"'#generation: 3000000000\r\n", "Overflow"},
      {"'#mutations: -3000000000\r\n", "Overflow"},
      {"'#generation 5\r\n", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    prompt.shown.clear();
    Fresh();
    const std::string path = Put("bad.txt", c.text);
    EXPECT_FALSE(Load(path));
    ASSERT_EQ(prompt.Messages().size(), 1u);
    const std::string msg = prompt.Messages()[0];
    // The message shows the native path, not the stored form with backslashes that was passed to
    // Load.
    const std::string tail = ".  Path: " + (dir / "robots" / "bad.txt").string() + " is not a valid robot";
    // Must hold before the substr below, whose start would wrap round to a huge value for a
    // shorter message.
    ASSERT_GT(msg.size(), tail.size());
    EXPECT_EQ(msg.substr(msg.size() - tail.size()), tail);
    if (c.description) {
      EXPECT_EQ(msg, c.description + tail);
    }
  }
  // The limits themselves are accepted: -32768 as a number and 2147483647 as a count.
  EXPECT_NO_FATAL_FAILURE(Read("-32768\r\n'#generation: 2147483647\r\n"));
}

TEST_F(DnaFile, EmptyPathFailsSilently) {
  Fresh();
  EXPECT_FALSE(Load(""));
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(DnaFile, FolderInsteadOfFileIsRefused) {
  Fresh();
  const std::string path = w.MainDir + "\\robots";
  EXPECT_FALSE(Load(path));
  ASSERT_EQ(prompt.Messages().size(), 1u);
  EXPECT_EQ(prompt.Messages()[0],
            "Is a folder, not a file.  Path: " + (dir / "robots").string() + " is not a valid robot");
}

// Follows one robot through saving, the exact file text, loading and the question about its name.
// The tokens include -5 and 1005 as store addresses to show how these are normalised on the way.
TEST_F(DnaFile, SavedFileReadsBackWithItsCounts) {
  model::Robot& r = Fresh("Original.txt");
  r.dna = Dna({{9, 1}, {1, 505}, {0, 0}, {5, 2}, {9, 2}, {0, 10}, {0, -5}, {7, 1}, {0, 1005}, {7, 2}, {9, 4}});
  r.gennum = 12;
  r.mut = -3;
  const std::string path = w.MainDir + "\\robots\\Saved.txt";
  // With No, the file is still written but the robot keeps its name.
  prompt.answers.push_back(platform::Answer::No);
  ASSERT_TRUE(storage::SaveDNA(w, 1, path, false));
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].text, "Do you want to change robot's name to Saved.txt ?");
  EXPECT_EQ(prompt.shown[0].title, "Robot DNA saved");
  EXPECT_EQ(r.FName, "Original.txt");

  const std::string text = ReadAll(dir / "robots" / "Saved.txt");
  // Both -5 before store and 1005 before inc select cell 5, so both are listed as .aimright. The 0
  // before > is not an address and stays a plain number.
  const std::string body =
      "'#generation: 12\r\n'#mutations: -3\r\n cond\r\n *.eye5 0 >\r\n start\r\n 10 .aimright store\r\n"
      " .aimright inc\r\n stop";
  ASSERT_EQ(text.substr(0, body.size()), body);
  const std::string rest = text.substr(body.size());
  // What follows the body is a 12-character lead-in, the 20 characters of the hash and a line end,
  // which is why the hash is cut out at position 12.
  ASSERT_EQ(rest.size(), std::string("\r\n\r\n'#hash: \r\n").size() + 20);
  EXPECT_EQ(rest.substr(0, 12), "\r\n\r\n'#hash: ");
  const std::string hash = rest.substr(12, 20);
  // Blanks, control characters and the comment sign are excluded, so the hash stays one unbroken
  // word on its line.
  for (char ch : hash) EXPECT_TRUE(ch > ' ' && ch < 127 && ch != '\'') << ch;
  EXPECT_FALSE(fs::exists(dir / "robots" / "Saved.txt.tmp"));

  prompt.shown.clear();
  // A fresh slot proves that the counts come from the file. The name does not: the file has no
  // name line, so the robot keeps the one given here.
  Fresh("Saved.txt");
  ASSERT_TRUE(Load(path));
  EXPECT_TRUE(prompt.shown.empty());
  const model::Robot& back = w.RobotArray[1];
  EXPECT_EQ(back.gennum, 12);
  EXPECT_EQ(back.mut, -3);
  EXPECT_EQ(back.FName, "Saved.txt");
  // Numbers before stores come back as the cell they select.
  EXPECT_EQ(back.dna, Dna({{9, 1}, {1, 505}, {0, 0}, {5, 2}, {9, 2}, {0, 10}, {0, 5}, {7, 1}, {0, 5}, {7, 2}, {9, 4}}));

  // Saving with Yes renames the robot after the file.
  prompt.answers.push_back(platform::Answer::Yes);
  // A different name first, so that the renaming can be seen.
  w.RobotArray[1].FName = "Other";
  ASSERT_TRUE(storage::SaveDNA(w, 1, path, false));
  EXPECT_EQ(w.RobotArray[1].FName, "Saved.txt");
  // No prompt: nothing asked.
  prompt.shown.clear();
  ASSERT_TRUE(storage::SaveDNA(w, 1, path, true));
  EXPECT_TRUE(prompt.shown.empty());
}

// The hash covers the DNA and the counts. When it does not match, the load still succeeds and
// keeps the altered DNA, but both counts become 0 and one message is shown.
TEST_F(DnaFile, OneChangedCharacterVoidsTheCounts) {
  model::Robot& r = Fresh("Bob.txt");
  r.dna = Dna({{9, 1}, {1, 505}, {0, 0}, {5, 2}, {9, 2}, {0, 10}, {0, 1}, {7, 1}, {9, 4}});
  r.gennum = 5;
  r.mut = 9;
  const std::string text = dna::DnaFileText(w, 1);
  size_t pos = text.find("10 .up");
  ASSERT_NE(pos, std::string::npos);
  std::string changed = text;
  changed[pos] = '2';  // 10 becomes 20

  Fresh("Bob.txt");
  ASSERT_TRUE(Load(Put("Bob.txt", text)));
  EXPECT_EQ(w.RobotArray[1].gennum, 5);
  EXPECT_EQ(w.RobotArray[1].mut, 9);
  EXPECT_TRUE(prompt.shown.empty());

  Fresh("Bob.txt");
  ASSERT_TRUE(Load(Put("Bob.txt", changed)));
  EXPECT_EQ(w.RobotArray[1].gennum, 0);
  EXPECT_EQ(w.RobotArray[1].mut, 0);
  // Index 6 is the sixth token, the number after start, because index 0 holds the default token.
  EXPECT_EQ(w.RobotArray[1].dna[6], (DNAToken{0, 20}));
  ASSERT_EQ(prompt.Messages().size(), 1u);
  EXPECT_EQ(prompt.Messages()[0], "Bob.txt's dna hashing incorrect - ignoring parameters");

  // A changed header count fails too, and the message names the file's own name.
  std::string renamed = "'#name: Robert\r\n" + text;
  size_t g = renamed.find("generation: 5");
  // The digit 5 is the character at offset 12 of "generation: 5".
  renamed[g + 12] = '6';
  prompt.shown.clear();
  Fresh("Bob.txt");
  ASSERT_TRUE(Load(Put("Bob.txt", renamed)));
  EXPECT_EQ(w.RobotArray[1].gennum, 0);
  EXPECT_EQ(w.RobotArray[1].FName, "Robert");  // applied at once by its own line
  ASSERT_EQ(prompt.Messages().size(), 1u);
  EXPECT_EQ(prompt.Messages()[0], "Robert's dna hashing incorrect - ignoring parameters");
}

TEST_F(DnaFile, HashLineRulesForCountsAndNames) {
  // Counts after the hash line are remembered but not applied; large counts keep 16 bits.
  std::string t = "'#name: Zed\r\n'#generation: 40000\r\n'#mutations: 70001\r\n cond\r\n";
  // DnaHash trims its argument in place, so it gets a copy and t keeps its last line end for the
  // file text.
  std::string h = t;
  std::string hash = dna::DnaHash(h, 20);
  // The extra line end before the hash line does no harm, because hashing ignores blank lines at
  // the end of the text.
  auto c = Read(t + "\r\n'#hash: " + hash + "\r\n'#generation: 3\r\n");
  // 40000 - 65536 = -25536, and below 70001 - 65536 = 4465.
  EXPECT_EQ(c.gennum, -25536);
  EXPECT_EQ(c.mut, 4465);
  EXPECT_EQ(c.FName, "Zed");
  // The later line reaches info only; gennum above still holds the value that the hash line
  // confirmed.
  EXPECT_EQ(c.info.generation, 3);
  EXPECT_TRUE(prompt.shown.empty());
}

// Blanks and line ends around the text do not count, and the caller's string is itself cleaned. A
// single different letter must change the hash, and the second argument is its length.
TEST_F(DnaFile, HashCleansItsText) {
  std::string a = "  abc\r\n\r\n";
  std::string b = "abc";
  EXPECT_EQ(dna::DnaHash(a, 20), dna::DnaHash(b, 20));
  EXPECT_EQ(a, "abc");
  std::string c = "abd";
  EXPECT_NE(dna::DnaHash(c, 20), dna::DnaHash(b, 20));
  EXPECT_EQ(dna::DnaHash(b, 20).size(), 20u);
}

TEST_F(DnaFile, MissingFileAsksForAnother) {
  // Cancelled: the load fails without a further message.
  Fresh("lost.txt");
  const std::string missing = w.MainDir + "\\nowhere\\lost.txt";
  // No file is queued in the prompt, which makes the dialog act as cancelled.
  EXPECT_FALSE(Load(missing));
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].kind, platform::ScriptedPrompt::Shown::OpenFile);
  EXPECT_EQ(prompt.shown[0].title, "Cannot find " + (dir / "nowhere" / "lost.txt").string());

  // The same path again: fails.
  prompt.shown.clear();
  prompt.files.push_back(missing);
  // Choosing the missing path again ends the load after one dialog instead of asking once more.
  EXPECT_FALSE(Load(missing));
  EXPECT_EQ(prompt.shown.size(), 1u);

  // Another file: the path changes, the species takes the new folder and the file loads.
  w.SimOpts.SpeciesCount = 2;
  w.SimOpts.Specie[0].Name = "other.txt";
  w.SimOpts.Specie[0].Path = "&#\\robots";
  w.SimOpts.Specie[1].Name = "lost.txt";
  w.SimOpts.Specie[1].Path = "&#\\nowhere";
  const std::string found = Put("lost.txt", "cond start stop\r\n");
  prompt.shown.clear();
  prompt.files.push_back(found);
  std::string path = missing;
  Fresh("lost.txt");
  // Called directly because the test needs the changed path. The species is matched by the robot's
  // name: lost.txt takes the folder of the chosen file, and other.txt keeps its own.
  ASSERT_TRUE(storage::LoadDNA(w, path, 1));
  EXPECT_EQ(path, found);
  EXPECT_EQ(w.SimOpts.Specie[1].Path, w.MainDir + "\\robots");
  EXPECT_EQ(w.SimOpts.Specie[0].Path, "&#\\robots");
  EXPECT_EQ(w.RobotArray[1].dna, Dna({{9, 1}, {9, 2}, {9, 4}}));
}

// The folder on disk is robots, so on a file system that tells letter case apart the path with
// Robots opens only if the known folder name is mapped.
TEST_F(DnaFile, KnownFoldersIgnoreLetterCase) {
  Put("case.txt", "cond\r\n");
  Fresh();
  EXPECT_TRUE(Load(w.MainDir + "\\Robots\\case.txt"));
  EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(DnaFile, TabbedFixture) {
  Fresh("tabbed.txt");
  ASSERT_TRUE(Load(storage::StoredPath(std::string(VZ_TEST_DATA) + "/dna/tabbed.txt")));
  const model::Robot& r = w.RobotArray[1];
  EXPECT_EQ(r.FName, "Tabby");
  EXPECT_EQ(r.gennum, 0);  // no hash line
  EXPECT_EQ(r.NewMove, model::kTrue);
  EXPECT_EQ(r.shape, 4);
  // One definition was read, so the next free place is 2.
  EXPECT_EQ(r.nextDef, 2);
  // The tab-indented line loses its first keyword: "\t-1" reads as the number -1 here.
  EXPECT_EQ(r.dna, Dna({{9, 1}, {1, 505}, {0, 30}, {5, 2}, {9, 2}, {0, -1}, {0, 7}, {7, 1}, {0, 25}, {0, 1}, {7, 1},
                        {9, 4}}));
}

// The robots shipped with the program load, list and read back to the same tokens.
TEST_F(DnaFile, SampleRobotsRoundTrip) {
  const char* names[] = {"Sunflower.txt", "Forager.txt", "Linker.txt", "Idle.txt"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    Fresh(name);
    std::string path = storage::StoredPath(std::string(VZ_ASSETS) + "/robots/" + name);
    ASSERT_TRUE(Load(path));
    EXPECT_TRUE(prompt.shown.empty());
    // A copy, because Fresh below resets the slot before the second load.
    const model::DNAArray original = w.RobotArray[1].dna;
    ASSERT_TRUE(dna::IsEndToken(original.back()));
    if (std::string(name) == "Idle.txt") {
      // Only the element at index 0 and the end token: this robot has no DNA of its own.
      EXPECT_EQ(original.size(), 2u);
    } else {
      EXPECT_GT(original.size(), 10u);
      // Leaves out the first and last elements, which are not part of the DNA text; each token
      // between them must have a type with a name.
      for (size_t i = 1; i + 1 < original.size(); ++i) {
        EXPECT_FALSE(dna::TokenTypeName(original[i].type).empty()) << i;
      }
    }
    const std::string listing = dna::DetokenizeDNA(w, 1, true);
    // The copy goes to the temporary folder, so the shipped files are not changed, and the last
    // argument keeps the save from asking about the name.
    ASSERT_TRUE(storage::SaveDNA(w, 1, w.MainDir + "\\robots\\" + name, true));
    Fresh(name);
    ASSERT_TRUE(Load(w.MainDir + "\\robots\\" + name));
    EXPECT_EQ(w.RobotArray[1].dna, original);
    EXPECT_EQ(dna::DetokenizeDNA(w, 1, true), listing);
    EXPECT_TRUE(prompt.shown.empty());
  }
}

}  // namespace
