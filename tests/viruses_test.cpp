/*
 * Follows a virus through the engine: a gene is copied into a held shot, the shot is fired, and a
 * hit puts its DNA into another robot. StartVirus and CopyGeneToVirus fill the shot, FireVirus
 * releases it, and VirusShotHit settles the infection against the target's slime. The stages are
 * tested apart, with PutStoredVirus standing in for the making of the shot. Random draws come from
 * the world's scripted list, and the number of values left over shows how many draws a call took.
 */
#include <gtest/gtest.h>

#include "tests/shot_fixture.h"

#include <cmath>
#include <memory>
#include <string>

#include "model/random.h"
#include "engine/robot_table.h"
#include "dna/mutation_ops.h"
#include "dna/robot_dna.h"
#include "engine/shots.h"
#include "engine/viruses.h"
#include "model/world.h"

namespace {

using namespace engine;
namespace cells = model::cells;

// Tokens are pairs of type and value. The DNA arrays built here close with kEnd.
constexpr DNAToken kCond{9, 1}, kStart{9, 2}, kStop{9, 4}, kEnd{10, 1};
constexpr DNAToken Num(int16_t v) { return DNAToken{0, v}; }

std::unique_ptr<World> MakeWorld() { return shot_fixture::MakeWorld(); }

int16_t AddRobot(World& w, float x, float y, const std::string& name = "a.txt") {
  return shot_fixture::AddRobot(w, x, y, 50.0f, name);
}

// Two genes; the second is cond start 2 stop at positions 7..10.
DNAArray TwoGenes() {
  // Robot DNA has a filler token at index 0, so positions count from 1: the first gene takes 1 to
  // 6 and kEnd sits at 11. The DNA in a shot has no filler and starts with its gene at index 0.
  return DNAArray{DNAToken{}, kCond, Num(5), kStart, Num(1), DNAToken{7, 1}, kStop,
                  kCond, kStart, Num(2), kStop, kEnd};
}

// A stored virus shot of robot `maker` in slot `slot`, carrying cond start 2 stop.
Shot& PutStoredVirus(World& w, int32_t slot, int16_t maker) {
  Shot& s = w.ShotArray[slot];
  // The slot is cleared first so nothing of an earlier shot remains. Tests change the returned
  // reference to turn the held shot into a flying or a vanished one.
  s = Shot{};
  s.exists = kTrue;
  s.stored = kTrue;
  s.kind = kShotVirus;
  s.shooter = maker;
  s.value = 2;
  s.gene = 2;
  s.age = 3;
  s.dna = DNAArray{kCond, kStart, Num(2), kStop, kEnd};
  return s;
}

// ---- firing ----

TEST(FireVirus, ReleasesTheHeldShotInARandomDirection) {
  auto w = MakeWorld();
  int16_t n = AddRobot(*w, 1000, 1000);
  Robot& r = w->RobotArray[n];
  r.vel = VectorSet(1, 1);
  r.mem[cells::kVShoot] = 10;
  PutStoredVirus(*w, 5, n);
  // Two values are offered and one must be left, so firing takes exactly one draw, the direction.
  w->rng.scripted = {0.5f, 0.5f};
  FireVirus(*w, n, 5);
  const Shot& s = w->ShotArray[5];
  EXPECT_EQ(w->rng.scripted.size(), 1u);
  const float angle = 629.0f / 200.0f;  // Random(1, 1256) = 629
  EXPECT_EQ(s.stored, kFalse);
  EXPECT_FLOAT_EQ(s.nrg, 200.0f);
  // Firing costs a twentieth of the shot's energy plus 2: 200 / 20 + 2 = 12.
  EXPECT_FLOAT_EQ(r.nrg, 1000.0f - 10.0f - 2.0f);
  EXPECT_FLOAT_EQ(s.range, 16.0f);
  EXPECT_FLOAT_EQ(s.position.x, 1000.0f + std::cos(angle) * 50.0f);
  EXPECT_FLOAT_EQ(s.position.y, 1000.0f - std::sin(angle) * 50.0f);
  // The shot's own speed is rounded to whole numbers, here -40 and 0, before the robot's velocity
  // of 1 and 1 is added.
  EXPECT_FLOAT_EQ(s.velocity.x, -39.0f);
  EXPECT_FLOAT_EQ(s.velocity.y, 1.0f);
  // The previous position is the position less the velocity, so the shot's first step is already
  // consistent.
  EXPECT_FLOAT_EQ(s.prevposition.x, s.position.x + 39.0f);
  EXPECT_EQ(s.age, 3);
  EXPECT_EQ(s.gene, 2);
}

TEST(FireVirus, StrengthAndRangeFromVshoot) {
  struct Case { int16_t vshoot; float nrg, range, cost; };
  // Energy is 20 times the cell, held between 0 and 32000, and the cost follows the cut energy:
  // 32000 / 20 + 2 = 1602. The range uses the uncut cell, 11 plus half of it with halves rounded
  // to even: 3 gives 11 + 2 = 13 and 1 gives 11 + 0. A negative cell behaves like 0.
  const Case cases[] = {{-5, 0, 11, 2}, {3, 60, 13, 5}, {1, 20, 11, 3}, {2000, 32000, 1011, 1602}};
  for (const Case& c : cases) {
    auto w = MakeWorld();
    int16_t n = AddRobot(*w, 1000, 1000);
    w->RobotArray[n].mem[cells::kVShoot] = c.vshoot;
    PutStoredVirus(*w, 1, n);
    FireVirus(*w, n, 1);
    EXPECT_FLOAT_EQ(w->ShotArray[1].nrg, c.nrg) << c.vshoot;
    EXPECT_FLOAT_EQ(w->ShotArray[1].range, c.range) << c.vshoot;
    EXPECT_FLOAT_EQ(w->RobotArray[n].nrg, 1000.0f - c.cost) << c.vshoot;
  }
}

TEST(FireVirus, OnlyTheRobotsOwnHeldShot) {
  auto w = MakeWorld();
  int16_t n = AddRobot(*w, 1000, 1000);
  int16_t other = AddRobot(*w, 3000, 1000);
  w->RobotArray[n].mem[cells::kVShoot] = 10;
  PutStoredVirus(*w, 1, other);            // someone else's held virus
  PutStoredVirus(*w, 2, n).stored = kFalse;  // already flying
  PutStoredVirus(*w, 3, n).exists = kFalse;  // gone
  w->rng.scripted = {0.5f};
  // Slots 0, 51 and 1000 were given no virus of this robot. A refused call must cost no energy and
  // take no draw.
  for (int32_t slot : {1, 2, 3, 0, 51, 1000}) FireVirus(*w, n, slot);
  EXPECT_EQ(w->ShotArray[1].stored, kTrue);
  EXPECT_EQ(w->ShotArray[2].nrg, 0.0f);
  EXPECT_FLOAT_EQ(w->RobotArray[n].nrg, 1000.0f);
  EXPECT_EQ(w->rng.scripted.size(), 1u);
}

// ---- infection ----

TEST(VirusShotHit, SlimeStopsAWeakVirus) {
  auto w = MakeWorld();
  int16_t t = AddRobot(*w, 1000, 1000);
  Robot& r = w->RobotArray[t];
  r.slime = 30.0f;
  r.mutDetails = "old";
  Shot& s = PutStoredVirus(*w, 1, 0);
  s.stored = kFalse;
  s.value = 500;  // strength 40 / 40 x 500 = 500 < 600
  s.range = 1.0f;
  s.nrg = 40.0f;
  VirusShotHit(*w, t, 1);
  // A unit of slime withstands 20 points, so 30 x 20 = 600 holds against 500. The stopped virus
  // still wears off 500 / 20 = 25, leaving 5.
  EXPECT_FLOAT_EQ(r.slime, 5.0f);
  EXPECT_EQ(r.mut, 0);
  EXPECT_EQ(r.mutDetails, "old");
}

// Either flag is enough to refuse the infection, and then neither the count nor the log changes.
TEST(VirusShotHit, ImmuneRobotsAndCorpsesAreNotInfected) {
  for (bool corpse : {false, true}) {
    auto w = MakeWorld();
    int16_t t = AddRobot(*w, 1000, 1000);
    Robot& r = w->RobotArray[t];
    (corpse ? r.corpse : r.VirusImmune) = kTrue;
    Shot& s = PutStoredVirus(*w, 1, 0);
    s.range = 1.0f;
    s.nrg = 40.0f;
    VirusShotHit(*w, t, 1);
    EXPECT_EQ(r.mut, 0);
    EXPECT_TRUE(r.mutDetails.empty());
  }
}

TEST(VirusShotHit, InfectionIsLoggedAsAMutationEvenWhenNothingIsInserted) {
  auto w = MakeWorld();
  w->SimOpts.TotalCycles = 3456;
  int16_t t = AddRobot(*w, 1000, 1000);
  Robot& r = w->RobotArray[t];
  r.slime = 10.0f;
  r.mutDetails = "earlier";
  r.mut = 4;
  r.mo = 1;
  // A DNA at the 32000-token limit takes no gap.
  r.dna.assign(32001, Num(1));
  // The last token must be the end mark, or the length of this DNA would not be well defined.
  r.dna[32000] = kEnd;
  Shot& s = PutStoredVirus(*w, 1, 0);
  s.range = 1.0f;
  s.nrg = 40.0f;
  s.value = 500;
  // The length is taken before the hit, so the expected line does not depend on what the hit does
  // to the shot.
  const int32_t carried = dna::DnaLength(s.dna);
  VirusShotHit(*w, t, 1);
  EXPECT_FLOAT_EQ(r.slime, 1.0f);  // 10 - 25, raised to 1
  EXPECT_EQ(r.dna.size(), 32001u);
  EXPECT_EQ(r.mut, 5);
  EXPECT_EQ(r.mo, 2);
  // The new line goes in front of the older text, so the log reads from newest to oldest.
  EXPECT_EQ(r.mutDetails, InfectionLogLine(carried, 3456) + "earlier");
}

// The counts stop at the largest 16-bit value, as every other mutation does.
TEST(VirusShotHit, MutationCountsStopAt32767) {
  struct Case { int16_t mut, mo, mutAfter, moAfter; };
  // The two counts stop independently: with mut full and mo at 0, mo still rises to 1. Adding 1 to
  // 32767 would not fit the 16-bit field.
  for (const Case& c : {Case{32767, 32767, 32767, 32767}, Case{32766, 32767, 32767, 32767},
                        Case{32767, 0, 32767, 1}}) {
    auto w = MakeWorld();
    int16_t t = AddRobot(*w, 1000, 1000);
    Robot& r = w->RobotArray[t];
    r.dna = TwoGenes();
    r.mut = c.mut;
    r.mo = c.mo;
    Shot& s = PutStoredVirus(*w, 1, 0);
    s.range = 1.0f;
    s.nrg = 40.0f;
    VirusShotHit(*w, t, 1);
    EXPECT_EQ(r.mut, c.mutAfter) << c.mut << " " << c.mo;
    EXPECT_EQ(r.mo, c.moAfter) << c.mut << " " << c.mo;
  }
}

TEST(VirusShotHit, LogLineHasTwoBlanksBeforeEachNumber) {
  // One blank belongs to the text and the other holds the place of the sign, so -1 has a single
  // blank before it.
  EXPECT_EQ(InfectionLogLine(12, 3456), "Infected with virus of length  12 during cycle  3456\r\n");
  EXPECT_EQ(InfectionLogLine(-1, 0), "Infected with virus of length -1 during cycle  0\r\n");
}

TEST(VirusShotHit, InsertsAfterTheLastGene) {
  struct Case { DNAArray before, after; };
  const Case cases[] = {
      // genes: after the last token of the last gene, ahead of the tokens that follow it
      {{DNAToken{}, kCond, kStart, kStop, Num(9), kEnd},
       {DNAToken{}, kCond, kStart, kStop, kCond, kStart, Num(2), kStop, Num(9), kEnd}},
      // no genes: at position 1
      {{DNAToken{}, Num(9), kEnd}, {DNAToken{}, kCond, kStart, Num(2), kStop, Num(9), kEnd}},
  };
  for (const Case& c : cases) {
    auto w = MakeWorld();
    int16_t t = AddRobot(*w, 1000, 1000);
    Robot& r = w->RobotArray[t];
    r.dna = c.before;
    Shot& s = PutStoredVirus(*w, 1, 0);
    s.range = 1.0f;
    s.nrg = 40.0f;
    VirusShotHit(*w, t, 1);
    // The carried gene goes in without its own kEnd; a second end mark in the middle would cut off
    // the tokens behind it.
    EXPECT_EQ(r.dna, c.after);
    // DnaLen counts the end mark but not the filler at index 0, hence the size less 1: ten tokens
    // give 9. The gene count must be renewed as well.
    EXPECT_EQ(r.DnaLen, static_cast<int16_t>(c.after.size() - 1));
    EXPECT_EQ(r.gn, dna::GeneCount(c.after));
    EXPECT_EQ(r.mutDetails.rfind("Infected with virus of length  4 during cycle", 0), 0u);
  }
}

// ---- making the held virus ----

TEST(CopyGeneToVirus, CopiesTheGeneWithItsEnd) {
  auto w = MakeWorld();
  int16_t n = AddRobot(*w, 1000, 1000);
  w->RobotArray[n].dna = TwoGenes();
  // The gene is read from the DNA of the shot's shooter, so the shooter has to be set before the
  // copy.
  w->ShotArray[1].shooter = n;
  EXPECT_TRUE(CopyGeneToVirus(*w, 1, 2));
  EXPECT_EQ(w->ShotArray[1].dna, (DNAArray{kCond, kStart, Num(2), kStop, kEnd}));
  // A second copy replaces the DNA of the first instead of adding to it.
  EXPECT_TRUE(CopyGeneToVirus(*w, 1, 1));
  EXPECT_EQ(w->ShotArray[1].dna, (DNAArray{kCond, Num(5), kStart, Num(1), DNAToken{7, 1}, kStop, kEnd}));
  // Genes are numbered from 1, so with two genes both 0 and 3 are refused.
  EXPECT_FALSE(CopyGeneToVirus(*w, 1, 0));
  EXPECT_FALSE(CopyGeneToVirus(*w, 1, 3));
}

TEST(StartVirus, HoldsAVirusShotOrClearsOnFailure) {
  auto w = MakeWorld();
  int16_t n = AddRobot(*w, 1000, 1000);
  Robot& r = w->RobotArray[n];
  r.dna = TwoGenes();
  w->rng.scripted = {0.5f};
  const bool made = StartVirus(*w, n, 2);
  // This stands before the assertion on the result so that the draw is checked even if the start
  // failed.
  EXPECT_TRUE(w->rng.scripted.empty());  // the spread of NewShot
  ASSERT_TRUE(made);
  EXPECT_EQ(r.virusShot, 1);
  const Shot& s = w->ShotArray[1];
  EXPECT_EQ(s.stored, kTrue);
  EXPECT_EQ(s.kind, kShotVirus);
  EXPECT_EQ(s.gene, 2);
  EXPECT_EQ(s.color, kColorCyan);
  EXPECT_FALSE(StartVirus(*w, n, 7));  // no such gene
  // After a failed start the robot refers to no shot, so it cannot later fire a slot that is not
  // its own.
  EXPECT_EQ(r.virusShot, -1);
  int live = 0;
  // The whole table is counted, which shows that the failed start left no second live shot behind.
  for (const Shot& s : w->ShotArray) live += s.exists != kFalse;
  EXPECT_EQ(live, 1);
}

}  // namespace
