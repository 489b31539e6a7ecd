/*
 * Follows shots from the command cells of a robot to their end: Shoot and HandleShoot turn the
 * cells into a kind, value and cost, NewShot and SpawnShot fill a slot of the shot table, and
 * UpdateShots decays, hits, moves and finally drops the shots. The table grows when it is full and
 * is compacted by the update when too few slots are in use, which changes the slot numbers other
 * code may hold. Slot 0 is not used, so the array has one element more than ShotArrayBound. Tests
 * set the cells or slots by hand, script the random draws where they matter, and then read the
 * world back.
 */
#include <gtest/gtest.h>

#include "tests/shot_fixture.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "model/random.h"
#include "engine/robot_table.h"
#include "engine/shots.h"
#include "model/world.h"

namespace {

using namespace engine;
namespace cells = model::cells;

using shot_fixture::MakeWorld;

// Radius 50 puts the muzzle 50 from the centre, and the colour of 255 lets a test see that a shot
// takes its maker's colour.
int16_t AddRobot(World& w, float x, float y, const std::string& name = "a.txt") {
  int16_t n = shot_fixture::AddRobot(w, x, y, 50.0f, name);
  w.RobotArray[n].color = 255;
  return n;
}

// Counts by looking at the slots themselves, so it can differ from LiveShotCount, which the update
// works out during its pass.
int CountLive(const World& w) {
  int n = 0;
  for (int32_t i = 1; i <= w.ShotArrayBound; ++i) n += w.ShotArray[i].exists != kFalse;
  return n;
}

// A free-flying shot of the given kind at (x, y), far from any robot unless placed near one.
Shot& PutShot(World& w, int32_t slot, float x, float y, int16_t kind, float range = 100.0f) {
  Shot& s = w.ShotArray[slot];
  s = Shot{};
  s.exists = kTrue;
  s.kind = kind;
  s.position = VectorSet(x, y);
  s.prevposition = VectorSet(x, y);
  s.velocity = VectorSet(0.0f, 0.0f);
  s.range = range;
  // Keeps the energy at 40 per cycle of range. Tests that need another energy set it afterwards.
  s.nrg = 40.0f * range;
  return s;
}

// Lets a test run its own code at the points where the update yields, to change the world in the
// middle of a pass.
class ScriptedHooks : public EngineHooks {
 public:
  std::function<void()> onYield;
  void Yield() override {
    if (onYield) onYield();
  }
};

// ---- Shoot: kinds, values, strengths and costs ----

TEST(Shoot, CostsValuesAndStrengthsByKind) {
  // c = 2; body 1000 (feeding t = 200, body t = 500); no ties, not a multibot.
  struct Case {
    const char* what;
    int16_t shoot, shootval;
    float nrg, venom, waste;
    int16_t kind;       // of the shot made; 99 for none
    int16_t value;
    float range;        // strength
    float nrgAfter;
  };
  // A feeding shot is worth 20 + 200 = 220 and a body shot 10 + 500 = 510. With shootval 8 and
  // just 10 energy, the cost of 16 cannot be paid: all energy goes and the multiplier becomes
  // log2(10 / 2) = 2.32, so 220 x 2.32 gives 511. An energy shot pays its own content and the
  // cost: 1000 - 300 - 2 = 698. The information shot with 1.4 energy pays that amount rounded to
  // 1, which leaves 0.4.
  const Case cases[] = {
      {"feeding, small shootval", -1, 3, 1000, 0, 0, -1, 220, 1, 998},
      {"feeding, shootval 8: value x2, cost 8c", -1, 8, 1000, 0, 0, -1, 440, 1, 984},
      {"feeding, shootval -8: strength x2", -1, -8, 1000, 0, 0, -1, 220, 2, 984},
      {"feeding, cost beyond energy: multiplier from energy", -1, 8, 10, 0, 0, -1, 511, 1, 0},
      {"body shot", -6, 0, 1000, 0, 0, -6, 510, 1, 998},
      {"information shot", 55, 7, 1000, 0, 0, 55, 7, 1, 998},
      {"information kind 1234 -> 234", 1234, 7, 1000, 0, 0, 234, 7, 1, 998},
      {"shoot 1000 is an empty information shot", 1000, 7, 1000, 0, 0, 0, 7, 1, 998},
      {"information shot beyond energy spends it all", 3, 9, 1.4f, 0, 0, 3, 9, 1, 0.4f},
      {"energy shot of 1% energy", -2, 0, 1000, 0, 0, -2, 10, 1, 988},
      {"energy shot of shootval", -2, 300, 1000, 0, 0, -2, 300, 1, 698},
      {"energy shot floors the energy", -2, 300, 100, 0, 0, -2, 100, 1, 0},
      {"venom shot", -3, 50, 1000, 80, 0, -3, 50, 1, 998},
      {"venom shot of a twentieth", -3, 0, 1000, 80, 0, -3, 4, 1, 998},
      {"waste shot", -4, 30, 1000, 0, 100, -4, 30, 1, 998},
      {"poison: nothing", -5, 30, 1000, 0, 0, 99, 0, 0, 1000},
      {"virus: nothing", -7, 30, 1000, 0, 0, 99, 0, 0, 1000},
      {"below -7: nothing", -9, 30, 1000, 0, 0, 99, 0, 0, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = MakeWorld();
    int16_t n = AddRobot(*w, 1000, 1000);
    Robot& r = w->RobotArray[n];
    r.nrg = c.nrg;
    r.venom = c.venom;
    r.waste = c.waste;
    r.mem[cells::kShoot] = c.shoot;
    r.mem[cells::kShootVal] = c.shootval;
    // A single number is scripted, so what is left over shows whether a shot was really made: the
    // spread takes one draw, and a refused kind must take none.
    w->rng.scripted = {0.5f};
    HandleShoot(*w, n);
    // The command cells are cleared even when the kind makes no shot, or the robot would repeat
    // the command in the next cycle.
    EXPECT_EQ(r.mem[cells::kShoot], 0);
    EXPECT_EQ(r.mem[cells::kShootVal], 0);
    EXPECT_FLOAT_EQ(r.nrg, c.nrgAfter);
    if (c.kind == 99) {
      EXPECT_EQ(CountLive(*w), 0);
      EXPECT_EQ(w->rng.scripted.size(), 1u);  // no draw
      continue;
    }
    ASSERT_EQ(CountLive(*w), 1);
    const Shot& s = w->ShotArray[1];
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.value, c.value);
    EXPECT_FLOAT_EQ(s.range, c.range);
    EXPECT_TRUE(w->rng.scripted.empty());  // one draw for the spread
  }
}

TEST(Shoot, SubstanceStoresPayTheShot) {
  auto w = MakeWorld();
  int16_t n = AddRobot(*w, 1000, 1000);
  Robot& r = w->RobotArray[n];
  r.venom = 80.0f;
  r.mem[cells::kShoot] = -3;
  r.mem[cells::kShootVal] = 50;
  Shoot(*w, n);
  // The 50 units in the shot leave the store of 80, and the memory cell must be brought up to date
  // with it.
  EXPECT_FLOAT_EQ(r.venom, 30.0f);
  EXPECT_EQ(r.mem[cells::kVenom], 30);

  r.waste = 100.0f;
  r.pwaste = 0.0f;
  r.mem[cells::kShoot] = -4;
  r.mem[cells::kShootVal] = 30;
  Shoot(*w, n);
  EXPECT_FLOAT_EQ(r.waste, 70.0f);
  // A hundredth of the 30 units shot off stays behind as permanent waste.
  EXPECT_FLOAT_EQ(r.pwaste, 0.3f);
}

// Without energy nothing is fired or charged, but the command must not wait in the cells until the
// robot has energy again.
TEST(Shoot, RobotWithoutEnergyOnlyClearsTheCells) {
  auto w = MakeWorld();
  int16_t n = AddRobot(*w, 1000, 1000);
  Robot& r = w->RobotArray[n];
  r.nrg = 0.0f;
  r.mem[cells::kShoot] = -1;
  r.mem[cells::kShootVal] = 5;
  HandleShoot(*w, n);
  EXPECT_EQ(CountLive(*w), 0);
  EXPECT_EQ(r.mem[cells::kShoot], 0);
  EXPECT_EQ(r.mem[cells::kShootVal], 0);
  EXPECT_EQ(r.nrg, 0.0f);
}

TEST(Shoot, TiesShareTheCostOfFeedingButNotOfInformation) {
  auto w = MakeWorld(3.0f);
  int16_t n = AddRobot(*w, 1000, 1000);
  Robot& r = w->RobotArray[n];
  // Two ties make three robots to share the cost of 3, so feeding costs 1. The information shot
  // that follows costs the full 3.
  r.numties = 2.0f;
  r.mem[cells::kShoot] = -1;
  Shoot(*w, n);
  EXPECT_FLOAT_EQ(r.nrg, 999.0f);  // round(3 / 3)
  r.mem[cells::kShoot] = 10;
  Shoot(*w, n);
  EXPECT_FLOAT_EQ(r.nrg, 996.0f);  // round(3)
}

// ---- NewShot ----

TEST(NewShot, LeavesTheEdgeAlongTheHeading) {
  auto w = MakeWorld();
  int16_t n = AddRobot(*w, 1000, 1000);
  Robot& r = w->RobotArray[n];
  r.vel = VectorSet(1.0f, 2.0f);
  r.mem[cells::kVenVal] = 77;
  w->rng.scripted = {0.5f};  // spread Random(-20, 20) = 0
  int32_t i = NewShot(*w, n, -1, 100, 1.0f);
  ASSERT_EQ(i, 1);
  const Shot& s = w->ShotArray[i];
  EXPECT_EQ(s.exists, kTrue);
  EXPECT_EQ(s.shooter, n);
  EXPECT_EQ(s.fromspecies, "a.txt");
  EXPECT_EQ(s.color, 255);
  EXPECT_EQ(s.targetval, 77);
  // The robot faces along x, so the shot starts at 1000 + 50. Its speed is 40 along the heading
  // plus the robot's own (1, 2), and the previous position is one such step back: 1050 - 41 = 1009
  // and 1000 - 2 = 998.
  EXPECT_FLOAT_EQ(s.position.x, 1050.0f);
  EXPECT_FLOAT_EQ(s.position.y, 1000.0f);
  EXPECT_FLOAT_EQ(s.velocity.x, 41.0f);
  EXPECT_FLOAT_EQ(s.velocity.y, 2.0f);
  EXPECT_FLOAT_EQ(s.prevposition.x, 1009.0f);
  EXPECT_FLOAT_EQ(s.prevposition.y, 998.0f);
  EXPECT_FLOAT_EQ(s.nrg, 40.0f);
  EXPECT_FLOAT_EQ(s.range, 1.0f);
}

TEST(NewShot, BackshotAndAimshootTurnTheShotAndAreCleared) {
  auto w = MakeWorld();
  int16_t n = AddRobot(*w, 1000, 1000);
  Robot& r = w->RobotArray[n];
  r.mem[cells::kBackShot] = 1;
  w->rng.scripted = {0.5f};
  int32_t i = NewShot(*w, n, -1, 1, 1.0f);
  // Half a turn from the heading puts the start on the other side of the robot, 1000 - 50.
  EXPECT_NEAR(w->ShotArray[i].position.x, 950.0f, 1e-3);
  EXPECT_EQ(r.mem[cells::kBackShot], 0);

  r.mem[cells::kBackShot] = 1;
  // A full turn of 1256 is taken off first, leaving 314. At 200 steps to the radian that is 1.57,
  // slightly less than a true quarter turn, which is why the checks below allow 0.1.
  r.mem[cells::kAimShoot] = 1256 + 314;  // a quarter turn clockwise; replaces the backshot
  w->rng.scripted = {0.5f};
  i = NewShot(*w, n, -1, 1, 1.0f);
  EXPECT_NEAR(w->ShotArray[i].position.x, 1000.0f, 0.1);
  EXPECT_NEAR(w->ShotArray[i].position.y, 1050.0f, 0.1);  // y grows downwards
  EXPECT_EQ(r.mem[cells::kAimShoot], 0);
  EXPECT_EQ(r.mem[cells::kBackShot], 0);
}

TEST(NewShot, TargetCellFromVloc) {
  // The expected cells follow (vloc - 1) % 1000 + 1 with the remainder cut toward zero: 2000 gives
  // 999 + 1 = 1000 and -999 gives 0 + 1 = 1. For -32768 the subtraction leaves the 16-bit range,
  // so it has to be done in a wider type.
  const std::pair<int16_t, int16_t> cases[] = {{1, 1},     {1000, 1000}, {0, 0},     {-998, -998},
                                               {-999, 1},  {-1000, 0},   {1500, 500}, {2000, 1000},
                                               {32767, 767}, {-32768, -768}};
  auto w = MakeWorld();
  int16_t n = AddRobot(*w, 1000, 1000);
  for (auto [vloc, expected] : cases) {
    w->RobotArray[n].mem[cells::kVLoc] = vloc;
    int32_t i = NewShot(*w, n, -3, 1, 1.0f);
    EXPECT_EQ(w->ShotArray[i].targetloc, expected) << vloc;
  }
}

TEST(NewShot, ClusterBodyGivesWholeCyclesOfRange) {
  auto w = MakeWorld();
  int16_t n = AddRobot(*w, 1000, 1000);
  w->RobotArray[n].clusterBody = 1000.0f;
  int32_t i = NewShot(*w, n, -1, 10, 1.0f);
  // ln 1000 x 60 = 414.47; round(455.47) / 40 = 11
  EXPECT_FLOAT_EQ(w->ShotArray[i].range, 11.0f);
  // The energy follows the whole cycles, 11 x 40, and not the unrounded 455.
  EXPECT_FLOAT_EQ(w->ShotArray[i].nrg, 440.0f);
}

TEST(NewShot, EnergyShotsCarryTheirValueAndValuesFitSixteenBits) {
  auto w = MakeWorld();
  int16_t n = AddRobot(*w, 1000, 1000);
  int32_t i = NewShot(*w, n, -2, 250, 1.0f);
  // Other kinds with a range of 1 start with 40 energy; an energy shot starts with its value
  // instead.
  EXPECT_FLOAT_EQ(w->ShotArray[i].nrg, 250.0f);
  EXPECT_EQ(w->ShotArray[i].color, kColorWhite);
  // The limits are not symmetric: values above 32000 are lowered to it, while negative ones may go
  // down to -32768.
  EXPECT_EQ(w->ShotArray[NewShot(*w, n, -1, 40000, 1.0f)].value, 32000);
  EXPECT_EQ(w->ShotArray[NewShot(*w, n, -1, -40000, 1.0f)].value, -32768);
  EXPECT_EQ(w->ShotArray[NewShot(*w, n, -1, -32000, 1.0f)].value, -32000);
}

TEST(Shoot, NegativeMultiplierWithLargeBodyIsClamped) {
  // Energy below c makes the recomputed value multiplier negative.
  auto w = MakeWorld(100.0f);
  int16_t n = AddRobot(*w, 1000, 1000);
  Robot& r = w->RobotArray[n];
  // An energy of 3 against a cost of 100 is a ratio below 1, whose logarithm is negative. The
  // large body then drives the value below what 16 bits hold, and it must stop at the limit and
  // not wrap round to a positive number.
  r.nrg = 3.0f;
  r.body = 32000.0f;
  r.multibot = kTrue;
  r.numties = 8.0f;
  r.mem[cells::kShoot] = -1;
  r.mem[cells::kShootVal] = 8;
  Shoot(*w, n);
  EXPECT_EQ(w->ShotArray[1].value, -32768);
}

// ---- SpawnShot ----

TEST(SpawnShot, RangeFromEnergyAndValueLoweredInTheCaller) {
  auto w = MakeWorld();
  int16_t n = AddRobot(*w, 1000, 1000);
  w->RobotArray[n].mem[cells::kPLoc] = 1500;
  float value = 40000.0f;
  SpawnShot(*w, 10, 20, 3, -4, -5, n, value, 240.0f, kColorYellow);
  // The value is passed by reference, so the limit of 32000 shows in the caller's variable as well
  // as in the shot.
  EXPECT_EQ(value, 32000.0f);
  const Shot& s = w->ShotArray[1];
  EXPECT_FLOAT_EQ(s.range, 7.0f);  // 281 / 40
  EXPECT_FLOAT_EQ(s.nrg, 280.0f);
  EXPECT_EQ(s.value, 32000);
  // Here a target cell above 1000 is cut to 1000 and a negative one to 0. NewShot differs: it
  // folds 1500 to 500.
  EXPECT_EQ(s.targetloc, 1000);
  EXPECT_EQ(s.fromspecies, "a.txt");
  EXPECT_FLOAT_EQ(s.prevposition.x, 7.0f);
  EXPECT_FLOAT_EQ(s.prevposition.y, 24.0f);

  w->RobotArray[n].mem[cells::kPLoc] = -5;
  value = 123.0f;
  SpawnShot(*w, 10, 20, 3, -4, -2, n, value, 240.0f, kColorWhite);
  EXPECT_EQ(w->ShotArray[2].targetloc, 0);
  EXPECT_FLOAT_EQ(w->ShotArray[2].nrg, 123.0f);  // an energy shot carries its value
}

TEST(SpawnShot, DeathBurstShotLivesUntilItsAgeBecomesEight) {
  auto w = MakeWorld();
  float value = 0.0f;
  // Robot 0 stands for no maker. An energy of 240 gives (240 + 41) / 40 = 7 whole cycles, so the
  // shot is still alive at age 7.
  SpawnShot(*w, 100, 100, 10, 0, kShotDecorative, 0, value, 240.0f, 0);
  for (int cycle = 1; cycle <= 7; ++cycle) {
    UpdateShots(*w);
    EXPECT_EQ(w->ShotArray[1].exists, kTrue) << cycle;
  }
  UpdateShots(*w);
  EXPECT_EQ(w->ShotArray[1].exists, kFalse);
  // It moves in the update that removes it too: 100 + 8 x 10 = 180.
  EXPECT_FLOAT_EQ(w->ShotArray[1].position.x, 180.0f);
}

// ---- the free-slot search and growth ----

TEST(ShotTable, FreeSlotSearchWrapsAndGrowsByATenth) {
  auto w = MakeWorld();
  for (int32_t i = 1; i <= 50; ++i) w->ShotArray[i].exists = kTrue;
  w->ShotArray[3].exists = kFalse;
  // Starting at 49, the search passes 49 and 50, wraps to 1 and finds 3, which it remembers as the
  // next starting point.
  w->ShotSearchStart = 49;
  EXPECT_EQ(FirstFreeShot(*w), 3);
  EXPECT_EQ(w->ShotSearchStart, 3);

  w->ShotArray[3].exists = kTrue;
  // A full table is reported as one slot past the end. That slot does not exist until NewShot has
  // grown the table from 50 by a tenth to 55.
  EXPECT_EQ(FirstFreeShot(*w), 51);  // full
  int16_t n = AddRobot(*w, 1000, 1000);
  EXPECT_EQ(NewShot(*w, n, -1, 1, 1.0f), 51);
  EXPECT_EQ(w->ShotArrayBound, 55);
  EXPECT_EQ(w->ShotArray.size(), 56u);
  EXPECT_EQ(w->ShotSearchStart, 50);
  EXPECT_EQ(NewShot(*w, n, -1, 1, 1.0f), 52);
}

TEST(ShotTable, TinyTableStillGrows) {
  auto w = MakeWorld();
  w->ShotArray.assign(2, Shot{});
  w->ShotArrayBound = 1;
  w->ShotSearchStart = 1;
  int16_t n = AddRobot(*w, 1000, 1000);
  EXPECT_EQ(NewShot(*w, n, -1, 1, 1.0f), 1);
  // A tenth of 1 is 0 in whole numbers, so growth must be at least one slot, or this shot would
  // have no place.
  EXPECT_EQ(NewShot(*w, n, -1, 1, 1.0f), 2);
  EXPECT_EQ(w->ShotArrayBound, 2);
  EXPECT_EQ(w->ShotArray.size(), 3u);
}

// ---- compaction ----

TEST(ShotTable, CompactionFigures) {
  struct Case { int32_t bound, live, newBound, searchStart; };
  // Compaction needs more than 100 slots and less than 70 % in use. The new bound is the live
  // count plus a tenth, 120 + 12 = 132, but at least 100: 89 live shots would give 97. The search
  // then starts at the last live slot, or at 1 when there is none. A search start of -1 marks
  // tables that stay as they are.
  const Case cases[] = {
      {200, 120, 132, 120}, {200, 90, 99, 90}, {200, 89, 100, 89}, {200, 0, 100, 1},
      {100, 10, 100, -1},  // never compacted
      {200, 140, 200, -1},  // 70 % in use: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.live);
    auto w = MakeWorld();
    w->ShotArray.assign(static_cast<size_t>(c.bound) + 1, Shot{});
    w->ShotArrayBound = c.bound;
    // An arbitrary start that differs from all the expected ones, so a compaction that forgets to
    // set it is noticed.
    w->ShotSearchStart = 7;
    // live shots in the top slots, in order of their values
    for (int32_t k = 0; k < c.live; ++k) PutShot(*w, c.bound - c.live + 1 + k, 100, 100, 5).value = static_cast<int16_t>(k);
    UpdateShots(*w);
    EXPECT_EQ(w->LiveShotCount, c.live);
    EXPECT_EQ(w->LastShotCount, c.live);
    EXPECT_EQ(w->ShotArrayBound, c.newBound);
    EXPECT_EQ(w->ShotArray.size(), static_cast<size_t>(c.newBound) + 1);
    if (c.searchStart < 0) continue;
    EXPECT_EQ(w->ShotSearchStart, c.searchStart);
    for (int32_t k = 0; k < c.live; ++k) {
      // Compaction must close the gap and keep the order: the shot with value k has to end in slot
      // k + 1.
      ASSERT_EQ(w->ShotArray[k + 1].exists, kTrue);
      EXPECT_EQ(w->ShotArray[k + 1].value, k);
    }
    EXPECT_EQ(CountLive(*w), c.live);
  }
}

TEST(ShotTable, CompactionKeepsShotsMadeBehindThePass) {
  // At the yield before slot 250 the user interface makes 150 shots in slots 1..150, which the
  // pass has already visited: they are not counted, but they must survive the compaction.
  auto w = MakeWorld();
  ScriptedHooks hooks;
  w->hooks = &hooks;
  w->ShotArray.assign(401, Shot{});
  w->ShotArrayBound = 400;
  int16_t n = AddRobot(*w, 100, 100);
  hooks.onYield = [&] {
    // The search is sent back to the start so that the new shots fill slots 1 to 150, behind the
    // pass.
    w->ShotSearchStart = 1;
    for (int k = 0; k < 150; ++k) NewShot(*w, n, kShotDecorative, 0, 50.0f);
    hooks.onYield = nullptr;
  };
  UpdateShots(*w);
  EXPECT_EQ(w->LiveShotCount, 0);
  // A count of 0 alone would give a bound of 100 and cut off 50 shots. The bound must follow the
  // shots really found.
  EXPECT_EQ(w->ShotArrayBound, 150);
  EXPECT_EQ(CountLive(*w), 150);
}

TEST(ShotTable, CompactionReattachesHeldVirusesToTheirMakers) {
  auto w = MakeWorld();
  w->ShotArray.assign(201, Shot{});
  w->ShotArrayBound = 200;
  int16_t holder = AddRobot(*w, 100, 100);
  int16_t gone = AddRobot(*w, 300, 100);
  int16_t other = AddRobot(*w, 500, 100);
  auto putStored = [&](int32_t slot, int16_t maker) {
    Shot& s = PutShot(*w, slot, 2000, 2000, kShotVirus);
    s.stored = kTrue;
    s.shooter = maker;
  };
  // The robot holds its virus by slot number, and the shot names its maker. When the shot moves
  // from slot 150 to 1, the robot's number has to follow.
  putStored(150, holder);
  w->RobotArray[holder].virusShot = 150;
  putStored(160, gone);
  w->RobotArray[gone].virusShot = 160;
  w->RobotArray[gone].exist = kFalse;
  putStored(170, other);
  w->RobotArray[other].virusShot = 12;  // holds another shot: this one belongs to nobody
  PutShot(*w, 180, 2000, 2000, 5);

  UpdateShots(*w);
  EXPECT_EQ(w->ShotArrayBound, 100);
  EXPECT_EQ(w->RobotArray[holder].virusShot, 1);
  EXPECT_EQ(w->ShotArray[1].stored, kTrue);
  EXPECT_EQ(w->ShotArray[1].exists, kTrue);
  // The maker is gone, so the virus is dropped, yet it keeps its place in the copy. That is why
  // the ordinary shot from slot 180 lands in slot 4 and not in 2.
  EXPECT_EQ(w->ShotArray[2].exists, kFalse);  // given up, still copied
  EXPECT_EQ(w->ShotArray[3].exists, kFalse);
  EXPECT_EQ(w->RobotArray[other].virusShot, 12);
  EXPECT_EQ(w->ShotArray[4].exists, kTrue);
  EXPECT_EQ(w->ShotArray[4].kind, 5);
}

// ---- the update: impacts of information shots, decay, offspring, flashes ----

struct Scene {
  std::unique_ptr<World> w = MakeWorld();
  int16_t shooter = 0;
  int16_t target = 0;
  Scene() {
    shooter = AddRobot(*w, 5000, 5000);
    target = AddRobot(*w, 1000, 1000);
    w->RobotArray[target].age = 10;
  }
  // A shot of the shooter lying inside the target, hit with fraction 0 in the next update.
  Shot& Hit(int16_t kind, int16_t value, float range = 10.0f) {
    Shot& s = PutShot(*w, 1, 1010, 1000, kind, range);
    s.shooter = shooter;
    s.value = value;
    s.velocity = VectorSet(5.0f, 0.0f);
    s.fromspecies = "shooter.txt";
    return s;
  }
  Robot& T() { return w->RobotArray[target]; }
};

TEST(UpdateShots, InformationShotsWriteTheirCell) {
  struct Case { int16_t kind, value, cell, written; };
  // Kind 1050 is folded to cell 50. Cells 312, 313 and 824 receive 100 whatever the value, and 826
  // takes the value up to 100. Cell 340 is not written, though the shot still counts as a hit and
  // flashes.
  const Case cases[] = {{50, 7, 50, 7}, {1050, 7, 50, 7}, {313, -9, 313, 100}, {312, 3, 312, 100},
                        {824, 3, 824, 100}, {826, 500, 826, 100}, {826, 50, 826, 50}, {340, 9, 340, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Scene sc;
    sc.Hit(c.kind, c.value);
    UpdateShots(*sc.w);
    EXPECT_EQ(sc.T().mem[c.cell], c.written);
    EXPECT_EQ(sc.w->ShotArray[1].flash, kTrue);
    EXPECT_EQ(sc.w->ShotArray[1].kind, c.cell);
    EXPECT_EQ(CountLive(*sc.w), 1);  // no poison answer
  }
}

TEST(UpdateShots, PoisonAnswersAnInformationShot) {
  Scene sc;
  sc.T().poison = 200.0f;  // at least half the shot's energy (400 / 2)
  sc.Hit(50, 7);
  UpdateShots(*sc.w);
  // The answer replaces the effect of the shot: the cell stays unwritten.
  EXPECT_EQ(sc.T().mem[50], 0);
  EXPECT_FLOAT_EQ(sc.T().poison, 20.0f);  // 200 - 0.9 x 200
  EXPECT_FLOAT_EQ(sc.T().waste, 20.0f);
  EXPECT_EQ(sc.T().mem[cells::kPoison], 20);
  const Shot& p = sc.w->ShotArray[2];
  ASSERT_EQ(p.exists, kTrue);
  EXPECT_EQ(p.kind, kShotPoison);
  EXPECT_EQ(p.shooter, sc.target);
  EXPECT_EQ(p.value, 200);
  EXPECT_EQ(p.color, kColorYellow);
  EXPECT_FLOAT_EQ(p.range, 11.0f);  // round(400 + 41) / 40
  EXPECT_FLOAT_EQ(p.velocity.x, -5.0f);
  // slot 2 comes after slot 1, so the same pass already moved it
  EXPECT_FLOAT_EQ(p.position.x, 1010.0f - 5.0f);
}

TEST(UpdateShots, FlashedShotMovesOnceMoreAndGoesAtTheNextUpdate) {
  Scene sc;
  sc.Hit(50, 7);
  UpdateShots(*sc.w);
  // A hit sets the flash and leaves the shot in the table for one more cycle, so it can still be
  // seen. It moves by 5 and ages in the same update.
  EXPECT_EQ(sc.w->ShotArray[1].exists, kTrue);
  EXPECT_FLOAT_EQ(sc.w->ShotArray[1].position.x, 1015.0f);
  EXPECT_EQ(sc.w->ShotArray[1].age, 1);
  UpdateShots(*sc.w);
  EXPECT_EQ(sc.w->ShotArray[1].exists, kFalse);
  EXPECT_EQ(sc.w->ShotArray[1].flash, kFalse);
  EXPECT_EQ(sc.w->LiveShotCount, 0);
}

TEST(UpdateShots, ParentsShotsSpareOffspringInTheirFirstTwoCycles) {
  for (int32_t age : {0, 1, 2}) {
    Scene sc;
    // Parenthood is decided by comparing the target's par with the shooter's uniqueId, not by slot
    // numbers. At ages 0 and 1 the shot passes through without flashing; at 2 it hits like any
    // other.
    sc.w->RobotArray[sc.shooter].uniqueId = 77;
    sc.T().par = 77;
    sc.T().age = age;
    sc.Hit(50, 7);
    UpdateShots(*sc.w);
    EXPECT_EQ(sc.T().mem[50], age >= 2 ? 7 : 0) << age;
    EXPECT_EQ(sc.w->ShotArray[1].flash, age >= 2 ? kTrue : kFalse) << age;
  }
}

TEST(UpdateShots, DecayBeforeImpact) {
  // Energy shot of energy 100 at age 5 of range 10: factor atan(40 x 0.5 - 40) / atan(-40).
  Scene sc;
  Shot& s = sc.Hit(kShotEnergy, 100);
  s.nrg = 100.0f;
  s.age = 5;
  // The factor is about 0.984, so about 98.4 of the 100 arrives and 95 % of that, about 93.5, is
  // gained. If the impact came before the decay, the target would gain 95.
  const float factor = std::atan(-20.0f) / std::atan(-40.0f);
  UpdateShots(*sc.w);
  EXPECT_FLOAT_EQ(sc.w->ShotArray[1].nrg, 100.0f * factor);
  EXPECT_FLOAT_EQ(sc.T().nrg, 1000.0f + 0.95f * (100.0f * factor));

  // Range 0: the factor is 0 at age 0.
  Scene zero;
  Shot& z = zero.Hit(kShotEnergy, 100, 0.0f);
  z.nrg = 100.0f;
  UpdateShots(*zero.w);
  EXPECT_EQ(zero.w->ShotArray[1].nrg, 0.0f);

  // Kept energy: energy shots skip the decay and never age.
  Scene kept;
  kept.w->SimOpts.DontDecayNrgShots = kTrue;
  Shot& k = kept.Hit(kShotEnergy, 100);
  k.nrg = 100.0f;
  k.age = 5;
  UpdateShots(*kept.w);
  EXPECT_FLOAT_EQ(kept.w->ShotArray[1].nrg, 100.0f);
  EXPECT_EQ(kept.w->ShotArray[1].age, 5);
}

TEST(UpdateShots, KeptEnergyShotsNeverExpireOtherKindsDo) {
  auto w = MakeWorld();
  w->SimOpts.DontDecayNrgShots = kTrue;
  PutShot(*w, 1, 100, 100, kShotEnergy, 2.0f);
  PutShot(*w, 2, 100, 100, kShotWaste, 2.0f);
  // With a range of 2, five updates are more than enough to end an ordinary shot. The energy shot
  // stays because its age stays at 0.
  for (int k = 0; k < 5; ++k) UpdateShots(*w);
  EXPECT_EQ(w->ShotArray[1].exists, kTrue);
  EXPECT_EQ(w->ShotArray[1].age, 0);
  EXPECT_EQ(w->ShotArray[2].exists, kFalse);
}

TEST(UpdateShots, FoldedKindsAndTheEnergyHistory) {
  // -9 acts as an energy shot and is kept as -2; the energy ring collects energy shots.
  Scene sc;
  Shot& s = sc.Hit(-9, 100);
  s.nrg = 100.0f;
  s.age = 0;
  s.range = 1.0f;
  UpdateShots(*sc.w);
  // Negative kinds are folded by seven, -9 + 7 = -2, at the impact and after the energy has been
  // added up. That is why the history shows 0 for this update.
  EXPECT_EQ(sc.w->ShotArray[1].kind, kShotEnergy);
  EXPECT_FLOAT_EQ(sc.T().nrg, 1095.0f);
  EXPECT_EQ(sc.w->EnergyHistory[sc.w->EnergyHistoryIndex], 0);  // kind was -9 when counted

  PutShot(*sc.w, 3, 9000, 9000, kShotEnergy).nrg = 250.4f;
  UpdateShots(*sc.w);
  // The shot in slot 1 now counts as an energy shot, but it has flashed and goes in this update.
  // Only the 250.4 of slot 3 is added, stored as a whole number.
  EXPECT_EQ(sc.w->EnergyHistory[sc.w->EnergyHistoryIndex], 250);
}

TEST(UpdateShots, StoredAndDecorativeShotsHitNothing) {
  Scene sc;
  Shot& s = sc.Hit(50, 7);
  // Both shots lie within the target's radius, so nothing but the stored flag and the decorative
  // kind prevents a hit.
  s.stored = kTrue;
  PutShot(*sc.w, 2, 1000, 1000, kShotDecorative);
  UpdateShots(*sc.w);
  EXPECT_EQ(sc.T().mem[50], 0);
  EXPECT_EQ(sc.w->ShotArray[1].flash, kFalse);
  EXPECT_EQ(sc.w->ShotArray[1].age, 0);  // stored shots do not age
  EXPECT_FLOAT_EQ(sc.w->ShotArray[1].position.x, 1015.0f);  // but drift
  EXPECT_EQ(sc.w->ShotArray[2].flash, kFalse);
}

TEST(UpdateShots, YieldsBeforeEveryTwoHundredAndFiftiethSlot) {
  auto w = MakeWorld();
  ScriptedHooks hooks;
  int yields = 0;
  hooks.onYield = [&] { ++yields; };
  w->hooks = &hooks;
  w->ShotArray.assign(601, Shot{});
  w->ShotArrayBound = 600;
  UpdateShots(*w);
  // The pass over 600 slots yields before slots 250 and 500; slot 750 would be the next.
  EXPECT_EQ(yields, 2);
}

}  // namespace
