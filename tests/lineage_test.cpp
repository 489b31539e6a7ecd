// Lineage on hand-made families: parents, descendant counts, scores and their modes, the best
// robot, the family tree's lines, the move to the parent, and parent chains that loop.
#include <gtest/gtest.h>

#include <vector>

#include "inspect/lineage.h"
#include "inspect_scene.h"
#include "model/world.h"

using model::World;

namespace {

struct Family {
  World w;
  model::Robot& Add(int16_t slot, int32_t id, int32_t par, bool veg = false) {
    model::Robot& r = inspect_test::AddRelative(w, slot, id, par);
    r.veg = veg ? model::kTrue : model::kFalse;
    return r;
  }
};

// Founder A (slot 1) with children B (2) and C (3); B's child D (4) and D's child E (5);
// founder F (6); a dead child of A (7); a vegetable founder (8).
struct Tree : Family {
  Tree() {
    Add(1, 10, 0);
    Add(2, 11, 10);
    Add(3, 12, 10);
    Add(4, 13, 11);
    Add(5, 14, 13);
    Add(6, 20, 0);
    Add(7, 21, 10).exist = model::kFalse;
    Add(8, 30, 0, true);
  }
};

}  // namespace

TEST(Lineage, ParentIsTheLiveRobotWithTheParentId) {
  Tree t;
  EXPECT_EQ(inspect::parent(t.w, 4), 2);
  EXPECT_EQ(inspect::parent(t.w, 1), 0);  // a founder
  t.w.RobotArray[2].exist = model::kFalse;
  EXPECT_EQ(inspect::parent(t.w, 4), 0);  // a dead parent ends the line
  // Of two live robots with the id, the later slot.
  t.Add(9, 11, 0);
  t.w.RobotArray[2].exist = model::kTrue;
  EXPECT_EQ(inspect::parent(t.w, 4), 9);
}

TEST(Lineage, DescendantCounts) {
  Tree t;
  int16_t visits = 0;
  EXPECT_EQ(inspect::discendenti(t.w, 1, visits), 4);
  EXPECT_EQ(visits, 4);
  visits = 0;
  EXPECT_EQ(inspect::discendenti(t.w, 3, visits), 0);
  // Slot 0 has id 0: the founders (A, F and the vegetable) and A's descendants.
  visits = 0;
  EXPECT_EQ(inspect::discendenti(t.w, 0, visits), 7);
}

TEST(Lineage, DescendantCountStopsDescendingAfterAThousand) {
  Family chain;
  for (int16_t s = 1; s <= 1200; ++s) chain.Add(s, s, s - 1);
  int16_t visits = 0;
  EXPECT_EQ(inspect::discendenti(chain.w, 1, visits), 1000);

  // A running call still counts every further child of its own scan.
  Family wide;
  wide.Add(1, 1, 0);
  for (int16_t s = 2; s <= 1101; ++s) wide.Add(s, s, 1);
  visits = 0;
  EXPECT_EQ(inspect::discendenti(wide.w, 1, visits), 1100);
}

TEST(Lineage, ScoreCountsGenerations) {
  Tree t;
  const struct {
    int16_t spinner;
    double score;
  } cases[] = {{1, 2.0}, {2, 3.0}, {3, 4.0}, {10, 4.0}, {0, 4.0}};
  for (const auto& c : cases) {
    EXPECT_EQ(inspect::score(t.w, 1, 1, inspect::GenerationsOf(c.spinner), inspect::kScoreCount), c.score)
        << c.spinner;
  }
  EXPECT_EQ(inspect::GenerationsOf(0), 1000);
  EXPECT_EQ(inspect::GenerationsOf(-3), 1000);
  EXPECT_EQ(inspect::score(t.w, 3, 1, 1000), 0.0);
}

TEST(Lineage, MarkingHighlightsTheCountedDescendants) {
  Tree t;
  inspect::FamilyDrawing drawing;
  EXPECT_EQ(inspect::score(t.w, 1, 1, 2, inspect::kScoreMark, &drawing), 3.0);
  std::vector<int16_t> marked;
  for (int16_t s = 1; s <= t.w.HighestRobotSlot; ++s)
    if (t.w.RobotArray[static_cast<size_t>(s)].highlight) marked.push_back(s);
  EXPECT_EQ(marked, (std::vector<int16_t>{2, 3, 4}));
  EXPECT_TRUE(drawing.redrawRobots);
  EXPECT_TRUE(drawing.lines.empty());
}

TEST(Lineage, FamilyTreeLinesFromTheOldestAncestor) {
  Tree t;
  inspect::FamilyDrawing drawing;
  // From E: the tree is drawn from A, deepest lines first.
  inspect::score(t.w, 5, 1, 1000, inspect::kScoreFullTree, &drawing);
  const std::vector<std::pair<int16_t, int16_t>> pairs = {{5, 4}, {4, 2}, {2, 1}, {3, 1}};
  ASSERT_EQ(drawing.lines.size(), 2 * pairs.size());
  for (size_t k = 0; k < pairs.size(); ++k) {
    const model::Vector c = t.w.RobotArray[static_cast<size_t>(pairs[k].first)].pos;
    const model::Vector p = t.w.RobotArray[static_cast<size_t>(pairs[k].second)].pos;
    const inspect::FieldLine& a = drawing.lines[2 * k];
    const inspect::FieldLine& b = drawing.lines[2 * k + 1];
    EXPECT_EQ(a.x1, c.x);
    EXPECT_EQ(a.y1, c.y);
    EXPECT_EQ(a.x2, (c.x + p.x) / 2.0f);
    EXPECT_EQ(b.x2, p.x);
    EXPECT_EQ(b.y2, p.y);
    EXPECT_EQ(a.color, inspect::kTreeChildColor);   // the child's half white
    EXPECT_EQ(b.color, inspect::kTreeParentColor);  // the parent's grey
  }

  // The half at the robot with the greater id is white, whichever it is.
  Family odd;
  odd.Add(1, 50, 0);
  odd.Add(2, 40, 50);
  inspect::FamilyDrawing lines;
  inspect::PlotFamilyTree(odd.w, 2, lines);
  ASSERT_EQ(lines.lines.size(), 2u);
  EXPECT_EQ(lines.lines[0].color, inspect::kTreeParentColor);
  EXPECT_EQ(lines.lines[1].color, inspect::kTreeChildColor);

  // A robot whose parent died starts its own tree.
  t.w.RobotArray[2].exist = model::kFalse;
  inspect::FamilyDrawing fromD;
  inspect::PlotFamilyTree(t.w, 4, fromD);
  EXPECT_EQ(fromD.lines.size(), 2u);  // only E to D
}

TEST(Lineage, FittestTakesTheLaterSlotOnATie) {
  Tree t;
  EXPECT_EQ(inspect::fittest(t.w), 1);  // A: two children and a grandchild

  Family tie;
  tie.Add(1, 1, 0);
  tie.Add(2, 2, 1);
  tie.Add(3, 3, 0);
  tie.Add(4, 4, 3);
  tie.Add(5, 5, 0, true);
  tie.Add(6, 6, 5);
  tie.Add(7, 7, 5);  // the vegetable has more offspring but never counts
  // Slots 1 and 3 score 1; slots 2, 4, 6 and 7 score 0.
  EXPECT_EQ(inspect::fittest(tie.w), 3);

  Family childless;
  childless.Add(1, 1, 0);
  childless.Add(2, 2, 0);
  childless.Add(3, 3, 0, true);
  EXPECT_EQ(inspect::fittest(childless.w), 2);  // the last non-vegetable robot

  Family plants;
  plants.Add(1, 1, 0, true);
  EXPECT_EQ(inspect::fittest(plants.w), 0);
  EXPECT_EQ(inspect::fittest(World()), 0);
}

TEST(Lineage, ParentFocus) {
  Tree t;
  t.w.SelectedRobot = 5;
  inspect::parentfocus(t.w);
  EXPECT_EQ(t.w.SelectedRobot, 4);
  t.w.SelectedRobot = 1;
  inspect::parentfocus(t.w);
  EXPECT_EQ(t.w.SelectedRobot, 1);  // a founder stays

  // With the grandparent in a higher slot than the parent, the scan moves on to it.
  Family up;
  up.Add(1, 2, 3);  // the parent of slot 3
  up.Add(2, 3, 0);  // the grandparent
  up.Add(3, 1, 2);
  up.w.SelectedRobot = 3;
  inspect::parentfocus(up.w);
  EXPECT_EQ(up.w.SelectedRobot, 2);
}

TEST(Lineage, ParentLoopsEnd) {
  // Two robots that are each other's parent, and one that is its own.
  Family loop;
  loop.Add(1, 5, 6);
  loop.Add(2, 6, 5);
  loop.Add(3, 7, 7);
  int16_t visits = 0;
  EXPECT_EQ(inspect::discendenti(loop.w, 1, visits), 1);
  visits = 0;
  EXPECT_EQ(inspect::discendenti(loop.w, 3, visits), 0);
  EXPECT_EQ(inspect::score(loop.w, 1, 1, 1000), 1.0);
  inspect::FamilyDrawing drawing;
  inspect::score(loop.w, 1, 1, 1000, inspect::kScoreFullTree, &drawing);
  EXPECT_EQ(drawing.lines.size(), 2u);
  EXPECT_EQ(inspect::fittest(loop.w), 2);

  // Forty robots sharing one id, each the parent of all: every walk still meets each robot once.
  Family knot;
  for (int16_t s = 1; s <= 40; ++s) knot.Add(s, 99, 99);
  visits = 0;
  EXPECT_EQ(inspect::discendenti(knot.w, 1, visits), 39);
  EXPECT_EQ(inspect::score(knot.w, 1, 1, 1000), 39.0);
  inspect::FamilyDrawing knotLines;
  inspect::PlotFamilyTree(knot.w, 7, knotLines);
  EXPECT_EQ(knotLines.lines.size(), 2u * 39);
  EXPECT_EQ(inspect::fittest(knot.w), 40);
}
