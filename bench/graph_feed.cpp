// Graph feeding at the graph interval: every one of the thirteen graphs kept, on worlds of
// 1000 and 9999 live robots of 20 species; the feed that gathers the statistics in one pass
// over the robots against feeding each graph on its own. Figures are microseconds per feed,
// to be set against the time of one cycle of such a world (bench/run.sh).
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

#include "engine/scenes.h"
#include "inspect/graph_feed.h"
#include "model/world.h"

namespace {

std::unique_ptr<model::World> MakeWorld(int robots) {
  auto w = std::make_unique<model::World>();
  engine::scenes::FillWithRandomGenomes(*w, robots, 77, 10);
  for (int n = 1; n <= w->HighestRobotSlot; ++n) {
    model::Robot& r = w->RobotArray[static_cast<size_t>(n)];
    r.FName = "Species" + std::to_string(n % 20) + ".txt";
    r.subspecies = static_cast<int16_t>(n % 37);
    r.age = n;
    r.mut = static_cast<int16_t>(n % 11);
    r.DnaLen = static_cast<int16_t>(10 + n % 50);
  }
  w->SimOpts.ChartInterval = 200;
  return w;
}

void Feed(benchmark::State& state, bool onePass) {
  auto w = MakeWorld(static_cast<int>(state.range(0)));
  auto graphs = std::make_unique<inspect::GraphTable>();
  for (int16_t g = 1; g <= inspect::kGraphCount; ++g)
    inspect::OpenGraph(*graphs, g, std::string(inspect::GraphCaption(g)));
  for (auto _ : state) {
    if (onePass) {
      inspect::FeedFilledGraphs(*w, *graphs);
    } else {
      for (int16_t g = 1; g <= inspect::kGraphCount; ++g) inspect::FeedGraph(*w, *graphs, g);
    }
    benchmark::ClobberMemory();
  }
}

void BM_FeedFilledGraphs(benchmark::State& state) { Feed(state, true); }
void BM_FeedEachGraph(benchmark::State& state) { Feed(state, false); }

BENCHMARK(BM_FeedFilledGraphs)->Arg(1000)->Arg(9999)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeedEachGraph)->Arg(1000)->Arg(9999)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
