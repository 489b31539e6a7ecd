/*
 * Checks which robot a moving shot meets, what the impact does to target and shooter, and how
 * corpses and waste turn into shots. Each test builds a small world, puts a shot in slot 1 and
 * calls the engine function directly, without a full update pass. Robots take slots from 1 in the
 * order they are added, so the literal slot numbers in the expectations depend on the order of the
 * AddRobot calls. Where an outcome depends on chance, the draws are scripted in the world's
 * generator, and the number left over shows how many were used.
 */
#include <gtest/gtest.h>

#include "tests/shot_fixture.h"
#include "random_scene.h"

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/motion.h"
#include "model/random.h"
#include "engine/robot_table.h"
#include "engine/shot_impacts.h"
#include "engine/shots.h"
#include "model/spatial.h"
#include "model/world.h"

namespace {

using namespace engine;
namespace cells = model::cells;

std::unique_ptr<World> MakeWorld() { return shot_fixture::MakeWorld(); }

// The default radius of 10 fixes the contact points below: a shot flying along the x axis touches
// a robot 10 before its centre.
int16_t AddRobot(World& w, float x, float y, float radius = 10.0f, const std::string& name = "a.txt") {
  return shot_fixture::AddRobot(w, x, y, radius, name);
}

// Overwrites the whole slot, so nothing survives from an earlier shot. The previous position lies
// one velocity step back, as it would in flight, and the energy of 400 is 40 for each of the 10
// cycles of range.
Shot& PutShot(World& w, int32_t slot, float x, float y, float vx, float vy) {
  Shot& s = w.ShotArray[slot];
  s = Shot{};
  s.exists = kTrue;
  s.kind = 5;
  s.position = VectorSet(x, y);
  s.prevposition = VectorSet(x - vx, y - vy);
  s.velocity = VectorSet(vx, vy);
  s.range = 10.0f;
  s.nrg = 400.0f;
  return s;
}

// ---- the hit test ----

TEST(FindShotTarget, EarlyContactStopsTheSearch) {
  // Slot 1 is met at 35 % of the move, slot 2 at 15 %: slot 2 is never tested.
  auto w = MakeWorld();
  AddRobot(*w, 1045, 1000);
  AddRobot(*w, 1025, 1000);
  PutShot(*w, 1, 1000, 1000, 100, 0);
  // Contact with slot 1 comes at 1045 - 10 = 1035, which is 35 of the 100 units moved. The search
  // leaves the shot at that point, so a position of 1015 would show that slot 2 had been
  // preferred.
  EXPECT_EQ(FindShotTarget(*w, 1), 1);
  EXPECT_NEAR(w->ShotArray[1].position.x, 1035.0f, 1e-3);
}

TEST(FindShotTarget, LateContactsPickTheFirstMet) {
  // Neither within the first 40 %: slot 1 at 80 %, slot 2 at 50 %; the shot stops at slot 2.
  auto w = MakeWorld();
  AddRobot(*w, 1090, 1000);
  AddRobot(*w, 1060, 1000);
  PutShot(*w, 1, 1000, 1000, 100, 0);
  EXPECT_EQ(FindShotTarget(*w, 1), 2);
  EXPECT_NEAR(w->ShotArray[1].position.x, 1050.0f, 1e-3);
  EXPECT_NEAR(w->ShotArray[1].position.y, 1000.0f, 1e-3);
}

// A shot that starts within a robot's radius hits at once: slot 2 is 3 units away with radius 10.
// The position must stay exactly 1000, hence the comparison without a tolerance.
TEST(FindShotTarget, InsideHitsWithoutMoving) {
  auto w = MakeWorld();
  AddRobot(*w, 1060, 1000);  // would be met first
  AddRobot(*w, 1003, 1000);
  PutShot(*w, 1, 1000, 1000, 100, 0);
  w->RobotArray[1].exist = kFalse;  // only live robots are tested
  EXPECT_EQ(FindShotTarget(*w, 1), 2);
  EXPECT_EQ(w->ShotArray[1].position.x, 1000.0f);
}

// Four reasons for meeting nobody: the robot is the shooter, the path passes too far away, the
// robot lies outside the hit range, or there is no relative motion.
TEST(FindShotTarget, ShooterFarRobotsAndMissesAreSkipped) {
  auto w = MakeWorld();
  int16_t shooter = AddRobot(*w, 1003, 1000);  // the shot lies inside its maker
  AddRobot(*w, 1050, 1030);                    // passed at a distance of 30
  Shot& s = PutShot(*w, 1, 1000, 1000, 100, 0);
  s.shooter = shooter;
  EXPECT_EQ(FindShotTarget(*w, 1), 0);
  EXPECT_EQ(w->ShotArray[1].position.x, 1000.0f);

  // Outside the square around the previous position (900, 1000), even though it lies ahead.
  auto q = MakeWorld();
  AddRobot(*q, 1050, 1000);
  // The robot is 1050 - 900 = 150 from the previous position, so a range of 140 leaves it out and
  // 160 lets it in. Measured from the current position it would be only 50 away and both ranges
  // would reach it.
  q->ShotHitRange = 140.0f;
  PutShot(*q, 1, 1000, 1000, 100, 0);
  EXPECT_EQ(FindShotTarget(*q, 1), 0);
  q->ShotHitRange = 160.0f;
  EXPECT_EQ(FindShotTarget(*q, 1), 1);

  // A robot moving along with the shot is never met.
  auto v = MakeWorld();
  int16_t t = AddRobot(*v, 1050, 1000);
  v->RobotArray[t].vel = VectorSet(100, 0);
  PutShot(*v, 1, 1000, 1000, 100, 0);
  EXPECT_EQ(FindShotTarget(*v, 1), 0);
}

// The hits are found in any order and the slot-order rules replayed on them: a close hit
// (within 40 % of the move) or an inside hit stops the scan, whatever lies in later slots.
TEST(FindShotTarget, SlotOrderDecidesBetweenSeveralHits) {
  struct Case {
    std::vector<float> xs;  // robots in slots 1, 2, ... (radius 10, on the shot's line)
    int16_t target;
    float xAfter;
  };
  const Case cases[] = {
      {{1090, 1060, 1003}, 3, 1000},     // late hits, then inside: inside wins
      {{1040, 1003}, 1, 1030},           // a close hit stops before the inside robot
      {{1090, 1070, 1060, 1080}, 3, 1050},  // the first met of several late hits
      {{1060, 1020, 1003}, 2, 1010},     // a later close hit stops the scan
      {{1300, 1200}, 0, 1000},           // none within the move
  };
  // Both search methods must obey the same slot-order rules, so every case runs with each.
  for (const bool accelerated : {true, false}) {
    for (const Case& c : cases) {
      auto w = MakeWorld();
      SetAccelerated(*w, accelerated);
      for (const float x : c.xs) AddRobot(*w, x, 1000);
      PutShot(*w, 1, 1000, 1000, 100, 0);
      EXPECT_EQ(FindShotTarget(*w, 1), c.target) << "accelerated " << accelerated << " first " << c.xs[0];
      EXPECT_NEAR(w->ShotArray[1].position.x, c.xAfter, 1e-3) << "accelerated " << accelerated;
    }
  }
}

// Random crowds around a shot: robots the shot starts inside, robots moving with the shot
// (no relative motion), grazing and missed ones. The accelerated search, which tests four
// candidates at a time on the grid's copies, meets what the slot-order scan meets, at the same
// place.
TEST(FindShotTarget, AcceleratedSearchesMeetWhatTheScanMeets) {
  scene::Rand g(977);
  auto next = [&g] { return g.Next(); };
  auto real = [&g](float lo, float hi) { return g.Real(lo, hi); };
  // Two worlds with the same contents, one for each search. The twelve robots are allocated once
  // and then reused in every trial by switching their exist flags.
  std::unique_ptr<World> worlds[2] = {MakeWorld(), MakeWorld()};
  for (int accelerated = 0; accelerated < 2; ++accelerated) {
    World& w = *worlds[accelerated];
    w.ShotHitRange = 400.0f;
    SetAccelerated(w, accelerated != 0);
    for (int k = 1; k <= 12; ++k) AddRobot(w, 5000.0f, 5000.0f);
  }
  int hits = 0, misses = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    const float vx = real(-120.0f, 120.0f);
    const float vy = real(-120.0f, 120.0f);
    const int robots = 1 + static_cast<int>(next() % 12);
    // Everything random is drawn before the worlds are filled, so both get the same scene. Drawing
    // inside the loop over the worlds would give them different robots.
    std::vector<std::array<float, 5>> placed;  // x, y, radius, vx, vy
    for (int k = 0; k < robots; ++k) {
      const uint32_t kind = next() % 4;
      // A quarter of the robots are tiny, with a radius below 3, to provoke grazing passes.
      // Another quarter copy the shot's velocity exactly, so the relative speed is 0 and the
      // contact time cannot be found by dividing by it.
      const float rad = kind == 0 ? real(0.0f, 3.0f) : real(3.0f, 200.0f);
      const float rvx = kind == 1 ? vx : real(-30.0f, 30.0f);
      const float rvy = kind == 1 ? vy : real(-30.0f, 30.0f);
      placed.push_back({5000.0f + real(-250.0f, 250.0f), 5000.0f + real(-250.0f, 250.0f), rad, rvx, rvy});
    }
    const int16_t shooter = static_cast<int16_t>(next() % 3 == 0 ? 1 : 0);  // sometimes the first robot
    int16_t targets[2];
    float after[2][2];
    for (int accelerated = 0; accelerated < 2; ++accelerated) {
      World& w = *worlds[accelerated];
      for (int k = 1; k <= 12; ++k) {
        Robot& r = w.RobotArray[static_cast<size_t>(k)];
        r.exist = ToBool16(k <= robots);
        if (k > robots) continue;
        const auto& p = placed[static_cast<size_t>(k - 1)];
        r.pos = VectorSet(p[0], p[1]);
        r.radius = p[2];
        r.vel = VectorSet(p[3], p[4]);
      }
      // The robots beyond this trial's count are switched off, and the highest slot is lowered to
      // match the robots in use.
      w.HighestRobotSlot = static_cast<int16_t>(robots);
      PutShot(w, 1, 5000.0f, 5000.0f, vx, vy).shooter = shooter;
      targets[accelerated] = FindShotTarget(w, 1);
      after[accelerated][0] = w.ShotArray[1].position.x;
      after[accelerated][1] = w.ShotArray[1].position.y;
    }
    ASSERT_EQ(targets[0], targets[1]) << "trial " << trial;
    // Compares the bits of the positions, not their nearness: the two searches must compute the
    // very same floats.
    ASSERT_EQ(std::memcmp(after[0], after[1], sizeof after[0]), 0) << "trial " << trial;
    (targets[1] != 0 ? hits : misses)++;
  }
  // Guards the test itself. If nearly all trials hit or nearly all missed, agreement would prove
  // little.
  EXPECT_GT(hits, 500);
  EXPECT_GT(misses, 500);
}

// A robot moving across the shot's path is met although its place lies far from the path.
TEST(FindShotTarget, ARobotMovingIntoThePathIsMet) {
  for (const bool accelerated : {true, false}) {
    auto w = MakeWorld();
    SetAccelerated(*w, accelerated);
    w->ShotHitRange = 400.0f;
    const int16_t t = AddRobot(*w, 1050, 1100);
    w->RobotArray[t].vel = VectorSet(0, -200);
    AddRobot(*w, 1300, 1300);  // one that stays away
    PutShot(*w, 1, 1000, 1000, 100, 0);
    EXPECT_EQ(FindShotTarget(*w, 1), t) << "accelerated " << accelerated;
    // Seen from the robot, the shot heads straight for its centre: distance 111.80, closing speed
    // 223.61. They touch at (111.80 - 10) / 223.61 = 0.4553 of the move, so x = 1000 + 45.53.
    EXPECT_NEAR(w->ShotArray[1].position.x, 1045.53f, 0.01f) << "accelerated " << accelerated;
  }
}

// Without wrapping, the shot is put on the edge and its speed turned round. With wrapping, the
// field size is added or taken off and the speed kept: 12010 - 12000 = 10, and -5 + 12000 = 11995.
TEST(FindShotTarget, FieldEdgesBounceOrWrap) {
  struct Case { bool wrap; float y, vy, yAfter, vyAfter; };
  const Case cases[] = {
      {false, 12010, 20, 12000, -20}, {true, 12010, 20, 10, 20},
      {false, -5, -20, 0, 20},        {true, -5, -20, 11995, -20},
  };
  for (const Case& c : cases) {
    auto w = MakeWorld();
    w->SimOpts.TopDown = c.wrap ? kTrue : kFalse;
    PutShot(*w, 1, 500, c.y, 3, c.vy);
    FindShotTarget(*w, 1);
    const Shot& s = w->ShotArray[1];
    EXPECT_FLOAT_EQ(s.position.y, c.yAfter) << c.wrap << " " << c.y;
    EXPECT_FLOAT_EQ(s.velocity.y, c.vyAfter);
    EXPECT_FLOAT_EQ(s.prevposition.y, c.y - c.vy);  // not adjusted
  }
  auto w = MakeWorld();
  // The sides have their own switch, separate from top and bottom: 16100 - 16000 = 100.
  w->SimOpts.RightLeft = kTrue;
  PutShot(*w, 1, 16100, 50, 10, 0);
  FindShotTarget(*w, 1);
  EXPECT_FLOAT_EQ(w->ShotArray[1].position.x, 100.0f);
}

// ---- impacts ----

struct Impact {
  std::unique_ptr<World> w = MakeWorld();
  int16_t shooter = 0;
  int16_t target = 0;
  Impact() {
    shooter = AddRobot(*w, 5000, 5000, 10, "shooter.txt");
    target = AddRobot(*w, 1000, 1000, 50, "target.txt");
    w->SimOpts.ExchangeProp = kFalse;
    w->SimOpts.ExchangeFixedNrg = 100;
  }
  Shot& S(int16_t kind, int16_t value = 0) {
    Shot& s = PutShot(*w, 1, 1010, 1000, 5, 0);
    s.kind = kind;
    s.value = value;
    s.shooter = shooter;
    s.fromspecies = "shooter.txt";
    return s;
  }
  Robot& T() { return w->RobotArray[target]; }
  Robot& Shooter() { return w->RobotArray[shooter]; }
  // Slot 1 holds the incoming shot, so an answer takes slot 2, the first free one. If no answer is
  // made, this slot still holds an empty shot whose exists is false.
  const Shot& Returned() { return w->ShotArray[2]; }
};

TEST(FeedingShotHit, EatsAndSendsTheEnergyBack) {
  Impact im;
  im.T().vel = VectorSet(2, 3);
  im.S(kShotFeeding);
  FeedingShotHit(*im.w, im.target, 1);
  // A strength of 100 takes 0.9 x 100 from the energy and 0.01 x 100 from the body. The radius
  // must then be worked out again from the smaller body.
  EXPECT_FLOAT_EQ(im.T().nrg, 910.0f);
  EXPECT_FLOAT_EQ(im.T().body, 999.0f);
  EXPECT_FLOAT_EQ(im.T().radius, FindRadius(*im.w, 999.0f));
  EXPECT_EQ(im.T().dead, kFalse);
  const Shot& r = im.Returned();
  ASSERT_EQ(r.exists, kTrue);
  EXPECT_EQ(r.kind, kShotEnergy);
  EXPECT_EQ(r.shooter, im.target);
  EXPECT_FLOAT_EQ(r.nrg, 100.0f);
  EXPECT_EQ(r.value, 100);
  EXPECT_FLOAT_EQ(r.range, 21.0f);  // round(800 + 41) / 40
  EXPECT_FLOAT_EQ(r.velocity.x, 2.0f);  // round(4 - 2.5), halves to even
  EXPECT_FLOAT_EQ(r.velocity.y, 6.0f);
  EXPECT_EQ(r.color, kColorWhite);
}

TEST(FeedingShotHit, WeakTargetGivesAllItsEnergyAndDies) {
  Impact im;
  im.T().nrg = 50.0f;  // below 0.9 x 100
  im.S(kShotFeeding);
  FeedingShotHit(*im.w, im.target, 1);
  // The 50 left is less than the 90 wanted, so the target gives just that: energy ends at 0 and
  // not below, the body pays 0.01 x 50, and the returned shot carries 50. The death is credited to
  // the shooter in both the counter and its memory cell.
  EXPECT_EQ(im.T().nrg, 0.0f);
  EXPECT_FLOAT_EQ(im.T().body, 999.5f);
  EXPECT_EQ(im.T().dead, kTrue);
  EXPECT_FLOAT_EQ(im.Returned().nrg, 50.0f);
  EXPECT_EQ(im.Shooter().kills, 1);
  EXPECT_EQ(im.Shooter().mem[cells::kKills], 1);
}

// The kills cell shows a count beyond 16 bits as its largest value, as refkills does.
TEST(FeedingShotHit, KillsCellSaturates) {
  struct Case { int32_t before, after; int16_t cell; };
  // The counter is wider than the cell and goes on counting past 32767, but it also stops at its
  // own limit: the last case must stay at 2147483647 and not wrap to a negative number.
  for (const Case& c : {Case{32766, 32767, 32767}, Case{32767, 32768, 32767}, Case{65535, 65536, 32767},
                        Case{2147483647, 2147483647, 32767}}) {
    Impact im;
    im.T().nrg = 50.0f;
    im.Shooter().kills = c.before;
    im.S(kShotFeeding);
    FeedingShotHit(*im.w, im.target, 1);
    EXPECT_EQ(im.Shooter().kills, c.after) << c.before;
    EXPECT_EQ(im.Shooter().mem[cells::kKills], c.cell) << c.before;
  }
}

TEST(FeedingShotHit, PoisonAnswers) {
  Impact im;
  im.T().poison = 200.0f;
  im.S(kShotFeeding);
  FeedingShotHit(*im.w, im.target, 1);
  // With enough poison the target loses no energy. It spends 0.9 x 100 of poison instead, leaving
  // 110, gains 0.1 x 100 of waste, and sends back a poison shot of the full 100.
  EXPECT_FLOAT_EQ(im.T().nrg, 1000.0f);
  EXPECT_FLOAT_EQ(im.T().poison, 110.0f);
  EXPECT_FLOAT_EQ(im.T().waste, 10.0f);
  EXPECT_EQ(im.T().mem[cells::kPoison], 110);
  EXPECT_EQ(im.Returned().kind, kShotPoison);
  EXPECT_EQ(im.Returned().value, 100);
  EXPECT_EQ(im.Returned().color, kColorYellow);
}

TEST(FeedingShotHit, StrengthByMethodAndOnCorpses) {
  // A negative taken marks the case in which no shot may come back. The last row shows that the
  // fixed method ignores the shot's energy and value.
  struct Case { bool prop; float nrg, range, frac; int16_t value; bool corpse; float taken; };
  const Case cases[] = {
      {true, 40, 1, 0.5f, 50, false, 25},    // 50 x 40 / 40 x 0.5
      {true, 40, 0, 0.5f, 50, false, 0},     // range 0
      {true, -40, 1, 0.5f, 50, false, -1},   // negative energy: nothing
      {false, 40, 1, 0, 0, false, 100},
  };
  for (const Case& c : cases) {
    Impact im;
    im.w->SimOpts.ExchangeProp = c.prop ? kTrue : kFalse;
    im.w->SimOpts.ExchangeFraction = c.frac;
    Shot& s = im.S(kShotFeeding, c.value);
    s.nrg = c.nrg;
    s.range = c.range;
    FeedingShotHit(*im.w, im.target, 1);
    if (c.taken < 0) {
      EXPECT_EQ(im.Returned().exists, kFalse);
      EXPECT_EQ(im.T().nrg, 1000.0f);
      continue;
    }
    EXPECT_FLOAT_EQ(im.Returned().nrg, c.taken);
    EXPECT_FLOAT_EQ(im.T().nrg, 1000.0f - 0.9f * c.taken);
  }
  // A corpse without energy is marked dead, but gives nothing back and does not count as a kill.
  Impact dead;
  dead.T().nrg = 0.0f;
  dead.T().corpse = kTrue;
  dead.S(kShotFeeding);
  FeedingShotHit(*dead.w, dead.target, 1);
  EXPECT_EQ(dead.T().dead, kTrue);
  EXPECT_EQ(dead.Returned().exists, kFalse);
  EXPECT_EQ(dead.Shooter().kills, 0);
}

TEST(BodyShotHit, ShellBodyAndEnergy) {
  struct Case {
    const char* what;
    float shell, body, nrg;
    bool corpse;
    float shellAfter, bodyAfter, nrgAfter, returned;  // returned < 0: none
    bool dead;
  };
  // One unit of shell stops 20 of strength, so 100 uses up 5 of 10, while a shell of 2 stops 40
  // and lets 60 through. Of what gets through, a fifth comes from energy and 0.08 from body: 12
  // and 4.8 for 60. Energy that is short is charged to the body at a tenth: with 5 of the 20
  // there, the body pays 8 + 1.5. A body of 4 limits the strength to 4 / 0.08 = 50, and a corpse
  // with body 3 to 3 / 0.1 = 30.
  const Case cases[] = {
      {"thin shell only", 10, 1000, 1000, false, 5, 1000, 1000, -1, false},
      {"through the shell", 2, 1000, 1000, false, 0, 995.2f, 988, 60, false},
      {"energy short: body pays", 0, 1000, 5, false, 0, 990.5f, 0, 100, true},
      {"corpse loses body only", 0, 3, 0, true, 0, 0, 0, 30, true},
      {"limit from shell and body", 0, 4, 1000, false, 0, 0, 990, 50, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Impact im;
    im.T().shell = c.shell;
    im.T().body = c.body;
    im.T().nrg = c.nrg;
    im.T().corpse = c.corpse ? kTrue : kFalse;
    im.S(kShotBody);
    BodyShotHit(*im.w, im.target, 1);
    EXPECT_FLOAT_EQ(im.T().shell, c.shellAfter);
    EXPECT_NEAR(im.T().body, c.bodyAfter, 1e-3);
    EXPECT_FLOAT_EQ(im.T().nrg, c.nrgAfter);
    EXPECT_EQ(im.T().dead, c.dead ? kTrue : kFalse);
    // Unlike the feeding shot on a corpse above, a body shot that finishes a corpse does count as
    // a kill.
    EXPECT_EQ(im.Shooter().kills, c.dead ? 1 : 0);
    if (c.returned < 0) {
      EXPECT_EQ(im.Returned().exists, kFalse);
    } else {
      EXPECT_EQ(im.Returned().kind, kShotEnergy);
      EXPECT_FLOAT_EQ(im.Returned().nrg, c.returned);
    }
  }
}

TEST(EnergyShotHit, GivesEnergyWithTheExcessToBody) {
  Impact im;
  im.T().nrg = 31990.0f;
  Shot& s = im.S(kShotEnergy);
  s.nrg = 100.0f;
  EnergyShotHit(*im.w, im.target, 1);
  // 95 of the 100 would go to energy, but only 10 fit below the cap of 32000. A tenth of the other
  // 85 becomes body, on top of the regular 0.4, and 1 becomes waste.
  EXPECT_FLOAT_EQ(im.T().nrg, 32000.0f);
  EXPECT_FLOAT_EQ(im.T().body, 1000.0f + 0.4f + 8.5f);
  EXPECT_FLOAT_EQ(im.T().waste, 1.0f);

  Impact zero;
  Shot& z = zero.S(kShotEnergy);
  z.nrg = 100.0f;
  z.range = 0.0f;
  EnergyShotHit(*zero.w, zero.target, 1);
  EXPECT_FLOAT_EQ(zero.T().nrg, 1000.0f);

  Impact corpse;
  corpse.T().corpse = kTrue;
  corpse.S(kShotEnergy).nrg = 100.0f;
  EnergyShotHit(*corpse.w, corpse.target, 1);
  EXPECT_FLOAT_EQ(corpse.T().nrg, 1000.0f);
}

TEST(VenomShotHit, ParalysesUnlessKinShellOrDelgene) {
  // Strength = 400 / (10 x 40) x value = value.
  Impact im;
  im.T().shell = 2.0f;
  Shot& s = im.S(kShotVenom, 100);
  s.targetloc = 1500;
  s.targetval = -3;
  VenomShotHit(*im.w, im.target, 1);
  EXPECT_EQ(im.T().paralyzed, kTrue);
  // The shell of 2 stops 2 x 20 = 40 of the 100 and is used up, so 60 cycles of paralysis remain.
  EXPECT_FLOAT_EQ(im.T().paralyzeTime, 60.0f);
  EXPECT_EQ(im.T().shell, 0.0f);
  EXPECT_EQ(im.T().paralyzeLoc, 500);
  EXPECT_EQ(im.w->ShotArray[1].targetloc, 500);  // kept folded
  EXPECT_EQ(im.T().paralyzeVal, -3);

  Impact rnd;
  rnd.S(kShotVenom, 100).targetloc = 0;
  // A target cell of 0 asks for a random one: 0.25 x 1000 + 1 = 251. The second scripted number
  // must be left, as one draw is enough.
  rnd.w->rng.scripted = {0.25f, 0.5f};
  VenomShotHit(*rnd.w, rnd.target, 1);
  EXPECT_EQ(rnd.T().paralyzeLoc, 251);
  EXPECT_EQ(rnd.w->rng.scripted.size(), 1u);

  Impact kin;
  // Kin is decided by name: the target's name equals the species carried by the shot, so the venom
  // is stored instead of harming.
  kin.T().FName = "shooter.txt";
  kin.T().venom = 10.0f;
  kin.S(kShotVenom, 100);
  VenomShotHit(*kin.w, kin.target, 1);
  EXPECT_FLOAT_EQ(kin.T().venom, 110.0f);
  EXPECT_EQ(kin.T().mem[cells::kVenom], 110);
  EXPECT_EQ(kin.T().paralyzed, kFalse);

  Impact shell;
  shell.T().shell = 6.0f;  // 120 > 100
  shell.S(kShotVenom, 100);
  VenomShotHit(*shell.w, shell.target, 1);
  EXPECT_FLOAT_EQ(shell.T().shell, 1.0f);
  EXPECT_EQ(shell.T().paralyzed, kFalse);

  // Two ways to have no effect: cell 340 is refused as a target, and a value of 0 gives a strength
  // of 0.
  for (auto [loc, value] : {std::pair<int16_t, int16_t>{340, 100}, {5, 0}}) {
    Impact none;
    Shot& n = none.S(kShotVenom, value);
    n.targetloc = loc;
    VenomShotHit(*none.w, none.target, 1);
    EXPECT_EQ(none.T().paralyzed, kFalse) << loc;
  }
}

TEST(PoisonAndWasteShotHit, StoresPoisonsAndPollutes) {
  Impact im;
  Shot& s = im.S(kShotPoison, 50);
  s.targetloc = 2001;
  PoisonShotHit(*im.w, im.target, 1);
  EXPECT_EQ(im.T().poisoned, kTrue);
  EXPECT_FLOAT_EQ(im.T().poisonTime, 50.0f);
  EXPECT_EQ(im.T().poisonLoc, 1);

  Impact kin;
  kin.T().FName = "shooter.txt";
  kin.T().poison = 31990.0f;
  kin.S(kShotPoison, 50);
  PoisonShotHit(*kin.w, kin.target, 1);
  EXPECT_FLOAT_EQ(kin.T().poison, 32000.0f);
  EXPECT_EQ(kin.T().mem[cells::kPoison], 32000);
  EXPECT_EQ(kin.T().poisoned, kFalse);

  Impact waste;
  waste.T().corpse = kTrue;
  waste.S(kShotWaste, 70);
  WasteShotHit(*waste.w, waste.target, 1);
  // Negative waste must not clean the target: the 70 from the first shot stays. Corpses take in
  // waste too.
  waste.S(kShotWaste, -70);
  WasteShotHit(*waste.w, waste.target, 1);
  EXPECT_FLOAT_EQ(waste.T().waste, 70.0f);
}

// ---- corpses and waste ----

TEST(DecayCorpse, EmitsTheLastOfTheBodyAndTurns) {
  auto w = MakeWorld();
  int16_t n = AddRobot(*w, 1000, 1000);
  Robot& r = w->RobotArray[n];
  r.corpse = kTrue;
  r.body = 5.0f;
  w->SimOpts.DecaySize = 100.0f;
  w->SimOpts.DecayPeriod = 2;
  w->SimOpts.DecayType = 2;
  DecayCorpse(*w, n);
  // With a period of 2 the first call just counts; the second emits the shot and sets the counter
  // back to 0.
  EXPECT_EQ(r.decayCount, 1);
  EXPECT_EQ(w->ShotArray[1].exists, kFalse);
  w->rng.scripted = {0.25f, 0.5f, 0.75f};
  DecayCorpse(*w, n);
  EXPECT_EQ(r.decayCount, 0);
  EXPECT_FLOAT_EQ(r.aim, 0.25f * 2.0f * kPi);
  EXPECT_FLOAT_EQ(r.aimVector.y, std::sin(r.aim));
  EXPECT_EQ(w->rng.scripted.size(), 1u);  // the heading and the shot's spread
  ASSERT_EQ(w->ShotArray[1].exists, kTrue);
  EXPECT_EQ(w->ShotArray[1].kind, kShotWaste);
  EXPECT_EQ(w->ShotArray[1].value, 5);
  // The shot carries just the 5 that was left, but the body still loses a full tenth of the decay
  // size, 100 / 10, and so ends below 0.
  EXPECT_FLOAT_EQ(r.body, -5.0f);
}

TEST(DecayCorpse, KindOfShotByDecayType) {
  for (int16_t type : {1, 2, 3}) {
    auto w = MakeWorld();
    int16_t n = AddRobot(*w, 1000, 1000);
    w->RobotArray[n].corpse = kTrue;
    w->SimOpts.DecaySize = 50.0f;
    w->SimOpts.DecayType = type;
    DecayCorpse(*w, n);
    // The body shrinks by 50 / 10 = 5 with each decay type, also with type 1, which makes no shot.
    EXPECT_FLOAT_EQ(w->RobotArray[n].body, 995.0f);
    const Shot& s = w->ShotArray[1];
    EXPECT_EQ(s.exists, type == 1 ? kFalse : kTrue) << type;
    if (type == 3) {
      EXPECT_EQ(s.kind, kShotEnergy);
      EXPECT_FLOAT_EQ(s.nrg, 50.0f);
    }
  }
}

TEST(DumpWaste, ThrowsOutFiveHundred) {
  auto w = MakeWorld();
  int16_t n = AddRobot(*w, 1000, 1000);
  Robot& r = w->RobotArray[n];
  r.waste = 32001.0f;
  r.numties = 1.0f;
  r.nrg = 0.5f;
  DumpWaste(*w, n);
  EXPECT_FLOAT_EQ(r.waste, 31000.0f);
  // The shot cost of 2 is shared with the one tie, 2 / 2 = 1, and is taken even though only 0.5 is
  // there.
  EXPECT_FLOAT_EQ(r.nrg, -0.5f);  // not floored
  // Permanent waste grows by a thousandth of the 500 thrown out.
  EXPECT_FLOAT_EQ(r.pwaste, 0.5f);
  EXPECT_EQ(w->ShotArray[1].kind, kShotWaste);
  EXPECT_EQ(w->ShotArray[1].value, 500);
}

}  // namespace
