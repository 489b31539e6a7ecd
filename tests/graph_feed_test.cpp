// Population statistics and graph feeding on small known worlds: every graph's values, the
// name list, the feed at the graph interval and the population file of graph 12.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/world.h"
#include "inspect/graph_feed.h"
#include "sharing_hooks.h"
#include "storage/binio.h"
#include "storage/paths.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using model::kFalse;
using model::kTrue;
using inspect::GraphData;
using inspect::GraphTable;

// One row of kBots. The rows are filled by position, so a field that is moved or inserted shifts
// the values after it; AddBot copies each field into the robot at slot.
struct Bot {
  int16_t slot;
  const char* name;
  // Each count fits 16 bits but their sum need not: Big.txt has 30000 + 30000 = 60000, past 32767,
  // and graph 2 must still show 60000.
  int16_t mut, mo;
  int32_t age;
  int16_t son;
  float nrg, body;
  int16_t dnaLen, cond, subspecies;
};

// Four algae, a bug, a wall, a corpse and a robot whose mutation counts overflow 16 bits;
// slot 4 is empty.
const Bot kBots[] = {
    {1, "Alga.txt", 1, 0, 250, 1, 1, 100, 10, 3, 0},
    {2, "Alga.txt", 2, 1, 150, 0, 2, 100, 20, 3, 1},
    {3, "Bug.txt", 5, 5, 1000, 3, 500, 50, 50, 7, 2},
    {5, "Alga.txt", 0, 0, 100, 0, 0, 100, 30, 3, 1},
    {6, "Alga.txt", 0, 0, 0, 0, 0, 100, 41, 4, 7},
    {7, "Wall", 0, 0, 0, 0, 10, 0, 0, 0, 0},
    {8, "Corpse", 3, 0, 500, 0, 0, 200, 30, 0, 0},
    {9, "Big.txt", 30000, 30000, 0, 0, 0, 0, 600, 0, 0},
};

// Writes one row into the robot table and marks the robot alive. Fields that Bot lacks keep the
// values the world gave them.
void AddBot(model::World& w, const Bot& b) {
  model::Robot& r = w.RobotArray[static_cast<size_t>(b.slot)];
  r.exist = kTrue;
  r.FName = b.name;
  r.mut = b.mut;
  r.mo = b.mo;
  r.age = b.age;
  r.son = b.son;
  r.nrg = b.nrg;
  r.body = b.body;
  r.DnaLen = b.dnaLen;
  r.condNum = b.cond;
  r.subspecies = b.subspecies;
  // The highest slot is raised but not lowered, so rows may be added in any slot order.
  if (b.slot > w.HighestRobotSlot) w.HighestRobotSlot = b.slot;
}

// The worked example behind most expectations here. The cost settings give round numbers for graph
// 10: population 50 + 30 = 80 against a target of 100 is 0.8, the upper range of 10 percent gives
// 1.1, the lower one of 20 percent 0.8, and the levels 50 and 25 give 0.5 and 0.25.
void KnownWorld(model::World& w) {
  for (const Bot& b : kBots) AddBot(w, b);
  w.RobotArray[4].FName = "Ghost.txt";  // not alive: not counted
  auto& c = w.SimOpts.Costs;
  c[model::CostX] = 1.23456f;
  c[model::DynamicCostTargetPopulation] = 100;
  c[model::DynamicCostsIncludePlants] = 1;
  c[model::DynamicCostsRangeU] = 10;
  c[model::DynamicCostsRangeL] = 20;
  c[model::BotNoCostThreshold] = 50;
  c[model::CostReinstate] = 25;
  w.LastBotCount = 50;
  w.LastVegCount = 30;
  w.internet.InternetSpecies[0].Name = "Ant.txt";
  w.internet.InternetSpecies[0].Population = 10;
  w.internet.InternetSpecies[1].Name = "Bee.txt";
  w.internet.InternetSpecies[1].Population = 5;
  // A second entry under the same name: graph 12 must add the two, 10 + 7 = 17.
  w.internet.InternetSpecies[2].Name = "Ant.txt";
  w.internet.InternetSpecies[2].Population = 7;
  w.internet.InternetSpeciesCount = 3;
  // This table is filled from index 1, while the species table above is filled from index 0.
  w.internet.InternetSims[1] = {"Sim1", 17};
  w.internet.InternetSims[2] = {"Sim2", 5};
  w.internet.InternetSimCount = 2;
}

// A program folder whose exchange folder holds the summaries of other simulations, written now
// (so fresh), for the scan that every feed of graph 12 runs.
class OtherSimulations {
 public:
  OtherSimulations() : dir_(vztest::MakeTempDir("vz-others")) { fs::create_directories(dir_ / "Transfers" / "F1"); }
  // The error_code form of remove_all reports a failure instead of throwing it, which matters in a
  // destructor.
  ~OtherSimulations() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The object owns its folder and deletes it at the end; a copy would delete the same folder a
  // second time.
  OtherSimulations(const OtherSimulations&) = delete;
  OtherSimulations& operator=(const OtherSimulations&) = delete;
  // The world's program folder becomes this one.
  void Home(model::World& w) const { w.MainDir = storage::StoredPath(dir_.string()); }
  void Summary(const std::string& sim, const std::vector<std::pair<std::string, int16_t>>& species) const {
    testing_support::Write(dir_ / "Transfers" / "F1" / (sim + ".pop"), testing_support::PopBytes(sim, species));
  }
  // The summaries KnownWorld's tables were read from.
  void Known() const {
    // The totals per species and per simulation equal those in KnownWorld (Ant 17, Bee 5, Sim1 17,
    // Sim2 5), so a scan of these files leaves the values of graphs 12 and 13 as they were.
    Summary("Sim1", {{"Ant.txt", 10}, {"Ant.txt", 7}});
    Summary("Sim2", {{"Bee.txt", 5}});
  }

 private:
  fs::path dir_;
};

// The newest closed value of the named series, if the graph has one.
std::optional<float> Newest(const GraphData& d, const std::string& name) {
  // Reads the last point closed by NewPoints, so a value still at the write position is not seen.
  // An empty result compares unequal to any number, so a missing series fails an EXPECT_EQ instead
  // of crashing.
  for (int j = 0; j < d.SeriesCount(); ++j) {
    if (d.Name(j) == name) return d.Value(d.NewestPosition(), j);
  }
  return std::nullopt;
}

// Each graph gets its own standard caption, because GraphData chooses series colours by caption.
void OpenAll(GraphTable& t) {
  for (int16_t g = 1; g <= inspect::kGraphCount; ++g) inspect::OpenGraph(t, g, std::string(inspect::GraphCaption(g)));
}

struct GraphFeedTest : ::testing::Test {
  model::World w;
  GraphTable graphs;
  void SetUp() override {
    w.SimOpts.ChartInterval = 200;
  }
};

// Feeds the same world twice, once graph by graph and once with number 0 for all graphs, since
// graphs 9 and 10 round differently in the two cases.
TEST_F(GraphFeedTest, EveryGraphOnAKnownWorld) {
  // Works as a marker because no expected value in the table is negative.
  constexpr float kNone = -1.0f;  // no series (a value of 0 creates none)
  struct Row {
    int16_t graph;
    const char* name;
    float alone;  // FeedGraph(graph)
    float all;    // FeedGraph(0)
  };
  // The averages for Alga.txt divide by its 4 robots and keep one decimal, halves going to the
  // even digit: graph 6 is (10 + 20 + 30 + 41) / 4 = 25.25, shown as 25.2, while graph 5 is 3 / 4
  // = 0.75, shown as 0.8. Graph 8 averages each robot's own ratio of mutations to DNA length:
  // (1/10 + 3/20 + 0 + 0) / 4 = 0.0625, shown as 0.1. Graph 9 is a total, energy plus ten times
  // body in thousands: (3 + 10 * 400) / 1000 = 4.003, which the feed of all graphs rounds to 4.0.
  // Graph 11 counts distinct subspecies: 0, 1, 1, 7 make 3.
  const Row rows[] = {
      {1, "Alga.txt", 4, 4},        {1, "Bug.txt", 1, 1},           {1, "Wall", 1, 1},
      {1, "Corpse", 1, 1},          {1, "Big.txt", 1, 1},           {1, "Ghost.txt", kNone, kNone},
      {2, "Alga.txt", 1, 1},        {2, "Bug.txt", 10, 10},         {2, "Wall", kNone, kNone},
      {2, "Corpse", 3, 3},          {2, "Big.txt", 60000, 60000},   // summed in 32 bits
      {3, "Alga.txt", 1.2f, 1.2f},  {3, "Bug.txt", 10, 10},         {3, "Corpse", 5, 5},
      {3, "Big.txt", kNone, kNone},                                 // 1.25 rounds to the even 1.2
      {4, "Alga.txt", 0.2f, 0.2f},  {4, "Bug.txt", 3, 3},           {4, "Corpse", kNone, kNone},
      {5, "Alga.txt", 0.8f, 0.8f},  {5, "Bug.txt", 500, 500},       {5, "Wall", 10, 10},
      {6, "Alga.txt", 25.2f, 25.2f}, {6, "Bug.txt", 50, 50},        {6, "Wall", kNone, kNone},
      {6, "Corpse", 30, 30},        {6, "Big.txt", 600, 600},
      {7, "Alga.txt", 3.2f, 3.2f},  {7, "Bug.txt", 7, 7},           {7, "Corpse", kNone, kNone},
      {8, "Alga.txt", 0.1f, 0.1f},  {8, "Bug.txt", 0.2f, 0.2f},     {8, "Wall", kNone, kNone},
      {8, "Corpse", 0.1f, 0.1f},    {8, "Big.txt", 100, 100},       // walls (no DNA) left out
      {9, "Alga.txt", 4.003f, 4.0f}, {9, "Bug.txt", 1, 1},          {9, "Wall", 0.01f, 0.01f},
      {9, "Corpse", 2, 2},          {9, "Big.txt", kNone, kNone},
      {10, "Cost Multiplier", 1.2346f, 1.23456f},                   {10, "Population / Target", 0.8f, 0.8f},
      {10, "Upper Range", 1.1f, 1.1f}, {10, "Lower Range", 0.8f, 0.8f}, {10, "Zero Level", 0.5f, 0.5f},
      {10, "Reinstatement Level", 0.25f, 0.25f},                    {10, "Total Riru", kNone, kNone},
      {11, "Alga.txt", 3, 3},       {11, "Bug.txt", 1, 1},          {11, "Wall", 1, 1},
      {12, "Ant.txt", 17, 17},      {12, "Bee.txt", 5, 5},
      {13, "Sim1", 17, 17},         {13, "Sim2", 5, 5},
  };
  OtherSimulations others;
  others.Known();
  for (const bool all : {false, true}) {
    // A fresh world and table for each pass, so that no series, name or random state of the first
    // pass reaches the second.
    model::World world;
    world.SimOpts.ChartInterval = 200;
    KnownWorld(world);
    others.Home(world);
    GraphTable t;
    OpenAll(t);
    if (all) {
      inspect::FeedGraph(world, t, 0);
    } else {
      for (int16_t g = 1; g <= inspect::kGraphCount; ++g) inspect::FeedGraph(world, t, g);
    }
    for (const Row& r : rows) {
      const float want = all ? r.all : r.alone;
      const std::optional<float> got = Newest(*t.Graph(r.graph), r.name);
      if (want == kNone) {
        EXPECT_FALSE(got.has_value()) << "graph " << r.graph << " " << r.name << (all ? " (all)" : "");
      } else {
        // ASSERT rather than EXPECT, because the next line dereferences got.
        ASSERT_TRUE(got.has_value()) << "graph " << r.graph << " " << r.name << (all ? " (all)" : "");
        EXPECT_FLOAT_EQ(*got, want) << "graph " << r.graph << " " << r.name << (all ? " (all)" : "");
      }
    }
    // One point for every graph either way.
    for (int16_t g = 1; g <= inspect::kGraphCount; ++g) EXPECT_EQ(t.Graph(g)->WritePosition(), 1) << g;
  }
  // The two graph 9 values differ as the rounding says, not by float noise.
  EXPECT_NE(4.003f, 4.0f);
}

// With a target of 0 there is nothing to divide by, so graph 10 shows plain counts: 50 bots + 30
// vegetables = 80, and the levels 50 and 25 as they were set.
TEST_F(GraphFeedTest, DynamicCostsWithoutATargetShowThePopulationAndLevelsUnscaled) {
  KnownWorld(w);
  auto& c = w.SimOpts.Costs;
  c[model::DynamicCostTargetPopulation] = 0;
  GraphData* d = inspect::OpenGraph(graphs, 10, "Dynamic Costs");
  inspect::FeedGraph(w, graphs, 10);
  EXPECT_EQ(Newest(*d, "Population / Target"), 80.0f);  // bots and vegetables
  EXPECT_EQ(Newest(*d, "Zero Level"), 50.0f);
  EXPECT_EQ(Newest(*d, "Reinstatement Level"), 25.0f);
  // Without plants the 30 vegetables drop out and the second point shows 50.
  c[model::DynamicCostsIncludePlants] = 0;
  inspect::FeedGraph(w, graphs, 10);
  EXPECT_EQ(Newest(*d, "Population / Target"), 50.0f);
}

// Eighty robots with eighty names compete for 75 places, and robot 81 repeats an early name to
// show that a known name is found again rather than added.
TEST_F(GraphFeedTest, TheNameListTakesTheFirst75NamesInSlotOrder) {
  for (int16_t n = 1; n <= 80; ++n) {
    // The name is left empty here because Bot holds just a pointer to characters; the built string
    // goes straight into the robot below.
    Bot b{n, "", 0, 0, 0, 0, 0, 0, 10, 0, 0};
    AddBot(w, b);
    w.RobotArray[static_cast<size_t>(n)].FName = std::string("S").append(std::to_string(n)).append(".txt");
  }
  AddBot(w, Bot{81, "S2.txt", 0, 0, 0, 0, 0, 0, 10, 0, 0});
  auto stats = std::make_unique<inspect::GraphStatistics>();
  inspect::GraphStats(w, graphs, *stats, 1);
  EXPECT_EQ(inspect::CountNames(stats->names), 75);
  for (int i = 1; i <= 75; ++i) EXPECT_EQ(stats->names[static_cast<size_t>(i)], std::string("S").append(std::to_string(i)).append(".txt"));
  EXPECT_EQ(stats->names[76], "");
  // Robots 2 and 81 share the name S2.txt.
  EXPECT_EQ(stats->At(2, 1), 2.0f);
  EXPECT_EQ(stats->At(0, 1), 5.0f);  // the other five, counted where no graph shows them

  // The internet species names hold 99; the last slot is never filled.
  std::array<std::string, inspect::kInternetNameSlots> list;
  // Places are numbered from 1, which leaves 0 free to mean that no place was found.
  for (int i = 1; i <= 99; ++i) EXPECT_EQ(inspect::FindOrAddName("N" + std::to_string(i), list), i);
  EXPECT_EQ(inspect::FindOrAddName("N100", list), 0);
  // A full list still finds the names it already holds.
  EXPECT_EQ(inspect::FindOrAddName("N50", list), 50);
  EXPECT_EQ(inspect::CountNames(list), 76);  // counting stops at 76
  EXPECT_EQ(inspect::FindOrAddName("", list), 0);
}

TEST_F(GraphFeedTest, AnEmptyRobotTableAdvancesTheGraphsWithoutValues) {
  OpenAll(graphs);
  inspect::FeedGraph(w, graphs, 1);
  inspect::FeedGraph(w, graphs, 1);
  EXPECT_EQ(graphs.Graph(1)->WritePosition(), 2);
  EXPECT_EQ(graphs.Graph(1)->SeriesCount(), 0);
  // A highest slot past the table is not read past it.
  w.HighestRobotSlot = 32000;
  // AddBot leaves the highest slot at 32000, since 10000 is below it. The robot in slot 10000 must
  // still be counted although the scan is told to go much further.
  AddBot(w, Bot{10000, "Edge.txt", 0, 0, 0, 0, 0, 0, 10, 0, 0});
  w.HighestRobotSlot = 32000;
  inspect::FeedGraph(w, graphs, 1);
  EXPECT_EQ(Newest(*graphs.Graph(1), "Edge.txt"), 1.0f);
}

TEST_F(GraphFeedTest, NumbersOutsideTheGraphsChangeNothing) {
  KnownWorld(w);
  OpenAll(graphs);
  // Creating some series draws random colours, so an unchanged generator state shows that the
  // rejected numbers did not get that far.
  const uint64_t rng = w.rng.state;
  // 0 is missing from this list because it stands for all graphs.
  for (int16_t n : {-1, 14, 200}) inspect::FeedGraph(w, graphs, n);
  for (int16_t g = 1; g <= inspect::kGraphCount; ++g) EXPECT_EQ(graphs.Graph(g)->WritePosition(), 0);
  EXPECT_EQ(w.rng.state, rng);
  EXPECT_EQ(inspect::OpenGraph(graphs, 0, "x"), nullptr);
  EXPECT_EQ(inspect::OpenGraph(graphs, 14, "x"), nullptr);
  EXPECT_FALSE(graphs.Filled(0));
  EXPECT_FALSE(graphs.Filled(14));
}

TEST_F(GraphFeedTest, OpeningKeepsTheDataAndResetErasesEveryGraph) {
  KnownWorld(w);
  GraphData* d = inspect::OpenGraph(graphs, 1, "Populations");
  inspect::FeedGraph(w, graphs, 1);
  // Opening an open graph returns the same object with a new caption; the closed point and the
  // series stay.
  EXPECT_EQ(inspect::OpenGraph(graphs, 1, "Renamed"), d);
  EXPECT_EQ(d->caption, "Renamed");
  EXPECT_EQ(d->WritePosition(), 1);
  // Alga, Bug, Wall, Corpse and Big; Ghost.txt is not alive.
  EXPECT_EQ(d->SeriesCount(), 5);
  inspect::OpenGraph(graphs, 4, "Offspring (Species Average)");
  inspect::FeedGraph(w, graphs, 4);
  inspect::ResetGraphs(graphs);
  for (int16_t g : {1, 4}) {
    // The reset empties the graphs but leaves them open, so the pointers from Graph can still be
    // used.
    EXPECT_EQ(graphs.Graph(g)->SeriesCount(), 0);
    EXPECT_EQ(graphs.Graph(g)->WritePosition(), 0);
  }
}

// The feed at the graph interval gives what feeding each kept graph alone gives, random
// colours included, also while the other simulations' tables change at every scan.
TEST_F(GraphFeedTest, TheIntervalFeedEqualsFeedingEachKeptGraphAlone) {
  // Ascending order matters: the random colours of graphs 10 and 13 come from one generator, so
  // the single feeds must draw them in the same order as the interval feed. Graph 12 stands before
  // 13 because its scan refreshes the table that 13 shows.
  const int16_t kept[] = {1, 5, 9, 10, 12, 13};
  model::World a;
  KnownWorld(a);
  a.SimOpts.ChartInterval = 200;
  OtherSimulations others;
  others.Home(a);
  // Copied after the setup, so both worlds start with the same random state and read the same
  // exchange folder.
  model::World b = a;
  // The other simulations' summaries change before every feed.
  auto changeSummaries = [&others](int round) {
    // Sim1 reports 20, 23, 26 and 29 in rounds 0 to 3, so each value tells which scan it came
    // from.
    others.Summary("Sim1", {{"Ant.txt", static_cast<int16_t>(17 + 3 * (round + 1))}});
    others.Summary("Sim2", {{"Bee.txt", 5}});
    // Sim3 and Cat.txt are absent from KnownWorld, so they can reach the graphs through a scan
    // alone.
    others.Summary("Sim3", {{"Cat.txt", 4}});
  };
  GraphTable ta, tb;
  for (int16_t g : kept) {
    inspect::OpenGraph(ta, g, std::string(inspect::GraphCaption(g)));
    inspect::OpenGraph(tb, g, std::string(inspect::GraphCaption(g)));
  }
  for (int round = 0; round < 4; ++round) {
    for (model::World* world : {&a, &b}) {
      world->RobotArray[3].nrg += 7.5f;
      world->RobotArray[5].son = static_cast<int16_t>(round);
      // The steps reach the fifth decimal, so a cost multiplier left unrounded, as in the feed of
      // all graphs, would differ from the single feed's four decimals: 1.25924 against 1.2592 in
      // the second round.
      world->SimOpts.Costs[model::CostX] += 0.01234f;
    }
    // Written once before both feeds, so that both worlds scan the same summaries in a round.
    changeSummaries(round);
    inspect::FeedFilledGraphs(a, ta);
    for (int16_t g : kept) inspect::FeedGraph(b, tb, g);
  }
  EXPECT_EQ(a.rng.state, b.rng.state);
  EXPECT_EQ(ta.InternetSpeciesNames, tb.InternetSpeciesNames);
  for (int16_t g : kept) {
    const GraphData& x = *ta.Graph(g);
    const GraphData& y = *tb.Graph(g);
    ASSERT_EQ(x.SeriesCount(), y.SeriesCount()) << g;
    // Without this the comparisons below would pass on two empty graphs.
    ASSERT_GT(x.SeriesCount(), 0) << g;
    for (int j = 0; j < x.SeriesCount(); ++j) {
      EXPECT_EQ(x.Name(j), y.Name(j)) << g;
      EXPECT_EQ(x.Colour(j), y.Colour(j)) << g;
      // Compares the whole ring, including the positions that no feed has reached.
      for (int p = 0; p < inspect::kGraphPoints; ++p) ASSERT_EQ(x.Value(p, j), y.Value(p, j)) << g << " " << p;
    }
  }
  // Graph 13 shows the tables as the scan of the feed left them, graph 12 as the scan of the
  // feed before.
  EXPECT_EQ(Newest(*ta.Graph(13), "Sim1"), 17.0f + 12.0f);
  EXPECT_EQ(Newest(*ta.Graph(13), "Sim3"), 4.0f);
  EXPECT_EQ(Newest(*ta.Graph(12), "Cat.txt"), 4.0f);
  // Graph 12 takes its values before its own scan runs, so after round 3 it shows the 26 of round
  // 2, while graph 13, fed after that scan, already shows 29.
  EXPECT_EQ(Newest(*ta.Graph(12), "Ant.txt"), 17.0f + 9.0f);
}

TEST_F(GraphFeedTest, TheIntervalFeedDoesNothingWithoutGraphsAndGraph13ReadsTheTablesAtTheFeed) {
  KnownWorld(w);
  OtherSimulations others;
  others.Known();
  others.Home(w);
  // No graph is open yet; the call must simply return.
  inspect::FeedFilledGraphs(w, graphs);
  GraphData* d = inspect::OpenGraph(graphs, 13, "Internet Sim Populations");
  inspect::FeedFilledGraphs(w, graphs);
  inspect::FeedFilledGraphs(w, graphs);
  // Unchanged tables: graph 13 repeats its values.
  EXPECT_EQ(d->Value(0, 0), d->Value(1, 0));
  EXPECT_EQ(Newest(*d, "Sim1"), 17.0f);
  others.Summary("Sim1", {{"Ant.txt", 99}});
  // The feed of all graphs runs the scan even though graph 12 is not open, so graph 13 shows the
  // new 99 at once.
  inspect::FeedGraph(w, graphs, 0);
  EXPECT_EQ(Newest(*d, "Sim1"), 99.0f);
  EXPECT_FALSE(graphs.Filled(12));
}

// Starts with a program folder that has no Transfers folder; a test that needs the exchange folder
// creates it.
struct PopulationFeed : GraphFeedTest {
  fs::path dir;
  void SetUp() override {
    // Hiding the base SetUp would lose the chart interval, so it is called first.
    GraphFeedTest::SetUp();
    std::random_device rd;
    // The random number keeps test runs at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("vz_graphs_" + std::to_string(rd()));
    fs::create_directories(dir);
    w.MainDir = storage::StoredPath(dir.string());
    KnownWorld(w);
    // This simulation's own species table, from which the written summary takes its names.
    w.SimOpts.SpeciesCount = 1;
    w.SimOpts.Specie[0].Name = "Alga.txt";
    w.SimOpts.Specie[0].Population = 4;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // A folder that does not exist gives an empty list, because the error goes to ec. The order of
  // the entries is unspecified, which does no harm while the tests expect at most one.
  std::vector<std::string> Files(const fs::path& where) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(where, ec)) out.push_back(e.path().filename().string());
    return out;
  }
};

TEST_F(PopulationFeed, WithoutTheExchangeFolderTheSummaryIsSkippedQuietly) {
  w.internet.Nickname = "Here";
  inspect::OpenGraph(graphs, 12, "Internet Species Populations");
  EXPECT_NO_THROW(inspect::FeedGraph(w, graphs, 12));
  // The feed must not create the exchange folder or leave a file elsewhere in the program folder.
  EXPECT_TRUE(Files(dir).empty());
  EXPECT_EQ(graphs.Graph(12)->WritePosition(), 1);
  // With nothing to scan, the tables filled by KnownWorld remain and are still shown.
  EXPECT_EQ(Newest(*graphs.Graph(12), "Ant.txt"), 17.0f);
}

TEST_F(PopulationFeed, Graph12WritesThisSimulationsSummaryIntoTheExchangeFolder) {
  fs::create_directories(dir / "Transfers" / "F1");
  struct Case {
    const char* nickname;
    const char* file;
  };
  // The file name uses the part of the nickname after the last slash or backslash, and a colon
  // becomes an underscore: a/b:c gives b:c and then b_c.
  const Case cases[] = {{"Here", "Here.pop"}, {"..\\..\\Away", "Away.pop"}, {"a/b:c", "b_c.pop"}};
  for (const Case& c : cases) {
    w.internet.Nickname = c.nickname;
    // Emptied for each case, so the listing below shows the file of this nickname alone.
    fs::remove_all(dir / "Transfers" / "F1");
    fs::create_directories(dir / "Transfers" / "F1");
    inspect::FeedGraph(w, graphs, 12);  // whether or not graph 12 is kept
    EXPECT_EQ(Files(dir / "Transfers" / "F1"), (std::vector<std::string>{c.file})) << c.nickname;
    // Shows that a nickname with path parts did not place a file directly in the program folder.
    EXPECT_EQ(Files(dir), (std::vector<std::string>{"Transfers"}));
  }
  // The file of the last case is still there after the loop.
  const std::string bytes = storage::ReadWholeFile((dir / "Transfers" / "F1" / "b_c.pop").string(), storage::kNoSizeLimit);
  EXPECT_NE(bytes.find("Alga.txt"), std::string::npos);
  // The feed of all graphs writes it too, with no graph kept.
  fs::remove(dir / "Transfers" / "F1" / "b_c.pop");
  // The file was removed just before, so its return proves that this feed wrote it.
  inspect::FeedGraph(w, graphs, 0);
  EXPECT_EQ(Files(dir / "Transfers" / "F1"), (std::vector<std::string>{"b_c.pop"}));
}

}  // namespace
