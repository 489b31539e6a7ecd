/*
 * Builds small worlds of robots joined by ties and checks how the engine lists, moves, selects and
 * kills the organism a robot belongs to. The fixture fills rising robot slots and records each tie
 * on both partners. Listing goes through a helper that turns the engine's zero-ended list into a
 * vector, whose order shows which robot was reached first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/organisms.h"
#include "model/world.h"

using namespace engine;

namespace {

struct Organisms : ::testing::Test {
  World w;
  Robot& Bot(int16_t n) { return w.RobotArray[n]; }
  int16_t Add(float x = 1000.0f, float y = 1000.0f, bool multibot = true) {
    int16_t n = static_cast<int16_t>(w.HighestRobotSlot + 1);
    Bot(n).exist = kTrue;
    Bot(n).pos = VectorSet(x, y);
    Bot(n).multibot = ToBool16(multibot);
    w.HighestRobotSlot = n;
    return n;
  }
  void Tie2(int16_t a, int16_t b) {
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, a}}) {
      // Tie slots are filled from 1, and the first one without a partner is taken, so numties
      // equals the last slot used.
      int s = 1;
      while (Bot(p).ties[s].partner > 0) ++s;
      Bot(p).ties[s].partner = q;
      Bot(p).numties = static_cast<float>(s);
    }
  }
  std::vector<int16_t> Members(int16_t start) {
    ClusterList list{};
    list[0] = start;
    ListOrganismMembers(w, list);
    EXPECT_EQ(list[50], 0);
    std::vector<int16_t> out;
    for (int i = 0; i < 50 && list[i] > 0; ++i) out.push_back(list[i]);
    return out;
  }
};

}  // namespace

TEST_F(Organisms, MembersFollowTiesOnlyThroughMultibots) {
  int16_t a = Add(), b = Add(), c = Add();
  Tie2(a, b);
  Tie2(b, c);
  EXPECT_EQ(Members(c), (std::vector<int16_t>{c, b, a}));

  int16_t loner = Add(1000.0f, 1000.0f, false);
  Tie2(loner, a);
  EXPECT_EQ(Members(loner), (std::vector<int16_t>{loner}));  // ordinary ties only
  // Reached from the organism, the loner is listed but its own ties are not followed.
  int16_t beyond = Add();
  Tie2(loner, beyond);
  // The ties of a give b and loner before those of b give c, so the walk is breadth first; beyond
  // hangs only on loner and stays out.
  EXPECT_EQ(Members(a), (std::vector<int16_t>{a, b, loner, c}));

  Tie2(c, a);  // a cycle adds nobody twice
  EXPECT_EQ(Members(a), (std::vector<int16_t>{a, b, loner, c}));
}

TEST_F(Organisms, AtMostFiftyMembersAreKept) {
  int16_t first = Add();
  int16_t prev = first;
  for (int i = 1; i < 60; ++i) {
    int16_t n = Add();
    Tie2(prev, n);
    prev = n;
  }
  std::vector<int16_t> m = Members(first);
  ASSERT_EQ(m.size(), 50u);
  EXPECT_EQ(m.back(), 50);

  // A hub with many partners past the cap: the candidates overwrite position 50.
  World fresh;
  w = fresh;
  // One hub, 9 spokes and 72 outer robots make 82 candidates for 50 places.
  int16_t hub = Add();
  for (int i = 0; i < 9; ++i) {
    int16_t spoke = Add();
    Tie2(hub, spoke);
    for (int j = 0; j < 8; ++j) Tie2(spoke, Add());
  }
  m = Members(hub);
  EXPECT_EQ(m.size(), 50u);
}

TEST_F(Organisms, MoveBringsTheNearestMemberOneUnitShort) {
  int16_t a = Add(100.4f, 200.0f, false);
  MoveOrganism(w, a, 1000, 200);
  // The shift is a whole 899 units, so the fraction .4 of the start survives.
  EXPECT_FLOAT_EQ(Bot(a).pos.x, 999.4f);
  EXPECT_EQ(Bot(a).pos.y, 200.0f);

  int16_t p = Add(1000.0f, 1000.0f), q = Add(1500.0f, 1000.0f);
  Tie2(p, q);
  Bot(q).vel = VectorSet(3.0f, 1.0f);
  MoveOrganism(w, p, 5000, 500);  // q is nearer: it arrives at (4999, 501)
  EXPECT_EQ(Bot(q).pos.x, 4999.0f);
  EXPECT_EQ(Bot(q).pos.y, 501.0f);
  // The whole organism shares q's shift of (3499, -499), which keeps p 500 units to its left.
  EXPECT_EQ(Bot(p).pos.x, 4499.0f);
  EXPECT_EQ(Bot(p).pos.y, 501.0f);
  EXPECT_EQ(Bot(q).vel.x, 3.0f);
  EXPECT_EQ(Bot(p).ties[1].partner, q);

  // Equal distances: the later member in the list wins.
  MoveOrganism(w, p, 4749, 501);
  // Here p at 4499 and q at 4999 are both 250 away; had p won, q would stand at 5248.
  EXPECT_EQ(Bot(q).pos.x, 4750.0f);
}

TEST_F(Organisms, KillWithoutBurstsAndSelect) {
  int16_t a = Add(), b = Add(), other = Add();
  Tie2(a, b);
  SelectOrganism(w, b);
  EXPECT_EQ(Bot(a).highlight, kTrue);
  EXPECT_EQ(Bot(b).highlight, kTrue);
  EXPECT_EQ(Bot(other).highlight, kFalse);

  // Both settings of nopoff are tried because the kill must leave the value it found.
  for (Bool16 before : {kFalse, kTrue}) {
    w.nopoff = before;
    // The second pass starts with both robots dead, so they are revived and tied anew.
    Bot(a).exist = kTrue;
    Bot(b).exist = kTrue;
    Tie2(a, b);
    const uint64_t rng = w.rng.state;
    KillOrganism(w, a);
    EXPECT_EQ(Bot(a).exist, kFalse);
    EXPECT_EQ(Bot(b).exist, kFalse);
    EXPECT_EQ(Bot(other).exist, kTrue);
    // No death burst: not one draw, not one shot.
    EXPECT_EQ(w.rng.state, rng);
    for (const Shot& s : w.ShotArray) EXPECT_EQ(s.exists, kFalse);
    EXPECT_EQ(w.nopoff, before);
  }
}
