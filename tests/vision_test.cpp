#include <gtest/gtest.h>

#include <cmath>

#include "engine/vision.h"
#include "model/world.h"

using namespace engine;

namespace {

constexpr int kEye1 = 501, kEyeF = 510, kFocusEye = 511, kMemVal = 473, kMemLoc = 474;
constexpr int kRefFixed = 477, kRefType = 685, kRefMulti = 686, kRefShell = 687, kRefBody = 688;
constexpr int kRefXPos = 689, kRefYPos = 690, kRefVelScalar = 695, kRefVelSx = 696, kRefVelDx = 697;
constexpr int kRefVelDn = 698, kRefVelUp = 699, kRefUp = 701, kRefNrg = 709, kRefAge = 710;
constexpr int kRefAim = 711, kRefTie = 712, kRefPoison = 713, kRefVenom = 714, kRefKills = 715;
constexpr int kIn1 = 810, kOut1 = 800, kVenom = 825, kPoison = 827;

struct VisionWorld : ::testing::Test {
  World w;
  Robot& Bot(int16_t n) { return w.RobotArray[n]; }
  Robot& Place(int16_t n, float x, float y, float radius, float aim = 0.0f) {
    Robot& r = w.RobotArray[n];
    r.exist = kTrue;
    r.pos = {x, y, 0.0f};
    r.radius = radius;
    r.aim = aim;
    if (n > w.HighestRobotSlot) w.HighestRobotSlot = n;
    return r;
  }
  int16_t AddShape(float x, float y, float width, float height) {
    const int16_t o = static_cast<int16_t>(w.ObstacleCount + 1);
    Obstacle& ob = w.ObstacleArray[o];
    ob.exists = kTrue;
    ob.position = {x, y, 0.0f};
    ob.width = width;
    ob.height = height;
    w.ObstacleCount = o;
    return o;
  }
  int16_t Eye(int16_t n, int k) { return w.RobotArray[n].mem[kEye1 + k - 1]; }
};

}  // namespace

TEST_F(VisionWorld, EyeValueFollowsTheGapBetweenBodies) {
  struct Case {
    float distance, rViewer, rTarget;
    int eye5;
  } cases[] = {
      {240.0f, 60.0f, 60.0f, 50},   // 12000 / 240
      {120.0f, 60.0f, 60.0f, 100},  // touching
      {1500.0f, 60.0f, 60.0f, 8},   // edge of range: 1440 + target radius
      {150.0f, 60.0f, 60.0f, 80},   // gap 30
      {150.0f, 200.0f, 200.0f, 0},  // gap -250: negative denominator never registers
      {60.0f, 60.0f, 60.0f, 200},
      {10.0f, 60.0f, 60.0f, 1200},
  };
  for (const Case& c : cases) {
    World fresh;
    w = fresh;
    Place(1, 5000.0f, 5000.0f, c.rViewer);
    Place(2, 5000.0f + c.distance, 5000.0f, c.rTarget);
    UpdateEyes(w, 1);
    EXPECT_EQ(Eye(1, 5), c.eye5) << "distance " << c.distance;
  }
}

TEST_F(VisionWorld, ZeroDenominatorGivesTheCap) {
  // Gap plus offset exactly 0: centres 20 apart, radii 70 and 70.
  Place(1, 5000.0f, 5000.0f, 70.0f);
  Place(2, 5020.0f, 5000.0f, 70.0f);
  UpdateEyes(w, 1);
  EXPECT_EQ(Eye(1, 5), 32000);
}

TEST_F(VisionWorld, RangeEndsAtSightPlusTargetRadius) {
  Place(1, 5000.0f, 5000.0f, 60.0f);
  Robot& t = Place(2, 5000.0f + 1440.0f + 60.0f, 5000.0f, 60.0f);
  EXPECT_EQ(UpdateEyes(w, 1), 2);
  EXPECT_EQ(Eye(1, 5), 8);
  t.pos.x = std::nextafter(t.pos.x, 1e9f);
  EXPECT_EQ(UpdateEyes(w, 1), 0);
  EXPECT_EQ(Eye(1, 5), 0);
}

TEST_F(VisionWorld, TargetAheadSpansZeroAndOnlyTheMiddleEyeSeesIt) {
  Place(1, 5000.0f, 5000.0f, 60.0f, 0.0f);
  Place(2, 6000.0f, 5000.0f, 60.0f);
  const EyeArc arc5 = EyeArcOf(Bot(1), 5);
  EXPECT_NEAR(arc5.lo, 6.1959f, 1e-4f);
  EXPECT_NEAR(arc5.hi, 0.0873f, 1e-4f);
  EXPECT_NEAR(FieldVectorAngle(1000.0f, -60.0f), 0.0599f, 1e-4f);
  EXPECT_NEAR(FieldVectorAngle(1000.0f, 60.0f), 6.2233f, 1e-4f);
  EXPECT_EQ(UpdateEyes(w, 1), 2);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(Eye(1, k), k == 5 ? 12 : 0) << "eye " << k;
  EXPECT_EQ(Bot(1).mem[kEyeF], 12);
  EXPECT_EQ(Bot(1).lastSeenKind, 0);
}

TEST_F(VisionWorld, EyesLookTenDegreesApartLeftToRight) {
  // Eye 1 looks 40 degrees to the left (counter-clockwise), eye 9 40 degrees to the right.
  Place(1, 5000.0f, 5000.0f, 60.0f, 0.0f);
  const float a = 4.0f * 3.1415927f / 18.0f;
  Place(2, 5000.0f + 1000.0f * std::cos(a), 5000.0f - 1000.0f * std::sin(a), 10.0f);
  UpdateEyes(w, 1);
  EXPECT_GT(Eye(1, 1), 0);
  for (int k = 2; k <= 9; ++k) EXPECT_EQ(Eye(1, k), 0) << k;
  // The focus eye (5) did not see it.
  EXPECT_EQ(Bot(1).lastSeen, 0);
  Bot(1).mem[kFocusEye] = -4;
  EXPECT_EQ(UpdateEyes(w, 1), 2);
}

TEST(Vision, FocusEyeNumber) {
  struct Case {
    int16_t cell;
    int eye;
  } cases[] = {{0, 5}, {-4, 1}, {4, 9}, {5, 1}, {13, 9}, {-13, 1}, {32767, 3}, {-32768, 5}};
  for (const Case& c : cases) {
    Robot r;
    r.mem[511] = c.cell;
    EXPECT_EQ(FocusEye(r), c.eye) << c.cell;
  }
}

TEST(Vision, EyeWidthCellsFoldIntoHalfWidths) {
  const float pi = 3.1415927f;
  struct Case {
    int16_t width;
    float half;
  } cases[] = {
      {0, pi / 36.0f},
      {1256, pi / 36.0f},
      {1255, pi / 36.0f + (1255.0f / 400.0f - pi)},  // 3.1375 folded to -0.0041
      {-20, pi / 36.0f - 0.05f},
      {-40, pi / 36.0f + pi - 0.1f},  // almost pi
  };
  for (const Case& c : cases) {
    Robot r;
    r.aim = 3.0f;  // away from 0, so the arc does not wrap
    r.mem[535] = c.width;
    const EyeArc arc = EyeArcOf(r, 5);
    const float half = (arc.hi < arc.lo ? arc.hi + 6.2831855f - arc.lo : arc.hi - arc.lo) / 2.0f;
    EXPECT_NEAR(half, c.half, 1e-5f) << "width " << c.width;
  }
}

TEST(Vision, EyeArcDirectionAndWrap) {
  Robot r;
  r.aim = 0.0f;
  r.mem[525] = 1256;  // acts as 0
  EXPECT_EQ(EyeArcOf(r, 5).lo, EyeArcOf(Robot{}, 5).lo);
  r.mem[525] = 100;  // half a radian to the left
  const EyeArc a = EyeArcOf(r, 5);
  EXPECT_NEAR(a.lo, 0.5f - 3.1415927f / 36.0f, 1e-6f);
  EXPECT_NEAR(a.hi, 0.5f + 3.1415927f / 36.0f, 1e-6f);
  EXPECT_TRUE(AngleInArc(0.5f, a));
  EXPECT_FALSE(AngleInArc(0.0f, a));
  const EyeArc wrap{6.2f, 0.1f};
  EXPECT_TRUE(AngleInArc(6.25f, wrap));
  EXPECT_TRUE(AngleInArc(0.05f, wrap));
  EXPECT_FALSE(AngleInArc(3.0f, wrap));
}

TEST(Vision, AngleOfFieldVectors) {
  const float pi = 3.1415927f;
  EXPECT_EQ(FieldVectorAngle(0.0f, -1.0f), pi / 2.0f);  // up on the field
  EXPECT_EQ(FieldVectorAngle(0.0f, 1.0f), 3.0f * pi / 2.0f);
  EXPECT_EQ(FieldVectorAngle(0.0f, 0.0f), 3.0f * pi / 2.0f);
  EXPECT_NEAR(FieldVectorAngle(-1.0f, 0.0f), pi, 1e-6f);
  EXPECT_NEAR(FieldVectorAngle(1.0f, 1.0f), 7.0f * pi / 4.0f, 1e-6f);
}

TEST_F(VisionWorld, WideEyeSeesATargetLyingInsideItsArc) {
  // A target whose span holds an eye's whole arc is seen by that eye, though neither of its
  // edges lies within the arc.
  Place(1, 5000.0f, 5000.0f, 60.0f, 0.0f);
  Place(2, 5200.0f, 5000.0f, 150.0f);  // close and wide: its span covers eye 5's arc
  UpdateEyes(w, 1);
  EXPECT_GT(Eye(1, 5), 0);
  EXPECT_GT(Eye(1, 4), 0);
  EXPECT_GT(Eye(1, 6), 0);

  // The same facing up the field: the span no longer wraps through 0.
  Bot(1).aim = 3.1415927f / 2.0f;
  Bot(2).pos = {5000.0f, 4800.0f, 0.0f};
  UpdateEyes(w, 1);
  for (int k = 4; k <= 6; ++k) EXPECT_EQ(Eye(1, k), 109) << k;  // 12000 / 110
}

TEST_F(VisionWorld, CoincidentCentres) {
  Place(1, 5000.0f, 5000.0f, 20.0f, 3.0f * 3.1415927f / 2.0f);  // heading straight down
  Place(2, 5000.0f, 5000.0f, 30.0f);
  UpdateEyes(w, 1);
  EXPECT_EQ(Eye(1, 5), 174);  // 12000 / (119 - 50) = 173.9
}

TEST_F(VisionWorld, ShapesBlockSightUnlessSeeThrough) {
  Place(1, 5000.0f, 5000.0f, 60.0f, 0.0f);
  Place(2, 6000.0f, 5000.0f, 60.0f);
  AddShape(5400.0f, 4990.0f, 20.0f, 20.0f);  // on the line of sight, too small for the rays
  EXPECT_TRUE(SightBlocked(w, 1, 2));
  UpdateEyes(w, 1);
  EXPECT_EQ(Eye(1, 5), 0);
  w.SimOpts.ShapesSeeThrough = kTrue;
  UpdateEyes(w, 1);
  EXPECT_EQ(Eye(1, 5), 12);
}

TEST_F(VisionWorld, LineInsideAShapeIsNotBlocked) {
  Place(1, 5000.0f, 5000.0f, 60.0f);
  Place(2, 5300.0f, 5000.0f, 60.0f);
  const int16_t o = AddShape(4000.0f, 4000.0f, 3000.0f, 3000.0f);
  EXPECT_FALSE(SegmentCrossesObstacle(w, 1, 2, o));
  Bot(2).pos.x = 7500.0f;
  EXPECT_TRUE(SegmentCrossesObstacle(w, 1, 2, o));
}

TEST(Vision, RaySegmentHit) {
  const Vector P{0.0f, 0.0f, 0.0f}, R{10.0f, 0.0f, 0.0f};
  EXPECT_FLOAT_EQ(RaySegmentHit(P, R, {5.0f, -1.0f, 0.0f}, {0.0f, 2.0f, 0.0f}), 0.5f);
  EXPECT_EQ(RaySegmentHit(P, R, {0.0f, -1.0f, 0.0f}, {0.0f, 2.0f, 0.0f}), 0.0f);   // at t = 0
  EXPECT_EQ(RaySegmentHit(P, R, {11.0f, -1.0f, 0.0f}, {0.0f, 2.0f, 0.0f}), 0.0f);  // beyond the ray
  EXPECT_EQ(RaySegmentHit(P, R, {5.0f, 1.0f, 0.0f}, {0.0f, 2.0f, 0.0f}), 0.0f);    // beyond the segment
  EXPECT_EQ(RaySegmentHit(P, R, {0.0f, 1.0f, 0.0f}, {5.0f, 0.0f, 0.0f}), 0.0f);    // parallel
}

TEST_F(VisionWorld, WallAheadIsSeenByTheBoundaryRays) {
  Place(1, 5000.0f, 5000.0f, 60.0f, 0.0f);
  const int16_t o = AddShape(5500.0f, 3000.0f, 100.0f, 4000.0f);
  w.SimOpts.ShapesVisible = kTrue;
  EXPECT_EQ(UpdateEyes(w, 1), o);
  EXPECT_EQ(Bot(1).lastSeenKind, 1);
  // Eye 5's rays meet the left edge at 500 / cos(pi/36).
  const float closest = 500.0f / std::cos(3.1415927f / 36.0f);
  EXPECT_EQ(Eye(1, 5), static_cast<int16_t>(std::nearbyint(12000.0f / (closest - 60.0f + 120.0f))));
  EXPECT_EQ(Bot(1).mem[kEyeF], Eye(1, 5));

  // Not visible: no shape is seen.
  w.SimOpts.ShapesVisible = kFalse;
  EXPECT_EQ(UpdateEyes(w, 1), 0);
  EXPECT_EQ(Eye(1, 5), 0);
}

TEST_F(VisionWorld, SmallShapeBetweenTheRaysIsNotSeen) {
  Place(1, 5000.0f, 5000.0f, 60.0f, 0.0f);
  AddShape(6000.0f, 4990.0f, 20.0f, 20.0f);
  w.SimOpts.ShapesVisible = kTrue;
  EXPECT_EQ(UpdateEyes(w, 1), 0);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(Eye(1, k), 0);
}

TEST_F(VisionWorld, ViewerInsideAShapeSeesOnlyThatShape) {
  Place(1, 5000.0f, 5000.0f, 60.0f, 0.0f);
  Place(2, 5100.0f, 5000.0f, 60.0f);  // very close: 120 in eye 5
  w.SimOpts.ShapesVisible = kTrue;
  w.SimOpts.ShapesSeeThrough = kTrue;
  const int16_t inside = AddShape(4900.0f, 4900.0f, 200.0f, 200.0f);
  AddShape(5500.0f, 3000.0f, 100.0f, 4000.0f);  // a wall that would be seen
  EXPECT_EQ(UpdateEyes(w, 1), inside);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(Eye(1, k), 100) << k;
  EXPECT_EQ(Bot(1).lastSeenKind, 1);
}

TEST_F(VisionWorld, RefVarsOfASeenRobot) {
  Robot& v = Place(1, 5000.0f, 5000.0f, 60.0f, 0.0f);
  Robot& s = Place(2, 5300.0f, 5000.0f, 60.0f);
  for (int i = 1; i <= 9; ++i) s.occurrences[i] = static_cast<int16_t>(i * 10);
  s.nrg = 1234.5f;
  s.age = 40000;
  for (int i = 0; i < 5; ++i) s.mem[kOut1 + i] = static_cast<int16_t>(100 + i);
  s.mem[18] = 314;
  s.mem[217] = 4321;
  s.mem[219] = 1234;
  s.shell = 12.5f;
  s.body = 999.6f;
  s.vel = {3.0f, 4.0f, 0.0f};
  s.mem[kPoison] = 7;
  s.mem[kVenom] = 8;
  s.kills = 100000;
  s.multibot = kTrue;
  s.fixed = kTrue;
  s.mem[505] = 77;
  v.mem[200] = 1;  // own velup
  v.mem[198] = 0;
  v.mem[kMemLoc] = 505;
  v.venom = 3.5f;
  v.poison = 4.5f;

  WriteRefVars(w, 1, 2);
  EXPECT_EQ(v.mem[kRefType], 0);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(v.mem[kRefUp + i - 1], i * 10);
  EXPECT_EQ(v.mem[kRefTie], 90);
  EXPECT_EQ(v.mem[kRefNrg], 1234);
  EXPECT_EQ(v.mem[kRefAge], 32000);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(v.mem[kIn1 + i], 100 + i);
  EXPECT_EQ(v.mem[kRefAim], 314);
  EXPECT_EQ(v.mem[kRefShell], 12);
  EXPECT_EQ(v.mem[kRefBody], 1000);
  EXPECT_EQ(v.mem[kRefYPos], 4321);
  EXPECT_EQ(v.mem[kRefXPos], 1234);
  EXPECT_EQ(v.mem[kRefVelUp], 2);
  EXPECT_EQ(v.mem[kRefVelDn], -2);
  EXPECT_EQ(v.mem[kRefVelDx], 4);
  EXPECT_EQ(v.mem[kRefVelSx], -4);
  EXPECT_EQ(v.mem[kRefVelScalar], 4);
  EXPECT_EQ(v.mem[kRefPoison], 7);
  EXPECT_EQ(v.mem[kRefVenom], 8);
  EXPECT_EQ(v.mem[kRefKills], 32767);
  EXPECT_EQ(v.mem[kRefMulti], 1);
  EXPECT_EQ(v.mem[kRefFixed], 1);
  EXPECT_EQ(v.mem[kMemVal], 77);
  EXPECT_EQ(v.mem[kVenom], 4);  // 3.5 rounds to even
  EXPECT_EQ(v.mem[kPoison], 4);
  EXPECT_EQ(s.eyesRead, kTrue);

  // memloc outside 1..1000 leaves memval alone; a corpse viewer writes nothing.
  v.mem[kMemLoc] = 0;
  v.mem[kMemVal] = -3;
  WriteRefVars(w, 1, 2);
  EXPECT_EQ(v.mem[kMemVal], -3);
  v.corpse = kTrue;
  v.mem[kRefNrg] = 5;
  WriteRefVars(w, 1, 2);
  EXPECT_EQ(v.mem[kRefNrg], 5);
}

TEST_F(VisionWorld, RefVarsOfASeenShape) {
  Robot& v = Place(1, 5000.0f, 5000.0f, 60.0f, 0.0f);
  v.mem[kRefNrg] = 55;
  v.mem[kIn1] = 9;
  const int16_t o = AddShape(-40000.0f, 40000.0f, 10.0f, 10.0f);
  WriteShapeRefVars(w, 1, o);
  EXPECT_EQ(v.mem[kRefType], 1);
  EXPECT_EQ(v.mem[kRefXPos], -32000);
  EXPECT_EQ(v.mem[kRefYPos], 32000);
  EXPECT_EQ(v.mem[kRefNrg], 0);
  EXPECT_EQ(v.mem[kIn1], 0);
  EXPECT_EQ(v.mem[kRefFixed], 1);
  w.ObstacleArray[o].velocity = {0.0f, -2.0f, 0.0f};
  WriteShapeRefVars(w, 1, o);
  EXPECT_EQ(v.mem[kRefFixed], 0);
  EXPECT_EQ(v.mem[kRefVelUp], 0);
  EXPECT_EQ(v.mem[kRefVelDx], -2);
}

// The accelerated eyes decide without angles wherever the directions are clear, and take the
// angles near every boundary. Targets are placed with an edge exactly at, or a hair beside,
// the ends of the eyes' float arcs, for headings, eye directions and widths that include
// the awkward ones (arcs through angle 0, arcs of about a half turn, nearly full turns);
// every registration must equal the plain angle path's.
// The target with an edge on an arc's end is robot 11; robots 2 to 10, when present, are
// looked at before it, each in the middle of one eye, and fill some of the eyes, so that the
// target is often tested against a few eyes or against one alone.
TEST(Vision, LookingWithoutAnglesRegistersWhatTheAnglesRegister) {
  World w;
  Robot& v = w.RobotArray[1];
  v.exist = kTrue;
  v.pos = {8000.0f, 8000.0f, 0.0f};
  v.radius = 60.0f;
  Robot& t = w.RobotArray[11];
  t.exist = kTrue;
  w.HighestRobotSlot = 11;
  uint64_t state = 12345;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 16);
  };
  auto real = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() % 1000000u) / 1e6f; };
  const int16_t widths[] = {0, -35, -34, 1221, 1222, 593, 594, 300, -20, 1255};
  const float aims[] = {0.0f, 1.5707964f, 3.1415927f, 6.2831855f, -1e-7f, 1e-7f, 7.99f, -7.99f};
  const float offsets[] = {0.0f, 1e-7f, -1e-7f, 5e-7f, -5e-7f, 2e-6f, -2e-6f, 1e-5f, -1e-5f, 3e-5f, -3e-5f, 1e-3f, -1e-3f};
  int seen = 0, unseen = 0, oneEyeLeft = 0, someEyesLeft = 0, allEyesLeft = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    for (int k = 1; k <= 9; ++k) {
      v.mem[520 + k] = next() % 3 == 0 ? 0 : static_cast<int16_t>(static_cast<int>(next() % 2511) - 1255);
      const uint32_t kind = next() % 4;
      v.mem[530 + k] = kind == 0   ? widths[next() % 10]
                       : kind == 1 ? static_cast<int16_t>(static_cast<int>(next() % 2511) - 1255)
                                   : static_cast<int16_t>(static_cast<int>(next() % 91) - 30);
    }
    v.mem[511] = static_cast<int16_t>(next() % 9);  // focus eye
    v.aim = next() % 4 == 0 ? aims[next() % 8] : real(-8.0f, 8.0f);
    // Now and then a tiny target (its span nearly nothing) or one the viewer is inside (its
    // span nearly a half turn), or one centred on the viewer.
    const uint32_t size = next() % 10;
    const float tr = size == 0 ? std::pow(10.0f, real(-5.0f, -0.3f)) : size < 3 ? real(0.5f, 3.0f) : real(3.0f, 300.0f);
    const uint32_t where = next() % 20;
    const float len = where == 0 ? 0.0f : where < 3 ? real(0.0f, tr) : real(tr * 1.05f + 1.0f, 1400.0f);
    // An edge of one of the target's sides on an end of one eye's arc (or on angle 0).
    const int k = static_cast<int>(next() % 9) + 1;
    const EyeArc arc = EyeArcOf(v, k);
    const uint32_t pick = next() % 5;
    const float edge = pick == 0 ? arc.lo : pick == 1 ? arc.hi : pick == 2 ? 0.0f : real(0.0f, 6.2831855f);
    const float side = std::atan(tr / len) * (next() % 2 == 0 ? 1.0f : -1.0f);
    const float a = edge + offsets[next() % 13] - side;
    t.radius = tr;
    t.pos = {v.pos.x + len * std::cos(a), v.pos.y - len * std::sin(a), 0.0f};
    // None, all the eyes but one, or some of them get a robot in the middle of their arc.
    const uint32_t fill = next() % 3;
    const int spared = static_cast<int>(next() % 9) + 1;
    for (int f = 1; f <= 9; ++f) {
      Robot& filler = w.RobotArray[f + 1];
      filler.exist = ToBool16(fill == 1 ? f != spared : fill == 2 && next() % 2 == 0);
      const EyeArc eye = EyeArcOf(v, f);
      const float fa = eye.lo + (eye.hi >= eye.lo ? eye.hi - eye.lo : eye.hi + 6.2831855f - eye.lo) / 2.0f;
      filler.radius = real(5.0f, 50.0f);
      const float fl = real(filler.radius + 70.0f, 1400.0f);
      filler.pos = {v.pos.x + fl * std::cos(fa), v.pos.y - fl * std::sin(fa), 0.0f};
    }
    // How many eyes the fillers leave below the target's value.
    t.exist = kFalse;
    UpdateEyes(w, 1);
    t.exist = kTrue;
    const float value = 12000.0f / (len - v.radius - tr + 120.0f);
    int below = 0;
    for (int e = 0; e < 9; ++e) below += static_cast<float>(v.mem[501 + e]) < value ? 1 : 0;
    (below == 1 ? oneEyeLeft : below == 9 ? allEyesLeft : someEyesLeft)++;

    std::array<int16_t, 10> cells[2];
    int32_t last[2];
    for (int accelerated = 0; accelerated < 2; ++accelerated) {
      SetAccelerated(w, accelerated != 0);
      UpdateEyes(w, 1);
      for (int e = 0; e < 10; ++e) cells[accelerated][static_cast<size_t>(e)] = v.mem[501 + e];
      last[accelerated] = v.lastSeen;
    }
    ASSERT_EQ(cells[0], cells[1]) << "trial " << trial << " aim " << v.aim << " eye " << k << " edge " << edge;
    ASSERT_EQ(last[0], last[1]) << "trial " << trial;
    (cells[0][static_cast<size_t>(k - 1)] != 0 ? seen : unseen)++;  // the eye with the edge on its end
  }
  EXPECT_GT(seen, 4000);
  EXPECT_GT(unseen, 4000);
  EXPECT_GT(oneEyeLeft, 600);
  EXPECT_GT(someEyesLeft, 1000);
  EXPECT_GT(allEyesLeft, 1000);
}
