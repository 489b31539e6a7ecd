/*
 * Pins a fresh world's limits: robot slots 0 to 10000, none occupied.
 */
#include <gtest/gtest.h>

#include "model/world.h"

TEST(World, HasTheRobotTable) {
  model::World w;
  EXPECT_EQ(w.RobotArray.size(), 10001u);
  EXPECT_EQ(w.HighestRobotSlot, 0);
  EXPECT_EQ(w.MaxMem, 1000);
}
