#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model/random.h"
#include "engine/robot_table.h"
#include "engine/substances.h"
#include "model/world.h"

namespace {

using namespace engine;

constexpr int kRobAge = 9, kTimer = 12, kBody = 311, kFdBody = 312, kStrBody = 313,
              kSetBoy = 314, kRdBoy = 315, kVTimer = 337, kVShoot = 338, kMkVirus = 335,
              kDnaLen = 336, kGenes = 339, kMkSlime = 820, kSlime = 821, kMkShell = 822,
              kShell = 823, kStrVenom = 824, kVenom = 825, kStrPoison = 826, kPoison = 827,
              kWaste = 828, kShareNrg = 830, kShareSlime = 833, kParalyzed = 837;

int16_t AddRobot(World& w, float nrg = 1000.0f, float body = 1000.0f) {
  int16_t n = AllocateRobot(w);
  Robot& r = w.RobotArray[n];
  r.exist = kTrue;
  r.nrg = nrg;
  r.body = body;
  r.radius = 60.0f;
  return n;
}

void TieTogether(World& w, int16_t a, int16_t b) {
  Robot& ra = w.RobotArray[a];
  Robot& rb = w.RobotArray[b];
  int i = 1;
  while (ra.ties[i].partner > 0) ++i;
  int j = 1;
  while (rb.ties[j].partner > 0) ++j;
  ra.ties[i].partner = b;
  ra.ties[i].partnerslot = static_cast<int16_t>(j);
  rb.ties[j].partner = a;
  rb.ties[j].partnerslot = static_cast<int16_t>(i);
  rb.ties[j].passive = kTrue;
  ra.numties = static_cast<float>(i);
  rb.numties = static_cast<float>(j);
}

TEST(Substances, ShellAndSlimeAreLimitedByEnergyRateAndStock) {
  struct Case {
    int16_t cmd;
    float nrg, shell;
    bool multibot;
    float numties;
    float wantShell, wantNrg, wantWaste;
  };
  // ShellCost 0.1, CostX 1: the making cost is 0.1 per unit plus a tenth per unit of energy.
  const Case cases[] = {
      {500, 1000.0f, 0.0f, false, 0.0f, 100.0f, 980.0f, 10.0f},  // 100 at most a cycle
      {500, 1000.0f, 0.0f, true, 1.0f, 100.0f, 985.0f, 10.0f},   // cost halved, waste not
      {50, 3.0f, 0.0f, false, 0.0f, 30.0f, -3.0f, 3.0f},         // ten per unit of energy
      {-40, 100.0f, 10.0f, false, 0.0f, 0.0f, 98.0f, 1.0f},      // dissolving costs too
      {100, 1000.0f, 31950.0f, false, 0.0f, 32000.0f, 990.0f, 5.0f},
  };
  for (const Case& c : cases) {
    World w;
    w.SimOpts.Costs[ShellCost] = 0.1f;
    w.SimOpts.Costs[CostX] = 1.0f;
    int16_t n = AddRobot(w, c.nrg);
    Robot& r = w.RobotArray[n];
    r.shell = c.shell;
    r.multibot = ToBool16(c.multibot);
    r.numties = c.numties;
    r.mem[kMkShell] = c.cmd;
    ProduceSubstances(w, n);
    EXPECT_FLOAT_EQ(r.shell, c.wantShell) << c.cmd;
    EXPECT_NEAR(r.nrg, c.wantNrg, 1e-3) << c.cmd;
    EXPECT_NEAR(r.waste, c.wantWaste, 1e-4) << c.cmd;
    EXPECT_EQ(r.mem[kMkShell], 0);
    EXPECT_EQ(r.mem[kShell], static_cast<int16_t>(std::nearbyint(c.wantShell)));
  }

  // Slime follows the same rule with its own cells and cost.
  World w;
  w.SimOpts.Costs[SlimeCost] = 1.0f;
  w.SimOpts.Costs[CostX] = 2.0f;
  int16_t n = AddRobot(w, 1000.0f);
  w.RobotArray[n].mem[kMkSlime] = 30;
  ProduceSubstances(w, n);
  EXPECT_FLOAT_EQ(w.RobotArray[n].slime, 30.0f);
  EXPECT_FLOAT_EQ(w.RobotArray[n].nrg, 1000.0f - 3.0f - 60.0f);
  EXPECT_EQ(w.RobotArray[n].mem[kSlime], 30);

  // Without energy nothing is made and the command waits.
  World z;
  int16_t m = AddRobot(z, 0.0f);
  z.RobotArray[m].mem[kMkShell] = 10;
  ProduceSubstances(z, m);
  EXPECT_EQ(z.RobotArray[m].shell, 0.0f);
  EXPECT_EQ(z.RobotArray[m].mem[kMkShell], 10);
}

TEST(Substances, VenomAndPoisonEachMakeTheirOwn) {
  World w;
  w.SimOpts.Costs[VenomCost] = 0.1f;
  w.SimOpts.Costs[PoisonCost] = 0.5f;
  w.SimOpts.Costs[CostX] = 1.0f;
  int16_t n = AddRobot(w, 20.0f);
  w.RobotArray[n].mem[kStrVenom] = 50;
  ProduceSubstances(w, n);
  Robot& r = w.RobotArray[n];
  EXPECT_FLOAT_EQ(r.venom, 20.0f);  // at most the energy
  EXPECT_FLOAT_EQ(r.nrg, -2.0f);    // 20 plus the cost of 2
  EXPECT_FLOAT_EQ(r.waste, 2.0f);
  EXPECT_EQ(r.mem[kVenom], 20);
  EXPECT_EQ(r.mem[kStrVenom], 0);

  int16_t m = AddRobot(w, 1000.0f);
  w.RobotArray[m].multibot = kTrue;  // no sharing of the cost for toxins
  w.RobotArray[m].numties = 3.0f;
  w.RobotArray[m].mem[kStrPoison] = 30;
  ProduceSubstances(w, m);
  EXPECT_FLOAT_EQ(w.RobotArray[m].poison, 30.0f);
  EXPECT_FLOAT_EQ(w.RobotArray[m].venom, 0.0f);
  EXPECT_FLOAT_EQ(w.RobotArray[m].nrg, 1000.0f - 30.0f - 15.0f);
  EXPECT_EQ(w.RobotArray[m].mem[kPoison], 30);
}

TEST(Substances, UpkeepOfAgeBodyAndDnaAndSlimeDecay) {
  struct Case {
    float log, linear;
    int32_t age;
    float want;  // energy spent on age, before CostX 2
  };
  const Case cases[] = {
      {0.0f, 0.0f, 20, 1.0f},
      {0.0f, 1.0f, 20, 1.0f + 10.0f * 0.5f},
      {1.0f, 1.0f, 20, std::log(10.0f)},  // the logarithm wins
      {0.0f, 0.0f, 10, 0.0f},             // not older than the start age
  };
  for (const Case& c : cases) {
    World w;
    auto& k = w.SimOpts.Costs;
    k[AgeCost] = 1.0f;
    k[AgeCostStart] = 10.4f;  // rounded to 10
    k[AgeCostIncrease] = 0.5f;
    k[AgeCostLog] = c.log;
    k[LinearAgeCost] = c.linear;
    k[CostX] = 2.0f;
    int16_t n = AddRobot(w, 1000.0f, 0.0f);
    w.RobotArray[n].age = c.age;
    ApplyUpkeepCosts(w, n);
    EXPECT_NEAR(w.RobotArray[n].nrg, 1000.0f - 2.0f * c.want, 1e-3) << c.age << " " << c.log;
  }

  World w;
  w.SimOpts.Costs[BodyUpkeepCost] = 0.001f;
  w.SimOpts.Costs[DnaUpkeepCost] = 0.01f;
  w.SimOpts.Costs[CostX] = 1.0f;
  int16_t n = AddRobot(w, 1000.0f, 2000.0f);
  Robot& r = w.RobotArray[n];
  r.DnaLen = 101;  // 100 tokens before the end
  r.slime = 100.0f;
  ApplyUpkeepCosts(w, n);
  EXPECT_NEAR(r.nrg, 1000.0f - 2.0f - 1.0f, 1e-3);
  EXPECT_FLOAT_EQ(r.slime, 98.0f);
  EXPECT_EQ(r.mem[kSlime], 98);
}

TEST(Substances, BodyConversionCollapseBuoyancyAgeing) {
  World w;
  w.SimOpts.FixBotRadius = kTrue;
  int16_t n = AddRobot(w, 1000.0f, 1000.0f);
  Robot& r = w.RobotArray[n];
  r.mem[kStrBody] = 250;  // only 100 energy becomes 10 body
  ManageBody(w, n);
  EXPECT_FLOAT_EQ(r.nrg, 900.0f);
  EXPECT_FLOAT_EQ(r.body, 1010.0f);
  EXPECT_EQ(r.mem[kStrBody], 0);
  EXPECT_EQ(r.mem[kBody], 1010);
  EXPECT_FLOAT_EQ(r.prevBody, 1000.0f);

  r.nrg = 31950.0f;
  r.mem[kFdBody] = 100;
  ManageBody(w, n);
  EXPECT_FLOAT_EQ(r.nrg, 32000.0f);
  EXPECT_FLOAT_EQ(r.body, 1000.0f);
  EXPECT_EQ(r.mem[kFdBody], 0);

  struct Collapse {
    float prev, now;
    bool veg, collapses;
  };
  const Collapse cases[] = {
      {10000.0f, 4000.0f, false, true},
      {10000.0f, 6000.0f, false, false},
      {10000.0f, 3000.0f, false, false},  // 3000 or less never collapses
      {10000.0f, 4000.0f, true, false},
  };
  for (const Collapse& c : cases) {
    r.prevNrg = c.prev;
    r.nrg = c.now;
    r.veg = ToBool16(c.veg);
    ApplyEnergyCollapse(w, n);
    EXPECT_EQ(r.nrg, c.collapses ? 0.0f : c.now) << c.now;
  }
  r.veg = kFalse;

  r.mem[kSetBoy] = 5000;
  r.mem[kRdBoy] = 7;
  r.buoyancy = 3.0f;
  SetBuoyancy(w, n);
  EXPECT_EQ(r.mem[kSetBoy], 2000);
  EXPECT_EQ(r.mem[kRdBoy], 0);
  EXPECT_EQ(r.buoyancy, 0.0f);

  r.mem[kTimer] = 32000;
  r.age = 32005;
  AgeRobot(w, n);
  EXPECT_EQ(r.mem[kTimer], -32000);
  EXPECT_EQ(r.age, 32006);
  EXPECT_EQ(r.mem[kRobAge], 32000);

  r.mem[216] = 1;
  SetFixed(w, n);
  EXPECT_EQ(r.fixed, kTrue);
  r.mem[216] = 0;
  SetFixed(w, n);
  EXPECT_EQ(r.fixed, kFalse);
}

TEST(Substances, WasteThresholdCorruptsMemoryWithTwoDrawsPerCell) {
  World w;
  w.SimOpts.WasteThreshold = 0;
  World ref = w;
  int16_t n = AddRobot(w);
  AddRobot(ref);
  Robot& r = w.RobotArray[n];
  r.waste = 300.0f;
  r.pwaste = 180.0f;  // 480 in all: round(80 / 4) = 20 cells
  ManageWaste(w, n);
  EXPECT_EQ(w.SimOpts.WasteThreshold, 400);
  for (int i = 0; i < 40; ++i) Random(ref, 1, 1000);
  EXPECT_EQ(w.rng.state, ref.rng.state);
  EXPECT_EQ(r.mem[kWaste], 300);

  // A negative threshold switches the damage off; negative waste is raised to 0.
  World z;
  z.SimOpts.WasteThreshold = -1;
  int16_t m = AddRobot(z);
  z.RobotArray[m].waste = -5.0f;
  z.RobotArray[m].pwaste = 40000.0f;
  const uint64_t before = z.rng.state;
  ManageWaste(z, m);
  EXPECT_EQ(z.rng.state, before);
  EXPECT_EQ(z.RobotArray[m].waste, 0.0f);
  EXPECT_EQ(z.RobotArray[m].pwaste, 32000.0f);
}

// Half the waste becomes energy when the energy then stays below 32000; otherwise nothing
// changes (not a part of it up to the cap).
TEST(Substances, VegetableWasteBecomesEnergyBelowTheCap) {
  struct Case {
    float nrg, waste, wantNrg, wantWaste;
  };
  const Case cases[] = {
      {31990.0f, 40.0f, 31990.0f, 40.0f},  // 31990 + 20 is not below 32000
      {1000.0f, 100.0f, 1050.0f, 50.0f},
      {31980.0f, 40.0f, 31980.0f, 40.0f},  // exactly 32000 is not below it
      {31979.0f, 40.0f, 31999.0f, 20.0f},
      {31970.0f, 40.0f, 31990.0f, 20.0f},  // half the waste counts, not all of it
      {1000.0f, 3.0f, 1001.5f, 1.5f},
  };
  for (const Case& c : cases) {
    for (bool throughUpkeep : {false, true}) {
      World w;
      w.SimOpts.WasteThreshold = -1;
      int16_t n = AddRobot(w, c.nrg);
      w.RobotArray[n].veg = kTrue;
      w.RobotArray[n].waste = c.waste;
      if (throughUpkeep) ManageWaste(w, n);
      else ConvertVegWaste(w, n);
      EXPECT_EQ(w.RobotArray[n].nrg, c.wantNrg) << c.nrg << " " << c.waste << " " << throughUpkeep;
      EXPECT_EQ(w.RobotArray[n].waste, c.wantWaste) << c.nrg << " " << c.waste << " " << throughUpkeep;
    }
  }

  // The upkeep converts only for vegetables.
  World w;
  w.SimOpts.WasteThreshold = -1;
  int16_t n = AddRobot(w, 1000.0f);
  w.RobotArray[n].waste = 100.0f;
  ManageWaste(w, n);
  EXPECT_EQ(w.RobotArray[n].nrg, 1000.0f);
}

TEST(Substances, ParalysisAndPoisonWearOff) {
  World w;
  int16_t n = AddRobot(w);
  Robot& r = w.RobotArray[n];
  r.paralyzed = kTrue;
  r.paralyzeTime = 2.0f;
  r.paralyzeLoc = 5;
  r.paralyzeVal = 77;
  r.poisoned = kTrue;
  r.poisonTime = 1.0f;
  r.poisonLoc = 6;
  r.mem[6] = 9;
  ApplyVenomPoisonEffects(w, n);
  EXPECT_EQ(r.mem[5], 77);
  EXPECT_EQ(r.mem[6], 0);
  EXPECT_EQ(r.mem[kParalyzed], 1);
  EXPECT_EQ(r.paralyzed, kTrue);
  EXPECT_EQ(r.poisoned, kFalse);
  EXPECT_EQ(r.poisonLoc, 0);
  r.mem[5] = 0;
  ApplyVenomPoisonEffects(w, n);
  EXPECT_EQ(r.mem[5], 77);
  EXPECT_EQ(r.paralyzed, kFalse);
  EXPECT_EQ(r.paralyzeLoc, 0);
  EXPECT_EQ(r.paralyzeVal, 0);
}

TEST(Substances, GeneLengthAndVirusTimer) {
  World w;
  int16_t n = AddRobot(w);
  Robot& r = w.RobotArray[n];
  // Gene 1: "start" at 1, 19 tokens, "stop" at 21; gene 2: "else" at 22 up to the end.
  r.dna.assign(1, DNAToken{});
  r.dna.push_back({9, 2});
  for (int i = 0; i < 19; ++i) r.dna.push_back({0, 1});
  r.dna.push_back({9, 4});
  r.dna.push_back({9, 3});
  r.dna.push_back({0, 5});
  r.dna.push_back({10, 1});
  r.DnaLen = 24;
  EXPECT_EQ(GeneLength(w, n, 1), 20);
  EXPECT_EQ(GeneLength(w, n, 2), 2);  // up to the end token
  EXPECT_EQ(GeneLength(w, n, 3), 0);

  // The timer counts down to 1 and waits there for vShoot; firing clears the virus state.
  r.vtimer = 3;
  ManageVirusAndGenes(w, n);
  EXPECT_EQ(r.vtimer, 2);
  EXPECT_EQ(r.mem[kVTimer], 2);
  EXPECT_EQ(r.mem[kDnaLen], 24);
  EXPECT_EQ(r.mem[kGenes], 2);
  ManageVirusAndGenes(w, n);
  ManageVirusAndGenes(w, n);
  EXPECT_EQ(r.vtimer, 1);
  r.mem[kVShoot] = 5;
  r.mem[kMkVirus] = 1;
  r.virusShot = 4;
  ManageVirusAndGenes(w, n);
  EXPECT_EQ(r.vtimer, 0);
  EXPECT_EQ(r.virusShot, 0);
  EXPECT_EQ(r.mem[kVShoot], 0);
  EXPECT_EQ(r.mem[kMkVirus], 0);
  EXPECT_EQ(r.mem[kVTimer], 0);
}

TEST(Substances, SharingEnergyAndPools) {
  struct Case {
    int16_t cell;
    float body;
    float wantOwn, wantPartner;
    int16_t wantCell;
  };
  // Own 1000, partner 3000.
  const Case cases[] = {
      {150, 5000.0f, 1990.0f, 2000.0f, 50},  // 150 acts as 50
      {200, 1000.0f, 1990.0f, 2000.0f, 100}, // all of it, but at most the own body
      {200, 5000.0f, 3970.0f, 0.0f, 100},    // one per cent of the transfer is lost
      {1, 5000.0f, 30.4f, 3960.0f, 1},       // giving away: 960 go, 9.6 more lost
  };
  for (const Case& c : cases) {
    World w;
    int16_t a = AddRobot(w, 1000.0f, c.body);
    int16_t b = AddRobot(w, 3000.0f);
    TieTogether(w, a, b);
    w.RobotArray[a].mem[kShareNrg] = c.cell;
    ShareEnergy(w, a, 1);
    EXPECT_NEAR(w.RobotArray[a].nrg, c.wantOwn, 1e-3) << c.cell;
    EXPECT_NEAR(w.RobotArray[b].nrg, c.wantPartner, 1e-3) << c.cell;
    EXPECT_EQ(w.RobotArray[a].mem[kShareNrg], c.wantCell);
  }

  World w;
  int16_t a = AddRobot(w, -1.0f);
  int16_t b = AddRobot(w, 3000.0f);
  TieTogether(w, a, b);
  w.RobotArray[a].mem[kShareNrg] = 50;
  ShareEnergy(w, a, 1);
  EXPECT_EQ(w.RobotArray[b].nrg, 3000.0f);  // nothing with a robot in debt

  w.RobotArray[a].slime = 100.0f;
  w.RobotArray[b].slime = 100.0f;
  w.RobotArray[a].mem[kShareSlime] = 100;  // read as 99
  ShareSlime(w, a, 1);
  EXPECT_EQ(w.RobotArray[a].mem[kShareSlime], 99);
  EXPECT_FLOAT_EQ(w.RobotArray[a].slime, 198.0f);
  EXPECT_FLOAT_EQ(w.RobotArray[b].slime, 2.0f);
}

}  // namespace

namespace {

// Waste corrupts one random cell for every 4 units above the threshold (two draws a cell); waste
// far beyond what a running world holds, as a file may carry, hits at most 16000 cells.
TEST(WasteCorruption, DrawsTwoPerCellAndStopsAtTheLargestCount) {
  struct Case {
    float waste, pwaste;
    int32_t threshold;
    size_t draws;
  };
  const Case cases[] = {
      {500.0f, 0.0f, 400, 50},             // 100 over: 25 cells
      {32000.0f, 32000.0f, 1, 2 * 16000},  // the most a running world reaches
      {3.0e9f, 1.0e9f, 400, 2 * 16000},    // from a file
  };
  for (const Case& c : cases) {
    auto w = std::make_unique<World>();
    int16_t n = AddRobot(*w);
    w->RobotArray[n].waste = c.waste;
    w->RobotArray[n].pwaste = c.pwaste;
    w->SimOpts.WasteThreshold = c.threshold;
    w->rng.scripted.assign(2 * 16000 + 10, 0.5f);
    CorruptMemoryByWaste(*w, n);
    EXPECT_EQ(2 * 16000 + 10 - w->rng.scripted.size(), c.draws) << c.waste;
  }
}

}  // namespace
