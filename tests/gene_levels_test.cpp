// The gene activations window's data: levels that rise and decay, the strips and the numbers.
#include <gtest/gtest.h>

#include <vector>

#include "inspect/gene_levels.h"

using inspect::GeneActivity;
using inspect::StripState;

namespace {

// Gene flags for n genes (index 0 unused), gene g set when ran[g - 1] is true.
std::vector<int16_t> Flags(std::vector<bool> ran) {
  std::vector<int16_t> ga(ran.size() + 1, 0);
  for (size_t g = 0; g < ran.size(); ++g) ga[g + 1] = ran[g] ? -1 : 0;
  return ga;
}

}  // namespace

TEST(GeneLevels, RiseToNinetyEightAndFallToTwo) {
  const std::vector<int16_t> rise = {20, 36, 49, 59, 67, 74, 79, 83, 86, 89, 91, 93, 94, 95, 96, 97, 98, 98, 98};
  const std::vector<int16_t> fall = {78, 62, 50, 40, 32, 26, 21, 17, 14, 11, 9, 7, 6, 5, 4, 3, 2, 2, 2};
  GeneActivity a;
  std::vector<int16_t> seen;
  for (size_t k = 0; k < rise.size(); ++k) {
    a.DrawGrid(Flags({true, false}));
    seen.push_back(a.levels[1]);
    EXPECT_EQ(a.levels[2], 0);  // a resting gene at 0 stays there
  }
  EXPECT_EQ(seen, rise);
  seen.clear();
  for (size_t k = 0; k < fall.size(); ++k) {
    a.DrawGrid(Flags({false, false}));
    seen.push_back(a.levels[1]);
  }
  EXPECT_EQ(seen, fall);
  EXPECT_EQ(inspect::NextLevel(1, false), 1);
  EXPECT_EQ(inspect::NextLevel(100, true), 100);
}

TEST(GeneLevels, StripsFollowTheFlags) {
  GeneActivity a;
  a.DrawGrid(Flags({true, false, true}));
  EXPECT_EQ(a.activeState, StripState::Cells);
  EXPECT_EQ(a.activeCells, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(a.levelCells, (std::vector<int16_t>{20, 0, 20}));

  // Cleared selection: black strips, levels and numbers kept; the next update draws again.
  a.NoFocus();
  EXPECT_EQ(a.activeState, StripState::Black);
  EXPECT_EQ(a.levelState, StripState::Black);
  EXPECT_EQ(a.levels[1], 20);
  a.DrawGrid(Flags({true, true, true}));
  EXPECT_EQ(a.activeState, StripState::Cells);
  EXPECT_EQ(a.levelCells, (std::vector<int16_t>{36, 20, 36}));
}

TEST(GeneLevels, GeneCountChangesResetTheLevels) {
  GeneActivity a;
  // The levels at load stand for one gene: a first robot with one gene draws no numbers.
  a.DrawGrid(Flags({true}));
  EXPECT_FALSE(a.numbersDrawn);
  EXPECT_EQ(a.levels[1], 20);

  a.DrawGrid(Flags({true, true}));
  EXPECT_TRUE(a.numbersDrawn);
  EXPECT_EQ(a.numbersFor, 2);
  EXPECT_EQ(a.levels, (std::vector<int16_t>{0, 20, 20}));
  // Another robot with the same gene count carries the levels on.
  a.DrawGrid(Flags({false, true}));
  EXPECT_EQ(a.levels, (std::vector<int16_t>{0, 16, 36}));

  // No genes: the strips stay as they were, the number 1 is shown over the whole width.
  const std::vector<bool> before = a.activeCells;
  a.DrawGrid(std::vector<int16_t>(1, 0));
  EXPECT_EQ(a.activeCells, before);
  EXPECT_EQ(a.levelCells, (std::vector<int16_t>{16, 36}));
  EXPECT_EQ(a.levels.size(), 1u);
  EXPECT_EQ(a.numbersFor, 1);
  const inspect::GeneNumberRow row = inspect::GeneNumbers(0, 5715.0);
  ASSERT_EQ(row.labels.size(), 1u);
  EXPECT_DOUBLE_EQ(row.labels[0].x, 5715.0 / 2 - 40.0);
}

TEST(GeneLevels, GeneNumbers) {
  const inspect::GeneNumberRow all = inspect::GeneNumbers(24, 2400.0);
  ASSERT_EQ(all.labels.size(), 24u);
  EXPECT_TRUE(all.ticks.empty());
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(all.labels[static_cast<size_t>(i)].number, i + 1);
    EXPECT_DOUBLE_EQ(all.labels[static_cast<size_t>(i)].x, i * 100.0 + 50.0 - 40.0 * (i + 1 < 10 ? 1 : 2));
  }

  const inspect::GeneNumberRow fifths = inspect::GeneNumbers(25, 2500.0);
  ASSERT_EQ(fifths.labels.size(), 4u);
  const int numbers[] = {5, 10, 15, 20};
  for (size_t i = 0; i < 4; ++i) {
    const int k = numbers[i];
    EXPECT_EQ(fifths.labels[i].number, k);
    // Centred over the cell of gene k + 1; the tick at the left edge of the cell of gene k.
    EXPECT_DOUBLE_EQ(fifths.labels[i].x, k * 100.0 + 50.0 - 40.0 * (k < 10 ? 1 : 2));
    EXPECT_DOUBLE_EQ(fifths.ticks[i], (k - 1) * 100.0);
  }
  // The last gene is never labelled, even when it is a multiple of five.
  EXPECT_EQ(inspect::GeneNumbers(30, 3000.0).labels.back().number, 25);
}
