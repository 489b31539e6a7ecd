// What the main window's commands do to the world: the environment-grid entries, deleting the
// selected shape or teleporter, and the object switches kept in both settings records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "control/menu_commands.h"
#include "engine/obstacles.h"
#include "engine/teleporters.h"
#include "model/settings.h"
#include "model/world.h"

using control::EGridEntry;
using model::kFalse;
using model::kTrue;
using model::World;

namespace {

// Recording hooks of the grid's menu entries.
struct GridHooks : model::EngineHooks {
  // Starts at a value that is none of the sizes the test chooses, so -1 means that SetEgridMenu
  // was not called.
  int16_t shown = -1;
  bool off = false;
  void SetEgridMenu(int16_t size) override { shown = size; }
  void EGridMenuOff() override { off = true; }
};

}  // namespace

// The call both picks the menu entry and corrects the setting: 2500, 5000 and 10000 keep their
// value, while 7000, zero and a negative size select Medium and store 5000.
TEST(MenuCommands, GridSizeChecks) {
  struct Case {
    int16_t size;
    EGridEntry entry;
    int16_t sizeAfter;
  };
  const Case cases[] = {{2500, EGridEntry::Small, 2500},  {5000, EGridEntry::Medium, 5000},
                        {10000, EGridEntry::Large, 10000}, {7000, EGridEntry::Medium, 5000},
                        {0, EGridEntry::Medium, 5000},     {-2500, EGridEntry::Medium, 5000}};
  for (const Case& c : cases) {
    // A new World for each case keeps a size corrected in one case from reaching the next, and
    // leaves the TmpOtps size at 0 for the check below.
    World w;
    w.SimOpts.EGridSize = c.size;
    EXPECT_EQ(control::SetEgridMenu(w, c.size), c.entry) << c.size;
    EXPECT_EQ(w.SimOpts.EGridSize, c.sizeAfter) << c.size;
    EXPECT_EQ(w.TmpOtps.EGridSize, 0);  // only the live settings
  }
}

TEST(MenuCommands, GridEnableAndSize) {
  World w;
  GridHooks hooks;
  w.hooks = &hooks;
  w.SimOpts.FieldWidth = 16000;
  w.SimOpts.FieldHeight = 12000;
  control::SetEGridEnabled(w, true);
  EXPECT_EQ(w.SimOpts.EGridEnabled, kTrue);
  EXPECT_EQ(hooks.shown, -1);  // enabling alone does not rebuild the grid
  control::ChooseEGridSize(w, 2500);
  EXPECT_EQ(w.SimOpts.EGridSize, 2500);
  EXPECT_EQ(hooks.shown, 2500);  // the rebuilt grid shows its size
  // With the grid disabled, a chosen size is still stored in the settings. The off flag is read
  // only after both calls, so the test does not tell which of them raised it.
  control::SetEGridEnabled(w, false);
  control::ChooseEGridSize(w, 10000);
  EXPECT_EQ(w.SimOpts.EGridSize, 10000);
  EXPECT_TRUE(hooks.off);
}

TEST(MenuCommands, DeleteSelectedShapeOrTeleporter) {
  World w;
  w.SimOpts.FieldWidth = 16000;
  w.SimOpts.FieldHeight = 12000;
  engine::AddObstacle(w, 100, 100, 500, 500);
  engine::AddObstacle(w, 2000, 100, 500, 500);
  // Nothing selected: nothing happens.
  EXPECT_FALSE(control::DeleteShape(w));
  EXPECT_EQ(w.ObstacleCount, 2);
  // Shapes count from 1 and a selection of 0 means none, which is why the first DeleteShape
  // returned false.
  w.SelectedObstacle = 1;
  EXPECT_TRUE(control::DeleteShape(w));
  EXPECT_EQ(w.ObstacleCount, 1);
  // The shape added second, at x = 2000, has moved down into slot 1. The selection must drop to 0
  // with the deletion, or it would now point at this remaining shape.
  EXPECT_EQ(w.ObstacleArray[1].position.x, 2000.0f);
  EXPECT_EQ(w.SelectedObstacle, 0);

  w.shapeDialogs.NewTeleporterSize = 300;
  // Asserted rather than expected, because the steps below select teleporter 1 and rely on it
  // being there.
  ASSERT_EQ(engine::AddTeleporter(w, kTrue, kFalse, 300, kFalse), 1);
  EXPECT_FALSE(control::DeleteSelectedTeleporter(w));
  EXPECT_EQ(w.TeleporterCount, 1);
  w.SelectedTeleporter = 1;
  EXPECT_TRUE(control::DeleteSelectedTeleporter(w));
  EXPECT_EQ(w.TeleporterCount, 0);
  EXPECT_EQ(w.SelectedTeleporter, 0);
}

// Each setter has to write SimOpts and TmpOtps alike, when switching on and when switching off.
TEST(MenuCommands, ObjectSwitchesGoIntoBothRecords) {
  World w;
  control::SetDontDecayNrgShots(w, true);
  control::SetDisableTies(w, true);
  EXPECT_EQ(w.SimOpts.DontDecayNrgShots, kTrue);
  EXPECT_EQ(w.TmpOtps.DontDecayNrgShots, kTrue);
  EXPECT_EQ(w.SimOpts.DisableTies, kTrue);
  EXPECT_EQ(w.TmpOtps.DisableTies, kTrue);
  control::SetDisableTies(w, false);
  EXPECT_EQ(w.SimOpts.DisableTies, kFalse);
  EXPECT_EQ(w.TmpOtps.DisableTies, kFalse);
  // Clearing one switch must leave the other as it was.
  EXPECT_EQ(w.SimOpts.DontDecayNrgShots, kTrue);
}

