#include <gtest/gtest.h>

#include <cmath>

#include "engine/collisions.h"
#include "model/random.h"
#include "model/world.h"

using namespace engine;

namespace {

constexpr int kHit = 201, kEdge = 214;

struct Contacts : ::testing::Test {
  World w;
  Robot& Bot(int16_t n) { return w.RobotArray[n]; }
  int16_t Add(float x, float y, float radius = 60.0f) {
    int16_t n = static_cast<int16_t>(w.HighestRobotSlot + 1);
    Robot& r = Bot(n);
    r.exist = kTrue;
    r.pos = VectorSet(x, y);
    r.radius = radius;
    r.mass = 1.0f;
    w.HighestRobotSlot = n;
    return n;
  }
  // Both ends of a tie in slot 1 of each robot.
  void Tie2(int16_t a, int16_t b, float length, int16_t countdown = 0, float k = 0.005f,
            float damping = 0.01f) {
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, a}}) {
      int s = 1;
      while (Bot(p).ties[s].partner > 0) ++s;
      Tie& t = Bot(p).ties[s];
      t.partner = q;
      t.length = length;
      t.countdown = countdown;
      t.springk = k;
      t.damping = damping;
      Bot(p).numties = static_cast<float>(s);
    }
  }
  void SetUp() override {
    w.SimOpts.FieldWidth = 16000;
    w.SimOpts.FieldHeight = 12000;
  }
};

}  // namespace

TEST_F(Contacts, TieSpringHasADeadZoneThenPullsWithDamping) {
  struct Case {
    float gap;      // centre distance
    float velA;     // a's x velocity
    float impulse;  // expected x impulse on a
  } cases[] = {
      {510.0f, 0.0f, 0.0f},   // within 20 of the length: nothing
      {520.0f, 1.0f, 0.0f},   // still nothing, damping included
      {530.0f, 0.0f, -0.05f}, // 10 past the dead zone, springk 0.005
      {530.0f, 1.0f, -0.06f}, // plus damping 0.01 of the closing speed
      {470.0f, 0.0f, 0.05f},  // compressed: pushes apart
  };
  for (const Case& c : cases) {
    World fresh;
    w = fresh;
    SetUp();
    int16_t b = Add(1000.0f, 1000.0f);
    int16_t a = Add(1000.0f + c.gap, 1000.0f);
    Tie2(a, b, 500.0f);
    Bot(a).vel = VectorSet(c.velA, 0.0f);
    ApplyTieSprings(w, a);
    EXPECT_FLOAT_EQ(Bot(a).impulse.x, c.impulse) << c.gap << " " << c.velA;
    EXPECT_EQ(Bot(a).impulse.y, 0.0f);
    EXPECT_EQ(Bot(b).impulse.x, 0.0f);  // each end acts on its own robot only
  }
}

TEST_F(Contacts, TieBreaksWhenTheGapExceedsOneThousand) {
  for (float centres : {1120.0f, 1121.0f}) {
    World fresh;
    w = fresh;
    SetUp();
    int16_t b = Add(1000.0f, 1000.0f);
    int16_t a = Add(1000.0f + centres, 1000.0f);
    Tie2(a, b, 500.0f, 50);
    ApplyTieSprings(w, a);
    if (centres == 1120.0f) {
      EXPECT_EQ(Bot(a).ties[1].countdown, 49);
      EXPECT_LT(Bot(a).impulse.x, 0.0f);
    } else {
      EXPECT_EQ(Bot(a).impulse.x, 0.0f) << "a broken tie pulls no more";
    }
  }
}

TEST_F(Contacts, CountdownsRunToHardeningAndToExpiry) {
  int16_t b = Add(1000.0f, 1000.0f);
  int16_t a = Add(1500.0f, 1000.0f);
  Tie2(a, b, 500.0f, -20);
  for (int i = 0; i < 19; ++i) ApplyTieSprings(w, a);
  EXPECT_EQ(Bot(a).ties[1].countdown, -1);  // hardened at this moment
  ApplyTieSprings(w, a);
  ApplyTieSprings(w, a);
  EXPECT_EQ(Bot(a).ties[1].countdown, 0);  // and rests at 0
  EXPECT_EQ(Bot(b).ties[1].countdown, -20);  // the other end counts in its own turn

  Bot(a).ties[1].countdown = 100;  // a birth tie
  Bot(a).pos.x = 1600.0f;          // stretched by 100
  for (int i = 0; i < 98; ++i) ApplyTieSprings(w, a);
  EXPECT_EQ(Bot(a).ties[1].countdown, 2);
  const float before = Bot(a).impulse.x;
  ApplyTieSprings(w, a);
  EXPECT_EQ(Bot(a).impulse.x, before) << "the expiring tie exerts nothing";
}

TEST_F(Contacts, AngleFixedTiesPushSidewaysAndSetTheSpin) {
  struct Case {
    float angle;      // fixed angle of the tie (target); the tie points at 0
    float partnerX;   // partner's x (on the heading line)
    float spin;       // expected spin (7 = unchanged)
    float pushY;      // expected y impulse on a
  } cases[] = {
      {0.0f, 1500.0f, 7.0f, 0.0f},
      {0.08f, 1500.0f, 7.0f, 0.0f},  // within 5 degrees
      {0.5f, 1500.0f, -(0.5f - 0.0872665f), 500.0f * (0.5f - 0.0872665f) * 0.1f / 10.0f},
      {3.0f, 1500.0f, -0.7853982f, 500.0f * (3.0f - 0.0872665f) * 0.1f / 10.0f},
      {3.0f, 9000.0f, -0.7853982f, 100.0f},  // push limited to 100
  };
  for (const Case& c : cases) {
    World fresh;
    w = fresh;
    SetUp();
    int16_t a = Add(1000.0f, 1000.0f);
    int16_t b = Add(c.partnerX, 1000.0f);
    Tie2(a, b, 500.0f);
    Bot(a).ties[1].anglefixed = kTrue;
    Bot(a).ties[1].angle = c.angle;
    Bot(a).ties[1].bend = 0.0f;
    Bot(a).spin = 7.0f;
    ApplyTieAngleTorque(w, a);
    EXPECT_NEAR(Bot(a).spin, c.spin, 1e-5f) << c.angle;
    EXPECT_NEAR(Bot(a).impulse.y, c.pushY, 1e-4f) << c.angle;
    EXPECT_NEAR(Bot(b).impulse.y, -c.pushY, 1e-4f) << c.angle;
    EXPECT_EQ(Bot(a).impulse.x, 0.0f);
  }
}

TEST_F(Contacts, BendLastsOneCycleAndAnExcessBeyondAFullTurnWritesNothing) {
  int16_t a = Add(1000.0f, 1000.0f);
  for (int i = 0; i < 3; ++i) {
    int16_t b = Add(1500.0f, 1000.0f);
    Tie2(a, b, 500.0f);
    Bot(a).ties[i + 1].anglefixed = kTrue;
    Bot(a).ties[i + 1].angle = 3.0f;
  }
  Bot(a).ties[1].bend = 0.1f;
  Bot(a).ties[4].angle = 1.25f;
  Bot(a).spin = 0.3f;
  ApplyTieAngleTorque(w, a);
  EXPECT_EQ(Bot(a).ties[1].bend, 0.0f);
  EXPECT_EQ(Bot(a).spin, 0.3f);            // |sum| > 2 pi: spin left alone
  EXPECT_EQ(Bot(a).ties[4].angle, 1.25f);  // and no free slot is written
}

TEST_F(Contacts, EdgesStopOrWrap) {
  int16_t a = Add(8000.0f, 6000.0f);
  Bot(a).mem[kEdge] = 7;
  HandleFieldEdges(w, a);
  EXPECT_EQ(Bot(a).mem[kEdge], 7);  // inside: nothing at all

  Bot(a).pos = VectorSet(30.0f, 6000.0f);
  Bot(a).vel = VectorSet(-4.0f, 2.0f);
  HandleFieldEdges(w, a);
  EXPECT_EQ(Bot(a).pos.x, 60.0f);
  EXPECT_EQ(Bot(a).mem[kEdge], 1);
  EXPECT_FLOAT_EQ(Bot(a).resImpulse.x, -0.2f);
  EXPECT_EQ(Bot(a).resImpulse.y, 0.0f);

  Bot(a).pos = VectorSet(8000.0f, 11990.0f);
  Bot(a).resImpulse = Vector{};
  HandleFieldEdges(w, a);
  EXPECT_EQ(Bot(a).pos.y, 11940.0f);
  EXPECT_FLOAT_EQ(Bot(a).resImpulse.y, 0.1f);

  w.SimOpts.RightLeft = kTrue;
  w.SimOpts.TopDown = kTrue;
  Bot(a).pos = VectorSet(60.0f, 6000.0f);
  HandleFieldEdges(w, a);
  EXPECT_EQ(Bot(a).pos.x, 16000.0f - 60.0f - 51.0f);  // one unit short of W - m
  EXPECT_EQ(Bot(a).pos.y, 6000.0f);
  EXPECT_EQ(Bot(a).mem[kEdge], 0);

  Bot(a).pos = VectorSet(8000.0f, 20.0f);
  HandleFieldEdges(w, a);
  EXPECT_EQ(Bot(a).pos.x, 8000.0f);
  EXPECT_EQ(Bot(a).pos.y, 12000.0f - 110.0f - 1.0f);

  // Near a corner: touching only the top, yet within r + 50 of the left edge, the robot is
  // also carried across horizontally.
  Bot(a).pos = VectorSet(80.0f, 30.0f);
  HandleFieldEdges(w, a);
  EXPECT_EQ(Bot(a).pos.x, 16000.0f - 110.0f - 1.0f);
  EXPECT_EQ(Bot(a).pos.y, 12000.0f - 110.0f - 1.0f);
}

TEST_F(Contacts, WrappingCarriesTheWholeOrganism) {
  w.SimOpts.RightLeft = kTrue;
  int16_t a = Add(60.0f, 6000.0f);
  int16_t b = Add(560.0f, 6100.0f);
  Tie2(a, b, 500.0f);
  Bot(a).multibot = kTrue;
  Bot(b).multibot = kTrue;
  HandleFieldEdges(w, a);
  // The member nearest the target (15890, 6000), here b, arrives one unit short of it; the
  // organism moves rigidly with it.
  EXPECT_EQ(Bot(b).pos.x, 15889.0f);
  EXPECT_EQ(Bot(b).pos.y, 6001.0f);
  EXPECT_EQ(Bot(a).pos.x, 15389.0f);
  EXPECT_EQ(Bot(a).pos.y, 5901.0f);
}

TEST_F(Contacts, CollisionExchangesNormalMomentum) {
  struct Case {
    float e;
    bool fixA, fixB;
    float va, vb;  // expected x velocities afterwards
  } cases[] = {
      {1.0f, false, false, 0.01f * 2.0f + 0.99f * -1.0f, 0.01f * -1.0f + 0.99f * 2.0f},
      {0.0f, false, false, 0.01f * 2.0f + 0.99f * 0.5f, 0.01f * -1.0f + 0.99f * 0.5f},
      {1.0f, false, true,
       2.0f - 1.98f + (-0.99f * 2.0f * 32000.0f + 1.98f * (1.0f - 32000.0f)) / 32001.0f, -1.0f},
  };
  for (const Case& c : cases) {
    World fresh;
    w = fresh;
    SetUp();
    w.SimOpts.Elasticity = c.e;
    int16_t a = Add(1000.0f, 1000.0f);
    int16_t b = Add(1100.0f, 1000.0f);
    Bot(a).vel = VectorSet(2.0f, 0.5f);
    Bot(b).vel = VectorSet(-1.0f, 0.0f);
    Bot(a).fixed = ToBool16(c.fixA);
    Bot(b).fixed = ToBool16(c.fixB);
    CheckBotCollisions(w, a);
    EXPECT_NEAR(Bot(a).vel.x, c.va, 1e-5f) << c.e << c.fixB;
    EXPECT_NEAR(Bot(b).vel.x, c.vb, 1e-5f) << c.e << c.fixB;
    EXPECT_EQ(Bot(a).vel.y, 0.5f);  // the tangential part stays
    EXPECT_EQ(Bot(b).pos.x, 1100.0f);
    EXPECT_EQ(Bot(a).mem[kHit], 1);
    EXPECT_EQ(Bot(b).mem[kHit], 1);
  }
}

TEST_F(Contacts, CollisionsPairsFromTheLowerSlotAndSeparatesFixedRobots) {
  int16_t a = Add(1000.0f, 1000.0f);
  int16_t b = Add(1100.0f, 1000.0f);
  Bot(a).vel = VectorSet(2.0f, 0.0f);
  CheckBotCollisions(w, b);  // only higher slots
  EXPECT_EQ(Bot(a).vel.x, 2.0f);
  Bot(b).exist = kFalse;
  CheckBotCollisions(w, a);
  EXPECT_EQ(Bot(a).vel.x, 2.0f);

  Bot(b).exist = kTrue;
  Bot(a).fixed = kTrue;
  Bot(b).fixed = kTrue;
  CheckBotCollisions(w, a);
  EXPECT_EQ(Bot(a).pos.x, 990.0f);  // each pushed back by half the overlap
  EXPECT_EQ(Bot(b).pos.x, 1110.0f);
  EXPECT_EQ(Bot(a).vel.x, 2.0f);

  // Moving apart still counts as a minimal approach; coinciding centres do nothing.
  Bot(a).fixed = kFalse;
  Bot(b).fixed = kFalse;
  Bot(a).pos.x = 1000.0f;
  Bot(b).pos.x = 1100.0f;
  Bot(a).vel = VectorSet(-1.0f, 0.0f);
  Bot(b).vel = VectorSet(1.0f, 0.0f);
  w.SimOpts.Elasticity = 1.0f;
  CheckBotCollisions(w, a);
  EXPECT_NEAR(Bot(a).vel.x, -1.0f, 1e-5f);
  EXPECT_NEAR(Bot(b).vel.x, 1.0f, 1e-5f);
  Bot(b).pos = Bot(a).pos;
  Bot(a).mem[kHit] = 0;
  CollideRiru(w, a, b);
  EXPECT_EQ(Bot(a).mem[kHit], 0);
}
