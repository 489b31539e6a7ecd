/*
 * Checks how a robot's contacts, state and view are written into its memory cells. RelativeBearing
 * turns a point on the field into an angle from the robot's heading, BearingSector turns that
 * angle into a side, and the touch and taste functions write the cell for that side. UpdateSenses
 * limits energy, writes the changes since its last call, and runs the eyes, whose result fills the
 * ref cells. Calls build on each other: touch cells stay set until EraseSenses, and the robot
 * keeps its previous energy and body.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/senses.h"
#include "model/world.h"

using namespace engine;

namespace {

constexpr int kHit = 201, kShFlav = 202, kPain = 203, kPleas = 204;
constexpr int kHitUp = 205, kHitDn = 206, kHitDx = 207, kHitSx = 208;
constexpr int kShAng = 209, kShUp = 210, kShDn = 211, kShDx = 212, kShSx = 213, kEdge = 214;
constexpr int kBodGain = 194, kBodLoss = 195, kFixed = 215, kYPos = 217, kDaytime = 218, kXPos = 219;
constexpr int kNrg = 310, kBody = 311, kSun = 400, kTotalBots = 401;

struct SensesWorld : ::testing::Test {
  World w;
  Robot& Bot(int16_t n) { return w.RobotArray[n]; }
  void SetUp() override {
    w.HighestRobotSlot = 1;
    Robot& r = Bot(1);
    r.exist = kTrue;
    r.pos = {1000.0f, 1000.0f, 0.0f};
    r.radius = 60.0f;
    r.DisableVision = kTrue;  // senses only; the eyes have their own tests
  }
};

}  // namespace

// The sectors are 0 front, 1 right, 2 back and 3 left, and the bounds between them belong to
// neither side. A bearing of exactly 0.78f gives -1, while the next float above it gives 1. Front
// wraps round zero: below 0.78 or above 5.49.
TEST(Senses, SectorBoundsAreExclusiveFloatBounds) {
  struct Case {
    float r;
    int sector;
  } cases[] = {
      {0.0f, 0}, {0.7799f, 0}, {0.78f, -1}, {std::nextafter(0.78f, 1.0f), 1},
      {2.36f, -1}, {std::nextafter(2.36f, 0.0f), 1}, {std::nextafter(2.36f, 3.0f), 2},
      {3.92f, -1}, {std::nextafter(3.92f, 4.0f), 3}, {5.49f, -1},
      {std::nextafter(5.49f, 6.0f), 0}, {6.28f, 0}, {1.57f, 1}, {3.14f, 2}, {4.71f, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(BearingSector(c.r), c.sector) << "r = " << c.r;
}

TEST_F(SensesWorld, TouchSetsTheSectorOfTheContactPointAndHit) {
  Robot& r = Bot(1);
  r.aim = 0.0f;
  // Ahead (growing x): front.
  SetTouchSenses(w, 1, 1100, 1000);
  EXPECT_EQ(r.mem[kHitUp], 1);
  EXPECT_EQ(r.mem[kHit], 1);
  EXPECT_FLOAT_EQ(RelativeBearing(r, 1100, 1000), 0.0f);
  // Below on the field: r = 1.57, the right side.
  EXPECT_FLOAT_EQ(RelativeBearing(r, 1000, 1100), 1.57f);
  SetTouchSenses(w, 1, 1000, 1100);
  EXPECT_EQ(r.mem[kHitDx], 1);
  EXPECT_EQ(r.mem[kHitUp], 1) << "earlier touches of the cycle stay";
  // Behind and above: back and left.
  SetTouchSenses(w, 1, 900, 1000);
  SetTouchSenses(w, 1, 1000, 900);
  EXPECT_EQ(r.mem[kHitDn], 1);
  EXPECT_EQ(r.mem[kHitSx], 1);
}

TEST_F(SensesWorld, ContactAtTheOwnCentreFollowsTheAim) {
  Robot& r = Bot(1);
  for (float aim : {0.3f, 1.5f, 3.0f, 4.5f, 6.0f}) {
    r.aim = aim;
    const float b = RelativeBearing(r, 1000, 1000);
    EXPECT_NEAR(b, aim, 1e-5f);
    EXPECT_GE(b, 0.0f);
    EXPECT_LE(b, 6.28f);
  }
  // With no offset the bearing is the aim itself, so 3.0 falls between 2.36 and 3.92 and only the
  // back cell is set.
  r.aim = 3.0f;
  SetTouchSenses(w, 1, 1000, 1000);
  EXPECT_EQ(r.mem[kHitDn], 1);
  EXPECT_EQ(r.mem[kHitUp] + r.mem[kHitDx] + r.mem[kHitSx], 0);
}

TEST_F(SensesWorld, TasteWritesFlavourSectorAndAngle) {
  Robot& r = Bot(1);
  r.aim = 0.0f;
  SetTasteSenses(w, 1, 1000, 1100, -2);  // right side, bearing 1.57
  EXPECT_EQ(r.mem[kShDx], -2);
  EXPECT_EQ(r.mem[kShFlav], -2);
  // The angle cell holds the bearing times 200: 1.57 * 200 = 314.
  EXPECT_EQ(r.mem[kShAng], 314);

  // A taste at a bearing of exactly 2.36 falls in no sector.
  for (int c : {kShUp, kShDn, kShDx, kShSx}) r.mem[c] = 0;
  // Find a heading whose bearing to the own centre is the float 2.36 exactly.
  bool found = false;
  // Rounding in RelativeBearing may turn an aim of 2.36 into a neighbouring float, so the search
  // steps outwards one float at a time on both sides; the 2.35 limit ends it if nothing matches.
  for (float lo = 2.36f, hi = 2.36f; !found && lo > 2.35f; lo = std::nextafter(lo, 0.0f), hi = std::nextafter(hi, 3.0f)) {
    for (float aim : {lo, hi}) {
      r.aim = aim;
      if (RelativeBearing(r, 1000, 1000) == 2.36f) {
        found = true;
        break;
      }
    }
  }
  ASSERT_EQ(RelativeBearing(r, 1000, 1000), 2.36f);
  SetTasteSenses(w, 1, 1000, 1000, 7);
  EXPECT_EQ(r.mem[kShUp] + r.mem[kShDn] + r.mem[kShDx] + r.mem[kShSx], 0);
  // Flavour and angle (2.36 * 200 = 472) are written even when the bearing has no sector.
  EXPECT_EQ(r.mem[kShFlav], 7);
  EXPECT_EQ(r.mem[kShAng], 472);
}

TEST_F(SensesWorld, EraseClearsSectorsAndEdgeOnly) {
  Robot& r = Bot(1);
  for (int c : {kHit, kShFlav, kShAng, kHitUp, kHitDn, kHitDx, kHitSx, kShUp, kShDn, kShDx, kShSx, kEdge})
    r.mem[c] = 9;
  EraseSenses(w, 1);
  for (int c : {kHitUp, kHitDn, kHitDx, kHitSx, kShUp, kShDn, kShDx, kShSx, kEdge}) EXPECT_EQ(r.mem[c], 0) << c;
  // These three outlast the erase, so a set kHit alone does not tell that a touch happened since
  // the last one.
  for (int c : {kHit, kShFlav, kShAng}) EXPECT_EQ(r.mem[c], 9) << c;
}

TEST_F(SensesWorld, SunFacesTheTopWithinExclusiveBounds) {
  struct Case {
    float aim;
    int sun;
  } cases[] = {{1.57f, 1}, {1.39f, 0}, {1.75f, 0}, {std::nextafter(1.39f, 2.0f), 1},
               {std::nextafter(1.75f, 0.0f), 1}, {0.0f, 0}, {4.71f, 0}};
  for (const Case& c : cases) {
    Bot(1).aim = c.aim;
    Bot(1).mem[kSun] = 5;
    SetSunSense(w, 1);
    EXPECT_EQ(Bot(1).mem[kSun], c.sun) << "aim " << c.aim;
  }
}

TEST_F(SensesWorld, UpdateClampsEnergyAndWritesPainAndPleasure) {
  Robot& r = Bot(1);
  r.prevNrg = 500.0f;
  r.nrg = 480.0f;
  r.prevBody = 1000.0f;
  r.body = 1003.0f;
  UpdateSenses(w, 1);
  // Pain is previous minus present energy, 500 - 480 = 20, and pleasure is its negative; body loss
  // and gain work the same way. The present values then become the previous ones for the next
  // call.
  EXPECT_EQ(r.mem[kPain], 20);
  EXPECT_EQ(r.mem[kPleas], -20);
  EXPECT_EQ(r.mem[kBodGain], 3);
  EXPECT_EQ(r.mem[kBodLoss], -3);
  EXPECT_EQ(r.prevNrg, 480.0f);
  EXPECT_EQ(r.prevBody, 1003.0f);
  EXPECT_EQ(r.mem[kNrg], 480);

  r.nrg = 40000.0f;
  UpdateSenses(w, 1);
  EXPECT_EQ(r.nrg, 32000.0f);
  EXPECT_EQ(r.mem[kNrg], 32000);
  // The limit is applied before the difference is taken: 32000 - 480 = 31520, not 40000 - 480.
  EXPECT_EQ(r.mem[kPleas], 31520);

  // Negative energy and a negative previous value are brought to 0 first.
  r.nrg = -50.0f;
  r.prevNrg = -10.0f;
  UpdateSenses(w, 1);
  EXPECT_EQ(r.nrg, 0.0f);
  EXPECT_EQ(r.mem[kPain], 0);
  EXPECT_EQ(r.mem[kPleas], 0);

  // A difference beyond the cell's range saturates rather than overflowing.
  r.prevNrg = 0.0f;
  r.nrg = 0.0f;
  r.prevBody = 100000.0f;
  r.body = 0.0f;
  UpdateSenses(w, 1);
  EXPECT_EQ(r.mem[kBodLoss], 32767);
  EXPECT_EQ(r.mem[kBodGain], -32768);
}

TEST_F(SensesWorld, UpdateWritesStateCells) {
  Robot& r = Bot(1);
  w.TotalRobots = 17;
  r.pos = {2500.5f, 3501.5f, 0.0f};
  r.fixed = kTrue;
  r.body = 1234.4f;
  r.age = 0;
  w.SimOpts.Daytime = kTrue;
  UpdateSenses(w, 1);
  EXPECT_EQ(r.mem[kTotalBots], 17);
  EXPECT_EQ(r.mem[kXPos], 2500);  // halves to even
  EXPECT_EQ(r.mem[kYPos], 3502);
  EXPECT_EQ(r.mem[kFixed], 1);
  EXPECT_EQ(r.mem[kDaytime], 1);
  EXPECT_EQ(r.mem[kBody], 1234);

  // The body cell is written only while it is 0 at age 0.
  r.body = 2000.0f;
  UpdateSenses(w, 1);
  EXPECT_EQ(r.mem[kBody], 1234);
  r.mem[kBody] = 0;
  r.age = 1;
  UpdateSenses(w, 1);
  EXPECT_EQ(r.mem[kBody], 0);

  // Positions outside 0..32000 keep the last value.
  r.pos = {40000.0f, -5.0f, 0.0f};
  // Unlike the positions, fixed and daytime have no range to fail, so the next update brings both
  // cells back to 0.
  r.fixed = kFalse;
  w.SimOpts.Daytime = kFalse;
  UpdateSenses(w, 1);
  EXPECT_EQ(r.mem[kYPos], 3502);
  EXPECT_EQ(r.mem[kXPos], 2500);
  EXPECT_EQ(r.mem[kFixed], 0);
  EXPECT_EQ(r.mem[kDaytime], 0);
}

TEST_F(SensesWorld, UpdateRunsTheEyesAndFillsRefVarsFromWhatTheFocusEyeSaw) {
  constexpr int kEye5 = 505, kRefType = 685, kRefNrg = 709, kTotalMySpecies = 402;
  Robot& r = Bot(1);
  r.DisableVision = kFalse;
  r.aim = 0.0f;
  r.FName = "alga.txt";
  w.SimOpts.SpeciesCount = 1;
  w.SimOpts.Specie[0].Name = "alga.txt";
  w.SimOpts.Specie[0].Population = 7;
  Robot& t = w.RobotArray[2];
  t.exist = kTrue;
  t.pos = {1240.0f, 1000.0f, 0.0f};
  t.radius = 60.0f;
  t.nrg = 876.0f;
  w.HighestRobotSlot = 2;

  // The eyes must run before the ref cells are filled: this single call has to find slot 2 and
  // copy its energy, 876.
  UpdateSenses(w, 1);
  EXPECT_EQ(r.mem[kTotalMySpecies], 7);
  EXPECT_EQ(r.mem[kEye5], 50);
  EXPECT_EQ(r.lastSeen, 2);
  EXPECT_EQ(r.mem[kRefNrg], 876);

  // Nothing seen: the ref variables keep the last values.
  t.pos.x = 9000.0f;
  // Changed so that a ref cell refreshed from slot 2 while it is out of view would show 5 instead
  // of 876.
  t.nrg = 5.0f;
  UpdateSenses(w, 1);
  EXPECT_EQ(r.mem[kEye5], 0);
  EXPECT_EQ(r.lastSeen, 0);
  EXPECT_EQ(r.mem[kRefNrg], 876);

  // A shape in view fills the shape ref variables.
  w.SimOpts.ShapesVisible = kTrue;
  // The shape covers x 1500 to 1600 and y 0 to 2000, so it crosses the robot's line of sight at y
  // = 1000.
  Obstacle& ob = w.ObstacleArray[1];
  ob.exists = kTrue;
  ob.position = {1500.0f, 0.0f, 0.0f};
  ob.width = 100.0f;
  ob.height = 2000.0f;
  w.ObstacleCount = 1;
  UpdateSenses(w, 1);
  EXPECT_EQ(r.lastSeenKind, 1);
  EXPECT_EQ(r.mem[kRefType], 1);
  EXPECT_EQ(r.mem[kRefNrg], 0);

  // Corpses and robots with vision disabled do not look.
  r.mem[kEye5] = 9;
  r.corpse = kTrue;
  UpdateSenses(w, 1);
  EXPECT_EQ(r.mem[kEye5], 9);
}
