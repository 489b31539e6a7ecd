// The numbered texts: lookups, the reading of numbers written in captions and tags, and the
// texts start-up loads for the code's messages.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "model/world.h"
#include "model/string_table.h"

namespace {

using model::ReadTextNumber;
using model::ResText;
using model::StringTableText;

TEST(StringTable, TextsAsStoredWithTheirBlanks) {
  const struct {
    int number;
    const char* text;
  } cases[] = {
      {2002, "Loaded species"},  // the first number with a text
      {31101, "Use internet organisms sharing"},  // the last
      {12001, "Some details you could not live without!"},
      {16000, "VozizIdur: getting started"},
      {20013, "Cannot find "},  // joined directly before a file name
      {20014, " is not a valid robot"},  // joined directly after one
      {16004, "A robot is duplicating. In this operation his DNA is copied in a newly formed 'robot body'. "
              "You can see a thick string tieing parent and child for a while "},
      {30000, "Video output disabled. Click on the toggle video button to restore."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    std::optional<std::string_view> t = StringTableText(c.number);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(*t, c.text);
  }
}

TEST(StringTable, NumbersWithoutText) {
  // 1000 is the main window's tag and 14002 a loaded status text: both have no text; 15999 is
  // carried by a label of the robot window; the rest lie between, around or outside the table.
  for (int n : {1000, 1013, 2001, 2013, 12003, 14002, 15999, 20002, 31108, 0, -1, 31102, 40000, 65536 + 2002}) {
    EXPECT_FALSE(StringTableText(n).has_value()) << n;
  }
}

TEST(StringTable, EveryNumberListedHasAText) {
  const std::vector<int>& numbers = model::StringTableNumbers();
  ASSERT_EQ(numbers.size(), 90u);
  EXPECT_EQ(numbers.front(), 2002);
  EXPECT_EQ(numbers.back(), 31101);
  for (int n : numbers) {
    std::optional<std::string_view> t = StringTableText(n);
    ASSERT_TRUE(t.has_value()) << n;
    EXPECT_FALSE(t->empty()) << n;
    for (char c : *t) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << n;  // plain text, one line
  }
}

TEST(StringTable, ReadTextNumber) {
  const struct {
    const char* text;
    std::optional<int16_t> number;
  } cases[] = {
      {"16000", 16000}, {"  12008 ", 12008}, {"\t7\t", 7}, {"+7", 7}, {"-5", -5}, {"0", 0},
      {"32767", 32767}, {"-32768", -32768}, {"007", 7},
      {"12.5", 12}, {"13.5", 14}, {"-2.5", -2}, {".5", 0}, {"5.", 5},  // halves to even
      {"32768", std::nullopt}, {"-32769", std::nullopt}, {"99999999999999999999", std::nullopt},
      {"", std::nullopt}, {"   ", std::nullopt}, {"File", std::nullopt}, {"&Open", std::nullopt},
      {"12abc", std::nullopt}, {"3D view", std::nullopt}, {"1e3", std::nullopt}, {"1 2", std::nullopt},
      {"--5", std::nullopt}, {"+", std::nullopt}, {".", std::nullopt}, {"1.2.3", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadTextNumber(c.text), c.number) << '"' << c.text << '"';
  }
}

TEST(ResTextLoad, FillsEveryNumberFromTheTable) {
  ResText res;
  model::LoadResStrings(res);
  EXPECT_EQ(res.Text(14001), "Cycles/sec.");
  EXPECT_EQ(res.Text(14005), "Born");
  EXPECT_EQ(res.Text(20004), "Warning!");
  EXPECT_EQ(res.Text(20013), "Cannot find ");
  EXPECT_EQ(res.Text(20018), "Load simulation");
  EXPECT_EQ(res.Text(30000), "Video output disabled. Click on the toggle video button to restore.");
  // Loaded but without text in the table: stays empty.
  EXPECT_EQ(res.Text(14002), "");
  EXPECT_EQ(res.Text(20009), "");
  // Not one of the loaded numbers, even though the table has it.
  EXPECT_EQ(res.Text(16000), "");
  EXPECT_EQ(res.Slot(16000), nullptr);
}

TEST(ResTextLoad, AMissingNumberKeepsItsTextAndTheOthersStillLoad) {
  const std::map<int, std::string> small = {{14001, "Zyklen/s"}, {20013, "Nicht gefunden: "}, {30000, "Aus"}};
  const model::TextLookup lookup = [&small](int n) -> std::optional<std::string_view> {
    auto it = small.find(n);
    if (it == small.end()) return std::nullopt;
    return std::string_view(it->second);
  };
  ResText res;
  model::LoadResStrings(res);  // the real table first, then a table that lacks most numbers
  model::LoadResStrings(res, lookup);
  EXPECT_EQ(res.Text(14001), "Zyklen/s");
  EXPECT_EQ(res.Text(20013), "Nicht gefunden: ");
  EXPECT_EQ(res.Text(30000), "Aus");
  EXPECT_EQ(res.Text(14005), "Born");  // missing from the second table: as it was
  EXPECT_EQ(res.Text(20014), " is not a valid robot");

  ResText empty;
  model::LoadResStrings(empty, lookup);
  EXPECT_EQ(empty.Text(14005), "");  // empty at start-up, and nothing to load it from
  EXPECT_EQ(empty.Text(30000), "Aus");
}

TEST(ResTextLoad, EveryWorldStartsWithTheTexts) {
  model::World w;
  for (int n : ResText::kNumbers) {
    std::optional<std::string_view> t = StringTableText(n);
    EXPECT_EQ(w.ResText.Text(n), t ? std::string(*t) : std::string()) << n;
  }
  model::World copy = w;  // staged loads work on copies
  EXPECT_EQ(copy.ResText.Text(20001), "Are you sure you want to quit?");
}

}  // namespace
