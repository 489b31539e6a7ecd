/*
 * Drives the model behind the shapes dialog through its handlers and checks the effect on a
 * running world. The fixture builds the world, runs a few cycles and then fills the controls, so
 * the dialog opens on shapes already in motion. Model and tests work on the same world: a test
 * calls a handler on `m` and reads the result from `w`. Digests and colour lists taken before and
 * after a call show what it left alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/cycle.h"
#include "engine/digest.h"
#include "engine/obstacles.h"
#include "engine/scenes.h"
#include "model/world.h"
#include "options/shapes_model.h"

namespace {

using model::kFalse;
using model::kTrue;
using model::World;
using options::ShapesModel;

// `w` must stay declared before `m`: members are built in declaration order, and the model is
// constructed from the world. GoogleTest makes a new fixture for each test, so changed settings
// don't carry over.
struct ShapesDialog : ::testing::Test {
  World w;
  ShapesModel m{w};
  void SetUp() override {
    engine::scenes::FillWithShapesAndTeleporters(w, 5, 20);
    for (int k = 0; k < 5; ++k) engine::SimCycle(w);  // a running world: shapes on the move
    m.InitShapesDialog();
  }
  // Slots run from 1 to ObstacleCount inclusive, so entry 0 of the result belongs to slot 1.
  std::vector<int32_t> Colours() const {
    std::vector<int32_t> c;
    for (int i = 1; i <= w.ObstacleCount; ++i) c.push_back(w.ObstacleArray[static_cast<size_t>(i)].color);
    return c;
  }
};

TEST_F(ShapesDialog, FillingTheControlsChangesNothing) {
  EXPECT_EQ(m.width.value, 200);
  EXPECT_EQ(m.height.value, 200);
  EXPECT_EQ(m.driftRate.value, 20);
  EXPECT_EQ(m.mazeWidth.value, 500);
  EXPECT_EQ(m.wallThickness.value, 50);
  EXPECT_TRUE(m.horizontalDrift.checked && m.verticalDrift.checked && m.shapesVisible.checked);
  EXPECT_FALSE(m.shapesSeeThrough.enabled);
  const uint64_t before = engine::WorldDigest(w);
  const auto colours = Colours();
  m.InitShapesDialog();
  m.InitShapesDialog();
  EXPECT_EQ(engine::WorldDigest(w), before);
  EXPECT_EQ(Colours(), colours);

  // A drift rate of 0 (before any shape set it) shows at the slider's start and stays 0.
  w.SimOpts.DriftRate = 0;
  // Only the displayed value is raised to 1. If filling the slider also ran its change handler,
  // the stored 0 would be overwritten.
  m.InitShapesDialog();
  EXPECT_EQ(m.driftRate.value, 1);
  EXPECT_EQ(w.SimOpts.DriftRate, 0);
}

TEST_F(ShapesDialog, AddShapeCentresTheChosenSizeOnARandomPoint) {
  m.WidthChanged(200);
  m.HeightChanged(500);
  const int16_t before = w.ObstacleCount;
  const int16_t slot = m.AddShape();
  ASSERT_EQ(slot, before + 1);
  const model::Obstacle& o = w.ObstacleArray[static_cast<size_t>(slot)];
  // Sizes are thousandths of the field: 200 of 16000 gives 3200, and 500 of 12000 gives 6000.
  EXPECT_EQ(o.width, 3200.0f);
  EXPECT_EQ(o.height, 6000.0f);
  // The position is a corner, so adding half of each size recovers the random centre. Only the
  // centre must lie in the field; the shape may reach past its edge.
  const float cx = o.position.x + 1600.0f;
  const float cy = o.position.y + 3000.0f;
  EXPECT_EQ(cx, std::floor(cx));
  EXPECT_TRUE(cx >= 0.0f && cx <= 16000.0f && cy >= 0.0f && cy <= 12000.0f);
  EXPECT_EQ(o.velocity.x, 0.0f);

  while (w.ObstacleCount < model::kMaxObstacles) engine::AddObstacle(w, 0, 0, 1, 1);
  EXPECT_EQ(m.AddShape(), -1);
  EXPECT_EQ(w.ObstacleCount, model::kMaxObstacles);
}

TEST_F(ShapesDialog, DriftSwitchesStopTheShapesAndTheCompactor) {
  ASSERT_GT(w.CompactorLeft, 0);
  m.HorizontalDriftClicked(false);
  EXPECT_EQ(w.SimOpts.HorizontalDrift, kFalse);
  for (int i = 1; i <= w.ObstacleCount; ++i) EXPECT_EQ(w.ObstacleArray[static_cast<size_t>(i)].velocity.x, 0.0f) << i;
  // Some vertical motion must survive, which shows that the switch clears one axis and not the
  // whole velocity.
  bool movingY = false;
  for (int i = 1; i <= w.ObstacleCount; ++i) movingY |= w.ObstacleArray[static_cast<size_t>(i)].velocity.y != 0.0f;
  EXPECT_TRUE(movingY);
  const uint64_t stopped = engine::WorldDigest(w);
  m.HorizontalDriftClicked(true);  // changes no velocity at once
  EXPECT_EQ(w.SimOpts.HorizontalDrift, kTrue);
  // The flag goes back to its earlier value so that the digest can differ only through something
  // else the click changed.
  w.SimOpts.HorizontalDrift = kFalse;
  EXPECT_EQ(engine::WorldDigest(w), stopped);
  w.SimOpts.HorizontalDrift = kTrue;

  m.VerticalDriftClicked(false);
  for (int i = 1; i <= w.ObstacleCount; ++i) EXPECT_EQ(w.ObstacleArray[static_cast<size_t>(i)].velocity.y, 0.0f) << i;
}

TEST_F(ShapesDialog, TheVelocitySliderSetsTheCompactorsSpeed) {
  model::Obstacle& left = w.ObstacleArray[static_cast<size_t>(w.CompactorLeft)];
  model::Obstacle& right = w.ObstacleArray[static_cast<size_t>(w.CompactorRight)];
  ASSERT_GT(left.velocity.x, 0.0f);
  ASSERT_LT(right.velocity.x, 0.0f);
  // The speed is a tenth of the slider value, 300 giving 30, and each moving wall keeps its
  // direction.
  m.DriftRateChanged(300);
  EXPECT_EQ(w.SimOpts.DriftRate, 300);
  EXPECT_EQ(left.velocity.x, 30.0f);
  EXPECT_EQ(right.velocity.x, -30.0f);
  right.velocity.x = 0.0f;
  m.DriftRateChanged(100);
  EXPECT_EQ(left.velocity.x, 10.0f);
  EXPECT_EQ(right.velocity.x, 0.0f);  // a wall at rest stays at rest
}

TEST_F(ShapesDialog, SeeingAndSeeingThroughExcludeEachOther) {
  m.ShapesSeeThroughClicked(true);
  EXPECT_EQ(w.SimOpts.ShapesSeeThrough, kTrue);
  EXPECT_EQ(w.SimOpts.ShapesVisible, kFalse);
  EXPECT_TRUE(m.shapesVisible.checked);  // keeps its tick
  EXPECT_FALSE(m.shapesVisible.enabled);
  m.ShapesSeeThroughClicked(false);
  EXPECT_EQ(w.SimOpts.ShapesVisible, kTrue);
  EXPECT_EQ(w.SimOpts.ShapesSeeThrough, kFalse);
  EXPECT_TRUE(m.shapesVisible.enabled);

  m.ShapesVisibleClicked(false);
  m.ShapesSeeThroughClicked(true);
  m.ShapesVisibleClicked(true);  // not clickable in the window; the rule still holds
  EXPECT_EQ(w.SimOpts.ShapesSeeThrough, kFalse);
  // Hiding the shapes again brings the earlier see-through choice back without another click on
  // it.
  m.ShapesVisibleClicked(false);
  EXPECT_EQ(w.SimOpts.ShapesSeeThrough, kTrue);
}

TEST_F(ShapesDialog, ColourOptionsRecolourEveryShape) {
  m.BlackColorClicked();
  EXPECT_EQ(w.SimOpts.ShapesBlack, kTrue);
  for (int32_t c : Colours()) EXPECT_EQ(c, 0);
  // A shape added while black is chosen must come out black too.
  const int16_t slot = m.AddShape();
  EXPECT_EQ(w.ObstacleArray[static_cast<size_t>(slot)].color, 0);

  m.RandomColorClicked();
  EXPECT_EQ(w.SimOpts.ShapesBlack, kFalse);
  const auto first = Colours();
  // Asking for more than five coloured shapes, not all, leaves room for a random draw of 0.
  int coloured = 0;
  for (int32_t c : first) coloured += c != 0;
  EXPECT_GT(coloured, 5);
  m.RandomColorClicked();  // every click draws new colours
  EXPECT_NE(Colours(), first);

  m.TransparentClicked();
  EXPECT_EQ(w.SimOpts.ShapesTransparent, kTrue);
  m.OpaqueClicked();
  EXPECT_EQ(w.SimOpts.ShapesTransparent, kFalse);
}

TEST_F(ShapesDialog, MazeMeasuresAndShotsAreLiveSettings) {
  m.MazeWidthChanged(1200);
  m.WallThicknessClicked(80);
  m.ShapesAbsorbShotsClicked(true);
  EXPECT_EQ(w.shapeDialogs.MazeCorridor, 1200);
  EXPECT_EQ(w.shapeDialogs.MazeWall, 80);
  EXPECT_EQ(w.SimOpts.ShapesAbsorbShots, kTrue);
  EXPECT_EQ(w.TmpOtps.ShapesAbsorbShots, kFalse);  // not the working copy
}

}  // namespace
