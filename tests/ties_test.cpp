/*
 * Exercises the tie engine on small worlds built by hand. A test places robots with AddRobot,
 * joins them, writes command cells in a robot's mem, makes an engine call such as UpdateTies, and
 * then reads robot fields and cells at both ends. Each end of a tie keeps its own record, numbered
 * from slot 1, and a partner of 0 marks an empty slot. The random draws are scripted, so a draw
 * must be pushed before the call that uses it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/random.h"
#include "engine/robot_table.h"
#include "engine/ties.h"
#include "model/world.h"

namespace {

using namespace engine;

// Indices into a robot's mem, where DNA leaves commands and reads senses. Two of them, kTrefBody
// and kTrefBodyWord, receive the same partner value but behave differently once the tie is gone,
// as PartnerSensesAndTheirClearing checks.
constexpr int kKills = 220, kTie = 330, kTrefBody = 437, kTieAng = 450, kTieLoc = 452,
              kTieVal = 453, kTiePres = 454, kTieNum = 455, kNumTies = 466, kDelTie = 467,
              kFixAng = 468, kMulti = 470, kTrefNrg = 464, kTrefBodyWord = 472, kTrefShell = 449,
              kPoison = 827, kPLoc = 834, kShareNrg = 830;

// Returns the array index, not a reference, because the tie calls take indices. The defaults
// matter to expected values further down: 1000 energy, 1000 body, radius 60 and age 5.
int16_t AddRobot(World& w, float x, float y, float nrg = 1000.0f, float body = 1000.0f) {
  int16_t n = AllocateRobot(w);
  Robot& r = w.RobotArray[n];
  r.exist = kTrue;
  r.pos = VectorSet(x, y);
  r.nrg = nrg;
  r.body = body;
  r.radius = 60.0f;
  r.age = 5;
  r.FName = "a.txt";
  return n;
}

// The uniform value that makes Random(2, 92) return s.
float DrawFor(int s) { return (static_cast<float>(s - 2) + 0.5f) / 91.0f; }

// Scripts the highest draw, 92, so that slime below that value cannot stop the tie and a refusal
// must have another cause. DrawFor(92) is 90.5 / 91; times 91 and cut to a whole number it gives
// 90, plus 2 is 92. The added half keeps float rounding away from a step.
void Tie(World& w, int16_t a, int16_t b, int16_t port = 1) {
  w.rng.scripted.push_back(DrawFor(92));
  MakeTie(w, a, b, 1000, -20, port);
}

// Two limits are tested apart: at 500 both hold, at 560 the command reaches but the tie does not
// hold, at 620 the command does not reach. The cost is 10 * 1: the made tie takes 5 of it, the
// failed attempt the full 10, and the target out of reach nothing. Slime falls from 30 to 10
// whenever the target is in reach, tie or no tie.
TEST(Ties, TieCommandReachAndMakeTieLimitBothCostSlimeAndEnergy) {
  struct Case {
    float gap;
    bool made;
    float wantNrg;
  };
  // Radius 60 each: the command reaches 600 apart, the tie holds up to 1.5 * 360 = 540.
  const Case cases[] = {{500.0f, true, 995.0f}, {560.0f, false, 990.0f}, {620.0f, false, 1000.0f}};
  for (const Case& c : cases) {
    World w;
    w.SimOpts.Costs[TieFormationCost] = 10.0f;
    w.SimOpts.Costs[CostX] = 1.0f;
    int16_t a = AddRobot(w, 1000.0f, 1000.0f);
    int16_t b = AddRobot(w, 1000.0f + c.gap, 1000.0f);
    w.RobotArray[b].slime = 30.0f;
    w.RobotArray[a].lastSeen = b;
    w.RobotArray[a].mem[kTie] = 7;
    w.rng.scripted.push_back(DrawFor(50));
    // Needs lastSeen as the target and a nonzero kTie cell, whose value becomes the tie's number.
    // The cell is cleared in all three cases, so a failed command is not repeated by itself.
    HandleTieCommand(w, a);
    const Robot& ra = w.RobotArray[a];
    const Robot& rb = w.RobotArray[b];
    EXPECT_EQ(ra.mem[kTie], 0);
    EXPECT_EQ(ra.ties[1].partner > 0, c.made) << c.gap;
    EXPECT_FLOAT_EQ(ra.nrg, c.wantNrg) << c.gap;
    EXPECT_FLOAT_EQ(rb.slime, c.gap < 600.0f ? 10.0f : 30.0f) << c.gap;
    // The two ends differ: the maker's record carries the commanded number 7 and is active, while
    // the target's is passive and numbered by its slot. kTiePres follows the local number, hence 7
    // on one side and 1 on the other.
    if (c.made) {
      EXPECT_FLOAT_EQ(ra.ties[1].length, 500.0f);
      EXPECT_EQ(ra.ties[1].id, 7);
      EXPECT_EQ(ra.ties[1].countdown, -20);
      EXPECT_EQ(ra.ties[1].passive, kFalse);
      EXPECT_EQ(ra.mem[kTiePres], 7);
      EXPECT_EQ(ra.mem[kNumTies], 1);
      EXPECT_EQ(rb.ties[1].partner, a);
      EXPECT_EQ(rb.ties[1].id, 1);  // its slot number at the target
      EXPECT_EQ(rb.ties[1].passive, kTrue);
      EXPECT_EQ(rb.mem[kTiePres], 1);
      EXPECT_EQ(ra.mem[kTrefNrg], 1000);  // the partner senses are filled at once
    }
  }
}

TEST(Ties, SlimeFullSlotsAndDeadTargetsPreventTies) {
  struct Case {
    float slime;
    int draw;
    bool made;
  };
  // The draw has to reach the slime value: 50 against 50 ties, 49 against 50 does not. Slime of 93
  // lies above the highest possible draw of 92, so no draw gets through. The gap of 300 stays
  // within the limit of 400 passed below, so distance plays no part.
  const Case cases[] = {{50.0f, 50, true}, {50.0f, 49, false}, {93.0f, 92, false}};
  for (const Case& c : cases) {
    World w;
    int16_t a = AddRobot(w, 1000.0f, 1000.0f);
    int16_t b = AddRobot(w, 1300.0f, 1000.0f);
    w.RobotArray[b].slime = c.slime;
    w.rng.scripted.push_back(DrawFor(c.draw));
    MakeTie(w, a, b, 400, -20, 1);
    EXPECT_EQ(w.RobotArray[a].ties[1].partner == b, c.made) << c.draw;
  }

  World w;
  int16_t a = AddRobot(w, 1000.0f, 1000.0f);
  int16_t full = AddRobot(w, 1300.0f, 1000.0f);
  // Nine ties fill slots 1 to 9 of the target. The makers stand 300 to 380 away, well within the
  // limit of 1000 that Tie passes.
  for (int i = 0; i < 9; ++i) Tie(w, AddRobot(w, 1300.0f, 1300.0f + 10.0f * i), full);
  ASSERT_EQ(w.RobotArray[full].ties[9].partner > 0, true);
  // The tenth tie must fail at both ends: a record left at the maker alone would point to a
  // partner that knows nothing of it.
  Tie(w, a, full);
  EXPECT_EQ(w.RobotArray[a].ties[1].partner, 0);
  EXPECT_EQ(w.RobotArray[full].ties[10].partner, 0);

  int16_t gone = AddRobot(w, 900.0f, 1000.0f);
  w.RobotArray[gone].exist = kFalse;
  Tie(w, a, gone);
  EXPECT_EQ(w.RobotArray[a].ties[1].partner, 0);
}

TEST(Ties, DeletingKeepsTheListWithoutGaps) {
  World w;
  int16_t a = AddRobot(w, 1000.0f, 1000.0f);
  int16_t b = AddRobot(w, 1200.0f, 1000.0f);
  int16_t c = AddRobot(w, 1000.0f, 1200.0f);
  int16_t d = AddRobot(w, 800.0f, 1000.0f);
  Tie(w, a, b, 5);
  Tie(w, a, c, 7);
  Tie(w, a, d, 9);
  EXPECT_EQ(w.RobotArray[a].mem[kTiePres], 9);
  // Removes the middle one of three ties. The tie to d moves from slot 3 to slot 2 and takes its
  // number 9 along, so code that walks the list may stop at the first partner of 0. The partner's
  // own record goes in the same call.
  DeleteTie(w, a, c);
  const Robot& ra = w.RobotArray[a];
  EXPECT_EQ(ra.ties[1].partner, b);
  EXPECT_EQ(ra.ties[2].partner, d);
  EXPECT_EQ(ra.ties[2].id, 9);
  EXPECT_EQ(ra.ties[3].partner, 0);
  EXPECT_EQ(ra.numties, 2.0f);
  EXPECT_EQ(ra.mem[kNumTies], 2);
  EXPECT_EQ(w.RobotArray[c].ties[1].partner, 0);

  // Deleting the latest tie moves tiepres to the tie below it.
  DeleteTie(w, a, d);
  // Only the tie to b is left, and its number is 5.
  EXPECT_EQ(w.RobotArray[a].mem[kTiePres], 5);

  // A partner that is gone: the remaining end is removed all the same.
  w.RobotArray[b].exist = kFalse;
  DeleteAllTies(w, a);
  EXPECT_EQ(w.RobotArray[a].ties[1].partner, 0);
  EXPECT_EQ(w.RobotArray[a].numties, 0.0f);
}

// The two ties numbered 5 stand on both sides of number 7. Removing the first shifts the others
// down while the list is being worked through, so the tie to d must still be found after it has
// moved from slot 3 to slot 2.
TEST(Ties, DeltieRemovesEveryTieWithThatNumber) {
  World w;
  int16_t a = AddRobot(w, 1000.0f, 1000.0f);
  int16_t b = AddRobot(w, 1200.0f, 1000.0f);
  int16_t c = AddRobot(w, 1000.0f, 1200.0f);
  int16_t d = AddRobot(w, 800.0f, 1000.0f);
  Tie(w, a, b, 5);
  Tie(w, a, c, 7);
  Tie(w, a, d, 5);
  w.RobotArray[a].mem[kDelTie] = 5;
  UpdateTies(w, a);
  const Robot& ra = w.RobotArray[a];
  EXPECT_EQ(ra.ties[1].partner, c);
  EXPECT_EQ(ra.ties[2].partner, 0);
  EXPECT_EQ(ra.mem[kDelTie], 0);
  EXPECT_EQ(w.RobotArray[b].ties[1].partner, 0);
  EXPECT_EQ(w.RobotArray[d].ties[1].partner, 0);

  // Losing the last tie ends the multibot.
  w.RobotArray[a].multibot = kTrue;
  w.RobotArray[a].mem[kMulti] = 1;
  DeleteTie(w, a, c);
  UpdateTies(w, a);
  EXPECT_EQ(w.RobotArray[a].multibot, kFalse);
  EXPECT_EQ(w.RobotArray[a].mem[kMulti], 0);
}

TEST(Ties, EnergyTransfersThroughATie) {
  struct Case {
    int16_t val;
    float nrg, partnerNrg, partnerPoison;
    float wantNrg, wantBody, wantWaste;        // of the robot
    float wantPNrg, wantPBody, wantPWaste;     // of the partner
  };
  const Case cases[] = {
      // Gives at most its own energy: 300 of 500; the partner gets 70 %, 2.9 % body, 1 % waste.
      {500, 300.0f, 1000.0f, 0.0f, 0.0f, 1000.0f, 0.0f, 1210.0f, 1008.7f, 3.0f},
      // Takes at most a tenth of its body.
      {-500, 1000.0f, 1000.0f, 0.0f, 1070.0f, 1002.9f, 1.0f, 900.0f, 1000.0f, 0.0f},
      // Poisoned instead: the partner holds more than a quarter of the request.
      {-100, 1000.0f, 1000.0f, 30.0f, 1000.0f, 1000.0f, 0.0f, 1000.0f, 1000.0f, 0.0f},
  };
  for (const Case& c : cases) {
    World w;
    int16_t a = AddRobot(w, 1000.0f, 1000.0f, c.nrg);
    int16_t b = AddRobot(w, 1200.0f, 1000.0f, c.partnerNrg);
    w.RobotArray[b].poison = c.partnerPoison;
    w.RobotArray[b].FName = "b.txt";
    w.RobotArray[b].mem[kPLoc] = 1005;
    Tie(w, a, b, 3);
    Robot& ra = w.RobotArray[a];
    // kTieNum picks the tie by its number, kTieLoc -1 means energy, and the sign of kTieVal gives
    // the direction: positive gives, negative takes. For -500 the limit is a tenth of 1000 body,
    // so 100 leaves the partner and 70 energy, 2.9 body and 1 waste arrive.
    ra.mem[kTieNum] = 3;
    ra.mem[kTieLoc] = -1;
    ra.mem[kTieVal] = c.val;
    UpdateTies(w, a);
    const Robot& rb = w.RobotArray[b];
    EXPECT_NEAR(ra.nrg, c.wantNrg, 1e-3) << c.val;
    EXPECT_NEAR(ra.body, c.wantBody, 1e-3) << c.val;
    EXPECT_NEAR(ra.waste, c.wantWaste, 1e-4) << c.val;
    EXPECT_NEAR(rb.nrg, c.wantPNrg, 1e-3) << c.val;
    EXPECT_NEAR(rb.body, c.wantPBody, 1e-3) << c.val;
    EXPECT_NEAR(rb.waste, c.wantPWaste, 1e-4) << c.val;
    // The three command cells are cleared in every case, also when the attempt ended in poisoning;
    // otherwise the next update would carry out the transfer again.
    EXPECT_EQ(ra.mem[kTieLoc], 0);
    EXPECT_EQ(ra.mem[kTieVal], 0);
    EXPECT_EQ(ra.mem[kTieNum], 0);
    EXPECT_EQ(ra.ties[1].transferflag, kTrue);
    // A request of 100 sets the quarter at 25, and the partner holds 30. The taker is poisoned for
    // 25, 5 remains, and the partner's cell shows it. No energy moves. The location 1005 arrives
    // as 5.
    if (c.partnerPoison > 0.0f) {
      EXPECT_EQ(ra.poisoned, kTrue);
      EXPECT_FLOAT_EQ(ra.poisonTime, 25.0f);
      EXPECT_EQ(ra.poisonLoc, 5);
      EXPECT_FLOAT_EQ(rb.poison, 5.0f);
      EXPECT_EQ(rb.mem[kPoison], 5);
    }
  }

  // Draining a partner below zero kills it and counts for the taker. Shots may have counted
  // past the tie's limit of 32000; the cell then shows its largest value.
  struct Kill { int32_t before, after; int16_t cell; };
  for (const Kill& k : {Kill{0, 1, 1}, Kill{40000, 40000, 32767}}) {
    World w;
    int16_t a = AddRobot(w, 1000.0f, 1000.0f);
    int16_t b = AddRobot(w, 1200.0f, 1000.0f, 50.0f);
    Tie(w, a, b, 3);
    w.RobotArray[a].kills = k.before;
    w.RobotArray[b].nrg = -1.0f;
    // kTieNum is left unset here: for UpdateTies the number in kTiePres is enough to select the
    // tie. WriteTiedMemory is stricter, see MemoryWritesSelectByTienumOnly.
    w.RobotArray[a].mem[kTiePres] = 3;
    w.RobotArray[a].mem[kTieLoc] = -1;
    w.RobotArray[a].mem[kTieVal] = -100;
    UpdateTies(w, a);
    EXPECT_EQ(w.RobotArray[b].dead, kTrue) << k.before;
    EXPECT_EQ(w.RobotArray[a].kills, k.after) << k.before;
    EXPECT_EQ(w.RobotArray[a].mem[kKills], k.cell) << k.before;
  }
}

// The steps run on one pair of robots, so each expected value builds on the step before: the
// partner's body goes from 1000 to 950 and then, with a tenth of 200 taken, to 930.
TEST(Ties, BodyVenomAndWasteTransfers) {
  World w;
  int16_t a = AddRobot(w, 1000.0f, 1000.0f);
  int16_t b = AddRobot(w, 1200.0f, 1000.0f);
  Tie(w, a, b, 2);
  Robot& ra = w.RobotArray[a];
  Robot& rb = w.RobotArray[b];

  // Taking body within a tenth of the own body takes the amount asked for.
  ra.mem[kTieNum] = 2;
  ra.mem[kTieLoc] = -6;
  ra.mem[kTieVal] = -50;
  UpdateTies(w, a);
  EXPECT_FLOAT_EQ(rb.body, 950.0f);
  EXPECT_FLOAT_EQ(ra.nrg, 1050.0f);
  EXPECT_FLOAT_EQ(ra.body, 1000.0f + 0.89f * 50.0f);

  // A larger request is cut to the tenth.
  ra.body = 200.0f;
  ra.mem[kTieNum] = 2;
  ra.mem[kTieLoc] = -6;
  ra.mem[kTieVal] = -250;
  UpdateTies(w, a);
  EXPECT_FLOAT_EQ(rb.body, 930.0f);

  // Venom paralyses the partner at vloc with venval.
  ra.venom = 40.0f;
  ra.mem[835] = 1200;  // vloc, lowered to 999
  ra.mem[836] = 77;
  ra.mem[kTieNum] = 2;
  ra.mem[kTieLoc] = -3;
  ra.mem[kTieVal] = 90;  // at most its venom
  UpdateTies(w, a);
  EXPECT_EQ(rb.paralyzed, kTrue);
  EXPECT_FLOAT_EQ(rb.paralyzeTime, 40.0f);
  EXPECT_EQ(rb.paralyzeLoc, 999);
  EXPECT_EQ(ra.mem[835], 999);
  EXPECT_EQ(rb.paralyzeVal, 77);
  EXPECT_FLOAT_EQ(ra.venom, 0.0f);
  EXPECT_EQ(ra.mem[825], 0);

  // Taking waste: all of the partner's when it has less than asked, plus pwaste for both rules.
  rb.waste = 30.0f;
  ra.waste = 0.0f;
  ra.mem[kTieNum] = 2;
  ra.mem[kTieLoc] = -4;
  ra.mem[kTieVal] = -100;
  UpdateTies(w, a);
  EXPECT_FLOAT_EQ(ra.waste, 30.0f);
  EXPECT_FLOAT_EQ(rb.waste, 0.0f);
  EXPECT_FLOAT_EQ(rb.pwaste, 3.0f + 100.0f);
}

TEST(Ties, MemoryWritesSelectByTienumOnly) {
  World w;
  int16_t a = AddRobot(w, 1000.0f, 1000.0f);
  int16_t b = AddRobot(w, 1200.0f, 1000.0f);
  Tie(w, a, b, 7);
  Robot& ra = w.RobotArray[a];
  // Makes sure that kTiePres does name the tie, so that the write refused below can only be due to
  // the missing kTieNum. The refused command stays in its cells and goes through once kTieNum is
  // set.
  ASSERT_EQ(ra.mem[kTiePres], 7);
  ra.mem[kTieLoc] = 5;
  ra.mem[kTieVal] = 123;
  WriteTiedMemory(w, a);
  EXPECT_EQ(w.RobotArray[b].mem[5], 0);
  EXPECT_EQ(ra.mem[kTieLoc], 5);

  ra.mem[kTieNum] = 7;
  WriteTiedMemory(w, a);
  EXPECT_EQ(w.RobotArray[b].mem[5], 123);
  EXPECT_EQ(ra.mem[kTieLoc], 0);
  EXPECT_EQ(ra.mem[kTieVal], 0);
  EXPECT_EQ(ra.ties[1].memoryflag, kTrue);
}

TEST(Ties, HardenedTieCommandsAndBends) {
  World w;
  int16_t a = AddRobot(w, 1000.0f, 1000.0f);
  int16_t b = AddRobot(w, 1200.0f, 1000.0f);
  Tie(w, a, b, 4);
  // Each end is hardened by a call of its own, since each holds its own record.
  BindTie(w, a, 1);
  BindTie(w, b, 1);
  Robot& ra = w.RobotArray[a];
  Robot& rb = w.RobotArray[b];
  EXPECT_EQ(ra.multibot, kTrue);
  EXPECT_EQ(ra.ties[1].kind, 3);
  EXPECT_EQ(ra.ties[1].anglefixed, kTrue);  // the maker's end only
  EXPECT_EQ(rb.ties[1].anglefixed, kFalse);
  EXPECT_FLOAT_EQ(ra.ties[1].length, 200.0f);

  ra.mem[kTieNum] = 4;
  ra.mem[kFixAng] = 700;
  ra.mem[kTieAng] = 150;
  ra.mem[331] = 50;  // stifftie, limited to 40
  UpdateTies(w, a);
  // 700 lies past the half turn of about 628 units, at 200 to a radian, and comes out as -627. The
  // bend and the stiffness reach both ends, the bend with the opposite sign at the partner.
  EXPECT_FLOAT_EQ(ra.ties[1].angle, -627.0f / 200.0f);
  EXPECT_EQ(ra.mem[kFixAng], 32000);
  EXPECT_FLOAT_EQ(ra.ties[1].bend, 1.0f);
  EXPECT_FLOAT_EQ(rb.ties[1].bend, -1.0f);
  EXPECT_EQ(ra.mem[kTieAng], 0);
  EXPECT_FLOAT_EQ(ra.ties[1].springk, 0.05f);
  EXPECT_FLOAT_EQ(rb.ties[1].damping, 0.1f);
  EXPECT_EQ(ra.mem[331], 0);

  // Sharing runs on the active end of a multibot and marks the tie.
  ra.nrg = 1000.0f;
  rb.nrg = 3000.0f;
  ra.mem[kShareNrg] = 50;
  UpdateTies(w, a);
  // Half of 1000 + 3000 is 2000, so 1000 flows in, less one percent: 1000 + 990. The clusterBody
  // checked below is the sum of the two bodies.
  EXPECT_FLOAT_EQ(ra.nrg, 1990.0f);
  EXPECT_EQ(ra.ties[1].shareflag, kTrue);
  EXPECT_EQ(ra.mem[kShareNrg], 0);
  EXPECT_FLOAT_EQ(ra.clusterBody, 2000.0f);
}

TEST(Ties, SharingBalancesWithEachPartnerInTurn) {
  World w;
  int16_t a = AddRobot(w, 1000.0f, 1000.0f, 1000.0f, 5000.0f);
  int16_t b = AddRobot(w, 1200.0f, 1000.0f, 3000.0f);
  int16_t c = AddRobot(w, 1000.0f, 1200.0f, 1000.0f);
  Tie(w, a, b, 1);
  Tie(w, a, c, 2);
  // Set by hand because no tie is hardened here, and sharing runs only in a multibot.
  w.RobotArray[a].multibot = kTrue;
  w.RobotArray[a].mem[kShareNrg] = 50;
  UpdateTies(w, a);
  EXPECT_FLOAT_EQ(w.RobotArray[b].nrg, 2000.0f);
  // Slot order matters. The exchange with b leaves 1990; with c the sum is 2990 and half of it
  // 1495, so 495 is given and one percent of that, 4.95, is paid on top. The robot that shares
  // bears the loss whether it gives or takes.
  EXPECT_NEAR(w.RobotArray[a].nrg, 1990.0f - 495.0f - 4.95f, 1e-3);
  EXPECT_FLOAT_EQ(w.RobotArray[c].nrg, 1495.0f);
}

TEST(Ties, PartnerSensesAndTheirClearing) {
  World w;
  int16_t a = AddRobot(w, 1000.0f, 1000.0f);
  int16_t b = AddRobot(w, 1200.0f, 1000.0f, 700.0f, 1234.0f);
  w.RobotArray[b].shell = 12.5f;
  Tie(w, a, b, 1);
  ReadTie(w, a);
  const Robot& ra = w.RobotArray[a];
  EXPECT_EQ(ra.mem[kTrefNrg], 700);
  EXPECT_EQ(ra.mem[kTrefBody], 1234);
  EXPECT_EQ(ra.mem[kTrefBodyWord], 1234);  // the cell DNA names by the word
  EXPECT_EQ(ra.mem[kTrefShell], 12);
  EXPECT_EQ(ra.mem[465], 6);  // age + 1

  UpdateTieSenses(w, a);
  EXPECT_EQ(ra.mem[451], 200);
  EXPECT_EQ(ra.mem[450], 0);  // straight ahead

  // The reference ra still shows the current state after this. Energy and the word cell drop to 0
  // at the next ReadTie, while kTrefBody and kTrefShell keep their old values, so a nonzero value
  // there does not prove that a tie exists.
  DeleteAllTies(w, a);
  ReadTie(w, a);
  EXPECT_EQ(ra.mem[kTrefNrg], 0);
  EXPECT_EQ(ra.mem[kTrefBodyWord], 0);
  EXPECT_EQ(ra.mem[kTrefBody], 1234);  // keeps its last value
  EXPECT_EQ(ra.mem[kTrefShell], 12);
}

TEST(Ties, LightenColourGoesHalfwayToWhite) {
  EXPECT_EQ(LightenColour(0), 128 + 128 * 256 + 128 * 65536);  // 127.5 rounds to even
  EXPECT_EQ(LightenColour(0xFFFFFF), 0xFFFFFF);
  // The channels are treated separately, lowest byte first: (100 + 255) / 2 = 177.5 gives 178,
  // (201 + 255) / 2 = 228, and the empty third one gives 128.
  EXPECT_EQ(LightenColour(100 + 201 * 256), 178 + 228 * 256 + 128 * 65536);
}

}  // namespace
