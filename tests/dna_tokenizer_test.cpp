/*
 * Checks the conversion between DNA text and tokens, for single words and for whole listings.
 * ConvertToken serves both directions: the helper Word hands it text to turn into a token, and
 * Text hands it a token with an empty string to fill. Names are resolved through the world's table
 * and through optional definitions, which take precedence. The listings add line breaks and, in
 * the display form, separators between genes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dna/sysvars.h"
#include "dna/tokenizer.h"
#include "dna/tokens.h"

namespace {

using model::DNAToken;

class Tokenizer : public ::testing::Test {
 protected:
  // Each test gets its own world, and without the table no built-in name would resolve.
  void SetUp() override { dna::LoadSysVars(w); }

  DNAToken Word(const std::string& word, dna::Definitions defs = {}) {
    std::string text = word;
    // No expected token is {99, 99}, so a conversion that left the token untouched would fail.
    DNAToken t{99, 99};
    dna::ConvertToken(w, text, t, defs, false);
    return t;
  }
  std::string Text(DNAToken t, bool names, dna::Definitions defs = {}) {
    std::string text;
    dna::ConvertToken(w, text, t, defs, names);
    return text;
  }
  static model::DNAArray Dna(std::vector<DNAToken> tokens) {
    // Element 0 is the placeholder that DNA arrays carry, so the given tokens start at index 1.
    model::DNAArray d(1);
    d.insert(d.end(), tokens.begin(), tokens.end());
    return d;
  }

  model::World w;
};

TEST_F(Tokenizer, WordsToTokens) {
  const struct {
    const char* word;
    DNAToken token;
  } cases[] = {
      {"add", {2, 1}},       {"Add", {0, 0}},        {"*", {2, 6}},         {"*5", {1, 5}},
      {"-", {4, 7}},         {"-5", {0, -5}},        {"end", {10, 1}},      {"cond", {9, 1}},
      {"store", {7, 1}},     {"dec", {7, 3}},        {"!~=", {5, 8}},       {"false", {6, 6}},
      {"pyth", {3, 7}},      {">>", {4, 9}},         {".up", {0, 1}},       {".UP", {0, 1}},
      {".Up", {0, 1}},       {"*.eye5", {1, 505}},   {"*.EYE5", {1, 505}},  {".trefbody", {0, 472}},
      {".vshoot", {0, 338}}, {".aimleft", {0, 6}},   {".nosuchname", {0, 0}}, {".", {0, 0}},
      {"*.", {1, 0}},        {"*", {2, 6}},          {"*abc", {1, 0}},      {"12abc", {0, 12}},
      {"2.5", {0, 2}},       {"3.5", {0, 4}},        {"-2.5", {0, -2}},     {"1e3", {0, 1000}},
      {"-32768", {0, -32768}}, {"32767", {0, 32767}}, {"abc", {0, 0}},      {"\tcond", {0, 0}},
      {"cond\t", {0, 0}},    {"*-1001", {1, -1001}},
  };
  for (const auto& c : cases) EXPECT_EQ(Word(c.word), c.token) << c.word;
}

TEST_F(Tokenizer, NumbersOutside16BitsOverflow) {
  for (const char* word : {"40000", "-40000", "32768", "-32769", "*40000", "1e10", "1e999", "32767.5"}) {
    EXPECT_THROW(Word(word), dna::OverflowError) << word;
  }
  try {
    Word("40000");
  } catch (const dna::OverflowError& e) {
    EXPECT_STREQ(e.what(), "Overflow");
  }
  // The range is tested after rounding to even: 32766.5 becomes 32766 and -32768.5 becomes -32768,
  // which both fit, while 32767.5 above becomes 32768 and overflows.
  EXPECT_EQ(Word("32766.5"), (DNAToken{0, 32766}));
  EXPECT_EQ(Word("-32768.5"), (DNAToken{0, -32768}));
}

TEST_F(Tokenizer, DefinitionsOverrideWithExactCaseAndLastMatch) {
  // Entry 0 is left unused, and everything after entry 3 stays empty with value 0.
  std::vector<model::Variable> defs(101);
  defs[1] = {"up", 7};
  defs[2] = {"food", 20};
  defs[3] = {"food", 30};
  EXPECT_EQ(Word(".up", defs), (DNAToken{0, 7}));
  // The definition is spelled up, so .UP misses it and falls back to the built-in name for cell 1.
  EXPECT_EQ(Word(".UP", defs), (DNAToken{0, 1}));
  EXPECT_EQ(Word(".food", defs), (DNAToken{0, 30}));
  EXPECT_EQ(Word("*.food", defs), (DNAToken{1, 30}));
  // Cell to name: a definition value selects its name, the last one winning.
  EXPECT_EQ(dna::NumberToText(w, 30, defs), ".food");
  EXPECT_EQ(dna::NumberToText(w, 7, defs), ".up");
  // Unfilled entries never match, so a multiple of 1000 keeps its digits.
  EXPECT_EQ(dna::NumberToText(w, 1000, defs), "1000");
  EXPECT_EQ(dna::NumberToText(w, 0, defs), "0");
}

TEST_F(Tokenizer, TokensToWords) {
  EXPECT_EQ(Text({0, 5}, true), ".aimright");
  EXPECT_EQ(Text({0, 5}, false), "5");
  // The name is looked up by cell, so the sign and the thousands are dropped first: -5 and 1005
  // both lead to cell 5. Multiples of 1000 are printed as they stand.
  EXPECT_EQ(Text({0, -5}, true), ".aimright");
  EXPECT_EQ(Text({0, 1005}, true), ".aimright");
  EXPECT_EQ(Text({0, 200}, true), ".vel");
  EXPECT_EQ(Text({0, 217}, true), ".ypos");
  EXPECT_EQ(Text({0, 699}, true), ".refvelup");
  EXPECT_EQ(Text({0, 826}, true), ".mkpoison");
  EXPECT_EQ(Text({0, 437}, true), ".trefbody");
  EXPECT_EQ(Text({0, 472}, true), ".trefbody");
  EXPECT_EQ(Text({0, 0}, true), "0");
  EXPECT_EQ(Text({0, 1000}, true), "1000");
  EXPECT_EQ(Text({0, -2000}, true), "-2000");
  EXPECT_EQ(Text({0, 250}, true), "250");  // a free cell
  // The names flag matters for plain numbers only. A memory read shows its name even with the flag
  // off.
  EXPECT_EQ(Text({1, 5}, false), "*.aimright");
  EXPECT_EQ(Text({1, 0}, false), "*0");
  EXPECT_EQ(Text({1, 1000}, false), "*1000");
  EXPECT_EQ(Text({1, 250}, false), "*250");
  EXPECT_EQ(Text({2, 6}, false), "*");
  EXPECT_EQ(Text({4, 3}, false), "|");
  EXPECT_EQ(Text({10, 1}, false), "end");
  // A type or value without a keyword gives empty text instead of an error.
  EXPECT_EQ(Text({10, 2}, false), "");
  EXPECT_EQ(Text({2, 11}, false), "");
  EXPECT_EQ(Text({8, 1}, false), "");
  EXPECT_EQ(Text({-1, -1}, false), "");
}

TEST_F(Tokenizer, ScanByCellStopsAtTheFirstEmptyEntry) {
  // A name placed beyond entry 218 is never used for listing, though it is read.
  w.SysVars[300] = {"late", 250};
  EXPECT_EQ(dna::NumberToText(w, 250, dna::Definitions()), "250");
  // Reading a name isn't stopped by the gap at entry 218, unlike the search by cell.
  EXPECT_EQ(Word(".late"), (DNAToken{0, 250}));
}

TEST_F(Tokenizer, FileFormListing) {
  // cond *505 0 > start 10 1 store stop
  model::DNAArray d = Dna({{9, 1}, {1, 505}, {0, 0}, {5, 2}, {9, 2}, {0, 10}, {0, 1}, {7, 1}, {9, 4}, {10, 1}});
  // Only the number directly before store is taken as an address and named: 1 becomes .up while 10
  // keeps its digits. Lines break after flow commands, conditions and stores.
  EXPECT_EQ(dna::DetokenizeDNA(w, d, {}, true), " cond\r\n *.eye5 0 >\r\n start\r\n 10 .up store\r\n stop\r\n");
}

TEST_F(Tokenizer, DisplayFormAddsGeneSeparators) {
  model::DNAArray d = Dna({{9, 1}, {1, 505}, {0, 0}, {5, 2}, {9, 2}, {0, 10}, {0, 1}, {7, 1}, {9, 4},
                            {9, 1}, {9, 2}, {0, 5}, {9, 4}, {10, 1}});
  // The position is the index of the stop token, 9 here, and both numbers are padded to two
  // places. The separator stands between genes, so none follows the last one.
  const std::string sep1 = std::string(24, '\'') + "Gene  1: Last 'stop' at position  9" + std::string(23, '\'') + ",";
  EXPECT_EQ(dna::DetokenizeDNA(w, d, {}, false),
            " cond\r\n *.eye5 0 >\r\n start\r\n 10 .up store\r\n stop\r\n\r\n" + sep1 +
                "\r\n\r\n cond\r\n start\r\n 5 stop\r\n");
}

TEST_F(Tokenizer, ListingOfOddTokensAndUnendedArrays) {
  EXPECT_EQ(dna::DetokenizeDNA(w, Dna({{10, 1}}), {}, true), "");
  EXPECT_EQ(dna::DetokenizeDNA(w, Dna({}), {}, true), "");
  // The four tokens before {10, 1} have no keyword and print as VOID. {10, 2} doesn't end the
  // listing, and the 4 after the real end token is not listed.
  EXPECT_EQ(dna::DetokenizeDNA(w, Dna({{-1, -1}, {8, 3}, {2, 0}, {10, 2}, {10, 1}, {0, 4}}), {}, true),
            " VOID VOID VOID VOID");
  // No end token: the listing stops at the last element.
  EXPECT_EQ(dna::DetokenizeDNA(w, Dna({{0, 1}, {0, 2}}), {}, true), " 1 2");
  // Numbers before inc and dec are names too; the sign does not survive.
  EXPECT_EQ(dna::DetokenizeDNA(w, Dna({{0, -5}, {7, 2}, {0, 1000}, {7, 3}, {0, 5}, {10, 1}}), {}, true),
            " .aimright inc\r\n 1000 dec\r\n 5");
}

// Beyond 32000 tokens the listing still goes on to the end token.
TEST_F(Tokenizer, ListingHasNoLengthLimit) {
  std::vector<DNAToken> tokens(33000, DNAToken{0, 1});
  tokens.push_back({10, 1});
  std::string listing = dna::DetokenizeDNA(w, Dna(tokens), {}, true);
  // Each token prints as a space and the digit 1, with no line breaks, hence two characters
  // apiece.
  EXPECT_EQ(listing.size(), 33000u * 2);
}

TEST_F(Tokenizer, RobotSlotsSelectDefinitions) {
  model::Robot& r = w.RobotArray[3];
  r.defs[1] = {"food", 40};
  // The value 40 appears twice to show that only the one directly before store gets the robot's
  // name for it.
  r.dna = Dna({{9, 2}, {0, 40}, {0, 40}, {7, 1}, {9, 4}, {10, 1}});
  EXPECT_EQ(dna::TextToNumber(w, ".food", 3), 40);
  // Without a robot only the built-in table is searched. It has no food, so the result is 0.
  EXPECT_EQ(dna::TextToNumber(w, ".food", 0), 0);
  EXPECT_EQ(dna::TextToNumber(w, ".food", -1), 0);
  EXPECT_EQ(dna::TextToNumber(w, ".food", 20000), 0);  // outside the table: no robot
  EXPECT_EQ(dna::NumberToText(w, 40, 3), ".food");
  EXPECT_EQ(dna::NumberToText(w, 40, 0), "40");
  // The display form uses the robot's names; the file form never does.
  EXPECT_EQ(dna::DetokenizeDNA(w, 3, false).substr(0, 25), " start\r\n 40 .food store\r\n");
  EXPECT_EQ(dna::DetokenizeDNA(w, 3, true), " start\r\n 40 40 store\r\n stop\r\n");
}

}  // namespace
