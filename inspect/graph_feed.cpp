#include "inspect/graph_feed.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/teleporters.h"
#include "model/numeric.h"
#include "model/world.h"
#include "sharing/exchange.h"
#include "sharing/transfers.h"
#include "storage/paths.h"
#include "storage/population_file.h"

namespace inspect {

namespace {

// The six series of the dynamic-cost graph, rows 1..6 of its column.
constexpr std::array<const char*, 7> kCostSeries = {
    "", "Cost Multiplier", "Population / Target", "Upper Range", "Lower Range", "Zero Level",
    "Reinstatement Level",
};

// What one gathering of statistics computes beyond the robot pass.
struct StatsRequest {
  bool roundTotals = false;          // graph 9 sums rounded to two decimals after each robot
  bool roundCostMultiplier = false;  // graph 10's cost multiplier rounded to four decimals
  bool internetSpecies = false;      // graph 12 (adds to InternetSpeciesNames)
  bool internetSims = false;         // graph 13
};

// v rounded to the given power of ten, halves to even. The product of a single float and a
// power of ten up to 10^4 is exact in double, so only true halves go to the even neighbour.
float RoundTo(float v, double scale) {
  return static_cast<float>(model::RoundHalfEven(static_cast<double>(v) * scale) / scale);
}

// Rows of the internet graphs must fit the table; the internet tables bound their counts.
int InternetSpeciesEntries(const model::World& w) {
  return std::clamp<int>(w.internet.InternetSpeciesCount, 0, model::kInternetEntries);
}
int InternetSimRows(const model::World& w) {
  return std::min({std::max<int>(w.internet.InternetSimCount, 0), model::kInternetEntries - 1, kNameSlots - 1});
}

void FillSimColumn(const model::World& w, GraphStatistics& st) {
  for (int i = 1; i <= InternetSimRows(w); ++i)
    st.At(i, 13) = static_cast<float>(w.internet.InternetSims[static_cast<size_t>(i)].population);
}

void Gather(model::World& w, GraphTable& graphs, GraphStatistics& st, const StatsRequest& rq) {
  // Graph 8 leaves robots without DNA out: its mean has a count of its own.
  std::array<float, kNameSlots> withDna{};
  std::vector<std::pair<int16_t, int16_t>> subspecies;  // (name slot, Robot.subspecies)
  const int highest = std::min<int>(w.HighestRobotSlot, static_cast<int>(w.RobotArray.size()) - 1);
  for (int n = 1; n <= highest; ++n) {
    const model::Robot& r = w.RobotArray[static_cast<size_t>(n)];
    if (r.exist == model::kFalse) continue;
    const int16_t slot = FindOrAddName(r.FName, st.names);
    const int32_t mutations = static_cast<int32_t>(r.mut) + static_cast<int32_t>(r.mo);
    st.At(slot, 1) += 1.0f;
    st.At(slot, 2) += static_cast<float>(mutations);
    st.At(slot, 3) += static_cast<float>(r.age) / 100.0f;
    st.At(slot, 4) += static_cast<float>(r.son);
    st.At(slot, 5) += r.nrg;
    st.At(slot, 6) += static_cast<float>(r.DnaLen);
    st.At(slot, 7) += static_cast<float>(r.condNum);
    if (r.DnaLen != 0) {
      st.At(slot, 8) += static_cast<float>(mutations) / static_cast<float>(r.DnaLen);
      withDna[static_cast<size_t>(slot)] += 1.0f;
    }
    const float total = st.At(slot, 9) + (10.0f * r.body + r.nrg) * 0.001f;
    st.At(slot, 9) = rq.roundTotals ? RoundTo(total, 100.0) : total;
    subspecies.emplace_back(slot, r.subspecies);
  }
  const int named = CountNames(st.names);
  for (int i = 1; i <= named; ++i) {
    const float count = st.At(i, 1);
    if (count == 0.0f) continue;
    for (int g = 2; g <= 7; ++g) st.At(i, g) = RoundTo(st.At(i, g) / count, 10.0);
    const float counted = withDna[static_cast<size_t>(i)];
    st.At(i, 8) = counted != 0.0f ? RoundTo(st.At(i, 8) / counted, 10.0) : 0.0f;
  }

  // Graph 11: distinct subspecies values per name slot, exact for any number of robots.
  std::sort(subspecies.begin(), subspecies.end());
  subspecies.erase(std::unique(subspecies.begin(), subspecies.end()), subspecies.end());
  for (const auto& entry : subspecies) st.At(entry.first, 11) += 1.0f;

  // Graph 10: the dynamic-cost settings in force.
  const auto& costs = w.SimOpts.Costs;
  const float target = costs[model::DynamicCostTargetPopulation];
  int32_t population = w.LastBotCount;
  if (costs[model::DynamicCostsIncludePlants] != 0.0f) population += w.LastVegCount;
  const float pop = static_cast<float>(population);
  const float costX = costs[model::CostX];
  st.At(1, 10) = rq.roundCostMultiplier ? RoundTo(costX, 10000.0) : costX;
  st.At(2, 10) = target != 0.0f ? pop / target : pop;
  st.At(3, 10) = 1.0f + costs[model::DynamicCostsRangeU] * 0.01f;
  st.At(4, 10) = 1.0f - costs[model::DynamicCostsRangeL] * 0.01f;
  st.At(5, 10) = target != 0.0f ? costs[model::BotNoCostThreshold] / target : costs[model::BotNoCostThreshold];
  st.At(6, 10) = target != 0.0f ? costs[model::CostReinstate] / target : costs[model::CostReinstate];

  // Graph 12: the same species name reported by several simulations is one series. Names
  // whose slot lies past the table's rows stay uncounted.
  if (rq.internetSpecies) {
    for (int j = 0; j < InternetSpeciesEntries(w); ++j) {
      const model::SpeciesRecord& s = w.internet.InternetSpecies[static_cast<size_t>(j)];
      const int16_t i = FindOrAddName(s.Name, graphs.InternetSpeciesNames);
      if (i < kNameSlots) st.At(i, 12) += static_cast<float>(s.Population);
    }
  }
  if (rq.internetSims) FillSimColumn(w, st);
}

// The last step of a feed for graph g: hands the values of one point to its window's data.
void FeedValues(model::World& w, GraphTable& graphs, GraphStatistics& st, int16_t g) {
  if (g == 12) {
    PublishAndScanPopulations(w);
    GraphData* d = graphs.Graph(12);
    if (d == nullptr) return;
    const int16_t n = CountNames(graphs.InternetSpeciesNames);
    for (int k = 1; k <= n; ++k) d->SetValues(w, graphs.InternetSpeciesNames[static_cast<size_t>(k)], st.At(k, 12));
    return;
  }
  GraphData* d = graphs.Graph(g);
  if (d == nullptr) return;
  if (g == 13) {
    // The simulations as the latest scan left them, each value with its own entry's name.
    FillSimColumn(w, st);
    for (int i = 1; i <= InternetSimRows(w); ++i)
      d->SetValues(w, w.internet.InternetSims[static_cast<size_t>(i)].name, st.At(i, 13));
    return;
  }
  if (g == 10) {
    for (int row = 1; row <= 6; ++row) d->SetValues(w, kCostSeries[static_cast<size_t>(row)], st.At(row, 10));
    return;
  }
  const int16_t n = CountNames(st.names);
  for (int k = 1; k <= n; ++k) d->SetValues(w, st.names[static_cast<size_t>(k)], st.At(k, g));
}

}  // namespace

int16_t FindOrAddName(const std::string& name, std::span<std::string> list) {
  // An unnamed robot would take an empty slot without filling it, and the next name would
  // then share its row: it goes to row 0 instead, which no graph shows.
  if (name.empty() || list.size() < 2) return 0;
  const size_t last = list.size() - 1;
  size_t i = 1;
  while (i < last && !list[i].empty() && list[i] != name) ++i;
  if (i < last || list[i] == name) {
    list[i] = name;
    return static_cast<int16_t>(i);
  }
  return 0;
}

int16_t CountNames(std::span<const std::string> list) {
  int16_t n = 0;
  for (size_t i = 1; i < list.size() && n < kNameSlots - 1 && !list[i].empty(); ++i) ++n;
  return n;
}

void GraphStats(model::World& w, GraphTable& graphs, GraphStatistics& stats, int16_t g) {
  StatsRequest rq;
  rq.roundTotals = g == 0;
  rq.roundCostMultiplier = g == 10;
  rq.internetSpecies = g == 0 || g == 12;
  rq.internetSims = g == 0 || g == 13;
  Gather(w, graphs, stats, rq);
}

GraphData* OpenGraph(GraphTable& graphs, int16_t n, const std::string& caption) {
  if (n < 1 || n > kGraphCount) return nullptr;
  std::unique_ptr<GraphData>& slot = graphs.GraphWindows[static_cast<size_t>(n)];
  if (!slot) {
    slot = std::make_unique<GraphData>();
    slot->ResetGraph();
  }
  slot->caption = caption;
  return slot.get();
}

void FeedGraph(model::World& w, GraphTable& graphs, int16_t n) {
  if (n < 0 || n > kGraphCount) return;
  auto stats = std::make_unique<GraphStatistics>();
  GraphStats(w, graphs, *stats, n);
  const int16_t first = n == 0 ? 1 : n;
  const int16_t last = n == 0 ? kGraphCount : n;
  for (int16_t g = first; g <= last; ++g) FeedValues(w, graphs, *stats, g);
  for (int16_t g = first; g <= last; ++g) {
    if (GraphData* d = graphs.Graph(g)) d->NewPoints(w.SimOpts.ChartInterval);
  }
}

void FeedFilledGraphs(model::World& w, GraphTable& graphs) {
  bool any = false;
  for (int16_t g = 1; g <= kGraphCount; ++g) any = any || graphs.Filled(g);
  if (!any) return;
  // As FeedGraph(g) for each g alone would compute them: graph 9 unrounded, the cost
  // multiplier rounded, graph 12's names only while graph 12 is kept.
  StatsRequest rq;
  rq.roundCostMultiplier = true;
  rq.internetSpecies = graphs.Filled(12);
  auto stats = std::make_unique<GraphStatistics>();
  Gather(w, graphs, *stats, rq);
  for (int16_t g = 1; g <= kGraphCount; ++g) {
    GraphData* d = graphs.Graph(g);
    if (d == nullptr) continue;
    FeedValues(w, graphs, *stats, g);
    d->NewPoints(w.SimOpts.ChartInterval);
  }
}

void ResetGraphs(GraphTable& graphs) {
  for (int16_t g = 1; g <= kGraphCount; ++g) {
    if (GraphData* d = graphs.Graph(g)) d->ResetGraph();
  }
}

void PublishAndScanPopulations(model::World& w) {
  const std::string folder = w.MainDir + "\\Transfers\\F1";
  std::error_code ec;
  if (std::filesystem::is_directory(storage::NativePath(w, folder), ec)) {
    storage::SavePopulationFile(w, folder + "\\" + sharing::PopFileName(w));
  }
  sharing::ScanPopulationFiles(w);
}

}  // namespace inspect
