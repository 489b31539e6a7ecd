// The accelerated algorithms (grid, eye culling) against the plain whole-table scans: random
// seeded worlds must stay identical cycle after cycle.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>

#include "engine/digest.h"
#include "engine/scenes.h"
#include "model/spatial.h"
#include "engine/vision.h"
#include "random_scene.h"
#include "simrun_output.h"

namespace {

using namespace engine;

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The first difference in the state later cycles depend on, or "" when there is none.
std::string FirstDifference(const World& a, const World& b) {
  std::ostringstream out;
  if (a.HighestRobotSlot != b.HighestRobotSlot) return "HighestRobotSlot";
  if (a.rng.state != b.rng.state) return "random state";
  if (a.SimOpts.RobotNumberCounter != b.SimOpts.RobotNumberCounter) return "robot numbers";
  for (int i = 1; i <= a.HighestRobotSlot; ++i) {
    const Robot& p = a.RobotArray[i];
    const Robot& q = b.RobotArray[i];
    auto at = [&](const char* what) {
      out << "robot " << i << ": " << what;
      return out.str();
    };
    if (p.exist != q.exist) return at("exist");
    if (p.exist == kFalse) continue;
    if (!SameBits(p.pos.x, q.pos.x) || !SameBits(p.pos.y, q.pos.y)) return at("pos");
    if (!SameBits(p.vel.x, q.vel.x) || !SameBits(p.vel.y, q.vel.y)) return at("vel");
    if (!SameBits(p.aim, q.aim)) return at("aim");
    if (!SameBits(p.nrg, q.nrg) || !SameBits(p.body, q.body)) return at("nrg/body");
    if (!SameBits(p.radius, q.radius)) return at("radius");
    if (p.mem != q.mem) {
      for (int c = 0; c < kMemCells; ++c)
        if (p.mem[c] != q.mem[c]) {
          out << "robot " << i << ": mem " << c << " " << p.mem[c] << " vs " << q.mem[c];
          return out.str();
        }
    }
    if (p.lastSeen != q.lastSeen || p.lastSeenKind != q.lastSeenKind) return at("lastSeen");
    if (p.uniqueId != q.uniqueId || p.corpse != q.corpse || p.age != q.age) return at("record");
    for (int t = 0; t < kTieSlots; ++t)
      if (p.ties[t].partner != q.ties[t].partner) return at("ties");
  }
  if (a.ShotArrayBound != b.ShotArrayBound) return "ShotArrayBound";
  for (int32_t i = 1; i <= a.ShotArrayBound; ++i) {
    const Shot& s = a.ShotArray[i];
    const Shot& t = b.ShotArray[i];
    if (s.exists != t.exists || s.kind != t.kind || !SameBits(s.position.x, t.position.x) ||
        !SameBits(s.position.y, t.position.y) || !SameBits(s.nrg, t.nrg)) {
      out << "shot " << i;
      return out.str();
    }
  }
  return "";
}

struct DiffCase {
  uint64_t seed;
  scene::Spec spec;
  // A field other than the one the robots were placed in, when not 0.
  int32_t fieldWidth = 0;
  int32_t fieldHeight = 0;
};

void RunBoth(const DiffCase& c, int cycles, int every) {
  World fast;
  World plain;
  scene::Build(fast, c.seed, c.spec);
  scene::Build(plain, c.seed, c.spec);
  for (World* w : {&fast, &plain}) {
    if (c.fieldWidth != 0) w->SimOpts.FieldWidth = c.fieldWidth;
    if (c.fieldHeight != 0) w->SimOpts.FieldHeight = c.fieldHeight;
  }
  SetAccelerated(plain, false);
  fast.Spatial.checkCopies = true;
  scene::Rand gf(c.seed + 7);
  scene::Rand gp(c.seed + 7);
  for (int k = 1; k <= cycles; ++k) {
    scene::Step(fast, gf);
    scene::Step(plain, gp);
    if (k % every == 0 || k == cycles) {
      const std::string d = FirstDifference(fast, plain);
      ASSERT_EQ(d, "") << "seed " << c.seed << " cycle " << k;
      ASSERT_EQ(engine::WorldDigest(fast), engine::WorldDigest(plain)) << "seed " << c.seed << " cycle " << k;
      // The eyes read the grid's copies instead of the records: they must never differ.
      ASSERT_EQ(fast.Spatial.copyMismatches, 0) << "seed " << c.seed << " cycle " << k;
    }
  }
}

TEST(Differential, AcceleratedRunsEqualPlainRuns) {
  const DiffCase cases[] = {
      {1, {300, 8000, 8000, false, 4, 30, 40}},
      {2, {300, 8000, 8000, true, 4, 30, 40}},
      {3, {250, 4000, 4000, false, 8, 40, 60}},   // crowded: many contacts and sightings
      {4, {250, 4000, 3000, true, 0, 60, 20}},    // wrap without obstacles, many ties
      {5, {200, 16000, 12000, false, 12, 10, 80}},
  };
  for (const DiffCase& c : cases) RunBoth(c, 200, 10);
}

// Fields far larger than the grid's cells could cover one by one: the index keeps to a
// bounded number of cells and still gives the plain results.
TEST(Differential, HugeFieldsRunAlikeOnABoundedGrid) {
  const DiffCase cases[] = {
      {21, {200, 6000, 6000, false, 4, 30, 40}, 2000000000, 2000000000},  // a crowd in one corner
      {22, {200, 6000, 6000, false, 0, 30, 40}, 1, 2000000000},           // most robots beside the field
      {23, {300, 900000, 4000, false, 4, 10, 40}},                        // spread along a long band
      {24, {300, 400000, 400000, true, 4, 10, 40}},                       // spread thin, wrapping
  };
  for (const DiffCase& c : cases) {
    RunBoth(c, 60, 10);
    World w;
    scene::Build(w, c.seed, c.spec);
    if (c.fieldWidth != 0) w.SimOpts.FieldWidth = c.fieldWidth;
    if (c.fieldHeight != 0) w.SimOpts.FieldHeight = c.fieldHeight;
    RebuildSpatialIndex(w);
    EXPECT_LE(w.Spatial.cellStart.size(), kMaxSpatialCells + 1) << c.seed;
  }
}

// Robots that run random genomes write cells all over their memory: eye directions and
// widths, shots, ties, reproduction.
TEST(Differential, RandomGenomesRunAlike) {
  for (uint64_t seed : {31u, 32u}) {
    World fast;
    World plain;
    scenes::FillWithGenomeFamilies(fast, 300, seed, 12, 4);
    scenes::FillWithGenomeFamilies(plain, 300, seed, 12, 4);
    SetAccelerated(plain, false);
    fast.Spatial.checkCopies = true;
    for (int k = 1; k <= 150; ++k) {
      SimCycle(fast);
      SimCycle(plain);
      if (k % 10 == 0) {
        ASSERT_EQ(FirstDifference(fast, plain), "") << "seed " << seed << " cycle " << k;
        ASSERT_EQ(engine::WorldDigest(fast), engine::WorldDigest(plain)) << "seed " << seed << " cycle " << k;
        ASSERT_EQ(fast.Spatial.copyMismatches, 0) << "seed " << seed << " cycle " << k;
      }
    }
  }
}

// Sample robots through the runner, with and without --plain, in a crowded field.
TEST(Differential, SampleRobotsInTheRunnerAgreeWithPlain) {
  const std::string assets = VZ_ASSETS;
  const std::string args = "--field 5000 5000 --seed 3 --species " + assets +
                          "/robots/Forager.txt:120 --species " + assets + "/robots/Linker.txt:30 --species " +
                          assets + "/robots/Sunflower.txt:100:3000:veg --cycles 150 --digest --robots";
  const std::string fast = simrun_output::Run(args);
  const std::string plain = simrun_output::Run(args + " --plain");
  ASSERT_NE(fast.find("digest "), std::string::npos);
  EXPECT_EQ(fast, plain);
}

// Robot 1 crosses the left edge and its organism wraps to the right, carrying robot 3 onto
// robot 2: robot 2's collisions must find robot 3 where it now is.
TEST(Differential, AWrappedOrganismIsFoundWhereItLands) {
  World runs[2];
  for (int k = 0; k < 2; ++k) {
    World& w = runs[k];
    scene::Build(w, 11, {0, 6000, 6000, true, 0, 0, 0});
    SetAccelerated(w, k == 0);
    const float xs[] = {30.0f, 0.0f, 330.0f};
    for (int i = 0; i < 3; ++i) {
      const int16_t n = AllocateRobot(w);
      Robot& r = w.RobotArray[n];
      r.exist = kTrue;
      r.body = 1000.0f;
      r.nrg = 1000.0f;
      r.mass = 1.0f;
      r.radius = 50.0f;
      r.pos = VectorSet(xs[i], 3000.0f);
    }
    w.RobotArray[2].pos = VectorSet(5899.0f - 60.0f, 3000.0f);
    w.RobotArray[1].multibot = kTrue;
    w.RobotArray[3].multibot = kTrue;
    w.RobotArray[1].ties[1].partner = 3;
    w.RobotArray[3].ties[1].partner = 1;
    w.RobotArray[1].ties[1].length = 300;
    w.RobotArray[3].ties[1].length = 300;
    SimCycle(w);
  }
  const Robot& hit = runs[1].RobotArray[2];
  EXPECT_NE(hit.mem[205] | hit.mem[206] | hit.mem[207] | hit.mem[208], 0);  // touched in the plain run
  EXPECT_EQ(FirstDifference(runs[0], runs[1]), "");
}

// Outside a cycle nothing tells the index about moves: a robot moved by hand is still seen
// where it now is.
TEST(Differential, QueriesOutsideACycleSeeTheCurrentTable) {
  std::array<int16_t, 9> eyes[2];
  for (int k = 0; k < 2; ++k) {
    World w;
    scene::Build(w, 9, {50, 6000, 6000, false, 0, 0, 0});
    SetAccelerated(w, k == 0);
    Robot& v = w.RobotArray[1];
    v.pos = VectorSet(3000.0f, 3000.0f);
    v.aim = 0.0f;
    UpdateEyes(w, 1);
    w.RobotArray[2].pos = VectorSet(3300.0f, 3000.0f);  // straight ahead
    UpdateEyes(w, 1);
    for (int e = 0; e < 9; ++e) eyes[k][e] = w.RobotArray[1].mem[501 + e];
    EXPECT_GT(w.RobotArray[1].mem[505], 0) << k;
  }
  EXPECT_EQ(eyes[0], eyes[1]);
}

}  // namespace

// The eyes' culling, made once per set of eye cells and turned by the heading, must let
// through every target that looking at registers, whatever the heading and the eye cells.
TEST(Differential, TurnedCullingKeepsEveryTargetTheEyesTake) {
  struct Eyes {
    const char* name;
    std::array<int16_t, 9> dir, width;
  };
  const Eyes eyeSets[] = {
      {"default", {}, {}},
      {"wide and turned", {0, 300, -300, 0, 628, 0, -900, 1255, 0}, {0, 200, 0, 600, -1255, 30, 0, 0, 999}},
      {"all at one side", {600, 600, 600, 600, 600, 600, 600, 600, 600}, {50, 50, 50, 50, 50, 50, 50, 50, 50}},
      {"narrowest", {}, {-31, -31, -31, -31, -31, -31, -31, -31, -31}},
  };
  const float aims[] = {0.0f, 1e-7f, 0.7853982f, 3.1415927f, 6.2831855f, 6.283185f, -0.3f, -6.3f, 12.9f, 63.99f, -64.0f};
  long taken = 0;
  for (const Eyes& es : eyeSets) {
    for (const float aim : aims) {
      World w;
      Robot& v = w.RobotArray[1];
      v.exist = kTrue;
      v.pos = VectorSet(8000.0f, 8000.0f);
      v.radius = 60.0f;
      v.aim = aim;
      for (int k = 1; k <= 9; ++k) {
        v.mem[520 + k] = es.dir[static_cast<size_t>(k - 1)];
        v.mem[530 + k] = es.width[static_cast<size_t>(k - 1)];
      }
      Robot& t = w.RobotArray[2];
      t.exist = kTrue;
      w.HighestRobotSlot = 2;
      const EyeCull cull = TurnedEyeCull(w, 1);
      for (int step = 0; step < 720; ++step) {
        for (const float dist : {70.0f, 300.0f, 1400.0f}) {
          for (const float radius : {0.6f, 8.0f, 60.0f}) {
            const float a = static_cast<float>(step) * 0.0087266f;
            t.pos = VectorSet(8000.0f + dist * std::cos(a), 8000.0f - dist * std::sin(a));
            t.radius = radius;
            for (int k = 0; k < 9; ++k) v.mem[501 + k] = 0;
            v.lastSeen = 0;
            LookAtBot(w, 1, 2, 12);
            bool seen = v.lastSeen != 0;
            for (int k = 0; k < 9; ++k) seen = seen || v.mem[501 + k] != 0;
            if (!seen) continue;
            ++taken;
            ASSERT_TRUE(cull.MaySee(t.pos.x - v.pos.x, t.pos.y - v.pos.y, radius))
                << es.name << " aim " << aim << " angle " << a << " dist " << dist << " radius " << radius;
          }
        }
      }
    }
  }
  EXPECT_GT(taken, 1000);
}
