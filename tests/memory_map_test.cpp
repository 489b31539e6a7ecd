/*
 * Checks the named cell constants of the memory map against the table that dna::LoadSysVars fills
 * in a fresh World. Two tests go from the constants to the table and look for an entry that has
 * both the cell and the word, one for single cells and one for runs of neighbouring cells. The
 * last test goes the other way and expects that no entry points into a given range of cells.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dna/sysvars.h"
#include "model/memory_map.h"

namespace {

namespace cells = model::cells;

// Whether the system-variable table has an entry naming this cell with this word.
bool TableNames(const model::World& w, int cell, std::string_view word) {
  // Cell and word must match in the same entry; the right word at another cell does not count, and
  // the search goes on past it.
  for (const model::Variable& v : w.SysVars)
    if (v.value == cell && v.name == word) return true;
  return false;
}

TEST(MemoryMap, NamedCellsAgreeWithTheSystemVariables) {
  model::World w;
  dna::LoadSysVars(w);
  for (const cells::NamedCell& c : cells::kNamedCells)
    EXPECT_TRUE(TableNames(w, c.cell, c.word)) << c.word << " at " << c.cell;
}

TEST(MemoryMap, RunsOfCellsAgreeWithTheSystemVariables) {
  model::World w;
  dna::LoadSysVars(w);
  // The word at index i belongs to cell first + i, so "refsx" is looked up at kRefUp + 2. The
  // order of the words is therefore part of the check.
  struct Run {
    int first;
    std::vector<std::string> words;
  } const runs[] = {
      {cells::kTrefUp, {"trefup", "trefdn", "trefsx", "trefdx", "trefaimdx", "trefaimsx", "trefshoot", "trefeye"}},
      {cells::kRefUp, {"refup", "refdn", "refsx", "refdx", "refaimdx", "refaimsx", "refshoot", "refeye"}},
      {cells::kMyUp, {"myup", "mydn", "mysx", "mydx", "myaimdx", "myaimsx", "myshoot", "myeye", "myties",
                      "mypoison", "myvenom"}},
      {cells::kTieAng1, {"tieang1", "tieang2", "tieang3", "tieang4"}},
      {cells::kTieLen1, {"tielen1", "tielen2", "tielen3", "tielen4"}},
      {cells::kEye1, {"eye1", "eye2", "eye3", "eye4", "eye5", "eye6", "eye7", "eye8", "eye9"}},
      {cells::kEyeDir0 + 1, {"eye1dir", "eye2dir", "eye3dir", "eye4dir", "eye5dir", "eye6dir", "eye7dir",
                             "eye8dir", "eye9dir"}},
      {cells::kEyeWidth0 + 1, {"eye1width", "eye2width", "eye3width", "eye4width", "eye5width", "eye6width",
                               "eye7width", "eye8width", "eye9width"}},
      {cells::kOut1, {"out1", "out2", "out3", "out4", "out5"}},
      {cells::kIn1, {"in1", "in2", "in3", "in4", "in5"}},
  };
  for (const Run& r : runs)
    for (size_t i = 0; i < r.words.size(); ++i)
      EXPECT_TRUE(TableNames(w, r.first + static_cast<int>(i), r.words[i])) << r.words[i];
  // The run above finds "eye9" at kEye1 + 8; this ties the separate constant to that same cell.
  EXPECT_EQ(cells::kEye9, cells::kEye1 + 8);
}

TEST(MemoryMap, CellsWithoutAWordAreNotNamedByTheLanguage) {
  model::World w;
  dna::LoadSysVars(w);
  // The upper bound is exclusive, so the last cell checked is kEarlyLife + 14.
  for (int c = cells::kInherited; c < cells::kEarlyLife + 15; ++c)
    for (const model::Variable& v : w.SysVars) EXPECT_NE(v.value, c) << v.name;
}

}  // namespace
