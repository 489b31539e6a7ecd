/*
 * Checks the keyword tables, where each token type has one routine from value to keyword and
 * another from keyword to token. Within a type the two must be inverses over an unbroken range
 * starting at 1. Matching is exact, so a failed parse can be told apart from a keyword that merely
 * begins alike.
 */
#include <gtest/gtest.h>

#include <string>

#include "dna/tokens.h"

namespace {

using model::DNAToken;

// Every name routine gives a keyword for exactly 1..N, and the parse routine gives it back.
TEST(DnaTokens, FamiliesHaveContiguousKeywordsThatParseBack) {
  // One row joins the two routines of a type with its type number and its number of keywords, so
  // the same checks run for all.
  struct Family {
    std::string (*name)(int16_t);
    DNAToken (*parse)(std::string_view);
    int16_t type;
    int count;
  };
  const Family families[] = {
      {dna::BasicCommandName, dna::ParseBasicCommand, 2, 10}, {dna::AdvancedCommandName, dna::ParseAdvancedCommand, 3, 7},
      {dna::BitCommandName, dna::ParseBitCommand, 4, 9},      {dna::ConditionName, dna::ParseCondition, 5, 10},
      {dna::LogicName, dna::ParseLogic, 6, 6},                {dna::StoreCommandName, dna::ParseStoreCommand, 7, 3},
      {dna::FlowCommandName, dna::ParseFlowCommand, 9, 4},    {dna::EndName, dna::ParseEnd, 10, 1},
  };
  for (const Family& f : families) {
    SCOPED_TRACE(f.type);
    EXPECT_EQ(f.name(0), "");
    EXPECT_EQ(f.name(-1), "");
    // The first value past the range must be nameless. Together with the loop below this fixes the
    // count exactly.
    EXPECT_EQ(f.name(static_cast<int16_t>(f.count + 1)), "");
    EXPECT_EQ(f.name(32767), "");
    for (int v = 1; v <= f.count; ++v) {
      std::string word = f.name(static_cast<int16_t>(v));
      ASSERT_FALSE(word.empty());
      EXPECT_EQ(f.parse(word), (DNAToken{f.type, static_cast<int16_t>(v)}));
    }
    // A failed parse still carries the type of its family, so the value 0 is what marks the
    // failure.
    EXPECT_EQ(f.parse("nosuchword"), (DNAToken{f.type, 0}));
  }
}

TEST(DnaTokens, KeywordsAreExact) {
  EXPECT_EQ(dna::ParseBasicCommand("*"), (DNAToken{2, 6}));
  // The operator isn't matched as a prefix, which leaves *5 free to be read as a memory read.
  EXPECT_EQ(dna::ParseBasicCommand("*5"), (DNAToken{2, 0}));
  EXPECT_EQ(dna::ParseBitCommand("-"), (DNAToken{4, 7}));
  EXPECT_EQ(dna::ParseBitCommand("|"), (DNAToken{4, 3}));
  EXPECT_EQ(dna::ParseBitCommand("-5"), (DNAToken{4, 0}));
  EXPECT_EQ(dna::ParseEnd("end"), (DNAToken{10, 1}));
  EXPECT_EQ(dna::ParseEnd("stop"), (DNAToken{10, 0}));
  EXPECT_EQ(dna::ConditionName(9), ">=");
  EXPECT_EQ(dna::ConditionName(10), "<=");
  EXPECT_EQ(dna::ConditionName(11), "");
  EXPECT_EQ(dna::AdvancedCommandName(7), "pyth");
  EXPECT_EQ(dna::LogicName(6), "false");
  // Blanks and tabs aren't trimmed and case isn't folded, so the caller must pass a bare word.
  for (const char* w : {"Add", " add", "add ", "add\t", "\tadd", "ADD"}) {
    EXPECT_EQ(dna::ParseBasicCommand(w), (DNAToken{2, 0})) << w;
  }
}

TEST(DnaTokens, TypeNames) {
  EXPECT_EQ(dna::TokenTypeName(0), "number");
  EXPECT_EQ(dna::TokenTypeName(1), "*number");
  EXPECT_EQ(dna::TokenTypeName(6), "logic operator");
  EXPECT_EQ(dna::TokenTypeName(9), "flow command");
  EXPECT_EQ(dna::TokenTypeName(8), "");
  // Type 10 has the keyword end but no type name, so an empty name doesn't mean that the type is
  // unused.
  EXPECT_EQ(dna::TokenTypeName(10), "");
  EXPECT_EQ(dna::TokenTypeName(-1), "");
  EXPECT_EQ(dna::TokenTypeName(11), "");
}

}  // namespace
