// Work on the worker threads: the pool runs every part once, and the looks worked out ahead of
// the third pass leave every result as one thread gives it.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/digest.h"
#include "engine/robot_table.h"
#include "engine/scenes.h"
#include "engine/vision.h"
#include "model/spatial.h"
#include "model/workers.h"
#include "random_scene.h"

namespace {

using namespace engine;

TEST(WorkerPool, RunsEveryPartOnceOnAnyNumberOfThreads) {
  model::WorkerPool pool;
  for (int threads : {1, 2, 3, 8}) {
    pool.SetThreads(threads);
    EXPECT_EQ(pool.Threads(), threads);
    for (int parts : {0, 1, 5, 100}) {
      std::vector<std::atomic<int>> runs(static_cast<size_t>(parts));
      std::atomic<int> beyond{0};
      pool.Run(parts, threads, [&](int part, int thread) {
        runs[static_cast<size_t>(part)].fetch_add(1);
        if (thread < 0 || thread >= threads) beyond.fetch_add(1);
      });
      for (int p = 0; p < parts; ++p) EXPECT_EQ(runs[static_cast<size_t>(p)].load(), 1) << threads << " " << p;
      EXPECT_EQ(beyond.load(), 0);
    }
  }
  // 0 asks for one thread per processor core; a copy keeps the count.
  pool.SetThreads(0);
  EXPECT_GE(pool.Threads(), 1);
  pool.SetThreads(3);
  const model::WorkerPool copy = pool;
  EXPECT_EQ(copy.Threads(), 3);
}

TEST(WorkerPool, APartThatThrowsEndsTheRunWithItsException) {
  model::WorkerPool pool;
  pool.SetThreads(4);
  for (int round = 0; round < 3; ++round) {
    EXPECT_THROW(pool.Run(64, 4, [](int part, int) {
      if (part == 17) throw std::runtime_error("part 17");
    }),
                 std::runtime_error);
    // The pool runs again afterwards.
    std::atomic<int> done{0};
    pool.Run(10, 4, [&](int, int) { done.fetch_add(1); });
    EXPECT_EQ(done.load(), 10);
  }
}

// The first difference between two worlds' robots, or "" when there is none.
std::string RobotDifference(const World& a, const World& b) {
  if (a.HighestRobotSlot != b.HighestRobotSlot) return "HighestRobotSlot";
  for (int i = 1; i <= a.HighestRobotSlot; ++i) {
    const Robot& p = a.RobotArray[i];
    const Robot& q = b.RobotArray[i];
    if (p.exist != q.exist || p.mem != q.mem || p.lastSeen != q.lastSeen || p.lastSeenKind != q.lastSeenKind)
      return "robot " + std::to_string(i);
  }
  return "";
}

void ExpectSameRuns(World& one, World& many, int cycles, scene::Rand* g1, scene::Rand* g2, const char* what) {
  one.Workers.SetThreads(1);
  many.Workers.SetThreads(4);
  many.Spatial.checkCopies = true;
  for (int k = 1; k <= cycles; ++k) {
    if (g1 != nullptr) {
      scene::Step(one, *g1);
      scene::Step(many, *g2);
    } else {
      SimCycle(one);
      SimCycle(many);
    }
    if (k % 10 == 0 || k == cycles) {
      ASSERT_EQ(RobotDifference(one, many), "") << what << " cycle " << k;
      ASSERT_EQ(WorldDigest(one), WorldDigest(many)) << what << " cycle " << k;
      ASSERT_EQ(many.Spatial.copyMismatches, 0) << what << " cycle " << k;
    }
  }
  EXPECT_EQ(one.Spatial.watch.worked, 0) << what;
  EXPECT_GT(many.Spatial.watch.taken, 0) << what;
}

TEST(Threads, LooksWorkedOutAheadLeaveEveryResultAsOneThreadGivesIt) {
  // Driven random scenes: moves, turns, eye settings, shots, ties, reproduction.
  const scene::Spec specs[] = {
      {600, 12000, 12000, false, 0, 40, 60},
      {500, 6000, 6000, true, 0, 60, 40},  // crowded and wrapping: many contacts and sightings
  };
  uint64_t seed = 41;
  for (const scene::Spec& spec : specs) {
    World one, many;
    scene::Build(one, seed, spec);
    scene::Build(many, seed, spec);
    scene::Rand g1(seed + 7), g2(seed + 7);
    ExpectSameRuns(one, many, 120, &g1, &g2, "scene");
    ++seed;
  }
  // Random genomes grow and shrink their bodies in the third pass and write their eye cells:
  // some looks are voided and looked again.
  World one, many;
  scenes::FillWithGenomeFamilies(one, 600, 51, 12, 4);
  scenes::FillWithGenomeFamilies(many, 600, 51, 12, 4);
  ExpectSameRuns(one, many, 100, nullptr, nullptr, "genomes");
  EXPECT_LT(many.Spatial.watch.taken, many.Spatial.watch.worked);
}

// Robots on a grid 1000 twips apart, all looking; robot `centre` sits in the middle.
struct GridOfViewers : ::testing::Test {
  World w;
  int16_t centre = 0;
  void SetUp() override {
    w.SimOpts.FieldWidth = 24000;
    w.SimOpts.FieldHeight = 24000;
    for (int row = 0; row < 20; ++row)
      for (int col = 0; col < 20; ++col) {
        const int16_t n = AllocateRobot(w);
        Robot& r = w.RobotArray[n];
        r.exist = kTrue;
        r.body = 1000.0f;
        r.radius = 60.0f;
        r.pos = VectorSet(2000.0f + 1000.0f * static_cast<float>(col), 2000.0f + 1000.0f * static_cast<float>(row));
        if (row == 10 && col == 10) centre = n;
      }
    w.Workers.SetThreads(3);
  }
  float Distance(int16_t a, const Vector& q) const {
    const Vector& p = w.RobotArray[a].pos;
    return std::hypot(p.x - q.x, p.y - q.y);
  }
};

// The robots within the eyes' 1440 twips plus the radius of a robot at `at` are voided, the
// others not: on the grid, the robot itself and its eight neighbours.
void ExpectVoidedAround(GridOfViewers& g, const Vector& at, float radius) {
  const LookWatch& watch = g.w.Spatial.watch;
  EXPECT_FALSE(watch.all);
  int voided = 0;
  for (int16_t n = 1; n <= g.w.HighestRobotSlot; ++n) {
    const bool v = watch.voided[static_cast<size_t>(n)] != 0;
    voided += v ? 1 : 0;
    const float d = g.Distance(n, at);
    if (d <= 1440.0f + radius) {
      EXPECT_TRUE(v) << n;
    } else if (d > 1441.0f + radius) {
      EXPECT_FALSE(v) << n;
    }
  }
  EXPECT_EQ(voided, 9);
}

TEST_F(GridOfViewers, AChangeOfACopyVoidsTheLooksOfTheRobotsInSightOfIt) {
  const SpatialPhase phase(w);
  LookAheadOfPass(w);
  const LookWatch& watch = w.Spatial.watch;
  ASSERT_TRUE(watch.on);
  EXPECT_EQ(watch.worked, 400);
  // The same radius again changes no copy.
  SpatialMoved(w, centre);
  for (uint8_t v : watch.voided) EXPECT_EQ(v, 0);
  // A radius that grows to 200.
  w.RobotArray[centre].radius = 200.0f;
  SpatialMoved(w, centre);
  ExpectVoidedAround(*this, w.RobotArray[centre].pos, 200.0f);
  // The looks of the others are taken as they are; a voided one is looked again.
  const int16_t far = 1;
  const int64_t taken = watch.taken;
  UpdateEyes(w, far);
  EXPECT_EQ(watch.taken, taken + 1);
  UpdateEyes(w, centre);
  EXPECT_EQ(watch.taken, taken + 1);
  EndLookAhead(w);
  EXPECT_FALSE(watch.on);
}

// Changes between the looks worked out ahead and the pass: the eyes then register what one
// thread registers.
TEST_F(GridOfViewers, LooksAfterChangesAreTheLooksOfOneThread) {
  const SpatialPhase phase(w);
  LookAheadOfPass(w);
  World one = w;
  one.Workers.SetThreads(1);
  one.Spatial.watch.on = false;
  for (World* x : {&w, &one}) {
    // The robot east of the centre grows far larger, the one north of it a little; far from
    // both, the robots in two corners turn an eye or themselves.
    Robot& big = x->RobotArray[static_cast<size_t>(centre + 1)];
    big.body = 30000.0f;
    big.radius = 400.0f;
    SpatialMoved(*x, static_cast<int16_t>(centre + 1));
    x->RobotArray[static_cast<size_t>(centre - 20)].radius = 90.0f;
    SpatialMoved(*x, static_cast<int16_t>(centre - 20));
    x->RobotArray[1].mem[525] = -314;
    x->RobotArray[400].aim = 3.14f;
  }
  const int64_t taken = w.Spatial.watch.taken;
  for (int16_t n = 1; n <= w.HighestRobotSlot; ++n) {
    EXPECT_EQ(UpdateEyes(w, n), UpdateEyes(one, n)) << n;
    EXPECT_EQ(w.RobotArray[n].mem, one.RobotArray[n].mem) << n;
  }
  // Looked again: the nine around each of the two whose radius changed, four of them shared,
  // and the two in the corners.
  EXPECT_EQ(w.Spatial.watch.taken - taken, 400 - (9 + 9 - 4) - 2);
  EXPECT_EQ(w.RobotArray[400].lastSeen, 399);
  EXPECT_EQ(w.RobotArray[static_cast<size_t>(centre)].lastSeen, centre + 1);
}

TEST_F(GridOfViewers, ARobotThatLeavesVoidsTheLooksAroundItAndAMoveOrANewRobotVoidsThemAll) {
  {
    const SpatialPhase phase(w);
    LookAheadOfPass(w);
    const Vector at = w.RobotArray[centre].pos;
    KillRobot(w, centre);
    ExpectVoidedAround(*this, at, 60.0f);
    AllocateRobot(w);  // nobody knows yet where the new robot will be
    EXPECT_TRUE(w.Spatial.watch.all);
  }
  {
    const SpatialPhase phase(w);
    LookAheadOfPass(w);
    ASSERT_TRUE(w.Spatial.watch.on);
    ASSERT_FALSE(w.Spatial.watch.all);
    w.RobotArray[1].pos.x += 1.0f;
    SpatialMoved(w, 1);
    EXPECT_TRUE(w.Spatial.watch.all);
  }
}

}  // namespace
