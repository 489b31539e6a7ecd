/*
 * Checks the life of a slot in the robot table: allocation, numbering, death, reuse, and the
 * choice of victims when there are too many robots. Allocation and liveness are separate steps:
 * AllocateRobot resets and numbers a slot, and the caller then sets exist, which Spawn does in one
 * go. The tests fill a World, call engine::KillRobot or the pickers, and read the table back. The
 * Population tests write robots straight into chosen slots and so must keep HighestRobotSlot right
 * themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/robot_table.h"
#include "model/world.h"

namespace {

using model::kFalse;
using model::kTrue;
using model::World;

// Watches what the robot table asks of the windows.
struct RecordingHooks : model::EngineHooks {
  std::vector<std::pair<model::ConsoleId, std::string>> consoleLines;
  int robotsMenuDisabled = 0;
  void ConsoleTextOut(model::ConsoleId console, const std::string& text) override {
    consoleLines.emplace_back(console, text);
  }
  void DisableRobotsMenu() override { ++robotsMenuDisabled; }
};

// A live robot in the next free slot, as a creator makes one.
int16_t Spawn(World& w) {
  int16_t n = model::AllocateRobot(w);
  // 0 means the table is full; without this check slot 0, which stands for no robot, would be
  // marked live.
  if (n > 0) w.RobotArray[n].exist = kTrue;
  return n;
}

// The table is large; one world per test, built on the heap.
std::unique_ptr<World> NewWorld() { return std::make_unique<World>(); }

TEST(RobotTable, FirstRobotTakesSlotOne) {
  auto w = NewWorld();
  EXPECT_EQ(Spawn(*w), 1);
  EXPECT_EQ(w->HighestRobotSlot, 1);
  EXPECT_EQ(w->RobotArray[1].exist, kTrue);
}

// A slot is claimed by setting exist, not by the allocation. Two allocations without that step in
// between give the same slot twice.
TEST(RobotTable, AllocateLeavesSlotNotLive) {
  auto w = NewWorld();
  int16_t n = model::AllocateRobot(*w);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(w->RobotArray[n].exist, kFalse);
  // Not yet live, so the same slot is handed out again.
  EXPECT_EQ(model::AllocateRobot(*w), 1);
}

// Only killing the highest slot moves the mark, which then walks down past free slots. The walk
// ends at 1 even if slot 1 is free, so a mark of 1 does not prove that a robot is alive; 0 is
// reached only by killing slot 1 while it is the highest.
TEST(RobotTable, HighestSlotFollowsKills) {
  // Each case: robots spawned in slots 1..spawned, then the kills in order; the expected
  // HighestRobotSlot after the last kill.
  struct Case {
    const char* what;
    int spawned;
    std::vector<int16_t> kills;
    int16_t highest;
  };
  const std::vector<Case> cases = {
      {"killing a lower slot leaves it", 3, {2}, 3},
      {"killing the highest drops to the next live", 5, {4, 3, 5}, 2},
      {"only robot in slot 1", 1, {1}, 0},
      {"all below gone: stops at 1", 3, {1, 2, 3}, 1},
      {"slot 1 last of many", 3, {3, 2, 1}, 0},
      {"slot 2 alone above a free slot 1", 2, {1, 2}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = NewWorld();
    for (int i = 0; i < c.spawned; ++i) ASSERT_EQ(Spawn(*w), i + 1);
    for (int16_t k : c.kills) engine::KillRobot(*w, k);
    EXPECT_EQ(w->HighestRobotSlot, c.highest);
    for (int16_t k : c.kills) EXPECT_EQ(w->RobotArray[k].exist, kFalse);
  }
}

TEST(RobotTable, FreedSlotIsReusedLowestFirst) {
  auto w = NewWorld();
  for (int i = 0; i < 6; ++i) Spawn(*w);
  // 4 is freed before 2, so handing slots out in the order they were freed would give 4 first.
  engine::KillRobot(*w, 4);
  engine::KillRobot(*w, 2);
  EXPECT_EQ(Spawn(*w), 2);
  EXPECT_EQ(Spawn(*w), 4);
  EXPECT_EQ(Spawn(*w), 7);
  EXPECT_EQ(w->HighestRobotSlot, 7);
}

TEST(RobotTable, FullTableReturnsZeroAndChangesNothing) {
  auto w = NewWorld();
  for (int i = 1; i <= model::kMaxRobots; ++i) w->RobotArray[i].exist = kTrue;
  w->HighestRobotSlot = model::kMaxRobots;
  // Marker values: a failed call that reset the last slot would lose the 123, and one that used up
  // a number would move the counter off 500.
  w->RobotArray[model::kMaxRobots].nrg = 123.0f;
  w->SimOpts.RobotNumberCounter = 500;

  EXPECT_EQ(model::AllocateRobot(*w), 0);
  EXPECT_EQ(w->HighestRobotSlot, model::kMaxRobots);
  EXPECT_EQ(w->SimOpts.RobotNumberCounter, 500);
  EXPECT_EQ(w->RobotArray[model::kMaxRobots].nrg, 123.0f);
  EXPECT_EQ(w->RobotArray[10000].uniqueId, 0);

  // One robot dies: its slot is the next one handed out.
  engine::KillRobot(*w, 5000);
  EXPECT_EQ(model::AllocateRobot(*w), 5000);
  EXPECT_EQ(w->SimOpts.RobotNumberCounter, 501);
}

TEST(RobotTable, NumbersGrowFromTheCounter) {
  auto w = NewWorld();
  w->SimOpts.RobotNumberCounter = 41;
  int16_t a = Spawn(*w);
  int16_t b = Spawn(*w);
  EXPECT_EQ(w->RobotArray[a].uniqueId, 42);
  EXPECT_EQ(w->RobotArray[b].uniqueId, 43);

  // A reused slot gets a new number, never the old one.
  engine::KillRobot(*w, a);
  EXPECT_EQ(Spawn(*w), a);
  EXPECT_EQ(w->RobotArray[a].uniqueId, 44);

  // A robot read from a file into a new slot is numbered a second time.
  int16_t c = model::AllocateRobot(*w);
  // The allocation has already given this slot 45; numbering it again gives 46, and 45 stays
  // unused. Numbers can therefore have gaps.
  model::AssignRobotNumber(*w, c);
  EXPECT_EQ(w->RobotArray[c].uniqueId, 46);
  EXPECT_EQ(w->SimOpts.RobotNumberCounter, 46);
}

// Adding 1 to the largest signed int is undefined in C++, so the step has to wrap explicitly, from
// 2147483647 to -2147483648. Code that reads uniqueId must accept negative numbers.
TEST(RobotTable, NumberCounterWrapsInsteadOfOverflowing) {
  auto w = NewWorld();
  w->SimOpts.RobotNumberCounter = 2147483647;
  int16_t n = model::AllocateRobot(*w);
  EXPECT_EQ(w->RobotArray[n].uniqueId, -2147483647 - 1);
}

// The reset belongs to AllocateRobot, not to the kill. Whatever it misses is inherited by the next
// robot in the slot, so a field added to Robot should be dirtied and checked here too.
TEST(RobotTable, ReusedSlotIsFreshlyReset) {
  RecordingHooks hooks;
  auto w = NewWorld();
  w->hooks = &hooks;
  int16_t n = Spawn(*w);
  model::Robot& r = w->RobotArray[n];
  // Dirty every kind of field.
  r.radius = 60.0f;
  r.shape = 4;
  r.corpse = kTrue;
  r.dead = kTrue;
  r.pos = {10.0f, 20.0f, 3.0f};
  r.nrg = 3000.0f;
  r.body = 1000.0f;
  r.ties[1].partner = 7;
  r.ties[1].kind = 3;
  r.occurrences[5] = 2;
  r.defs[1] = {"food", 50};
  r.nextDef = 2;
  r.mem[1000] = -5;
  r.mem[0] = 9;
  // Three elements but a DnaLen of 2: element 0 is not counted, which is why the reset robot has
  // size 1 and length 0.
  r.dna = {{0, 0}, {0, 5}, {10, 1}};
  r.DnaLen = 2;
  r.Mutables.MutEnabled = kTrue;
  r.Mutables.Probs[3] = 5000.0f;
  r.Mutables.PointValuePct = 75;
  r.console = 7;
  r.FName = "Animal_Minimalis.txt";
  r.mutDetails = "a long mutation log";
  r.skin[13] = 40;
  r.skinCache[0] = 3;
  r.geneActive.assign(5, kTrue);
  r.gn = 4;
  r.virusShot = 0;
  r.subspecies = 9;

  engine::KillRobot(*w, n);
  ASSERT_EQ(model::AllocateRobot(*w), n);

  const model::Robot& f = w->RobotArray[n];
  EXPECT_EQ(f.exist, kFalse);
  EXPECT_EQ(f.radius, 0.0f);
  EXPECT_EQ(f.shape, 0);
  EXPECT_EQ(f.corpse, kFalse);
  EXPECT_EQ(f.dead, kFalse);
  EXPECT_EQ(f.pos.x, 0.0f);
  EXPECT_EQ(f.pos.mag, 0.0f);
  EXPECT_EQ(f.nrg, 0.0f);
  EXPECT_EQ(f.body, 0.0f);
  for (const model::Tie& t : f.ties) {
    EXPECT_EQ(t.partner, 0);
    EXPECT_EQ(t.kind, 0);
  }
  for (int16_t o : f.occurrences) EXPECT_EQ(o, 0);
  for (const model::Variable& v : f.defs) {
    EXPECT_TRUE(v.name.empty());
    EXPECT_EQ(v.value, 0);
  }
  EXPECT_EQ(f.nextDef, 0);
  for (int16_t m : f.mem) EXPECT_EQ(m, 0);
  EXPECT_EQ(f.dna.size(), 1u);  // element 0 only
  EXPECT_EQ(f.DnaLen, 0);
  EXPECT_EQ(f.Mutables.MutEnabled, kFalse);
  for (int i = 0; i < model::kMutationTypes; ++i) {
    EXPECT_EQ(f.Mutables.Probs[i], 0.0f);
    EXPECT_EQ(f.Mutables.Mean[i], 0.0f);
    EXPECT_EQ(f.Mutables.StdDev[i], 0.0f);
  }
  EXPECT_EQ(f.Mutables.PointValuePct, 0);
  EXPECT_EQ(f.console, model::kNoConsole);
  EXPECT_TRUE(f.FName.empty());
  EXPECT_TRUE(f.mutDetails.empty());
  for (int16_t s : f.skin) EXPECT_EQ(s, 0);
  for (int16_t s : f.skinCache) EXPECT_EQ(s, 0);
  EXPECT_EQ(f.geneActive.size(), 1u);
  EXPECT_EQ(f.geneActive[0], kFalse);
  EXPECT_EQ(f.gn, 0);
  EXPECT_EQ(f.subspecies, 0);
  EXPECT_EQ(f.uniqueId, 2);
}

// A kill clears some fields at once and leaves the others readable until AllocateRobot resets the
// slot. Moving a field between the two groups changes what code sees of a dead robot.
TEST(RobotTable, DeadSlotKeepsItsLastValues) {
  auto w = NewWorld();
  int16_t n = Spawn(*w);
  model::Robot& r = w->RobotArray[n];
  r.nrg = 1234.5f;
  r.body = 77.0f;
  r.FName = "Seasnake.txt";
  r.dead = kTrue;
  r.corpse = kTrue;
  r.fixed = kTrue;
  r.veg = kTrue;
  r.eyesRead = kTrue;
  r.NewMove = kTrue;
  r.son = 12;
  r.age = 900;
  r.lastown = "Nick";
  r.mem[7] = 33;

  engine::KillRobot(*w, n);

  EXPECT_EQ(r.exist, kFalse);
  // Kept until the slot is handed out again.
  EXPECT_EQ(r.nrg, 1234.5f);
  EXPECT_EQ(r.body, 77.0f);
  EXPECT_EQ(r.FName, "Seasnake.txt");
  EXPECT_EQ(r.dead, kTrue);
  EXPECT_EQ(r.corpse, kTrue);
  EXPECT_EQ(r.mem[7], 33);
  // Cleared by the kill.
  EXPECT_EQ(r.fixed, kFalse);
  EXPECT_EQ(r.veg, kFalse);
  EXPECT_EQ(r.eyesRead, kFalse);
  EXPECT_EQ(r.NewMove, kFalse);
  EXPECT_EQ(r.son, 0);
  EXPECT_EQ(r.age, 0);
  EXPECT_TRUE(r.lastown.empty());
}

TEST(RobotTable, KillSelectedRobotClearsSelection) {
  RecordingHooks hooks;
  auto w = NewWorld();
  w->hooks = &hooks;
  Spawn(*w);
  int16_t sel = Spawn(*w);
  Spawn(*w);
  w->SelectedRobot = sel;

  engine::KillRobot(*w, -1);
  EXPECT_EQ(w->RobotArray[sel].exist, kFalse);
  EXPECT_EQ(w->SelectedRobot, 0);
  EXPECT_EQ(hooks.robotsMenuDisabled, 1);
  EXPECT_EQ(w->RobotArray[1].exist, kTrue);
  EXPECT_EQ(w->RobotArray[3].exist, kTrue);

  // Killing a robot that is not selected leaves the menu alone.
  w->SelectedRobot = 3;
  engine::KillRobot(*w, 1);
  EXPECT_EQ(w->SelectedRobot, 3);
  EXPECT_EQ(hooks.robotsMenuDisabled, 1);
}

TEST(RobotTable, KillWithoutSelectionTouchesNothing) {
  RecordingHooks hooks;
  auto w = NewWorld();
  w->hooks = &hooks;
  Spawn(*w);
  engine::KillRobot(*w, -1);  // nothing selected: -1 names slot 0
  // SelectedRobot is 0 too, so the slot asked for equals the selection; the kill must not take
  // that for a selected robot and disable the menu.
  engine::KillRobot(*w, 0);
  engine::KillRobot(*w, -7);
  EXPECT_EQ(w->RobotArray[1].exist, kTrue);
  EXPECT_EQ(w->HighestRobotSlot, 1);
  EXPECT_EQ(hooks.robotsMenuDisabled, 0);
}

TEST(RobotTable, OpenConsoleIsToldOfTheDeath) {
  RecordingHooks hooks;
  auto w = NewWorld();
  w->hooks = &hooks;
  int16_t a = Spawn(*w);
  int16_t b = Spawn(*w);
  const model::ConsoleId console = 3;
  w->RobotArray[a].console = console;

  engine::KillRobot(*w, b);
  EXPECT_TRUE(hooks.consoleLines.empty());
  engine::KillRobot(*w, a);
  ASSERT_EQ(hooks.consoleLines.size(), 1u);
  EXPECT_EQ(hooks.consoleLines[0].first, console);
  EXPECT_EQ(hooks.consoleLines[0].second, "Robot has died.");
}

// virusShot is an index into ShotArray, valid from 1 to 50. 0 means none, and 51 and -3 lie
// outside the range, so the index has to be tested before the array is touched.
TEST(RobotTable, StoredVirusShotIsGivenUp) {
  struct Case {
    int32_t virusShot;
    bool inTable;
  };
  const std::vector<Case> cases = {{0, false}, {1, true}, {50, true}, {51, false}, {-3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.virusShot);
    auto w = NewWorld();
    w->nopoff = kTrue;  // no death burst: the test counts shots
    int16_t n = Spawn(*w);
    for (model::Shot& s : w->ShotArray) {
      s.exists = kTrue;
      s.stored = kTrue;
      s.shooter = n;
    }
    w->RobotArray[n].virusShot = c.virusShot;
    engine::KillRobot(*w, n);
    if (c.inTable) {
      EXPECT_EQ(w->ShotArray[c.virusShot].exists, kFalse);
      EXPECT_EQ(w->RobotArray[n].virusShot, 0);
    } else {
      EXPECT_EQ(w->RobotArray[n].virusShot, c.virusShot);
    }
    int used = 0;
    for (const model::Shot& s : w->ShotArray) used += s.exists == kTrue;
    // All 51 shots start in use and belong to the robot, so a valid index must free exactly one of
    // them.
    EXPECT_EQ(used, c.inTable ? 50 : 51);
  }
}

// The index alone is not enough: the kill also has to compare the shot's shooter with the dying
// robot. Shot 5 belongs to the other robot and so survives.
TEST(RobotTable, AVirusShotThatIsNoLongerTheRobotsIsKept) {
  auto w = NewWorld();
  w->nopoff = kTrue;
  int16_t n = Spawn(*w);
  int16_t other = Spawn(*w);
  model::Shot& s = w->ShotArray[5];
  s.exists = kTrue;
  s.stored = kTrue;
  s.shooter = other;
  w->RobotArray[n].virusShot = 5;
  engine::KillRobot(*w, n);
  EXPECT_EQ(s.exists, kTrue);
}

// The highest slot, the number counter and the selection live in World, not in globals, so three
// robots in one world leave the other starting at slot 1 and number 1.
TEST(RobotTable, TwoWorldsAreIndependent) {
  auto a = NewWorld();
  auto b = NewWorld();
  for (int i = 0; i < 3; ++i) Spawn(*a);
  a->SelectedRobot = 2;
  EXPECT_EQ(Spawn(*b), 1);
  EXPECT_EQ(b->RobotArray[1].uniqueId, 1);
  EXPECT_EQ(b->HighestRobotSlot, 1);
  EXPECT_EQ(b->SelectedRobot, 0);
  EXPECT_EQ(a->SimOpts.RobotNumberCounter, 3);
  EXPECT_EQ(b->SimOpts.RobotNumberCounter, 1);
  engine::KillRobot(*b, 1);
  EXPECT_EQ(a->RobotArray[1].exist, kTrue);
  EXPECT_EQ(a->HighestRobotSlot, 3);
}

TEST(WorldTables, StartValues) {
  auto w = NewWorld();
  EXPECT_EQ(w->ShotArray.size(), 51u);
  EXPECT_EQ(w->ShotArrayBound, 50);
  EXPECT_EQ(w->ShotSearchStart, 1);
  EXPECT_EQ(w->ObstacleArray.size(), 1001u);
  EXPECT_EQ(w->ObstacleCount, 0);
  EXPECT_EQ(w->TeleporterArray.size(), 11u);
  EXPECT_EQ(w->TeleporterCount, 0);
  EXPECT_EQ(w->shapeDialogs.NewShapeWidth, 0.2f);
}

// Population control and its victim pickers, on robots of known ages.
struct Population : ::testing::Test {
  World w;
  void SetUp() override {
    w.SimOpts.FieldWidth = 1600;
    w.SimOpts.FieldHeight = 1200;
    w.SimOpts.MaxVel = 40;
  }
  // Skips AllocateRobot, so slots can be chosen freely and no number is given. The highest slot is
  // only ever raised; if it were too low, LiveRobots would miss the robot.
  void AddRobot(int16_t n, int32_t age) {
    model::Robot& r = w.RobotArray[n];
    r.exist = kTrue;
    r.age = age;
    r.body = 1000;
    r.nrg = 1000;
    r.radius = 60;
    r.pos = model::Vector{100.0f + n, 100.0f, 0};
    if (n > w.HighestRobotSlot) w.HighestRobotSlot = n;
  }
  int LiveRobots() {
    int n = 0;
    for (int i = 1; i <= w.HighestRobotSlot; ++i) n += w.RobotArray[i].exist != kFalse ? 1 : 0;
    return n;
  }
};

// Equal ages go to the lower slot: 5 and 7 are both 40000, and 7 is picked only once 5 is gone.
TEST_F(Population, OldestRobot) {
  AddRobot(3, 30000);
  AddRobot(5, 40000);
  AddRobot(7, 40000);
  EXPECT_EQ(engine::PickOldestRobot(w), 5);
  w.RobotArray[5].exist = kFalse;
  EXPECT_EQ(engine::PickOldestRobot(w), 7);
  World young;
  for (int16_t n : {1, 2}) {
    young.RobotArray[n].exist = kTrue;
    young.HighestRobotSlot = n;
  }
  // Neither robot was given an age, and the picker returns 0, no victim, although both are live.
  // Callers must expect 0 even when robots are present.
  EXPECT_EQ(engine::PickOldestRobot(young), 0);
}

TEST_F(Population, RandomRobotIsAlive) {
  for (int16_t n = 1; n <= 20; ++n) AddRobot(n, n);
  for (int16_t n = 1; n <= 20; n += 2) w.RobotArray[n].exist = kFalse;
  for (int i = 0; i < 50; ++i) {
    const int16_t n = engine::PickRandomRobot(w);
    ASSERT_TRUE(n >= 1 && n <= 20);
    EXPECT_EQ(w.RobotArray[n].exist, kTrue);
  }
  // HighestRobotSlot still says 20 with no robot left; the picker must then return 0 and not go on
  // drawing forever.
  for (int16_t n = 2; n <= 20; n += 2) w.RobotArray[n].exist = kFalse;
  EXPECT_EQ(engine::PickRandomRobot(w), 0);
}

TEST_F(Population, ControlKillsDownToTheLimit) {
  for (int16_t mode : {int16_t{1}, int16_t{2}}) {
    w = World{};
    SetUp();
    // 37 and 105 share no factor, so each age from 1 to 105 occurs once, in mixed order: slot 17
    // gets 629 % 105 + 1 = 105, the oldest, and slot 105 gets 1.
    for (int16_t n = 1; n <= 105; ++n) AddRobot(n, (n * 37) % 105 + 1);
    // popcontrol works from this stored count, not from the live slots; 105 against a limit of 100
    // asks for five kills.
    w.TotalRobots = 105;
    w.SimOpts.MaxPop = 100;
    w.SimOpts.PopLimitMode = mode;
    engine::popcontrol(w);
    EXPECT_EQ(LiveRobots(), 100) << mode;
    if (mode == 2) {
      // The five oldest (ages 101..105) are gone.
      for (int16_t n = 1; n <= 105; ++n)
        EXPECT_EQ(w.RobotArray[n].exist != kFalse, (n * 37) % 105 + 1 <= 100) << n;
    }
  }
  // More robots counted than alive: control ends when no victim is left.
  w = World{};
  SetUp();
  AddRobot(1, 5);
  // Ten counted against a limit of 2 asks for eight kills, but once slot 1 is dead the picker can
  // only return 0, which has to end the loop.
  w.TotalRobots = 10;
  w.SimOpts.MaxPop = 2;
  w.SimOpts.PopLimitMode = 1;
  engine::popcontrol(w);
  EXPECT_EQ(LiveRobots(), 0);
}

}  // namespace
