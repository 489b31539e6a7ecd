// Random seeded worlds for the tests that compare runs: mixed robots (plain, vegetables,
// fixed), ties, obstacles and shots, and a driver that writes the commands a robot's DNA
// would write (moves, turns, shots, ties, reproduction, eye settings) before each cycle.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/cycle.h"
#include "engine/motion.h"
#include "engine/obstacles.h"
#include "engine/robot_table.h"
#include "engine/shots.h"
#include "engine/ties.h"
#include "model/world.h"

namespace scene {

// A small generator of our own, so the scenes do not hang on a library's distributions.
struct Rand {
  uint64_t s;
  // The added 1 gives seed 0 a state of 1; a state of 0 would stay 0 through every shift and xor.
  explicit Rand(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<uint32_t>(s >> 16);
  }
  // Both ends are included: Int(-6, -1) adds Next() % 6, which is 0 to 5, to -6. hi must not be
  // below lo; at hi = lo - 1 the divisor would be 0.
  int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1)); }
  float Real(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() % 1000000u) / 1000000.0f; }
  // Takes one draw even for 0 or 100 percent, so changing a percentage does not by itself shift
  // the draws that follow.
  bool Chance(int percent) { return Int(1, 100) <= percent; }
};

// The counts for robots and ties are attempts: a robot without a slot, or a tie from a slot to
// itself, is left out.
struct Spec {
  int robots = 200;
  int32_t width = 8000;
  int32_t height = 8000;
  bool wrap = false;
  int obstacles = 4;
  int ties = 20;
  int shots = 30;
};

inline void PlaceRobot(model::World& w, Rand& g, const Spec& s, bool veg, bool fixed) {
  using namespace engine;
  const int16_t n = AllocateRobot(w);
  // Slot 0 means no slot was free. The caller has drawn veg and fixed by then, but nothing more is
  // drawn for this robot.
  if (n == 0) return;
  Robot& r = w.RobotArray[n];
  r.exist = kTrue;
  r.veg = veg ? kTrue : kFalse;
  r.fixed = fixed ? kTrue : kFalse;
  // A vegetable gets its name without a draw, so it uses one draw fewer than other robots.
  r.FName = veg ? "veg.txt" : (g.Chance(50) ? "a.txt" : "b.txt");
  r.body = g.Real(200.0f, 3000.0f);
  // Needs the body set on the line before.
  r.radius = FindRadius(w, r.body);
  r.nrg = g.Real(500.0f, 5000.0f);
  r.mass = r.body / 1000.0f;
  // Draws are taken one statement at a time: the order in which a call's arguments are
  // evaluated differs between compilers.
  const float x = g.Real(100.0f, static_cast<float>(s.width) - 100.0f);
  const float y = g.Real(100.0f, static_cast<float>(s.height) - 100.0f);
  r.pos = VectorSet(x, y);
  const float vx = g.Real(-8.0f, 8.0f);
  const float vy = g.Real(-8.0f, 8.0f);
  r.vel = VectorSet(vx, vy);
  r.aim = g.Real(0.0f, 6.28f);
  // The cells hold the aim in 200ths of a radian: 1.5 becomes 300, and the largest aim, about
  // 6.28, stays near 1256, well within 16 bits.
  r.mem[18] = static_cast<int16_t>(r.aim * 200.0f);
  r.mem[19] = r.mem[18];
  r.age = g.Int(0, 100);
}

// Robots come first because ties and shots pick their slots from HighestRobotSlot. Reordering the
// steps, or adding a draw, changes the scene that a seed gives.
inline void Build(model::World& w, uint64_t seed, const Spec& s) {
  using namespace engine;
  Rand g(seed);
  SimOptions& o = w.SimOpts;
  o.FieldWidth = s.width;
  o.FieldHeight = s.height;
  o.RightLeft = s.wrap ? kTrue : kFalse;
  o.TopDown = s.wrap ? kTrue : kFalse;
  o.ShapesVisible = kTrue;
  o.Elasticity = 0.5f;
  o.MaxPop = 32000;
  o.MinVeg = 0;
  // The hypotenuse of the radius at body 32000 and of 2 * MaxVel + 40. It is worked out once here,
  // so a later change of MaxVel would not reach it.
  w.ShotHitRange = std::sqrt(FindRadius(w, 32000.0f) * FindRadius(w, 32000.0f) +
                             (2.0f * o.MaxVel + 40.0f) * (2.0f * o.MaxVel + 40.0f));
  // The world's own generator is separate from g. Seeds 1 and 100001 start it alike but still
  // build different scenes, since g takes the whole seed.
  Reseed(w, static_cast<double>(seed % 100000));
  for (int i = 0; i < s.robots; ++i) {
    const bool veg = g.Chance(20);
    const bool fixed = g.Chance(3);
    PlaceRobot(w, g, s, veg, fixed);
  }
  for (int i = 0; i < s.obstacles; ++i) {
    const float x = g.Real(0.0f, static_cast<float>(s.width) - 800.0f);
    const float y = g.Real(0.0f, static_cast<float>(s.height) - 800.0f);
    const float wd = g.Real(100.0f, 800.0f);
    const float ht = g.Real(100.0f, 800.0f);
    AddObstacle(w, x, y, wd, ht);
  }
  const int high = w.HighestRobotSlot;
  // With fewer than two slots there is no pair to tie, and with none Int(1, high) would divide by
  // 0.
  for (int i = 0; i < s.ties && high > 1; ++i) {
    const int16_t a = static_cast<int16_t>(g.Int(1, high));
    const int16_t b = static_cast<int16_t>(g.Int(1, high));
    // An equal pair is dropped, not drawn again, so each attempt costs two draws for its ends.
    if (a != b) MakeTie(w, a, b, g.Int(100, 600), -20, 1);
  }
  for (int i = 0; i < s.shots; ++i) {
    float value = static_cast<float>(g.Int(1, 100));
    const int x = g.Int(0, s.width);
    const int y = g.Int(0, s.height);
    const auto vx = static_cast<int16_t>(g.Int(-40, 40));
    const auto vy = static_cast<int16_t>(g.Int(-40, 40));
    const auto kind = static_cast<int16_t>(g.Int(-6, -1));
    // 0 can come up too and names no robot, as placed robots have slots from 1.
    const auto shooter = static_cast<int16_t>(g.Int(0, high));
    SpawnShot(w, x, y, vx, vy, kind, shooter, value, 100.0f, 0x00FFFF);
  }
  w.Active = kTrue;
}

// What a robot's DNA would have written this cycle.
inline void Drive(model::World& w, Rand& g) {
  using namespace engine;
  const int high = w.HighestRobotSlot;
  for (int i = 1; i <= high; ++i) {
    Robot& r = w.RobotArray[i];
    // Skipped robots take no draws. Two runs with equal Rand seeds therefore get the same commands
    // only while their robots agree in these three flags.
    if (r.exist == kFalse || r.veg != kFalse || r.corpse != kFalse) continue;
    if (g.Chance(60)) r.mem[1] = static_cast<int16_t>(g.Int(0, 40));
    if (g.Chance(20)) {
      // The value is drawn in a statement of its own, before the cell: with a draw on both sides
      // of one assignment, the order is fixed only since C++17.
      const auto v = static_cast<int16_t>(g.Int(0, 20));
      r.mem[3 + g.Int(0, 1)] = v;
    }
    if (g.Chance(30)) {
      const auto v = static_cast<int16_t>(g.Int(0, 120));
      r.mem[5 + g.Int(0, 1)] = v;
    }
    if (g.Chance(10)) r.mem[7] = static_cast<int16_t>(g.Int(-6, -1));
    if (g.Chance(5)) r.mem[8] = static_cast<int16_t>(g.Int(-50, 200));
    if (g.Chance(3)) r.mem[300] = static_cast<int16_t>(g.Int(5, 60));
    if (g.Chance(3)) r.mem[330] = static_cast<int16_t>(g.Int(1, 5));
    if (g.Chance(10)) {
      const auto v = static_cast<int16_t>(g.Int(-1300, 1300));
      r.mem[520 + g.Int(1, 9)] = v;
    }
    if (g.Chance(10)) {
      const auto v = static_cast<int16_t>(g.Int(-1300, 1300));
      r.mem[530 + g.Int(1, 9)] = v;
    }
    if (g.Chance(5)) r.mem[511] = static_cast<int16_t>(g.Int(-9, 9));
    if (g.Chance(5)) r.mem[474] = static_cast<int16_t>(g.Int(1, 1000));
  }
}

// The commands must be in memory before the cycle runs. Pass the same g to each step, since a
// freshly seeded one would repeat its draws.
inline void Step(model::World& w, Rand& g) {
  Drive(w, g);
  engine::SimCycle(w);
}

}  // namespace scene
