// Recorded world digests of the shared scenes. Work that must not change results (new seams,
// speed) keeps these digests; a change that is meant to change results records new ones and
// says why in its commit. Each scene runs with the accelerated algorithms and with the plain
// ones, and both must end in the recorded world.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/cycle.h"
#include "engine/digest.h"
#include "model/random.h"
#include "engine/scenes.h"
#include "model/spatial.h"
#include "random_scene.h"
#include "simrun_output.h"

namespace {

using namespace engine;

// What happened during a run, so that a scene that stops exercising the engine shows.
struct Activity {
  long long shotCycles = 0;  // live shots summed over the cycles
  long long tiedCycles = 0;  // robots with ties summed over the cycles
  int born = 0;
  int died = 0;
};

int LiveRobots(const World& w) {
  int n = 0;
  for (int t = 1; t <= w.HighestRobotSlot; ++t) n += w.RobotArray[static_cast<size_t>(t)].exist != kFalse;
  return n;
}

void Observe(const World& w, Activity& a) {
  for (int32_t i = 1; i <= w.ShotArrayBound && i < static_cast<int32_t>(w.ShotArray.size()); ++i)
    a.shotCycles += w.ShotArray[static_cast<size_t>(i)].exists != kFalse;
  for (int t = 1; t <= w.HighestRobotSlot; ++t) {
    const Robot& r = w.RobotArray[static_cast<size_t>(t)];
    a.tiedCycles += r.exist != kFalse && r.ties[1].partner > 0;
  }
}

// Builds a scene, runs it for `cycles` cycles (the step may drive the robots first) and
// returns the digest of the world at the end.
uint64_t Run(bool accelerated, const std::function<void(World&)>& build,
             const std::function<void(World&)>& step, int cycles, Activity& a) {
  World w;
  build(w);
  SetAccelerated(w, accelerated);
  const int before = LiveRobots(w);
  for (int k = 0; k < cycles; ++k) {
    step(w);
    Observe(w, a);
  }
  a.born = w.SimOpts.TotalBorn;
  a.died = before + a.born - LiveRobots(w);
  return WorldDigest(w);
}

std::string Hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

struct Scene {
  const char* name;
  std::function<void(World&)> build;
  std::function<void(World&)> step;
  int cycles;
  const char* digest;
};

void Check(const Scene& s) {
  SCOPED_TRACE(s.name);
  Activity fast, plain;
  const std::string a = Hex(Run(true, s.build, s.step, s.cycles, fast));
  const std::string b = Hex(Run(false, s.build, s.step, s.cycles, plain));
  EXPECT_EQ(a, s.digest) << "accelerated";
  EXPECT_EQ(b, s.digest) << "plain";
  // The scene still exercises what it is here for.
  EXPECT_TRUE(fast.shotCycles > 0 && fast.tiedCycles > 0 && fast.born > 0 && fast.died > 0)
      << "shots " << fast.shotCycles << ", tied " << fast.tiedCycles << ", born " << fast.born << ", died "
      << fast.died;
}

// Some robots start poor, so that deaths (and their bursts) come early.
void Impoverish(World& w, int every, float nrg) {
  for (int t = every; t <= w.HighestRobotSlot; t += every) w.RobotArray[static_cast<size_t>(t)].nrg = nrg;
}

TEST(GoldenDigest, GenomeFamilies) {
  Check({"genome families",
         [](World& w) {
           scenes::FillWithGenomeFamilies(w, 300, 31, 12, 4);
           Impoverish(w, 10, 20.0f);
         },
         [](World& w) { SimCycle(w); }, 150, "554b3cf4ac02bbf2"});
}

TEST(GoldenDigest, RandomGenomes) {
  Check({"random genomes", [](World& w) { scenes::FillWithRandomGenomes(w, 300, 42, 15); },
         [](World& w) { SimCycle(w); }, 150, "0813a233bed25cd2"});
}

// Robots, vegetables and fixed robots with obstacles, ties and shots, driven by commands a DNA
// would write; turns are charged, and ties and collisions make robots spin.
TEST(GoldenDigest, DrivenScene) {
  scene::Rand g(0);
  const Scene s{"driven",
                [&g](World& w) {
                  scene::Build(w, 3, {250, 4000, 4000, false, 8, 40, 60});
                  Impoverish(w, 10, 20.0f);
                  w.SimOpts.Costs[CostX] = 1.0f;
                  w.SimOpts.Costs[RotationCost] = 0.5f;
                  g = scene::Rand(10);
                },
                [&g](World& w) { scene::Step(w, g); }, 200, "c11c2c5d7d916db4"};
  Check(s);
}

// The benchmarks' scene (foragers and vegetables at one robot per 400 x 400 twips, seed 7,
// mutations off) through the runner, at 300 robots.
TEST(GoldenDigest, SampleRobotsInTheRunner) {
  const std::string robots = std::string(VZ_ASSETS) + "/robots/";
  const std::string args = "--field 6930 6930 --seed 7 --no-mutations --cycles 200 --digest --species " + robots +
                           "Forager.txt:150 --species " + robots + "Sunflower.txt:150:3000:veg";
  const std::string want = "digest 327e9ed308ff0136\n";
  EXPECT_EQ(simrun_output::Run(args), want);
  EXPECT_EQ(simrun_output::Run(args + " --plain"), want);
}

}  // namespace
