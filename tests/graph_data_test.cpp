// The data of a graph window: the ring of points, series creation, colours, reordering,
// pruning, the scale and the texts it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/world.h"
#include "inspect/graph_data.h"

namespace {

using inspect::GraphData;

// The names of the series in slot order.
std::vector<std::string> Names(const GraphData& d) {
  std::vector<std::string> out;
  for (int j = 0; j < d.SeriesCount(); ++j) out.push_back(d.Name(j));
  return out;
}

// Advances the ring until the write position is `target`.
void AdvanceTo(GraphData& d, int target) {
  while (d.WritePosition() != target) d.NewPoints(200);
}

struct GraphDataTest : ::testing::Test {
  model::World w;
  GraphData d;
  void SetUp() override {
    d.caption = "Populations";
    w.SimOpts.SpeciesCount = 2;
    w.SimOpts.Specie[0].Name = "Alga.txt";
    w.SimOpts.Specie[0].Color = 0x00FF00;
    w.SimOpts.Specie[1].Name = "Bug.txt";
    w.SimOpts.Specie[1].Color = 0x0000FF;
  }
};

TEST_F(GraphDataTest, TheRingWrapsAfter1001PointsAndClearsEachNewPosition) {
  d.SetValues(w, "Alga.txt", 5.0f);
  EXPECT_EQ(d.Value(0, 0), 5.0f);
  d.NewPoints(200);
  EXPECT_EQ(d.WritePosition(), 1);
  EXPECT_EQ(d.NewestPosition(), 0);
  EXPECT_EQ(d.OldestPosition(), 2);
  EXPECT_EQ(d.XLabel(), " 200 cycles per data point.  1 data points.");
  // Fill every position with its own number, then go round once more.
  for (int k = 1; k <= 1000; ++k) {
    d.SetValuesP(0, static_cast<float>(k));
    d.NewPoints(200);
  }
  EXPECT_EQ(d.WritePosition(), 0);
  EXPECT_EQ(d.NewestPosition(), 1000);
  EXPECT_EQ(d.OldestPosition(), 1);
  EXPECT_EQ(d.XLabel(), " 200 cycles per data point.  0 data points.");
  EXPECT_EQ(d.Value(0, 0), 0.0f);  // the position being written starts at 0
  EXPECT_EQ(d.Value(1000, 0), 1000.0f);
  EXPECT_EQ(d.Value(1, 0), 1.0f);
  // The thousand closed points are 1..1000; the sum of the redraw covers exactly them.
  EXPECT_EQ(d.Sum(0), 500500.0f);
  d.SetValuesP(0, 7.0f);
  d.NewPoints(200);
  EXPECT_EQ(d.Value(0, 0), 7.0f);
  EXPECT_EQ(d.Value(1, 0), 0.0f);
  EXPECT_EQ(GraphData::FirstXLabel(200), " 200 cycles per data point");
}

TEST_F(GraphDataTest, ASeriesComesIntoBeingWithItsFirstNonZeroValue) {
  d.SetValues(w, "Alga.txt", 0.0f);
  EXPECT_EQ(d.SeriesCount(), 0);
  d.NewPoints(200);
  d.SetValues(w, "Bug.txt", 3.0f);
  d.SetValues(w, "Alga.txt", 0.0f);
  d.SetValues(w, "Alga.txt", 2.0f);
  d.SetValues(w, "Bug.txt", 4.0f);  // an existing series: the value is replaced
  EXPECT_EQ(Names(d), (std::vector<std::string>{"Bug.txt", "Alga.txt"}));
  EXPECT_EQ(d.Value(1, 0), 4.0f);
  EXPECT_EQ(d.Value(1, 1), 2.0f);
  EXPECT_EQ(d.Colour(0), 0x0000FF);
  EXPECT_EQ(d.Colour(1), 0x00FF00);
  // A value of 0 for an existing series leaves the position as it is.
  d.SetValues(w, "Bug.txt", 0.0f);
  EXPECT_EQ(d.Value(1, 0), 4.0f);
}

TEST_F(GraphDataTest, SeriesColoursFollowTheGraphKind) {
  w.internet.InternetSpeciesCount = 1;
  w.internet.InternetSpecies[0].Name = "Far.txt";
  w.internet.InternetSpecies[0].Color = 0x123456;
  // An internet species entry past the count is not looked at.
  w.internet.InternetSpecies[1].Name = "Stale.txt";
  w.internet.InternetSpecies[1].Color = 0x654321;
  struct Case {
    const char* caption;
    const char* name;
    int32_t colour;  // -1: random
  };
  const Case cases[] = {
      {"Populations", "Alga.txt", 0x00FF00},
      {"Populations", "Far.txt", 0x123456},
      {"Populations", "Corpse", inspect::kUnknownSeriesColour},
      {"Populations", "Stale.txt", inspect::kUnknownSeriesColour},
      {"Energy (Species Average)", "Bug.txt", 0x0000FF},
      {"Dynamic Costs", "Cost Multiplier", -1},
      {"Dynamic Costs", "Reinstatement Level", -1},
      {"Dynamic Costs", "Alga.txt", 0x00FF00},
      {"Internet Sim Populations", "Alga.txt", -1},
      {"Something else", "Bug.txt", 0x0000FF},
  };
  for (const Case& c : cases) {
    GraphData g;
    g.caption = c.caption;
    w.rng.scripted = {0.0f, 0.5f, 0.999f};  // Random(100, 255): 100, 178, 255
    g.SetValues(w, c.name, 1.0f);
    const int32_t want = c.colour >= 0 ? c.colour : 100 + 256 * 178 + 65536 * 255;
    EXPECT_EQ(g.Colour(0), want) << c.caption << " / " << c.name;
    EXPECT_EQ(w.rng.scripted.size(), c.colour >= 0 ? 3u : 0u) << c.caption << " / " << c.name;
    w.rng.scripted.clear();
  }
  // Bounds: a species count beyond the table is not read past it.
  w.SimOpts.SpeciesCount = 500;
  w.internet.InternetSpeciesCount = 500;
  GraphData g;
  g.caption = "Populations";
  g.SetValues(w, "Nowhere.txt", 1.0f);
  EXPECT_EQ(g.Colour(0), inspect::kUnknownSeriesColour);
}

TEST_F(GraphDataTest, ReorderSortsByTheNewestClosedValueLargestFirst) {
  struct Case {
    std::vector<float> newest;  // series A, B, C, ... in slot order
    std::string order;
  };
  const Case cases[] = {
      {{1, 2, 3}, "CBA"},
      {{3, 2, 1}, "ABC"},
      {{1, 3, 3}, "BCA"},  // equal values are not exchanged with each other
      {{2, 1, 3}, "CAB"},  // an exchange sort, not a stable one
      {{0, 0, 5, 0}, "CBAD"},
  };
  for (const Case& c : cases) {
    GraphData g;
    for (size_t i = 0; i < c.newest.size(); ++i) {
      g.AddSeries(std::string(1, static_cast<char>('A' + i)), 0);
      g.SetValuesP(static_cast<int16_t>(i), c.newest[i]);
    }
    g.NewPoints(200);  // closes the point and reorders
    std::string order;
    for (int j = 0; j < g.SeriesCount(); ++j) order += g.Name(j);
    EXPECT_EQ(order, c.order);
  }
}

TEST_F(GraphDataTest, WithWritePositionZeroTheOrderUsesPosition1000) {
  d.AddSeries("A", 0);
  d.AddSeries("B", 0);
  AdvanceTo(d, 1000);
  d.SetValuesP(1, 9.0f);  // B leads at position 1000
  d.NewPoints(200);
  ASSERT_EQ(d.WritePosition(), 0);
  EXPECT_EQ(Names(d), (std::vector<std::string>{"B", "A"}));
  d.SetValuesP(1, 1.0f);  // the position being written does not count
  d.SetValuesP(0, 5.0f);
  d.ReorderSeries();
  EXPECT_EQ(Names(d), (std::vector<std::string>{"B", "A"}));
}

TEST_F(GraphDataTest, ZeroSumSeriesArePrunedOnlyWhenMoreThanTenExistAtMultiplesOf101) {
  struct Case {
    int live;        // series with values
    int zero;        // series that never received one
    int redrawAt;    // write position of the checking redraw
    int remaining;
  };
  const Case cases[] = {
      {10, 1, 101, 10},  // 11 series: the zero one goes
      {10, 1, 100, 11},  // not a multiple of 101
      {9, 1, 101, 10},   // only 10 series
      {8, 4, 202, 8},    // every zero series goes, even below ten
      {0, 11, 101, 0},
      {10, 1, 0, 10},    // 0 is a multiple of 101 (after 1001 points)
  };
  for (const Case& c : cases) {
    GraphData g;
    const int start = c.redrawAt == 0 ? 1000 : c.redrawAt - 1;
    AdvanceTo(g, start);
    for (int i = 0; i < c.live; ++i) g.AddSeries(std::string("L").append(std::to_string(i)), 0);
    for (int i = 0; i < c.zero; ++i) g.AddSeries(std::string("Z").append(std::to_string(i)), 0);
    for (int i = 0; i < c.live; ++i) g.SetValuesP(static_cast<int16_t>(i), 1.0f + i);
    g.NewPoints(200);
    ASSERT_EQ(g.WritePosition(), c.redrawAt);
    EXPECT_EQ(g.SeriesCount(), c.remaining) << c.live << "+" << c.zero << " at " << c.redrawAt;
    for (int j = 0; j < g.SeriesCount() && c.remaining <= c.live; ++j) EXPECT_EQ(g.Name(j)[0], 'L');
  }
}

TEST_F(GraphDataTest, AFortyFirstSeriesTakesOverSlot39) {
  for (int i = 0; i < 40; ++i) d.SetValues(w, std::string("S").append(std::to_string(i)), 100.0f - i);
  d.NewPoints(200);
  ASSERT_EQ(d.SeriesCount(), 40);
  ASSERT_EQ(d.Name(39), "S39");  // the smallest newest value sits last
  d.SetValues(w, "New.txt", 7.0f);
  EXPECT_EQ(d.SeriesCount(), 40);
  EXPECT_EQ(d.Name(39), "New.txt");
  EXPECT_EQ(d.Colour(39), inspect::kUnknownSeriesColour);
  EXPECT_EQ(d.Value(0, 39), 61.0f);  // it continues the values of the series it replaced
  EXPECT_EQ(d.Value(1, 39), 7.0f);
  // S39 is gone: a value for it takes slot 39 again.
  d.SetValues(w, "S39", 2.0f);
  EXPECT_EQ(d.Name(39), "S39");
  EXPECT_EQ(d.SeriesCount(), 40);
}

TEST_F(GraphDataTest, TheScaleFollowsThePreviousRedrawsMaximum) {
  d.SetValues(w, "Alga.txt", 0.5f);
  d.NewPoints(200);
  EXPECT_EQ(d.DrawnScale(), 1.0f);  // below 1 becomes 1
  EXPECT_EQ(d.ScaleMaximum(), 0.5f);
  d.SetValues(w, "Alga.txt", 40.0f);
  d.NewPoints(200);
  EXPECT_EQ(d.DrawnScale(), 1.0f);  // 40 is drawn above the top for one point
  EXPECT_EQ(d.ScaleMaximum(), 40.0f);
  d.NewPoints(200);
  EXPECT_EQ(d.DrawnScale(), 40.0f);
  // A reset keeps the scale for the first redraw after it.
  d.ResetGraph();
  EXPECT_EQ(d.SeriesCount(), 0);
  EXPECT_EQ(d.WritePosition(), 0);
  EXPECT_EQ(d.Value(1, 0), 0.0f);
  d.NewPoints(200);
  EXPECT_EQ(d.DrawnScale(), 40.0f);
  EXPECT_EQ(d.ScaleMaximum(), -1000.0f);  // no series: the next redraw starts from 1
  d.NewPoints(200);
  EXPECT_EQ(d.DrawnScale(), 1.0f);
}

TEST_F(GraphDataTest, LegendValuesAreTheNewestClosedValues) {
  d.SetValues(w, "Alga.txt", 2.5f);
  d.SetValues(w, "Bug.txt", 12.0f);
  d.NewPoints(200);
  EXPECT_EQ(Names(d), (std::vector<std::string>{"Bug.txt", "Alga.txt"}));
  EXPECT_EQ(d.ValueText(0), " 12");
  EXPECT_EQ(d.ValueText(1), " 2.5");
}

TEST_F(GraphDataTest, SmallOperationsOfTheWindow) {
  w.rng.scripted = {0.0f, 0.0f, 0.0f};
  EXPECT_EQ(d.GetPosition(w, "A"), 0);  // created in a random colour
  EXPECT_EQ(d.Colour(0), 100 + 256 * 100 + 65536 * 100);
  EXPECT_EQ(d.GetPosition(w, "A"), 0);
  d.IncSeries(w, "A");
  d.IncSeries(w, "A");
  EXPECT_EQ(d.Value(0, 0), 2.0f);
  d.setcolor("A", 0x102030);
  d.setcolor("Missing", 1);
  EXPECT_EQ(d.Colour(0), 0x102030);
  EXPECT_EQ(d.SeriesCount(), 1);
  d.AddSeries("B", 5);
  d.AddSeries("C", 6);
  d.SwapSeries(0, 2);
  EXPECT_EQ(Names(d), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(d.Value(0, 2), 2.0f);
  EXPECT_EQ(d.Colour(0), 6);
  EXPECT_EQ(d.Name(40), "");  // the scratch slot is left free
  // A series whose 1001 values sum to 0 goes; the others move up.
  d.KillZeroValuedSeries(1);
  EXPECT_EQ(Names(d), (std::vector<std::string>{"C", "A"}));
  d.KillZeroValuedSeries(1);
  EXPECT_EQ(Names(d), (std::vector<std::string>{"C", "A"}));
  d.DelSeries(0);
  EXPECT_EQ(Names(d), (std::vector<std::string>{"A"}));
  EXPECT_EQ(d.Value(0, 0), 2.0f);
  // Indexes outside the tables change nothing.
  const float scratch = d.Value(0, 40);
  d.DelSeries(5);
  d.DelSeries(-1);
  d.KillZeroValuedSeries(200);
  d.SetValuesP(40, 1.0f);
  d.SetValuesP(-3, 1.0f);
  d.SwapSeries(0, 41);
  EXPECT_EQ(Names(d), (std::vector<std::string>{"A"}));
  EXPECT_EQ(d.Value(0, 40), scratch);
}

TEST(GraphTexts, NumbersLabelsAndKinds) {
  const std::pair<float, const char*> general[] = {
      {0.0f, "0"},          {200.0f, "200"},        {0.5f, ".5"},   {-0.25f, "-.25"},
      {2.5f, "2.5"},        {1234567.0f, "1234567"}, {12345678.0f, "1.234568E+07"},
      {0.1f, ".1"},         {-3.0f, "-3"},          {1.2346f, "1.2346"},
  };
  for (const auto& [v, text] : general) EXPECT_EQ(inspect::GeneralNumberText(v), text) << v;
  EXPECT_EQ(inspect::SignedNumberText(0.5f), " .5");
  EXPECT_EQ(inspect::SignedNumberText(-1.0f), "-1");
  EXPECT_EQ(inspect::SignedNumberText(0.0f), " 0");

  EXPECT_EQ(inspect::SeriesLabel("Alga.txt"), "Alga");
  EXPECT_EQ(inspect::SeriesLabel("Alga.TXT"), "Alga.TXT");
  EXPECT_EQ(inspect::SeriesLabel(".txt"), "");
  EXPECT_EQ(inspect::SeriesLabel("txt"), "txt");
  EXPECT_EQ(inspect::SeriesLabel("Corpse"), "Corpse");

  for (int16_t n = 1; n <= inspect::kGraphCount; ++n) EXPECT_EQ(inspect::GraphKind(inspect::GraphCaption(n)), n);
  EXPECT_EQ(inspect::GraphCaption(1), "Populations");
  EXPECT_EQ(inspect::GraphCaption(13), "Internet Sim Populations");
  EXPECT_EQ(inspect::GraphCaption(0), "");
  EXPECT_EQ(inspect::GraphCaption(14), "");
  EXPECT_EQ(inspect::GraphKind("Internet Populations"), 0);
  EXPECT_EQ(inspect::GraphKind("populations"), 0);
}

}  // namespace
