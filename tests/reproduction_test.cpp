#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/cycle.h"
#include "engine/motion.h"
#include "model/random.h"
#include "engine/reproduction.h"
#include "engine/robot_table.h"
#include "model/tables.h"
#include "model/world.h"

namespace {

using namespace engine;

constexpr int kTimer = 12, kSetAim = 19, kRepro = 300, kMRepro = 301, kSexRepro = 302,
              kNrg = 310, kBody = 311, kFixAng = 468, kTieAng1 = 480, kEye1 = 501;

World MakeWorld() {
  World w;
  w.SimOpts.FieldWidth = 16000;
  w.SimOpts.FieldHeight = 12000;
  w.SimOpts.MaxPop = 100;
  return w;
}

int16_t AddRobot(World& w, float x, float y, float nrg = 1000.0f, float body = 1000.0f) {
  int16_t n = AllocateRobot(w);
  Robot& r = w.RobotArray[n];
  r.exist = kTrue;
  r.pos = VectorSet(x, y);
  r.nrg = nrg;
  r.body = body;
  r.radius = FindRadius(w, body);
  r.age = 20;
  r.FName = "a.txt";
  return n;
}

int Live(const World& w) {
  int n = 0;
  for (int i = 1; i <= w.HighestRobotSlot; ++i) n += w.RobotArray[i].exist != kFalse;
  return n;
}

TEST(Reproduce, SplitsParentAndChildAndTiesThem) {
  World w = MakeWorld();
  int16_t p = AddRobot(w, 5000.0f, 5000.0f);
  Robot& parent = w.RobotArray[p];
  parent.waste = 40.0f;
  parent.mem[kTimer] = 77;
  parent.mem[973] = 5;
  parent.gennum = 3;
  parent.skin[0] = 9;
  parent.skin[13] = 9;
  // Two bodies of 500 have radius 87.56 each (a sphere of volume 905 * 500 * ln 500), so the
  // child lies 175 ahead of the parent, who faces +x.
  const float dist = 175.0f;

  Reproduce(w, p, 50);
  ASSERT_EQ(Live(w), 2);
  const int16_t c = 2;
  const Robot& child = w.RobotArray[c];
  EXPECT_EQ(child.pos.x, 5175.0f);
  EXPECT_EQ(child.pos.y, 5000.0f);
  EXPECT_NEAR(parent.radius, 87.5618f, 1e-3f);
  EXPECT_NEAR(child.radius, 87.5618f, 1e-3f);
  EXPECT_EQ(parent.nrg, 499.5f);
  EXPECT_EQ(child.nrg, 499.5f);
  EXPECT_EQ(child.prevNrg, 499.5f);
  EXPECT_EQ(parent.prevNrg, 499.5f);
  EXPECT_EQ(parent.mem[kNrg], 500);
  EXPECT_EQ(child.mem[kNrg], 500);
  EXPECT_EQ(parent.body, 500.0f);
  EXPECT_EQ(parent.mem[kBody], 500);
  EXPECT_EQ(child.body, 500.0f);
  EXPECT_FLOAT_EQ(child.mass, 0.5f);
  EXPECT_FLOAT_EQ(child.waste, 20.0f);
  EXPECT_FLOAT_EQ(parent.waste, 20.0f);
  EXPECT_FLOAT_EQ(child.aim, 3.1415927f);  // faces the parent
  EXPECT_EQ(child.mem[kSetAim], 628);
  EXPECT_EQ(child.mem[kFixAng], 32000);
  EXPECT_EQ(child.mem[kTieAng1 + 3], 32000);
  EXPECT_EQ(child.mem[kTimer], 77);
  EXPECT_EQ(child.mem[973], 5);
  EXPECT_EQ(child.skin[0], 9);
  EXPECT_EQ(child.skin[13], 0);
  EXPECT_EQ(child.gennum, 4);
  EXPECT_EQ(child.par, parent.uniqueId);
  EXPECT_EQ(parent.son, 1);
  EXPECT_EQ(w.SimOpts.TotalBorn, 1);

  // The birth tie: countdown 100, number 0 at the parent, the slot number at the child.
  EXPECT_EQ(parent.ties[1].partner, c);
  EXPECT_EQ(parent.ties[1].countdown, 100);
  EXPECT_EQ(parent.ties[1].id, 0);
  EXPECT_EQ(parent.ties[1].passive, kFalse);
  EXPECT_FLOAT_EQ(parent.ties[1].length, dist);
  EXPECT_EQ(child.ties[1].partner, p);
  EXPECT_EQ(child.ties[1].passive, kTrue);
  EXPECT_EQ(child.ties[1].id, 1);
}

TEST(Reproduce, DrawsOnceThenOnceMoreForTheBirthTie) {
  World w = MakeWorld();
  World ref = w;
  int16_t p = AddRobot(w, 5000.0f, 5000.0f);
  Reproduce(w, p, 50);
  ASSERT_EQ(Live(w), 2);
  Random(ref, 0, 10);
  Random(ref, 2, 92);
  EXPECT_EQ(w.rng.state, ref.rng.state);

  // Vegetables reproduce only on the draw 5.
  for (int d : {4, 5}) {
    World v = MakeWorld();
    int16_t q = AddRobot(v, 5000.0f, 5000.0f);
    v.RobotArray[q].veg = kTrue;
    v.rng.scripted.push_back((static_cast<float>(d) + 0.5f) / 11.0f);
    Reproduce(v, q, 30);
    EXPECT_EQ(Live(v), d == 5 ? 2 : 1) << d;
    if (d == 5) {
      EXPECT_EQ(v.RobotArray[2].veg, kTrue);
      EXPECT_EQ(v.VegCount, 1);
    }
  }

  // Too many vegetables last time: no draw at all.
  World v = MakeWorld();
  int16_t q = AddRobot(v, 5000.0f, 5000.0f);
  v.RobotArray[q].veg = kTrue;
  v.LastVegCount = 101;
  const uint64_t before = v.rng.state;
  Reproduce(v, q, 30);
  EXPECT_EQ(Live(v), 1);
  EXPECT_EQ(v.rng.state, before);
}

TEST(Reproduce, ConditionsThatMakeNoChild) {
  struct Case {
    int16_t share;
    float nrg, body;
    bool child;
  };
  const Case cases[] = {
      {100, 1000.0f, 1000.0f, false},  // 100 is 0 after the remainder
      {150, 1000.0f, 1000.0f, true},   // acts as 50
      {-20, 1000.0f, 1000.0f, false},
      {50, 1000.0f, 2.0f, false},
      {50, 0.0f, 1000.0f, false},
  };
  for (const Case& c : cases) {
    World w = MakeWorld();
    int16_t p = AddRobot(w, 5000.0f, 5000.0f, c.nrg, c.body);
    Reproduce(w, p, c.share);
    EXPECT_EQ(Live(w), c.child ? 2 : 1) << c.share << " " << c.body;
    if (!c.child) {
      EXPECT_EQ(w.RobotArray[p].nrg, c.nrg);
      EXPECT_EQ(w.RobotArray[p].body, c.body);
    } else {
      EXPECT_EQ(w.RobotArray[2].body, 500.0f);
    }
  }

  // Facing a field edge that does not wrap; with wrapping the edge test is skipped.
  for (bool wrap : {false, true}) {
    World w = MakeWorld();
    w.SimOpts.RightLeft = ToBool16(wrap);
    int16_t p = AddRobot(w, 15700.0f, 5000.0f);
    Reproduce(w, p, 50);
    EXPECT_EQ(Live(w), wrap ? 2 : 1) << wrap;
  }

  // The selected robot stands for -1.
  World w = MakeWorld();
  int16_t p = AddRobot(w, 5000.0f, 5000.0f);
  w.SelectedRobot = p;
  Reproduce(w, -1, 50);
  EXPECT_EQ(Live(w), 2);
}

TEST(PlaceIsTaken, RobotsSquareObstaclesBoxAndEdges) {
  World w = MakeWorld();
  int16_t p = AddRobot(w, 5000.0f, 5000.0f);
  w.RobotArray[p].radius = 60.0f;
  int16_t o = AddRobot(w, 5200.0f, 5000.0f);
  w.RobotArray[o].radius = 60.0f;
  int16_t gone = AddRobot(w, 3000.0f, 3000.0f);
  w.RobotArray[gone].exist = kFalse;
  w.ObstacleCount = 1;
  w.ObstacleArray[1].exists = kTrue;
  w.ObstacleArray[1].position = VectorSet(6000.0f, 4900.0f);
  w.ObstacleArray[1].width = 100.0f;
  w.ObstacleArray[1].height = 200.0f;

  struct Case {
    int32_t x, y;
    bool taken;
  };
  const Case cases[] = {
      {5100, 5000, true},   // 100 from the other robot
      {5080, 5120, false},  // 120 apart on one axis is free
      {5110, 5110, true},   // a square test: 90 and 110 both below 120
      {3000, 3000, false},  // robots that are gone do not count
      {6000, 5000, true},   // the obstacle touches the box from the parent to the point
      {5000, 4000, false},  // the box from the parent to the point misses the obstacle
      {5999, 3000, false},  // left of the obstacle's left edge
      {109, 5000, true},    // field edge: radius + 50
      {110, 5000, false},
      {5000, 11890, false},
      {5000, 11891, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceIsTaken(w, c.x, c.y, p), c.taken) << c.x << "," << c.y;
  }
  w.SimOpts.RightLeft = kTrue;
  EXPECT_FALSE(PlaceIsTaken(w, 109, 5000, p));
  EXPECT_TRUE(PlaceIsTaken(w, 5000, 109, p));
  w.SimOpts.TopDown = kTrue;
  EXPECT_FALSE(PlaceIsTaken(w, 5000, 109, p));
}

TEST(CheckDeath, CorpseModeAndDeathMarks) {
  struct Case {
    bool corpseMode;
    int32_t age;
    float nrg, body;
    bool corpse, dead;
  };
  const Case cases[] = {
      {true, 0, 0.0f, 1000.0f, false, false},  // not in the first cycle
      {true, 1, 0.0f, 1000.0f, true, false},
      {true, 1, 100.0f, 0.4f, true, false},
      {false, 0, 100.0f, 0.4f, false, true},   // whatever the age
      {false, 5, 0.5f, 0.5f, false, false},
  };
  for (const Case& c : cases) {
    World w = MakeWorld();
    w.SimOpts.CorpseMode = ToBool16(c.corpseMode);
    int16_t n = AddRobot(w, 5000.0f, 5000.0f, c.nrg, c.body);
    Robot& r = w.RobotArray[n];
    r.age = c.age;
    r.veg = kTrue;
    r.mem[kEye1 + 4] = 33;
    r.occurrences[3] = 2;
    CheckDeath(w, n);
    EXPECT_EQ(r.corpse != kFalse, c.corpse) << c.age << " " << c.body;
    EXPECT_EQ(r.dead != kFalse, c.dead) << c.age << " " << c.body;
    EXPECT_EQ(w.KillCount, c.dead ? 2 : 1);
    if (c.corpse) {
      EXPECT_EQ(r.FName, "Corpse");
      EXPECT_EQ(r.color, 16777215);
      EXPECT_EQ(r.veg, kFalse);
      EXPECT_EQ(r.nrg, 0.0f);
      EXPECT_EQ(r.DisableDNA, kTrue);
      EXPECT_EQ(r.VirusImmune, kTrue);
      EXPECT_EQ(r.mem[kEye1 + 4], 0);
      EXPECT_EQ(r.occurrences[3], 0);
      EXPECT_EQ(r.body, c.body);
    }
  }

  // A robot a shot or a tie marked dead goes on the kill list too.
  World w = MakeWorld();
  int16_t n = AddRobot(w, 5000.0f, 5000.0f);
  w.RobotArray[n].dead = kTrue;
  CheckDeath(w, n);
  EXPECT_EQ(w.KillCount, 2);
  EXPECT_EQ(w.KillList[1].slot, n);
}

TEST(QueueReproduction, RequestsAndPairs) {
  World w = MakeWorld();
  int16_t a = AddRobot(w, 5000.0f, 5000.0f);
  int16_t b = AddRobot(w, 6000.0f, 5000.0f);
  int16_t off = AddRobot(w, 7000.0f, 5000.0f);
  w.RobotArray[a].mem[kMRepro] = 10;
  w.RobotArray[a].mem[kSexRepro] = 1;
  w.RobotArray[a].lastSeen = b;
  w.RobotArray[b].mem[kSexRepro] = 1;
  w.RobotArray[off].DisableReproduction = kTrue;
  w.RobotArray[off].mem[kRepro] = 50;
  QueueReproduction(w, a);
  QueueReproduction(w, off);
  ASSERT_EQ(w.ReproCount, 4);
  EXPECT_EQ(w.ReproList[1].slot, a);
  EXPECT_EQ(w.ReproList[2].slot, -a);
  EXPECT_EQ(w.ReproList[3].slot, -b);

  // A partner that is gone, or was seen as something else, is no partner.
  World z = MakeWorld();
  int16_t x = AddRobot(z, 5000.0f, 5000.0f);
  int16_t y = AddRobot(z, 6000.0f, 5000.0f);
  z.RobotArray[x].mem[kSexRepro] = 1;
  z.RobotArray[y].mem[kSexRepro] = 1;
  z.RobotArray[x].lastSeen = y;
  z.RobotArray[x].lastSeenKind = 1;
  QueueReproduction(z, x);
  z.RobotArray[x].lastSeenKind = 0;
  z.RobotArray[y].exist = kFalse;
  QueueReproduction(z, x);
  EXPECT_EQ(z.ReproCount, 1);
}

TEST(EmitDeathBurst, FourDrawsForEachOfTwentyShots) {
  World w = MakeWorld();
  World ref = w;
  int16_t n = AddRobot(w, 5000.0f, 5000.0f);
  EmitDeathBurst(w, n);
  for (int i = 0; i < 80; ++i) NextUniform(ref);
  EXPECT_EQ(w.rng.state, ref.rng.state);

  // KillRobot leaves the draws out while nopoff is on.
  World q = MakeWorld();
  q.nopoff = kTrue;
  int16_t m = AddRobot(q, 5000.0f, 5000.0f);
  const uint64_t before = q.rng.state;
  KillRobot(q, m);
  EXPECT_EQ(q.rng.state, before);
}

// Each of the twenty shots draws speed, x, y and colour in that order; the scripted draws
// give every one of them a value of its own, so a draw taken out of turn shows.
TEST(EmitDeathBurst, DrawOrderAndShotFields) {
  World w = MakeWorld();
  int16_t n = AddRobot(w, 5000.0f, 5000.0f);
  Robot& r = w.RobotArray[n];
  r.radius = 100.0f;  // x and y = floor(u * 201 + 4900)
  r.vel = VectorSet(1.5f, -2.25f);
  r.color = 0x204060;
  for (int i = 1; i <= 20; ++i) {
    w.rng.scripted.push_back(i % 2 == 1 ? 0.1f : 0.9f);                      // speed 3 or 4
    w.rng.scripted.push_back(static_cast<float>(i) / 40.0f);                  // x
    w.rng.scripted.push_back(0.999f - static_cast<float>(i) / 40.0f);         // y
    w.rng.scripted.push_back(i % 3 == 0 ? 0.7f : 0.2f);                       // colour 2 or 1
  }
  EmitDeathBurst(w, n);
  EXPECT_TRUE(w.rng.scripted.empty());

  for (int i = 1; i <= 20; ++i) {
    SCOPED_TRACE(i);
    const Shot& s = w.ShotArray[static_cast<size_t>(i)];
    ASSERT_EQ(s.exists, kTrue);
    EXPECT_EQ(s.kind, -100);
    EXPECT_EQ(s.shooter, 0);
    EXPECT_EQ(s.value, 0);
    EXPECT_EQ(s.age, 0);
    EXPECT_EQ(s.range, 7.0f);  // energy 240: (240 + 41) / 40 in whole numbers
    EXPECT_EQ(s.nrg, 280.0f);
    const double ux = static_cast<float>(i) / 40.0f;
    const double uy = 0.999f - static_cast<float>(i) / 40.0f;
    EXPECT_EQ(s.position.x, static_cast<float>(std::floor(ux * 201.0 + 4900.0)));
    EXPECT_EQ(s.position.y, static_cast<float>(std::floor(uy * 201.0 + 4900.0)));
    EXPECT_EQ(s.color, i % 3 == 0 ? 0x90A0B0 : 0x204060);  // each part halfway to 255, halves to even
    EXPECT_EQ(s.prevposition.x, s.position.x - s.velocity.x);
    EXPECT_EQ(s.prevposition.y, s.position.y - s.velocity.y);
  }
  // Directions 0.32 * i: the speed's components are rounded, then the robot's velocity is added
  // and the sum rounded again, halves to even.
  struct Vel { int i; float vx, vy; };
  for (const Vel& v : {Vel{5, 2.0f, -5.0f},     // 1.6 rad, speed 3: (0, -3) -> (1.5, -5.25)
                       Vel{10, -2.0f, -2.0f},   // 3.2 rad, speed 4: (-4, 0) -> (-2.5, -2.25)
                       Vel{20, 6.0f, -2.0f},    // 6.4 rad, speed 4: (4, 0) -> (5.5, -2.25)
                       Vel{2, 4.0f, -4.0f}}) {  // 0.64 rad, speed 4: (3, -2) -> (4.5, -4.25)
    SCOPED_TRACE(v.i);
    EXPECT_EQ(w.ShotArray[static_cast<size_t>(v.i)].velocity.x, v.vx);
    EXPECT_EQ(w.ShotArray[static_cast<size_t>(v.i)].velocity.y, v.vy);
  }
}

TEST(EarlyLife, ChildCopiesFromTheParentAtItsBirthTie) {
  World w = MakeWorld();
  int16_t p = AddRobot(w, 5000.0f, 5000.0f);
  Reproduce(w, p, 50);
  const int16_t c = 2;
  ASSERT_TRUE(w.RobotArray[c].exist);
  w.RobotArray[p].mem[976] = 42;
  w.RobotArray[p].mem[979] = 9;
  InheritEarlyLifeMemory(w, c);
  EXPECT_EQ(w.RobotArray[c].mem[976], 42);
  w.RobotArray[c].age = 3;
  w.RobotArray[c].mem[979] = 1;  // its own value stays
  InheritEarlyLifeMemory(w, c);
  EXPECT_EQ(w.RobotArray[c].mem[979], 1);

  // Not from a robot that is not its parent.
  w.RobotArray[c].age = 4;
  w.RobotArray[p].mem[980] = 8;
  w.RobotArray[c].par = w.RobotArray[p].uniqueId + 1;
  InheritEarlyLifeMemory(w, c);
  EXPECT_EQ(w.RobotArray[c].mem[980], 0);
}

TEST(AddRobotOfSpecies, RandomVegetableNeedsANativeVegetableSpecies) {
  World w = MakeWorld();
  w.SimOpts.SpeciesCount = 2;
  w.SimOpts.Specie[0].Name = "a.txt";
  w.SimOpts.Specie[0].Veg = kTrue;  // not native
  w.SimOpts.Specie[1].Name = "b.txt";
  w.SimOpts.Specie[1].Native = kTrue;  // not a vegetable
  float x = 123.0f, y = 456.0f;
  AddRobotOfSpecies(w, -1, x, y);
  EXPECT_EQ(x, 123.0f);
  EXPECT_EQ(y, 456.0f);
  EXPECT_EQ(w.HighestRobotSlot, 0);

  // A species whose file cannot be read loses its native mark; the place was drawn.
  w.SimOpts.Specie[1].Veg = kTrue;
  w.SimOpts.Specie[1].Path = "&#\\nowhere";
  w.SimOpts.Specie[1].PosLeft = 0.5f;
  w.SimOpts.Specie[1].PosRight = 0.5f;
  w.SimOpts.Specie[1].PosTop = 0.25f;
  w.SimOpts.Specie[1].PosBottom = 0.25f;
  AddRobotOfSpecies(w, -1, x, y);
  EXPECT_EQ(w.SimOpts.Specie[1].Native, kFalse);
  EXPECT_GE(x, 7970.0f);
  EXPECT_LE(x, 7971.0f);
  EXPECT_GE(y, 2985.0f);
  EXPECT_LE(y, 2986.0f);
  EXPECT_EQ(Live(w), 0);

  // An invalid folder or an empty name adds nothing.
  w.SimOpts.Specie[0].Path = "Invalid Path";
  w.SimOpts.Specie[0].Native = kTrue;
  AddRobotOfSpecies(w, 0, x, y);
  EXPECT_EQ(w.SimOpts.Specie[0].Native, kTrue);
}

// A crowd whose DNA-less robots get random commands for substances, ties, transfers, sharing and
// reproduction every cycle: ties must stay paired at both ends and amounts within range, and
// the same seed must give the same world.
std::vector<float> RunCrowd(double seed, int cycles) {
  World w = MakeWorld();
  w.SimOpts.CorpseMode = kTrue;
  w.SimOpts.Costs[CostX] = 1.0f;
  w.SimOpts.Costs[TieFormationCost] = 2.0f;
  w.SimOpts.Costs[ShellCost] = 0.1f;
  w.SimOpts.WasteThreshold = 0;
  Reseed(w, seed);
  for (int i = 0; i < 40; ++i) {
    const float x = 2000.0f + 900.0f * static_cast<float>(i % 8);
    const float y = 2000.0f + 900.0f * static_cast<float>(i / 8);
    int16_t n = AddRobot(w, x, y, 5000.0f, 1500.0f);
    w.RobotArray[n].mass = 1.5f;
    w.RobotArray[n].veg = ToBool16(i % 5 == 0);
  }
  const int cmdCells[] = {300, 301, 302, 330, 331, 450, 451, 452, 453, 454, 455, 467, 468, 469,
                          471, 476, 312, 313, 820, 822, 824, 826, 830, 831, 832, 833, 834, 835};
  for (int c = 0; c < cycles; ++c) {
    for (int t = 1; t <= w.HighestRobotSlot; ++t) {
      Robot& r = w.RobotArray[t];
      if (r.exist == kFalse) continue;
      for (int cell : cmdCells) {
        if (Random(w, 0, 3) == 0) r.mem[cell] = static_cast<int16_t>(Random(w, -1200, 1200));
      }
      if (Random(w, 0, 2) == 0) r.mem[452] = static_cast<int16_t>(-Random(w, 1, 6));
      r.lastSeen = Random(w, 0, w.HighestRobotSlot);
      r.lastSeenKind = 0;
      // Fed enough to keep living (and below the collapse level) for most of the run.
      if (c < cycles - 20 && r.corpse == kFalse) {
        if (r.nrg < 2500.0f) r.nrg = 2500.0f;
        if (r.body < 300.0f) r.body = 300.0f;
        r.prevNrg = r.nrg;
      }
    }
    SimCycle(w);

    for (int t = 1; t <= w.HighestRobotSlot; ++t) {
      const Robot& r = w.RobotArray[t];
      if (r.exist == kFalse) continue;
      EXPECT_EQ(r.ties[10].partner, 0);
      bool ended = false;
      for (int k = 1; k <= 10; ++k) {
        const int16_t p = r.ties[k].partner;
        if (p <= 0) {
          ended = true;
          continue;
        }
        EXPECT_FALSE(ended) << "gap in the ties of " << t;
        EXPECT_LT(p, kRobotSlots);
        if (p >= kRobotSlots) continue;
        const Robot& o = w.RobotArray[p];
        EXPECT_TRUE(o.exist != kFalse) << t << " tied to a robot that is gone";
        int back = 0;
        for (int j = 1; j <= 10; ++j) back += o.ties[j].partner == t;
        EXPECT_EQ(back, 1) << t << " and " << p;
      }
      EXPECT_GE(r.shell, 0.0f);
      EXPECT_LE(r.shell, 32000.0f);
      EXPECT_GE(r.body, 0.0f);
      EXPECT_LE(r.body, 32000.0f);
      EXPECT_GE(r.slime, 0.0f);
    }
  }
  std::vector<float> state;
  for (int t = 1; t <= w.HighestRobotSlot; ++t) {
    const Robot& r = w.RobotArray[t];
    state.insert(state.end(), {static_cast<float>(r.exist), r.pos.x, r.pos.y, r.nrg, r.body,
                               r.waste, r.shell, r.venom, static_cast<float>(r.ties[1].partner)});
  }
  state.push_back(static_cast<float>(w.SimOpts.TotalBorn));
  return state;
}

TEST(LifeCycle, CrowdWithRandomCommandsKeepsTiesPairedAndRepeats) {
  const std::vector<float> a = RunCrowd(3.0, 150);
  const std::vector<float> b = RunCrowd(3.0, 150);
  EXPECT_EQ(a, b);
  EXPECT_GT(a.back(), 20.0f);  // many robots were born
}

}  // namespace
