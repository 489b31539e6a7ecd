// The numbered user-visible texts of the program and the texts the code builds messages from.
//
// Texts are bytes in the Windows-1252 code page, like every other text the core keeps; the
// windows decode them for display (ui/main/localise.h). Blanks at either end are part of a text:
// some are joined directly to a file name ("Cannot find " + name).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

// The text of a number in the program's string table; nothing for a number without text.
std::optional<std::string_view> StringTableText(int number);

// Every number that has a text, in ascending order.
const std::vector<int>& StringTableNumbers();

// A source of numbered texts: the string table, or a smaller one in tests.
using TextLookup = std::function<std::optional<std::string_view>(int number)>;

// A number written in a caption, a tag or a tooltip, read as a 16-bit integer: blanks around
// it, an optional sign, digits and an optional fraction (rounded half to even). Anything else,
// an empty text and values outside the 16-bit range are not numbers, so plain words keep
// their text.
std::optional<int16_t> ReadTextNumber(std::string_view text);

// The texts that code joins into messages, titles and labels: one per number of kNumbers.
// Filled once by LoadResStrings and read through Text(); every world holds its copy, filled when
// the world is made (model::World::ResText), so core code reads w.ResText.Text(20013).
struct ResText {
  static constexpr std::array<int, 26> kNumbers = {
      14001, 14002, 14003, 14004, 14005, 14006, 14007,                       // status bar
      20001, 20002, 20003, 20004, 20005, 20006, 20007, 20008, 20009, 20010,  // messages, titles
      20011, 20012, 20013, 20014, 20015, 20016, 20017, 20018,
      30000};  // the notice of the field window with drawing switched off

  std::array<std::string, kNumbers.size()> texts;

  // The text held for `number`; empty when it is not one of kNumbers or was never loaded.
  const std::string& Text(int number) const;
  // The place of `number`'s text; nullptr when it is not one of kNumbers.
  std::string* Slot(int number);
};

// Takes the text of every number of ResText from the table. A number the table lacks leaves
// its text as it was; the others are still loaded.
void LoadResStrings(ResText& res, const TextLookup& lookup = StringTableText);

}  // namespace model
