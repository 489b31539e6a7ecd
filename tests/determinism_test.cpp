// The same world and seed give the same world, in one process and in two; another seed
// gives another world.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "engine/random.h"
#include "engine/scenes.h"
#include "random_scene.h"
#include "tools/simrun/digest.cpp"  // the runner's digest; this is the one test file that builds it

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
    if (k % 25 == 0) out.push_back(simrun::WorldDigest(w));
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
    if (k % 25 == 0) out.push_back(simrun::WorldDigest(w));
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

std::string Simrun(const std::string& args) {
  const std::string cmd = std::string(VZ_SIMRUN) + " " + args + " 2>/dev/null";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int st = pclose(p);
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) return "failed: " + out;
  return out;
}

TEST(Determinism, SameSeedInTwoProcessesGivesTheSameDigest) {
  const std::string assets = VZ_ASSETS;
  const std::string world = "--field 6000 6000 --species " + assets + "/robots/Forager.txt:60 --species " +
                            assets + "/robots/Linker.txt:20 --species " + assets +
                            "/robots/Sunflower.txt:80:3000:veg --cycles 120 --digest --robots";
  const std::string a = Simrun(world + " --seed 4");
  const std::string b = Simrun(world + " --seed 4");
  const std::string c = Simrun(world + " --seed 5");
  ASSERT_EQ(a.rfind("failed", 0), std::string::npos) << a;
  EXPECT_EQ(a, b);
  EXPECT_NE(a.substr(a.find("digest")), c.substr(c.find("digest")));
}

}  // namespace
