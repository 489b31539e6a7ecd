// The same world and seed give the same world, in one process and in two; another seed
// gives another world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/digest.h"
#include "model/random.h"
#include "engine/scenes.h"
#include "random_scene.h"
#include "simrun_output.h"

namespace {

using namespace engine;

// Digests at cycles 25, 50, ... of a driven random scene plus random genomes.
std::vector<uint64_t> DigestsOf(uint64_t seed, int cycles) {
  World w;
  scene::Build(w, seed, {250, 8000, 8000, seed % 2 == 0, 4, 20, 30});
  scene::Rand g(seed + 3);
  std::vector<uint64_t> out;
  for (int k = 1; k <= cycles; ++k) {
    scene::Step(w, g);
    if (k % 25 == 0) out.push_back(engine::WorldDigest(w));
  }
  return out;
}

std::vector<uint64_t> GenomeDigestsOf(uint64_t seed, double rngSeed, int cycles) {
  World w;
  scenes::FillWithGenomeFamilies(w, 200, seed, 12, 3);
  Reseed(w, rngSeed);
  std::vector<uint64_t> out;
  for (int k = 1; k <= cycles; ++k) {
    SimCycle(w);
    if (k % 25 == 0) out.push_back(engine::WorldDigest(w));
  }
  return out;
}

TEST(Determinism, SameSeedTwiceInOneProcessGivesTheSameWorld) {
  for (uint64_t seed : {21u, 22u}) {
    const auto a = DigestsOf(seed, 100);
    const auto b = DigestsOf(seed, 100);
    EXPECT_EQ(a, b) << seed;
  }
  EXPECT_NE(DigestsOf(21, 50).back(), DigestsOf(23, 50).back());

  EXPECT_EQ(GenomeDigestsOf(5, 7.0, 75), GenomeDigestsOf(5, 7.0, 75));
  // Only the generator's seed differs: the draws of the cycle must show it.
  EXPECT_NE(GenomeDigestsOf(5, 7.0, 75).back(), GenomeDigestsOf(5, 8.0, 75).back());
}

TEST(Determinism, SameSeedInTwoProcessesGivesTheSameDigest) {
  const std::string assets = VZ_ASSETS;
  const std::string world = "--field 6000 6000 --species " + assets + "/robots/Forager.txt:60 --species " +
                            assets + "/robots/Linker.txt:20 --species " + assets +
                            "/robots/Sunflower.txt:80:3000:veg --cycles 120 --digest --robots";
  const std::string a = simrun_output::Run(world + " --seed 4");
  const std::string b = simrun_output::Run(world + " --seed 4");
  const std::string c = simrun_output::Run(world + " --seed 5");
  ASSERT_EQ(a.rfind("failed", 0), std::string::npos) << a;
  EXPECT_EQ(a, b);
  EXPECT_NE(a.substr(a.find("digest")), c.substr(c.find("digest")));
}

}  // namespace
