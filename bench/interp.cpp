// DNA execution speed: one pass of every robot's DNA over 5000 robots with different genomes,
// reported as nanoseconds per executed token, for the decoded form and the plain walker, on
// genomes that are all unrelated and on genomes of a few families.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "dna/interpreter.h"
#include "engine/scenes.h"
#include "model/world.h"

namespace {

int kRobots = 5000;
constexpr int kGenes = 30;

// Every robot with its own random genome, or genomes of 20 families with small differences.
std::unique_ptr<model::World> MakeScene(bool families) {
  auto w = std::make_unique<model::World>();
  if (families) engine::scenes::FillWithGenomeFamilies(*w, kRobots, 2024, kGenes, 20);
  else engine::scenes::FillWithRandomGenomes(*w, kRobots, 2024, kGenes);
  return w;
}

// Tokens one pass executes from the world's current state (measured on a copy).
int64_t TokensPerPass(const model::World& w) {
  auto copy = std::make_unique<model::World>(w);
  int64_t n = 0;
  for (int t = 1; t <= copy->HighestRobotSlot; ++t) dna::ExecuteDNAPlain(*copy, static_cast<int16_t>(t), nullptr, &n);
  return n;
}

void Run(benchmark::State& state, bool plain, bool families) {
  auto w = MakeScene(families);
  w->UsePlainInterpreter = plain;
  dna::ExecRobs(*w);  // builds the decoded forms and lets the memories settle
  const int64_t tokens = TokensPerPass(*w);
  const uint64_t decodes = w->DecodedDnaCounts.builds;
  for (auto _ : state) {
    dna::ExecRobs(*w);
    benchmark::ClobberMemory();
  }
  state.counters["tokens/pass"] = static_cast<double>(tokens);
  // No DNA changes between passes, so none may be decoded again.
  state.counters["decodes/pass"] = static_cast<double>(w->DecodedDnaCounts.builds - decodes) /
                                   static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["ns/token"] = benchmark::Counter(static_cast<double>(tokens) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ExecRobsDecoded(benchmark::State& state) { Run(state, false, false); }
void BM_ExecRobsPlain(benchmark::State& state) { Run(state, true, false); }
void BM_ExecRobsDecodedFamilies(benchmark::State& state) { Run(state, false, true); }
void BM_ExecRobsPlainFamilies(benchmark::State& state) { Run(state, true, true); }

// The passes that `--passes=N` runs, kept out of line so that an instruction counter can be
// limited to them (valgrind --tool=callgrind --toggle-collect=*MeasuredPasses*).
[[gnu::noinline]] void MeasuredPasses(model::World& w, int passes) {
  for (int i = 0; i < passes; ++i) dna::ExecRobs(w);
}

// Runs a fixed number of passes without timing and prints the tokens they executed, for
// counting instructions per token independently of the machine's load.
int CountPasses(int passes, bool plain, bool families) {
  auto w = MakeScene(families);
  w->UsePlainInterpreter = plain;
  dna::ExecRobs(*w);
  const int64_t tokens = TokensPerPass(*w);
  const uint64_t decodes = w->DecodedDnaCounts.builds;
  MeasuredPasses(*w, passes);
  std::printf("%s%s: %d passes, %lld tokens/pass, %lld tokens, %llu decoded again\n", plain ? "plain" : "decoded",
              families ? " families" : "", passes, static_cast<long long>(tokens),
              static_cast<long long>(tokens) * passes,
              static_cast<unsigned long long>(w->DecodedDnaCounts.builds - decodes));
  return 0;
}

}  // namespace

BENCHMARK(BM_ExecRobsDecoded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecRobsPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecRobsDecodedFamilies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExecRobsPlainFamilies)->Unit(benchmark::kMillisecond);
namespace {

// A whole number in 1..limit, or 0.
int PositiveArg(const char* text, int limit) {
  if (*text == '\0') return 0;
  long v = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return 0;
    v = v * 10 + (*c - '0');
    if (v > limit) return 0;
  }
  return static_cast<int>(v);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Left after the benchmark's own flags: an optional number of robots (default 5000), and
  // --passes=N [--plain] [--families] for an untimed run of N passes. Anything else (a flag
  // this version of the benchmark library does not know, say) is refused.
  int passes = 0;
  bool plain = false, families = false;
  for (int i = 1; i < argc; ++i) {
    int n = 0;
    if (std::strncmp(argv[i], "--passes=", 9) == 0 && (n = PositiveArg(argv[i] + 9, 1000000)) > 0) {
      passes = n;
    } else if (std::strcmp(argv[i], "--plain") == 0) {
      plain = true;
    } else if (std::strcmp(argv[i], "--families") == 0) {
      families = true;
    } else if ((n = PositiveArg(argv[i], model::kMaxRobots)) > 0) {
      kRobots = n;
    } else {
      std::fprintf(stderr, "bench_interp: unknown argument %s\n"
                   "usage: bench_interp [benchmark flags] [ROBOTS] [--passes=N [--plain] [--families]]\n", argv[i]);
      return 2;
    }
  }
  if (passes > 0) return CountPasses(passes, plain, families);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
