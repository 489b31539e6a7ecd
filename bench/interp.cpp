// DNA execution speed: one pass of every robot's DNA over 5000 robots with different genomes,
// reported as nanoseconds per executed token, for the decoded form and the plain walker, on
// genomes that are all unrelated and on genomes of a few families.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "dna/interpreter.h"
#include "engine/scenes.h"
#include "engine/world.h"

namespace {

int kRobots = 5000;
constexpr int kGenes = 30;

// Every robot with its own random genome, or genomes of 20 families with small differences.
std::unique_ptr<engine::World> MakeScene(bool families) {
  auto w = std::make_unique<engine::World>();
  if (families) engine::scenes::FillWithGenomeFamilies(*w, kRobots, 2024, kGenes, 20);
  else engine::scenes::FillWithRandomGenomes(*w, kRobots, 2024, kGenes);
  return w;
}

// Tokens one pass executes from the world's current state (measured on a copy).
int64_t TokensPerPass(const engine::World& w) {
  auto copy = std::make_unique<engine::World>(w);
  int64_t n = 0;
  for (int t = 1; t <= copy->HighestRobotSlot; ++t) dna::ExecuteDNAPlain(*copy, static_cast<int16_t>(t), nullptr, &n);
  return n;
}

void Run(benchmark::State& state, bool plain, bool families) {
  auto w = MakeScene(families);
  w->UsePlainInterpreter = plain;
  dna::ExecRobs(*w);  // builds the decoded forms and lets the memories settle
  const int64_t tokens = TokensPerPass(*w);
  for (auto _ : state) {
    dna::ExecRobs(*w);
    benchmark::ClobberMemory();
  }
  state.counters["tokens/pass"] = static_cast<double>(tokens);
  state.counters["ns/token"] = benchmark::Counter(static_cast<double>(tokens) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ExecRobsDecoded(benchmark::State& state) { Run(state, false, false); }
void BM_ExecRobsPlain(benchmark::State& state) { Run(state, true, false); }
void BM_ExecRobsDecodedFamilies(benchmark::State& state) { Run(state, false, true); }
void BM_ExecRobsPlainFamilies(benchmark::State& state) { Run(state, true, true); }

}  // namespace

BENCHMARK(BM_ExecRobsDecoded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecRobsPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecRobsDecodedFamilies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecRobsPlainFamilies)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // An optional plain argument sets the number of robots (default 5000).
  if (argc > 1) kRobots = std::atoi(argv[1]);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
