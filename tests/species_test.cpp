/*
 * Runs the model behind the species tab against real files in a temporary folder and a prompt
 * whose answers are queued beforehand. Adding goes from a button click through the prompt to a
 * chosen file, and from there into a slot of the world's TmpOtps.Specie table and the shown list.
 * Table, list and SpeciesCount have to agree, so the tests on adding and deleting compare them
 * with each other. Property changes reach the record of the selected species, and a test selects
 * one first unless it checks the opposite. Draws can be scripted on the world's generator, which
 * makes colours and outlines exact.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/world.h"
#include "options/colour.h"
#include "options/species.h"
#include "platform/prompt.h"
#include "storage/paths.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using model::kFalse;
using model::kTrue;
using model::SpeciesRecord;
using options::SpeciesTabModel;

// Gives each test its own folder, world, prompt and model, so slots and queued answers never carry
// over from one test to the next.
class SpeciesTab : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = vztest::MakeTempDir("vz_species");
    fs::create_directories(dir / "robots");
    w = std::make_unique<model::World>();
    // MainDir and the prompt are in place before the model is built on the world. MainDir is kept
    // in stored form, the same form that Put returns.
    w->MainDir = storage::StoredPath(dir.string());
    w->prompt = &prompt;
    model = std::make_unique<SpeciesTabModel>(*w);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(dir, ec);
  }

  // Writes a robot file into the robots folder; returns its stored path.
  std::string Put(const std::string& name, const std::string& text = "cond\nstart\nstop\nend\n") {
    // Binary mode writes the line ends exactly as given, which the comment tests depend on. The
    // temporary stream closes at the end of the statement, so the file is complete before its path
    // is used.
    std::ofstream(dir / "robots" / name, std::ios::binary) << text;
    // Stored paths are joined with backslashes, while the write above goes through fs::path.
    return w->MainDir + "\\robots\\" + name;
  }
  // "Add species" answered with the file at a stored path.
  void Add(const std::string& path) {
    // The answer must be queued before the click, because the dialog is answered during the call;
    // with an empty queue the prompt cancels.
    prompt.files.push_back(path);
    model->AddSpec_Click();
  }
  // Returns a reference into the table, so tests can both prepare and inspect a record. Slots
  // count from 0.
  SpeciesRecord& Slot(int k) { return w->TmpOtps.Specie[static_cast<size_t>(k)]; }
  std::vector<std::string> Names() const { return model->SpecList(); }

  // Members are destroyed in reverse order: the model goes before the world it was built on, and
  // the world before the prompt it points to.
  fs::path dir;
  platform::ScriptedPrompt prompt;
  std::unique_ptr<model::World> w;
  std::unique_ptr<SpeciesTabModel> model;
};

// ---- adding ----

TEST_F(SpeciesTab, AddFillsTheRecordFromTheFileWithTheDrawsInOrder) {
  // Mixed content on purpose: two comment lines come before the code, so the comment can be
  // checked apart from the rest.
  const std::string path = Put("Ant.txt", "' first\r\n' second\r\ncond\r\nstart\r\nstop\r\n");
  // Colour r1, r2, r3, then distance and angle of the four outline points.
  w->rng.scripted = {0.5f, 0.25f, 0.75f, 0.0f, 0.0f, 0.5f, 0.5f, 0.999f, 0.999f, 0.1f, 0.9f, 0.3f};
  Add(path);

  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].kind, platform::ScriptedPrompt::Shown::OpenFile);
  EXPECT_EQ(prompt.shown[0].title, "Choose a DNA file to load");
  EXPECT_EQ(Names(), std::vector<std::string>{"Ant.txt"});
  EXPECT_EQ(w->TmpOtps.SpeciesCount, 1);
  EXPECT_EQ(w->rng.scripted.size(), 1u);  // exactly eleven draws

  const SpeciesRecord& s = Slot(0);
  EXPECT_EQ(s.Name, "Ant.txt");
  // The main folder is stored as &#, so MainDir\robots becomes &#\robots. The file name is kept
  // apart, in Name.
  EXPECT_EQ(s.Path, "&#\\robots");
  EXPECT_EQ(s.Comment, " first\r\n second\r\n");
  EXPECT_EQ(s.Color, 32833);  // 0.5 * 65536 + 0.25 * 256 + 0.75, rounded: red 65, green 128, no blue
  // Even entries are distances, odd ones angles. The draw pairs (0, 0), (0.5, 0.5), (0.999, 0.999)
  // and (0.1, 0.9) give 0 and 0, 30 and 314, 60 and 628, 6 and 566.
  const std::array<int16_t, 8> skin = {0, 0, 30, 314, 60, 628, 6, 566};
  for (size_t k = 0; k < skin.size(); ++k) EXPECT_EQ(s.Skin[k], skin[k]) << "skin " << k;
  EXPECT_EQ(s.Qty, 5);
  EXPECT_EQ(s.StartNrg, 3000);
  EXPECT_EQ(s.Native, kTrue);
  EXPECT_EQ(s.Veg, kFalse);
  EXPECT_EQ(s.ColorIndex, 0);
  EXPECT_EQ(s.PosLeft, 0.0f);
  EXPECT_EQ(s.PosTop, 0.0f);
  EXPECT_EQ(s.PosRight, 1.0f);
  EXPECT_EQ(s.PosBottom, 1.0f);
  EXPECT_EQ(s.Mutables.MutEnabled, kTrue);
  EXPECT_EQ(s.Mutables.Probs[model::MutPoint], 5000.0f);
  EXPECT_EQ(s.Mutables.Mean[model::MutDelta], 500.0f);
  EXPECT_EQ(s.Mutables.PointValuePct, 80);
}

TEST_F(SpeciesTab, RandomSpeciesColoursHaveNoBlue) {
  for (int i = 0; i < 200; ++i) {
    const int32_t c = options::NewSpeciesColour(*w);
    // c / 65536 is the blue part. It may be 1, because the sum can carry: draws of 0.9999, 0.5 and
    // 0 give about 65529 + 128 = 65657, just past 65536. The limit is therefore 1 and not 0.
    EXPECT_LE(c / 65536, 1) << c;
    const int32_t l = options::RandomListColour(*w);
    EXPECT_LE(l / 65536, 1) << l;
  }
}

TEST_F(SpeciesTab, CommentIsTheFilesLeadingCommentLines) {
  struct Case {
    const char* text;
    const char* comment;
  };
  // One leading ' or / is dropped from each line, so //slashes keeps its second slash. Reading
  // stops at the first line without a marker, a blank one included. Each line taken ends in CR LF,
  // whatever the file used and even where it had no line end.
  const Case cases[] = {
      {"'one\n'two\ncond\n", "one\r\ntwo\r\n"},
      {"'one\r\n'two\r\ncond\r\n", "one\r\ntwo\r\n"},
      {"cond\n'later\n", ""},
      {"//slashes\n/one\n", "/slashes\r\none\r\n"},
      {"'\n'after an empty comment\n", "\r\nafter an empty comment\r\n"},
      {"'a\n\n'after a blank line\n", "a\r\n"},
      {"'no line end", "no line end\r\n"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const std::string path = Put("c.txt", c.text);
    // The expected value is a filled optional even for an empty file: no comment is a different
    // result from a file that cannot be read.
    EXPECT_EQ(options::ReadCommentLines(*w, path), std::optional<std::string>(c.comment)) << c.text;
  }
}

TEST_F(SpeciesTab, AFileThatCannotBeReadAddsNothingAndSaysSo) {
  Add(Put("Good.txt"));
  // A folder with a robot file's name exists on disk but cannot be read as a file, so a mere test
  // for existence would let it through.
  fs::create_directories(dir / "robots" / "Folder.txt");
  const std::vector<std::string> unreadable = {w->MainDir + "\\robots\\Missing.txt",
                                               w->MainDir + "\\robots\\Folder.txt"};
  for (const std::string& path : unreadable) {
    prompt.shown.clear();
    const SpeciesRecord before = Slot(1);
    // Slot 1 is where the next species would go. The generator's state is kept too, since a
    // refused file that used up draws would shift the random values that follow.
    const uint64_t rng = w->rng.state;
    Add(path);
    EXPECT_EQ(Names(), std::vector<std::string>{"Good.txt"}) << path;
    EXPECT_EQ(w->TmpOtps.SpeciesCount, 1);
    EXPECT_EQ(Slot(1).Name, before.Name);
    EXPECT_EQ(w->rng.state, rng) << "no draws for a refused file";
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_NE(prompt.Messages()[0].find("cannot be read"), std::string::npos);
  }
}

TEST_F(SpeciesTab, ListedSpeciesWhoseFileIsMissingStayListedWithTheWarning) {
  Slot(0).Name = "Gone.txt";
  Slot(0).Path = "&#\\robots";
  Slot(0).Comment = "old";
  Put("Here.txt", "'here\n");
  Slot(1).Name = "Here.txt";
  Slot(1).Path = "&#\\robots";
  Slot(3).Name = "AfterAGap.txt";  // listing stops at the first empty name
  // Rebuilds the list from the slots and reads each comment again from its file. Slot 2 has no
  // name, so slot 3 is never reached; the missing file in slot 0 costs that species its old
  // comment but not its place.
  model->datatolist();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Gone.txt", "Here.txt"}));
  EXPECT_EQ(Slot(0).Comment, "ATTENTION!  NOT A VALID BOT FILE.");
  EXPECT_EQ(Slot(1).Comment, "here\r\n");
}

TEST_F(SpeciesTab, ACancelledFileDialogAddsNothing) {
  model->AddSpec_Click();  // the scripted prompt cancels
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(w->TmpOtps.SpeciesCount, 0);
}

TEST_F(SpeciesTab, The78thSpeciesIsRefused) {
  const std::string path = Put("Ant.txt");
  // The table holds 77 species, in slots 0 to 76. additem is called directly to fill the list
  // without a dialog for each entry, and the test sets SpeciesCount itself.
  for (int k = 0; k < 77; ++k) ASSERT_EQ(model->additem(path), SpeciesTabModel::AddResult::Added);
  w->TmpOtps.SpeciesCount = 77;
  // A marker in the last slot: it would be lost if a refused species were written there.
  Slot(76).Name = "Last.txt";

  EXPECT_EQ(model->additem(path), SpeciesTabModel::AddResult::ListFull);
  prompt.shown.clear();
  model->AddSpec_Click();
  model->SetListIndex(0);
  model->DuplicaButt_Click();
  ASSERT_EQ(prompt.shown.size(), 2u);  // two messages, no file dialog
  EXPECT_EQ(prompt.shown[0].kind, platform::ScriptedPrompt::Shown::Message);
  EXPECT_EQ(prompt.shown[1].kind, platform::ScriptedPrompt::Shown::Message);
  EXPECT_EQ(Names().size(), 77u);
  EXPECT_EQ(w->TmpOtps.SpeciesCount, 77);
  EXPECT_EQ(Slot(76).Name, "Last.txt");
}

// ---- duplicating, deleting, clearing ----

TEST_F(SpeciesTab, DuplicateTakesTheSelectedSpeciesStartingProperties) {
  Add(Put("A.txt"));
  // Values unlike those a new species gets, so that a property left at its default in the copy is
  // noticed.
  SpeciesRecord& a = Slot(0);
  a.PosLeft = 0.25f;
  a.PosRight = 0.5f;
  a.Qty = 12;
  a.StartNrg = 777;
  a.Veg = kTrue;
  a.Fixed = kTrue;
  a.ColorIndex = 3;
  a.VirusImmune = kTrue;
  a.Mutables.Probs[2] = -42.0f;
  a.Mutables.MutEnabled = kFalse;
  const std::string b = Put("B.txt", "'bee\n");
  model->SetListIndex(0);
  // Drops the dialog recorded by the first Add, so that the count below covers the duplication
  // alone.
  prompt.shown.clear();
  prompt.files.push_back(b);
  model->DuplicaButt_Click();

  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].kind, platform::ScriptedPrompt::Shown::OpenFile);
  EXPECT_EQ(prompt.shown[0].title, "Choose a DNA file to load");
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.txt", "B.txt"}));
  EXPECT_EQ(w->TmpOtps.SpeciesCount, 2);
  const SpeciesRecord& d = Slot(1);
  // Name and comment come from the chosen file; the properties below come from the selected
  // species.
  EXPECT_EQ(d.Name, "B.txt");
  EXPECT_EQ(d.Comment, "bee\r\n");
  EXPECT_EQ(d.PosLeft, 0.25f);
  EXPECT_EQ(d.PosRight, 0.5f);
  EXPECT_EQ(d.Qty, 12);
  EXPECT_EQ(d.StartNrg, 777);
  EXPECT_EQ(d.Veg, kTrue);
  EXPECT_EQ(d.Fixed, kTrue);
  EXPECT_EQ(d.ColorIndex, 3);
  EXPECT_EQ(d.VirusImmune, kTrue);
  EXPECT_EQ(d.Mutables.Probs[2], -42.0f);
  EXPECT_EQ(d.Mutables.MutEnabled, kFalse);
  EXPECT_NE(d.Skin, a.Skin);  // its own outline, and its own colour
}

TEST_F(SpeciesTab, DuplicateIsRefusedWithoutANativeSelection) {
  Add(Put("A.txt"));
  // Each pass leaves one reason to refuse: first nothing is selected while the species is native,
  // then it is selected but not native.
  for (bool selected : {false, true}) {
    prompt.shown.clear();
    model->SetListIndex(selected ? 0 : -1);
    Slot(0).Native = selected ? kFalse : kTrue;
    // An answer is waiting, so a dialog opened by mistake would really add B.txt. It is cleared
    // afterwards so that it cannot serve the next pass.
    prompt.files.push_back(Put("B.txt"));
    model->DuplicaButt_Click();
    prompt.files.clear();
    EXPECT_EQ(prompt.Messages(),
              std::vector<std::string>{"Sorry, but you can only duplicate bots that originated in this simulation."});
    EXPECT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(Names().size(), 1u);
  }
}

TEST_F(SpeciesTab, DeleteMovesTheSpeciesAfterItDownOneSlot) {
  for (const char* n : {"A.txt", "B.txt", "C.txt"}) Add(Put(n));
  model->SetListIndex(0);
  model->DelSpec_Click();
  EXPECT_EQ(Names(), (std::vector<std::string>{"B.txt", "C.txt"}));
  EXPECT_EQ(Slot(0).Name, "B.txt");
  EXPECT_EQ(Slot(1).Name, "C.txt");
  // The slot freed at the end must be emptied: listing stops at the first empty name, so a
  // leftover name would show C.txt twice.
  EXPECT_EQ(Slot(2).Name, "");
  EXPECT_EQ(Slot(2).Qty, 0);
  EXPECT_EQ(w->TmpOtps.SpeciesCount, 2);
  EXPECT_FALSE(model->FrameEnabled());
  EXPECT_EQ(model->ListIndex(), -1);

  model->DelSpec_Click();  // nothing selected: nothing happens
  EXPECT_EQ(Names().size(), 2u);
}

TEST_F(SpeciesTab, DeleteInAFullTableEmptiesTheLastSlot) {
  const std::string path = Put("A.txt");
  for (int k = 0; k < 77; ++k) model->additem(path);
  w->TmpOtps.SpeciesCount = 77;
  Slot(76).Name = "Last.txt";
  Slot(75).Name = "BeforeLast.txt";
  // Slots 11 to 76 move down by one, so the marked names go from 75 and 76 to 74 and 75. Slot 76
  // has no successor to copy from and has to be emptied separately.
  model->SetListIndex(10);
  model->DelSpec_Click();
  EXPECT_EQ(Names().size(), 76u);
  EXPECT_EQ(Slot(74).Name, "BeforeLast.txt");
  EXPECT_EQ(Slot(75).Name, "Last.txt");
  EXPECT_EQ(Slot(76).Name, "");
  EXPECT_EQ(Slot(76).Qty, 0);
  EXPECT_EQ(w->TmpOtps.SpeciesCount, 76);
}

TEST_F(SpeciesTab, DeleteAllThenAddGivesACleanFirstSlot) {
  Add(Put("A.txt"));
  Add(Put("B.txt"));
  // Marks the first record with values that must not survive into the species added after the
  // clearing.
  Slot(0).Veg = kTrue;
  Slot(0).ColorIndex = 7;
  Slot(0).Population = 99;
  model->ClearSpec_Click();
  EXPECT_TRUE(Names().empty());
  EXPECT_EQ(w->TmpOtps.SpeciesCount, 0);
  EXPECT_EQ(Slot(1).Name, "");
  EXPECT_FALSE(model->FrameEnabled());

  Add(Put("C.txt"));
  EXPECT_EQ(Names(), std::vector<std::string>{"C.txt"});
  EXPECT_EQ(Slot(0).Name, "C.txt");
  EXPECT_EQ(Slot(0).Veg, kFalse);
  EXPECT_EQ(Slot(0).ColorIndex, 0);
  EXPECT_EQ(Slot(0).Population, 0);
  EXPECT_EQ(w->TmpOtps.SpeciesCount, 1);
}

// ---- the selected species' properties ----

TEST_F(SpeciesTab, SelectingRepairsPlacementOutsideTheField) {
  Add(Put("A.txt"));
  Add(Put("B.txt"));
  Slot(0).PosTop = -0.5f;
  Slot(0).PosLeft = 2.0f;
  Slot(0).PosBottom = 3.0f;
  Slot(0).PosRight = -1.0f;
  // An inverted placement inside the field is kept as it is.
  Slot(1).PosLeft = 0.8f;
  Slot(1).PosRight = 0.2f;
  Slot(1).PosTop = 0.6f;
  Slot(1).PosBottom = 0.1f;

  ASSERT_TRUE(model->Select(0));
  EXPECT_EQ(w->optionsform.CurrSpec, 0);
  // An edge outside 0 to 1 goes back to its full-field value, not to the nearest limit: left 2.0
  // becomes 0, and right -1.0 becomes 1.
  EXPECT_EQ(Slot(0).PosTop, 0.0f);
  EXPECT_EQ(Slot(0).PosLeft, 0.0f);
  EXPECT_EQ(Slot(0).PosBottom, 1.0f);
  EXPECT_EQ(Slot(0).PosRight, 1.0f);

  ASSERT_TRUE(model->Select(1));
  EXPECT_EQ(Slot(1).PosLeft, 0.8f);
  EXPECT_EQ(Slot(1).PosRight, 0.2f);
  EXPECT_EQ(Slot(1).PosTop, 0.6f);
  EXPECT_EQ(Slot(1).PosBottom, 0.1f);
  // Shown as the rectangle between the edges.
  const options::TwipBox r = options::PlacementBox({0.8f, 0.6f, 0.2f, 0.1f}, 1000, 100);
  // The smaller edge is the origin and the distance between the edges is the size: left 0.2 * 1000
  // = 200, width 0.6 * 1000 = 600, top 0.1 * 100 = 10, height 0.5 * 100 = 50.
  EXPECT_FLOAT_EQ(r.Left, 200.0f);
  EXPECT_FLOAT_EQ(r.Width, 600.0f);
  EXPECT_FLOAT_EQ(r.Top, 10.0f);
  EXPECT_FLOAT_EQ(r.Height, 50.0f);

  // A failed selection also resets CurrSpec, so later property changes do not land on the species
  // selected before.
  EXPECT_FALSE(model->Select(-1));
  EXPECT_EQ(w->optionsform.CurrSpec, -1);
}

TEST_F(SpeciesTab, ColourListGivesItsFixedValues) {
  struct Case {
    int entry;
    int32_t colour;
  };
  const Case cases[] = {{options::kColourGreen, 3983420}, {options::kColourRed, 3947720},
                        {options::kColourBlue, 13122620}, {options::kColourYellow, 3988700},
                        {options::kColourPurple, 11810966}, {options::kColourCyan, 14995258},
                        {options::kColourOrange, 3970780}, {options::kColourPink, 13803730}};
  Add(Put("A.txt"));
  model->Select(0);
  for (const Case& c : cases) {
    model->SpecCol_Click(c.entry, {});
    EXPECT_EQ(Slot(0).Color, c.colour) << options::ColourEntryNames()[static_cast<size_t>(c.entry)];
    EXPECT_EQ(Slot(0).ColorIndex, c.entry);
  }
  // The values are the parts the list names: Red is red 200, green 60, blue 60.
  const options::ColourParts red = options::SplitColour(3947720);
  // Red is the lowest byte and blue the highest: 60 * 65536 + 60 * 256 + 200 = 3947720.
  EXPECT_EQ(red.R, 200);
  EXPECT_EQ(red.G, 60);
  EXPECT_EQ(red.B, 60);

  w->rng.scripted = {0.5f, 0.25f, 0.75f};
  model->SpecCol_Click(options::kColourRandom, {});
  // The weights run the other way from those of a newly added species: here the first draw counts
  // once and the third 65536 times.
  EXPECT_EQ(Slot(0).Color, 49216);  // 0.5 + 0.25 * 256 + 0.75 * 65536 = 49216.5, halves to even
  EXPECT_EQ(Slot(0).ColorIndex, options::kColourRandom);
}

TEST_F(SpeciesTab, CustomColourKeepsTheColourWhenThePickerIsClosed) {
  Add(Put("A.txt"));
  model->Select(0);
  Slot(0).Color = 123456;
  int32_t offered = -1;
  // The picker is handed the species' present colour. An empty result leaves that colour alone,
  // yet the list entry still changes to custom.
  model->SpecCol_Click(options::kColourCustom, [&](int32_t c) -> std::optional<int32_t> {
    offered = c;
    return std::nullopt;
  });
  EXPECT_EQ(offered, 123456);
  EXPECT_EQ(Slot(0).Color, 123456);
  EXPECT_EQ(Slot(0).ColorIndex, 9);

  model->SpecCol_Click(options::kColourCustom, [](int32_t) { return std::optional<int32_t>(654321); });
  EXPECT_EQ(Slot(0).Color, 654321);
}

TEST_F(SpeciesTab, PropertiesChangeNothingWithoutASelectedSpecies) {
  Add(Put("A.txt"));
  const SpeciesRecord before = Slot(0);
  model->ClearCurrent();
  bool asked = false;
  // The values passed differ from those of a newly added species, such as 15 against 5 and 30000
  // against 3000, so a stray write would show.
  model->SpecQty_Change("15");
  model->SpecNrg_Change("30000");
  model->SwitchClicked(SpeciesTabModel::Switch::Veg, true);
  model->MutEnabledCheck_Click(true);
  model->SkinChange_Click();
  model->SpecCol_Click(options::kColourCustom, [&](int32_t) {
    asked = true;
    return std::optional<int32_t>(1);
  });
  model->SetPlacement({0.5f, 0.5f, 0.6f, 0.6f});
  // The picker must not even open, since its result would have no species to go to.
  EXPECT_FALSE(asked);
  EXPECT_EQ(Slot(0).Qty, before.Qty);
  EXPECT_EQ(Slot(0).StartNrg, before.StartNrg);
  EXPECT_EQ(Slot(0).Veg, before.Veg);
  EXPECT_EQ(Slot(0).Mutables.MutEnabled, before.Mutables.MutEnabled);
  EXPECT_EQ(Slot(0).Skin, before.Skin);
  EXPECT_EQ(Slot(0).Color, before.Color);
  EXPECT_EQ(Slot(0).PosLeft, before.PosLeft);
}

TEST_F(SpeciesTab, TypedQuantityAndEnergyAreReadAndRounded) {
  Add(Put("A.txt"));
  model->Select(0);
  struct Case {
    const char* text;
    int16_t value;
  };
  // The number at the start of the text counts and the rest is ignored; without one the value is
  // 0. Halves round to even, so 2.5 gives 2 and 3.5 gives 4. Values beyond 16 bits stop at the
  // limits: 1e6 gives 32767.
  const Case cases[] = {{" 5", 5}, {"15 robots", 15}, {"2.5", 2}, {"3.5", 4}, {"", 0},
                        {"abc", 0}, {"-7", -7}, {"1e6", 32767}, {"-99999", -32768}};
  for (const Case& c : cases) {
    model->SpecQty_Change(c.text);
    EXPECT_EQ(Slot(0).Qty, c.value) << c.text;
    model->SpecNrg_Change(c.text);
    EXPECT_EQ(Slot(0).StartNrg, c.value) << c.text;
  }
}

TEST_F(SpeciesTab, SwitchesAndMutationsFollowTheirBoxes) {
  Add(Put("A.txt"));
  model->Select(0);
  using S = SpeciesTabModel::Switch;
  const std::pair<S, model::Bool16 SpeciesRecord::*> boxes[] = {
      {S::Veg, &SpeciesRecord::Veg},
      {S::Fixed, &SpeciesRecord::Fixed},
      {S::DisableVision, &SpeciesRecord::DisableVision},
      {S::DisableDNA, &SpeciesRecord::DisableDNA},
      {S::DisableMovementSysvars, &SpeciesRecord::DisableMovementSysvars},
      {S::DisableReproduction, &SpeciesRecord::DisableReproduction},
      {S::VirusImmune, &SpeciesRecord::VirusImmune}};
  // Both directions are checked, because a box that could only be switched on would pass the first
  // half.
  for (const auto& [which, field] : boxes) {
    model->SwitchClicked(which, true);
    EXPECT_EQ(Slot(0).*field, kTrue);
    model->SwitchClicked(which, false);
    EXPECT_EQ(Slot(0).*field, kFalse);
  }
  model->MutEnabledCheck_Click(true);
  // This box works the other way round from the switches: checking it turns mutations off.
  EXPECT_EQ(Slot(0).Mutables.MutEnabled, kFalse);
  model->MutEnabledCheck_Click(false);
  EXPECT_EQ(Slot(0).Mutables.MutEnabled, kTrue);
}

TEST_F(SpeciesTab, LoadedSettingsAreListedByTheirCount) {
  for (const char* n : {"A.txt", "B.txt", "C.txt"}) Add(Put(n));
  // The count decides here, not the names: 2 leaves out the third species, and 500 is cut to the
  // table's 77 slots, most of them without a name.
  model->FillSpecList(2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A.txt", "B.txt"}));
  model->FillSpecList(500);
  EXPECT_EQ(Names().size(), 77u);
}

// ---- the colour picker's values ----

TEST(ColourPicker, SplitsAndComposesColours) {
  options::ColourPicker p;
  p.setcolor(13122620);
  EXPECT_EQ(p.Parts().B, 200);
  EXPECT_EQ(p.Parts().G, 60);
  EXPECT_EQ(p.Parts().R, 60);
  EXPECT_EQ(p.color, 13122620);

  // Values on both sides of each byte boundary (255 and 256, 65535 and 65536) and the largest
  // colour must survive being split and put together again.
  for (int32_t c : {0, 255, 256, 65535, 65536, 16777215, 3957960}) {
    p.setcolor(c);
    EXPECT_EQ(p.color, c);
  }
}

TEST(ColourPicker, OutcomeIsTheConfirmedColourOrTheStartingOne) {
  options::ColourPicker p;
  p.color = 3947720;
  p.SelectColor = kFalse;
  // Open takes the parts and the colour to fall back on from color, so the caller sets color
  // first.
  p.Open();
  p.SliderScrolled(options::ColourPicker::Green, 100);
  // Green goes from 60 to 100, which adds 40 * 256 = 10240 to 3947720. The slider changes color at
  // once, while Outcome stays at the starting colour until UseColor_Click.
  EXPECT_EQ(p.color, 3957960);
  EXPECT_EQ(p.Outcome(), 3947720) << "closed without confirming";
  p.UseColor_Click();
  EXPECT_EQ(p.SelectColor, kTrue);
  EXPECT_EQ(p.UseThisColor, kTrue);
  EXPECT_EQ(p.Outcome(), 3957960);

  // The next opening starts from what its caller puts in.
  p.color = 65280;
  p.SelectColor = kFalse;
  p.Open();
  // OldColor must follow the new starting colour; a value kept from the earlier opening would be
  // returned on closing. 65280 is 255 * 256, pure green.
  EXPECT_EQ(p.OldColor, 65280);
  EXPECT_EQ(p.Parts().G, 255);
  EXPECT_EQ(p.Parts().R, 0);
  EXPECT_EQ(p.Outcome(), 65280);
}

}  // namespace
