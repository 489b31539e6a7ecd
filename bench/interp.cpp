// DNA execution speed: one pass of every robot's DNA over 5000 robots with different genomes,
// reported as nanoseconds per executed token, for the decoded form and the plain walker.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "dna/interpreter.h"
#include "engine/scenes.h"
#include "engine/world.h"

namespace {

int kRobots = 5000;
constexpr int kGenes = 30;

std::unique_ptr<engine::World> MakeScene() {
  auto w = std::make_unique<engine::World>();
  engine::scenes::FillWithRandomGenomes(*w, kRobots, 2024, kGenes);
  return w;
}

// Tokens one pass executes from the world's current state (measured on a copy).
int64_t TokensPerPass(const engine::World& w) {
  auto copy = std::make_unique<engine::World>(w);
  int64_t n = 0;
  for (int t = 1; t <= copy->HighestRobotSlot; ++t) dna::ExecuteDNAPlain(*copy, static_cast<int16_t>(t), nullptr, &n);
  return n;
}

void Run(benchmark::State& state, bool plain) {
  auto w = MakeScene();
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

void BM_ExecRobsDecoded(benchmark::State& state) { Run(state, false); }
void BM_ExecRobsPlain(benchmark::State& state) { Run(state, true); }

}  // namespace

BENCHMARK(BM_ExecRobsDecoded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecRobsPlain)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // An optional plain argument sets the number of robots (default 5000).
  if (argc > 1) kRobots = std::atoi(argv[1]);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
