/*
 * Saves groups of tied robots to organism files and loads them back, checking slots, positions,
 * ties, species and what happens with damaged files. Most tests place robots with Put and Tie,
 * write a file with SaveOrganism, and then load it into the same world or a fresh one.
 * LoadOrganism returns the last slot it filled, or 0 when it refuses, and a refusal must leave the
 * world unchanged. The files live in a temporary folder that outlasts a change of world within a
 * test, so a test that swaps the world has to carry MainDir over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/world.h"
#include "storage/binio.h"
#include "storage/organism_file.h"
#include "storage/paths.h"
#include "storage/robot_record.h"

namespace {

namespace fs = std::filesystem;
using model::kFalse;
using model::kTrue;
using model::Robot;
using model::World;

// Stands in for the user interface and records each species name the engine reports as insertable.
class SpeciesBox : public model::EngineHooks {
 public:
  std::vector<std::string> added;
  void AddInsertableSpecies(const std::string& name) override { added.push_back(name); }
};

struct OrganismFiles : ::testing::Test {
  std::unique_ptr<World> w = std::make_unique<World>();
  fs::path dir;
  SpeciesBox hooks;

  void SetUp() override {
    std::random_device rd;
    // The random suffix keeps test runs that overlap from sharing a folder.
    dir = fs::temp_directory_path() / ("vz_org_" + std::to_string(rd()));
    fs::create_directories(dir / "robots");
    w->MainDir = storage::StoredPath(dir.string());
    w->hooks = &hooks;
    w->SimOpts.FieldWidth = 16000;
    w->SimOpts.FieldHeight = 12000;
    w->internet.Nickname = "Here";
  }
  void TearDown() override {
    // With an error code the removal reports failure instead of throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // A stored path of a file in the test folder.
  std::string File(const std::string& name) { return w->MainDir + "\\" + name; }
  // The same file in the platform's own path form, for the test's streams and for comparing error
  // messages. It depends on dir alone, so it works whichever world is current.
  std::string Native(const std::string& name) { return (dir / name).string(); }

  Robot& Bot(int16_t n) { return w->RobotArray[n]; }
  // A live robot in a chosen slot.
  int16_t Put(int16_t n, float x, float y, const std::string& name = "Alga.txt",
              bool multibot = true) {
    Robot& r = Bot(n);
    // Starting from a blank robot drops the ties and flags of whatever was in the slot before.
    r = Robot{};
    r.exist = kTrue;
    r.body = 1000;
    r.nrg = 3000;
    r.pos = {x, y, 0.0f};
    r.vel = {1.5f, -2.0f, 0.0f};
    r.aim = 0.75f;
    r.FName = name;
    r.multibot = model::ToBool16(multibot);
    r.dna = {{}, {1, 5}, {10, 1}};
    if (n > w->HighestRobotSlot) w->HighestRobotSlot = n;
    return n;
  }
  // Enters the tie on both robots, each time in the first free tie slot from 1 up, so the order of
  // calls decides the slots: Tie(5, 6) then Tie(6, 7) gives robot 6 partner 5 in slot 1 and 7 in
  // slot 2. Both robots need a free slot, as the search has no upper bound.
  void Tie(int16_t a, int16_t b) {
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, a}}) {
      int s = 1;
      while (Bot(p).ties[s].partner > 0) ++s;
      Bot(p).ties[s].partner = q;
      Bot(p).numties = static_cast<float>(s);
    }
  }
  // Fills the listed slots with robots that are not part of what a test loads.
  void Occupy(std::initializer_list<int16_t> slots) {
    for (int16_t n : slots) Put(n, 100.0f, 100.0f, "Other.txt", false);
  }
  std::string Bytes(const std::string& name) { return storage::ReadWholeFile(Native(name), storage::kNoSizeLimit); }
  void Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so the file is closed when the statement ends and can be loaded
    // right after.
    std::ofstream(Native(name), std::ios::binary) << bytes;
  }
  // Counts over the whole array and not just up to HighestRobotSlot, so a robot left behind
  // anywhere is noticed.
  int Live() {
    int n = 0;
    for (const Robot& r : w->RobotArray) n += r.exist != kFalse;
    return n;
  }
};

TEST_F(OrganismFiles, ThreeTiedRobotsRoundTrip) {
  // 5 - 6 - 7 is the organism; 7 is no multibot, so its tie to 8 leads outside it.
  Put(5, 1000.0f, 2000.0f, "Worm.txt");
  Put(6, 1100.0f, 2050.0f, "Worm.txt");
  Put(7, 1200.0f, 1900.0f, "Worm.txt", false);
  Put(8, 1300.0f, 1900.0f, "Worm.txt");
  Tie(5, 6);
  Tie(6, 7);
  Tie(7, 8);
  // Saving starts from the middle robot, which therefore becomes the first member in the file.
  ASSERT_TRUE(storage::SaveOrganism(*w, File("worm.gnm"), 6));
  for (int16_t n : {5, 6, 7}) EXPECT_EQ(Bot(n).lastown, "Here");
  EXPECT_EQ(Bot(8).lastown, "");
  const std::string bytes = Bytes("worm.gnm");
  ASSERT_GE(bytes.size(), 2u);
  // The file opens with a two-byte member count, low byte first.
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[1], 0);

  // Into another world whose slots 1..4 are taken: the members land in 5, 6, 7 again only by
  // chance, so take 1..6 and leave 7, 8, 9 free.
  auto saved = std::move(w);
  w = std::make_unique<World>();
  w->MainDir = saved->MainDir;
  w->hooks = &hooks;
  Occupy({1, 2, 3, 4, 5, 6});
  const int32_t numbers = w->SimOpts.RobotNumberCounter;
  const int16_t last = storage::LoadOrganism(*w, File("worm.gnm"), 4000.0f, 5000.0f);
  EXPECT_EQ(last, 9);
  EXPECT_EQ(w->SimOpts.RobotNumberCounter, numbers + 6);  // two numbers per member

  // File order is the member list of 6: 6, 5, 7; now in 7, 8, 9.
  EXPECT_FLOAT_EQ(Bot(7).pos.x, 4000.0f);
  EXPECT_FLOAT_EQ(Bot(7).pos.y, 5000.0f);
  // The first member lands on the target and the others keep their offset from it. Robot 5 stood
  // at 1000, 2000 and robot 6 at 1100, 2050, so it goes to 4000 - 100 and 5000 - 50.
  EXPECT_FLOAT_EQ(Bot(8).pos.x, 3900.0f);
  EXPECT_FLOAT_EQ(Bot(8).pos.y, 4950.0f);
  EXPECT_FLOAT_EQ(Bot(9).pos.x, 4100.0f);
  EXPECT_FLOAT_EQ(Bot(9).pos.y, 4850.0f);
  for (int16_t n : {7, 8, 9}) {
    EXPECT_FLOAT_EQ(Bot(n).vel.x, 1.5f);
    EXPECT_FLOAT_EQ(Bot(n).aim, 0.75f);
    EXPECT_EQ(Bot(n).lastown, "Here");
  }
  // 6 was tied to 5 and 7; 5 to 6; 7 to 6 and to the outsider 8, now cut.
  EXPECT_EQ(Bot(7).ties[1].partner, 8);
  EXPECT_EQ(Bot(7).ties[2].partner, 9);
  EXPECT_EQ(Bot(8).ties[1].partner, 7);
  EXPECT_EQ(Bot(9).ties[1].partner, 7);
  // The outsider's old number 8 is now the slot of a member. A tie left as saved would join this
  // robot to the wrong partner.
  EXPECT_EQ(Bot(9).ties[2].partner, 0);

  // One species for all three members, registered once.
  ASSERT_EQ(w->SimOpts.SpeciesCount, 1);
  const model::SpeciesRecord& s = w->SimOpts.Specie[0];
  EXPECT_EQ(s.Name, "Worm.txt");
  EXPECT_EQ(s.Qty, 5);
  EXPECT_EQ(s.StartNrg, 3000);
  EXPECT_EQ(s.Population, 1);
  EXPECT_EQ(s.Native, kFalse);
  EXPECT_EQ(s.Path, w->MainDir + "\\robots");
  // The species is entered in the second options set as well, so both must agree.
  EXPECT_EQ(w->TmpOtps.SpeciesCount, 1);
  EXPECT_EQ(w->TmpOtps.Specie[0].Name, "Worm.txt");
  // No Worm.txt lies in the robots folder, so the species is not native and is not announced.
  EXPECT_TRUE(hooks.added.empty());

  // Negative coordinates mean no target. The species name is already in the table, so it is not
  // added again.
  EXPECT_EQ(storage::LoadOrganism(*w, File("worm.gnm"), -1.0f, -1.0f), 12);
  EXPECT_EQ(w->SimOpts.SpeciesCount, 1);
  // Kept where they were saved.
  EXPECT_FLOAT_EQ(Bot(10).pos.x, 1100.0f);
  EXPECT_FLOAT_EQ(Bot(11).pos.x, 1000.0f);
  EXPECT_FLOAT_EQ(Bot(12).pos.y, 1900.0f);
}

TEST_F(OrganismFiles, TiesKeepTheirRobotsWhenNewSlotsEqualOldOnes) {
  Put(5, 500.0f, 500.0f);
  Put(7, 600.0f, 500.0f);
  Tie(5, 7);
  ASSERT_TRUE(storage::SaveOrganism(*w, File("pair.gnm"), 5));
  // In a fresh world with 1..6 and 8 taken the pair lands in 7 (saved as 5) and 9 (saved as
  // 7): the 7 of the second tie must not be mapped a second time.
  auto other = std::make_unique<World>();
  other->MainDir = w->MainDir;
  w = std::move(other);
  Occupy({1, 2, 3, 4, 5, 6, 8});
  EXPECT_EQ(storage::LoadOrganism(*w, File("pair.gnm"), -1.0f, -1.0f), 9);
  EXPECT_EQ(Bot(7).ties[1].partner, 9);
  // Old 5 is now 7 and old 7 is now 9. This robot's tie was saved as 5; replacing 5 by 7 and then
  // 7 by 9 would tie it to itself.
  EXPECT_EQ(Bot(9).ties[1].partner, 7);
  EXPECT_FLOAT_EQ(Bot(7).pos.x, 500.0f);
}

TEST_F(OrganismFiles, SingleRobotLandsExactlyOnTheTarget) {
  Put(3, 777.25f, 888.5f, "Solo.txt");
  ASSERT_TRUE(storage::SaveOrganism(*w, File("solo.gnm"), 3));
  // A target of 0 is a real coordinate; it must not be taken for the negative value that keeps the
  // saved place.
  const int16_t n = storage::LoadOrganism(*w, File("solo.gnm"), 10.0f, 0.0f);
  EXPECT_EQ(n, 1);
  // Compared exactly, so the first member may not pick up a rounding error on its way to the
  // target.
  EXPECT_EQ(Bot(n).pos.x, 10.0f);
  EXPECT_EQ(Bot(n).pos.y, 0.0f);
  EXPECT_EQ(Bot(n).FName, "Solo.txt");
  EXPECT_EQ(Bot(n).exist, kTrue);
}

TEST_F(OrganismFiles, RefusedFilesPlaceNothing) {
  Put(2, 100.0f, 100.0f);
  Put(3, 200.0f, 100.0f);
  Tie(2, 3);
  ASSERT_TRUE(storage::SaveOrganism(*w, File("two.gnm"), 2));
  const std::string good = Bytes("two.gnm");
  storage::ByteWriter one;
  storage::WriteRobotRecord(*w, one, 2);
  // Two bytes of count plus the length of the first record, measured by writing that record alone.
  const size_t firstEnd = 2 + one.Data().size();  // where the second record begins
  // Makes sure that the cut 40 bytes further on falls inside the second record.
  ASSERT_LT(firstEnd + 40, good.size());

  std::string noMember = good;
  // The high byte is 0 already, so changing the low byte sets the whole count: 0 here and 51
  // below, one above the limit. Two FF bytes read as -1 in a signed 16-bit number.
  noMember[0] = 0;
  std::string tooMany = good;
  tooMany[0] = 51;
  std::string negative = good;
  negative[0] = '\xFF';
  negative[1] = '\xFF';
  const std::string endsEarly = storage::kEndsEarly;
  const struct {
    const char* what;
    std::string bytes;
    std::string problem;
  } cases[] = {
      {"empty file", "", endsEarly},
      {"count only", good.substr(0, 2), endsEarly},
      {"no member", noMember, "The organism file holds no robot"},
      {"negative count", negative, "The organism file holds no robot"},
      {"more than fifty", tooMany, "Bad member count in organism file"},
      {"second record cut short", good.substr(0, firstEnd + 40), endsEarly},
      {"cut inside the first record", good.substr(0, 100), endsEarly},
  };
  // Taken once before all cases, so a change made by any of them shows. The hard case is the cut
  // second record: the first one is complete, yet it must not be placed either.
  const int live = Live();
  const int16_t highest = w->HighestRobotSlot;
  const int32_t numbers = w->SimOpts.RobotNumberCounter;
  for (const auto& c : cases) {
    Write("bad.gnm", c.bytes);
    std::string error;
    EXPECT_EQ(storage::LoadOrganism(*w, File("bad.gnm"), 50.0f, 50.0f, &error), 0) << c.what;
    EXPECT_EQ(error, c.problem + ": " + Native("bad.gnm")) << c.what;
    EXPECT_EQ(Live(), live) << c.what;
    EXPECT_EQ(w->HighestRobotSlot, highest) << c.what;
    EXPECT_EQ(w->SimOpts.SpeciesCount, 0) << c.what;
    EXPECT_EQ(w->SimOpts.RobotNumberCounter, numbers) << c.what;
  }
  // The error argument may be left out; a missing file then just gives 0.
  EXPECT_EQ(storage::LoadOrganism(*w, File("missing.gnm"), 50.0f, 50.0f), 0);
  EXPECT_EQ(Live(), live);
  // A trailing tail of an older, longer file is never read.
  Write("tail.gnm", good + std::string(300, '\x7F'));
  // The two saved robots still live in 2 and 3, which leaves 1 and 4 as the lowest free slots.
  EXPECT_EQ(storage::LoadOrganism(*w, File("tail.gnm"), -1.0f, -1.0f), 4);  // slots 1 and 4
}

TEST_F(OrganismFiles, RecordOfARobotThatDoesNotExistIsRefused) {
  Put(2, 100.0f, 100.0f);
  ASSERT_TRUE(storage::SaveOrganism(*w, File("one.gnm"), 2));
  // Rewrite the record with exist cleared: find it through a robot written alone.
  World other;
  other.RobotArray[2] = Bot(2);
  other.RobotArray[2].exist = kFalse;
  storage::ByteWriter out;
  // Builds the layout of an organism file by hand: the count, then the record.
  out.I16(1);
  storage::WriteRobotRecord(other, out, 2);
  Write("dead.gnm", out.Data());
  const int live = Live();
  EXPECT_EQ(storage::LoadOrganism(*w, File("dead.gnm"), -1.0f, -1.0f), 0);
  EXPECT_EQ(Live(), live);
}

TEST_F(OrganismFiles, FullRobotTableRefusesTheWholeOrganism) {
  Put(2, 100.0f, 100.0f);
  Put(3, 200.0f, 100.0f);
  Tie(2, 3);
  ASSERT_TRUE(storage::SaveOrganism(*w, File("two.gnm"), 2));
  for (int16_t n = 1; n <= model::kMaxRobots; ++n) {
    if (Bot(n).exist == kFalse) Bot(n).exist = kTrue;
  }
  Bot(4000).exist = kFalse;  // room for one member only
  EXPECT_EQ(storage::LoadOrganism(*w, File("two.gnm"), -1.0f, -1.0f), 0);
  // The free slot must stay free: placing the first member and failing on the second would leave
  // half an organism.
  EXPECT_EQ(Bot(4000).exist, kFalse);
  EXPECT_EQ(w->SimOpts.SpeciesCount, 0);
}

TEST_F(OrganismFiles, WriterStopsAtFiftyMembers) {
  for (int16_t n = 1; n <= 60; ++n) Put(n, 100.0f * n, 100.0f);
  // Each inner robot gets its predecessor in tie slot 1 and its successor in slot 2, because the
  // tie to the predecessor is made first.
  for (int16_t n = 1; n < 60; ++n) Tie(n, static_cast<int16_t>(n + 1));
  ASSERT_TRUE(storage::SaveOrganism(*w, File("long.gnm"), 1));
  const std::string bytes = Bytes("long.gnm");
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 50u);
  EXPECT_EQ(bytes[1], 0);
  auto other = std::make_unique<World>();
  other->MainDir = w->MainDir;
  w = std::move(other);
  EXPECT_EQ(storage::LoadOrganism(*w, File("long.gnm"), -1.0f, -1.0f), 50);
  // Member 50's tie to member 51 (not saved) is cut; the chain inside is kept.
  EXPECT_EQ(Bot(50).ties[1].partner, 49);
  // Slot 2 held the successor, robot 51, which is not in the file.
  EXPECT_EQ(Bot(50).ties[2].partner, 0);
  EXPECT_EQ(Bot(1).ties[1].partner, 2);
}

TEST_F(OrganismFiles, SaveFailsQuietlyAndCreatesNoFolder) {
  Put(2, 100.0f, 100.0f);
  // The folder does not exist, and saving has to report that instead of creating it.
  EXPECT_FALSE(storage::SaveOrganism(*w, File("nowhere\\x.gnm"), 2));
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_FALSE(storage::SaveOrganism(*w, File("dead.gnm"), 9));  // no robot there
  EXPECT_FALSE(storage::SaveOrganism(*w, File("zero.gnm"), 0));
  EXPECT_FALSE(fs::exists(dir / "dead.gnm"));
  // A longer old file is replaced whole.
  Write("x.gnm", std::string(20000, 'z'));
  ASSERT_TRUE(storage::SaveOrganism(*w, File("x.gnm"), 2));
  // Writing over the old bytes in place would leave the file at 20000 or more.
  EXPECT_LT(Bytes("x.gnm").size(), 20000u);
  for (const auto& e : fs::directory_iterator(dir)) {
    // Neither the failed saves nor the successful one may leave a file with "partial" in its name.
    EXPECT_EQ(e.path().string().find("partial"), std::string::npos) << e.path();
  }
}

TEST_F(OrganismFiles, NewSpeciesFillTheTableThenReuseTheLastSlot) {
  // At a count of 76 the table takes no further entry. Both names of the loop are written to index
  // 76, the second replacing the first, and the count stays.
  w->SimOpts.SpeciesCount = 76;
  // Set beforehand to show that reusing the slot overwrites single fields and does not reset the
  // record.
  w->SimOpts.Specie[76].Comment = "kept";
  for (const char* name : {"A.txt", "B.txt"}) {
    Put(2, 100.0f, 100.0f, name);
    Bot(2).veg = kTrue;
    Bot(2).color = 0x123456;
    Bot(2).DisableDNA = kTrue;
    Bot(2).Mutables.MutEnabled = kTrue;
    ASSERT_TRUE(storage::SaveOrganism(*w, File("sp.gnm"), 2));
    // Empties the source slot so that the robot comes back from the file only.
    Bot(2) = Robot{};
    ASSERT_GT(storage::LoadOrganism(*w, File("sp.gnm"), -1.0f, -1.0f), 0);
    EXPECT_EQ(w->SimOpts.SpeciesCount, 76);
    EXPECT_EQ(w->SimOpts.Specie[76].Name, name);
    EXPECT_EQ(w->TmpOtps.Specie[76].Name, name);
    EXPECT_EQ(w->TmpOtps.SpeciesCount, 76);
  }
  const model::SpeciesRecord& s = w->SimOpts.Specie[76];
  EXPECT_EQ(s.Veg, kTrue);
  EXPECT_EQ(s.Color, 0x123456);
  EXPECT_EQ(s.DisableDNA, kTrue);
  // Never set on the robot, so a true value would mean it was mixed up with DisableDNA.
  EXPECT_EQ(s.DisableVision, kFalse);
  EXPECT_EQ(s.Mutables.MutEnabled, kTrue);
  EXPECT_EQ(s.Comment, "kept");

  // Below the limit the count grows and the index used is returned.
  w->SimOpts.SpeciesCount = 3;
  Put(9, 1.0f, 1.0f, "C.txt");
  // Species count from 0, so the new entry's index equals the old count.
  EXPECT_EQ(storage::AddSpecieFromRobot(*w, 9), 3);
  EXPECT_EQ(w->SimOpts.SpeciesCount, 4);
}

TEST_F(OrganismFiles, SpeciesWithAFileInTheRobotsFolderIsNative) {
  std::ofstream(dir / "robots" / "Native.txt") << "cond start 1 stop";
  // Creates a file of zero length, which does not make its species native.
  std::ofstream(dir / "robots" / "Empty.txt");
  Put(2, 1.0f, 1.0f, "Native.txt");
  Put(3, 1.0f, 1.0f, "Empty.txt");
  // This path leads to the same file as the first robot's name, but the folder parts rule it out.
  Put(4, 1.0f, 1.0f, "..\\robots\\Native.txt");  // only a plain name is looked up
  EXPECT_EQ(storage::AddSpecieFromRobot(*w, 2), 0);
  EXPECT_EQ(storage::AddSpecieFromRobot(*w, 3), 1);
  EXPECT_EQ(storage::AddSpecieFromRobot(*w, 4), 2);
  EXPECT_EQ(w->SimOpts.Specie[0].Native, kTrue);
  EXPECT_EQ(w->SimOpts.Specie[1].Native, kFalse);
  EXPECT_EQ(w->SimOpts.Specie[2].Native, kFalse);
  EXPECT_EQ(hooks.added, std::vector<std::string>{"Native.txt"});
}

TEST_F(OrganismFiles, InsertAtRandomDrawsInsideTheView) {
  Put(2, 1.0f, 1.0f);
  ASSERT_TRUE(storage::SaveOrganism(*w, File("r.gnm"), 2));
  // The x coordinate takes the first number and y the second; swapped draws would give other
  // positions.
  w->rng.scripted = {0.5f, 0.25f};
  const int16_t n = storage::LoadOrganismAtRandom(*w, File("r.gnm"), 1000.0f, 3000.0f, 200.0f,
                                                  4000.0f);
  ASSERT_GT(n, 0);
  // The factor 2001 is 3000 - 1000 + 1, so both edges of the view can be drawn. Here 1000.5 + 1000
  // is cut to 2000.
  EXPECT_EQ(Bot(n).pos.x, 2000.0f);  // floor(0.5 * 2001 + 1000)
  EXPECT_EQ(Bot(n).pos.y, 1150.0f);  // floor(0.25 * 3801 + 200)
}

}  // namespace
