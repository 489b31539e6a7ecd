#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/random.h"
#include "engine/robot_table.h"
#include "engine/robot_update.h"
#include "model/world.h"

namespace {

using namespace engine;

constexpr int kRepro = 300, kMRepro = 301, kSexRepro = 302;

int16_t AddRobot(World& w, const std::string& name = "a.txt") {
  int16_t n = AllocateRobot(w);
  Robot& r = w.RobotArray[n];
  r.exist = kTrue;
  r.body = 1000.0f;
  r.nrg = 1000.0f;  // well fed: the death test keeps it
  r.mass = 1.0f;
  r.FName = name;
  return n;
}

class ScriptedHooks : public EngineHooks {
 public:
  int yields = 0;
  std::function<void(int)> onYield;  // called with the yield's number, from 1
  void Yield() override {
    ++yields;
    if (onYield) onYield(yields);
  }
};

TEST(Census, CountsKindsAndSpeciesWithTheSpareSlot) {
  World w;
  w.SimOpts.SpeciesCount = 2;
  w.SimOpts.Specie[0].Name = "a.txt";
  w.SimOpts.Specie[1].Name = "b.txt";
  w.SimOpts.Specie[0].Population = 99;  // recounted every update
  AddRobot(w, "a.txt");
  AddRobot(w, "a.txt");
  AddRobot(w, "b.txt");
  AddRobot(w, "x.txt");
  AddRobot(w, "A.TXT");  // names match exactly
  int16_t veg = AddRobot(w, "a.txt");
  w.RobotArray[veg].veg = kTrue;
  int16_t corpse = AddRobot(w, "Corpse");
  w.RobotArray[corpse].corpse = kTrue;

  UpdateRiru(w);
  EXPECT_EQ(w.TotalRobots, 7);
  EXPECT_EQ(w.BotCount, 5);
  EXPECT_EQ(w.VegCount, 1);
  EXPECT_EQ(w.SimOpts.Specie[0].Population, 3);
  EXPECT_EQ(w.SimOpts.Specie[1].Population, 1);
  EXPECT_EQ(w.SimOpts.Specie[2].Population, 3);  // spare slot: x, A and the corpse

  UpdateRiru(w);
  EXPECT_EQ(w.LastTotalRobots, 7);
  EXPECT_EQ(w.LastBotCount, 5);
  EXPECT_EQ(w.LastVegCount, 1);
  EXPECT_EQ(w.SimOpts.Specie[0].Population, 3);
  EXPECT_EQ(w.SimOpts.Specie[2].Population, 6);  // the spare slot accumulates
}

TEST(Census, FullSpeciesTableHasNoSpareSlot) {
  World w;
  w.SimOpts.SpeciesCount = 77;
  for (int k = 0; k < 77; ++k) w.SimOpts.Specie[k].Name = std::string("s").append(std::to_string(k));
  AddRobot(w, "s76");
  AddRobot(w, "nobody");
  UpdateRiru(w);
  EXPECT_EQ(w.TotalRobots, 2);
  EXPECT_EQ(w.SimOpts.Specie[76].Population, 1);
  int sum = 0;
  for (const SpeciesRecord& s : w.SimOpts.Specie) sum += s.Population;
  EXPECT_EQ(sum, 1);
}

TEST(Census, CorpseWithoutBodyIsRemovedInTheFirstPass) {
  World w;
  w.SimOpts.MaxVel = 60.0f;
  int16_t keep = AddRobot(w, "Corpse");
  w.RobotArray[keep].corpse = kTrue;
  w.RobotArray[keep].vel = VectorSet(5.0f, 0.0f);
  w.SimOpts.FieldWidth = 16000;  // away from the field's edges
  w.SimOpts.FieldHeight = 12000;
  w.RobotArray[keep].pos = VectorSet(1000.0f, 1000.0f);
  int16_t gone = AddRobot(w, "Corpse");
  w.RobotArray[gone].corpse = kTrue;
  w.RobotArray[gone].body = 0.0f;
  w.RobotArray[gone].vel = VectorSet(5.0f, 0.0f);
  UpdateRiru(w);
  EXPECT_EQ(w.RobotArray[gone].exist, kFalse);
  EXPECT_EQ(w.RobotArray[gone].pos.x, 0.0f);  // took no part in the second pass
  EXPECT_EQ(w.RobotArray[keep].exist, kTrue);
  EXPECT_FLOAT_EQ(w.RobotArray[keep].pos.x, 1005.0f);  // corpses still move
  EXPECT_EQ(w.TotalRobots, 2);
  EXPECT_EQ(w.BotCount, 0);
}

TEST(RobotUpdate, LimitsAndTheCycleEnergyTotal) {
  World w;
  w.EnergyHistoryIndex = 5;
  w.EnergyHistory[5] = 3;
  int16_t a = AddRobot(w);
  Robot& r = w.RobotArray[a];
  r.nrg = 40000.0f;
  r.body = 10.0f;
  r.poison = -5.0f;
  r.venom = 40000.0f;
  r.waste = -1.0f;
  int16_t c = AddRobot(w, "Corpse");
  w.RobotArray[c].corpse = kTrue;
  w.RobotArray[c].nrg = 0.25f;
  w.RobotArray[c].body = 50.0f;
  UpdateRiru(w);
  EXPECT_EQ(r.nrg, 32000.0f);
  EXPECT_EQ(r.poison, 0.0f);
  EXPECT_EQ(r.venom, 32000.0f);
  EXPECT_EQ(r.waste, 0.0f);
  // 3 + (32000 + 100), then + (0.25 + 500) rounded half to even.
  EXPECT_EQ(w.EnergyHistory[5], 32603);
}

TEST(RobotUpdate, YieldsEvery250SlotsAndRespectsChangesMadeDuringThem) {
  World w;
  ScriptedHooks hooks;
  w.hooks = &hooks;
  for (int i = 0; i < 600; ++i) AddRobot(w);
  KillRobot(w, 400);  // a free slot below the bound
  hooks.onYield = [&](int k) {
    if (k != 1) return;  // the first pass, before slot 250
    KillRobot(w, 300);
    int16_t n = AllocateRobot(w);  // takes slot 300 again: a new robot, counted
    ASSERT_EQ(n, 300);
    w.RobotArray[n].exist = kTrue;
    w.RobotArray[n].FName = "a.txt";
    KillRobot(w, 200);  // below the current slot: already counted
    int16_t m = AllocateRobot(w);
    ASSERT_EQ(m, 200);
    w.RobotArray[m].exist = kTrue;
  };
  UpdateRiru(w);
  EXPECT_EQ(hooks.yields, 9);
  // 599 robots when the pass began; robot 200 was counted before the yield and its slot's new
  // robot is not; slot 300 was replaced and the new one is counted.
  EXPECT_EQ(w.TotalRobots, 599);

  // A robot inserted above the pass's bound waits for the next pass.
  World z;
  ScriptedHooks hz;
  z.hooks = &hz;
  for (int i = 0; i < 260; ++i) AddRobot(z);
  hz.onYield = [&](int k) {
    if (k != 1) return;
    for (int i = 0; i < 5; ++i) AddRobot(z);  // slots 261..265
  };
  UpdateRiru(z);
  EXPECT_EQ(z.TotalRobots, 260);
  UpdateRiru(z);
  EXPECT_EQ(z.TotalRobots, 265);
}

TEST(ReproduceAndKill, ConsumesRequestsAndSkipsRobotsGoneOrReplaced) {
  World w;
  int16_t old = AddRobot(w);
  int16_t young = AddRobot(w);
  int16_t p1 = AddRobot(w);
  int16_t p2 = AddRobot(w);
  int16_t dies = AddRobot(w);
  int16_t replaced = AddRobot(w);
  w.RobotArray[old].age = 11;
  w.RobotArray[old].mem[kRepro] = 30;
  w.RobotArray[old].mem[kMRepro] = 20;
  w.RobotArray[young].age = 10;
  w.RobotArray[young].mem[kMRepro] = 40;
  w.RobotArray[p1].mem[kSexRepro] = 1;
  w.RobotArray[p2].mem[kSexRepro] = 1;
  w.RobotArray[replaced].age = 50;
  w.RobotArray[replaced].mem[kRepro] = 50;

  QueueReproEntry(w, old);
  QueueReproEntry(w, young);
  QueueReproEntry(w, static_cast<int16_t>(-p1));
  QueueReproEntry(w, static_cast<int16_t>(-p2));
  QueueReproEntry(w, replaced);
  QueueKill(w, dies);
  QueueKill(w, replaced);
  EXPECT_EQ(w.ReproCount, 6);
  EXPECT_EQ(w.KillCount, 3);

  // During a yield the user removes `replaced` and a new robot takes its slot.
  KillRobot(w, replaced);
  int16_t again = AddRobot(w);
  ASSERT_EQ(again, replaced);
  w.RobotArray[again].age = 50;
  w.RobotArray[again].mem[kRepro] = 50;

  ReproduceAndKill(w);
  EXPECT_EQ(w.RobotArray[old].mem[kRepro], 0);
  EXPECT_EQ(w.RobotArray[old].mem[kMRepro], 0);
  EXPECT_EQ(w.RobotArray[young].mem[kMRepro], 40);  // asks again in later updates
  EXPECT_EQ(w.RobotArray[p1].mem[kSexRepro], 0);
  EXPECT_EQ(w.RobotArray[p2].mem[kSexRepro], 0);
  EXPECT_EQ(w.RobotArray[dies].exist, kFalse);
  EXPECT_EQ(w.RobotArray[again].exist, kTrue);       // not the robot that was queued
  EXPECT_EQ(w.RobotArray[again].mem[kRepro], 50);

  // The next update starts with empty lists (no robot asks again).
  w.RobotArray[young].mem[kMRepro] = 0;
  w.RobotArray[again].mem[kRepro] = 0;
  UpdateRiru(w);
  EXPECT_EQ(w.ReproCount, 1);
  EXPECT_EQ(w.KillCount, 1);
  EXPECT_EQ(w.ReproList[1].slot, 0);
}

TEST(RobotUpdate, RestartWhenNoRobotIsLeft) {
  struct Case { bool restartWhenDead, league, bot; bool restart; };
  const Case cases[] = {
      {true, false, false, true},   // only vegetables and corpses
      {true, true, false, false},   // a league runs
      {false, false, false, false},
      {true, false, true, false},   // a robot is alive
  };
  for (const Case& c : cases) {
    World w;
    w.restarts.RestartWhenDead = c.restartWhenDead ? kTrue : kFalse;
    w.league.LeagueMode = c.league ? kTrue : kFalse;
    int16_t v = AddRobot(w);
    w.RobotArray[v].veg = kTrue;
    int16_t k = AddRobot(w, "Corpse");
    w.RobotArray[k].corpse = kTrue;
    if (c.bot) AddRobot(w);
    UpdateRiru(w);
    EXPECT_EQ(w.restarts.RestartRequest, c.restart ? kTrue : kFalse);
    EXPECT_EQ(w.restarts.RestartCount, c.restart ? 1 : 0);
  }
}

TEST(Species, InternetModePurgesExtinctSpeciesThatAreNotNative) {
  World w;
  w.internet.InternetMode = kTrue;
  auto& sp = w.SimOpts.Specie;
  w.SimOpts.SpeciesCount = 4;
  sp[0].Name = "native.txt";
  sp[0].Native = kTrue;
  sp[1].Name = "gone1.txt";
  sp[2].Name = "gone2.txt";
  sp[3].Name = "alive.txt";
  sp[4].Name = "spare";
  AddRobot(w, "alive.txt");
  UpdateRiru(w);
  EXPECT_EQ(w.SimOpts.SpeciesCount, 2);
  EXPECT_EQ(sp[0].Name, "native.txt");
  EXPECT_EQ(sp[1].Name, "alive.txt");
  EXPECT_EQ(sp[1].Population, 1);
  EXPECT_EQ(sp[2].Name, "spare");  // the spare slot moved down with them

  // Outside internet mode nothing is removed.
  World z;
  z.SimOpts.SpeciesCount = 1;
  z.SimOpts.Specie[0].Name = "gone.txt";
  UpdateRiru(z);
  EXPECT_EQ(z.SimOpts.SpeciesCount, 1);
}

TEST(Species, RemoveSpeciesKeepsInsideTheTable) {
  World w;
  w.SimOpts.SpeciesCount = 77;
  for (int k = 0; k < 77; ++k) w.SimOpts.Specie[k].Name = std::string("s").append(std::to_string(k));
  RemoveSpecies(w, 10);
  EXPECT_EQ(w.SimOpts.SpeciesCount, 76);
  EXPECT_EQ(w.SimOpts.Specie[10].Name, "s11");
  EXPECT_EQ(w.SimOpts.Specie[75].Name, "s76");
}

TEST(RobotUpdate, ContestClockCountsCyclesInContestMode) {
  World w;
  w.contest.ContestMode = kTrue;
  w.contest.ContestPeriod = 3;
  w.contest.ContestRounds = 5;
  w.contest.ContestNumber = 5;
  for (int i = 0; i < 5; ++i) UpdateRiru(w);
  // The round check ran at the third update, when the timer equalled the period, and set it
  // back to 0; it showed the results window.
  EXPECT_EQ(w.contest.ContestTimer, 2.0f);
  EXPECT_TRUE(w.contest.Contest_Form.visible);
  w.contest.ContestMode = kFalse;
  UpdateRiru(w);
  EXPECT_EQ(w.contest.ContestTimer, 2.0f);
}

}  // namespace

namespace {

TEST(RobotUpdate, HeadingTurnsOnlyForRobotsWhoseDnaRuns) {
  struct Case { bool corpse, disableDna; float aim; };
  for (const Case& c : {Case{false, false, 0.05f}, Case{true, false, 0.0f}, Case{false, true, 0.0f}}) {
    model::World w;
    w.SimOpts.MaxVel = 60.0f;
    w.SimOpts.DecayPeriod = 32000;  // a corpse's decay step would turn it too
    int16_t n = AddRobot(w);
    model::Robot& r = w.RobotArray[n];
    r.corpse = c.corpse ? model::kTrue : model::kFalse;
    r.DisableDNA = c.disableDna ? model::kTrue : model::kFalse;
    r.mem[6] = 10;  // aimsx
    r.vel = model::VectorSet(2.0f, 0.0f);
    w.SimOpts.FieldWidth = 16000;  // away from the field's edges
    w.SimOpts.FieldHeight = 12000;
    r.pos = model::VectorSet(1000.0f, 1000.0f);
    engine::UpdateRiru(w);
    EXPECT_NEAR(r.aim, c.aim, 1e-6f);
    EXPECT_FLOAT_EQ(r.pos.x, 1002.0f);  // every live robot moves
  }
}

}  // namespace
