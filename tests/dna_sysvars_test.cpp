/*
 * Checks the table that links DNA names to memory cells, and the two rules that fold arbitrary
 * numbers into range. An address becomes a cell from 1 to 1000, and a stored value keeps its sign
 * but stays below 32000 in size. The table has to be loaded into a world before names can be
 * looked up.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "dna/sysvars.h"

namespace {

TEST(DnaSysVars, TableShape) {
  model::World w;
  dna::LoadSysVars(w);
  ASSERT_EQ(w.SysVars.size(), 1001u);
  std::set<std::string> names;
  std::set<int> cells;
  for (int i = 1; i <= 217; ++i) {
    EXPECT_FALSE(w.SysVars[i].name.empty()) << i;
    EXPECT_GT(w.SysVars[i].value, 0) << i;
    names.insert(w.SysVars[i].name);
    cells.insert(w.SysVars[i].value);
  }
  // One fewer than the 217 entries, because trefbody appears twice, at entries 66 and 101. Names
  // that share a cell bring the distinct cells down to 211.
  EXPECT_EQ(names.size(), 216u);
  EXPECT_EQ(cells.size(), 211u);
  EXPECT_EQ(w.SysVars[0].name, "");
  EXPECT_EQ(w.SysVars[218].name, "");
  EXPECT_EQ(w.SysVars[218].value, 0);
  EXPECT_EQ(w.SysVars[1000].name, "");

  // Spot checks at the ends of the list and at the duplicates.
  struct {
    int entry;
    const char* name;
    int cell;
  } const cases[] = {{1, "up", 1},           {6, "aimright", 5},   {61, "vShoot", 338},  {64, "thisgene", 341},
                     {66, "trefbody", 437},  {101, "trefbody", 472}, {195, "eyef", 510}, {215, "reftype", 685},
                     {217, "totalmyspecies", 402}};
  for (const auto& c : cases) {
    EXPECT_EQ(w.SysVars[c.entry].name, c.name) << c.entry;
    EXPECT_EQ(w.SysVars[c.entry].value, c.cell) << c.entry;
  }

  // Loading again writes the same table.
  auto before = w.SysVars;
  dna::LoadSysVars(w);
  for (int i = 0; i <= 1000; ++i) EXPECT_EQ(w.SysVars[i].name, before[i].name);
}

TEST(DnaSysVars, LocationRule) {
  model::World w;
  const struct {
    int64_t loc;
    int cell;
  } cases[] = {{5, 5},       {-5, 5},     {1005, 5},    {1000, 1000}, {2000, 1000}, {-3000, 1000},
               {0, 1000},    {1, 1},      {-1001, 1},   {999, 999},   {INT32_MIN, 648}, {INT32_MAX, 647},
               {INT64_MIN, 808}};
  // The sign is dropped, the remainder by 1000 is taken and 0 becomes 1000: -1001 gives 1 and
  // -3000 gives 1000. The magnitude of INT64_MIN doesn't fit in 64 signed bits, yet it must still
  // give 808.
  for (const auto& c : cases) EXPECT_EQ(dna::SelectCell(w, c.loc), c.cell) << c.loc;
}

TEST(DnaSysVars, ValueRule) {
  const struct {
    int64_t value;
    int16_t stored;
  } cases[] = {{32001, 1}, {-32001, -1}, {64000, 0}, {40000, 8000}, {-40000, -8000}, {31999, 31999},
               {32000, 0}, {-31999, -31999}, {INT32_MAX, 2147483647 % 32000}, {INT32_MIN, -(2147483648LL % 32000)}};
  // The remainder by 32000 takes the sign of the value, so -40000 gives -8000, and exact multiples
  // such as 64000 give 0.
  for (const auto& c : cases) EXPECT_EQ(dna::StoredValue(c.value), c.stored) << c.value;
}

}  // namespace
