/*
 * Numbered texts sit in a constant array sorted by number, and StringTableText finds one by binary
 * search. LoadResStrings runs through ResText::kNumbers, asks its lookup for each number and
 * copies what it gets into the string that Slot points to; code then reads these copies through
 * Text. The views that come from the array refer to string literals and stay valid for the whole
 * run, while each ResText owns its strings. ReadTextNumber uses none of this: it decides whether a
 * caption is a number and reads its value.
 */
#include "model/string_table.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "model/numeric.h"

namespace model {

namespace {

// `text` only views a literal, so an Entry is a constant expression and the compiler can check the
// order of the table.
struct Entry {
  int number;
  std::string_view text;
};

// The string table, in ascending order of number. Numbers that exist only as placeholders
// (their windows or controls were never built) have no entry.
constexpr Entry kTable[] = {
    {2002, "Loaded species"},
    {2003, "Add species"},
    {2004, "Delete species"},
    {2005, "Delete all"},
    {2006, "Duplicate Species"},
    {2010, "Species starting properties"},
    {2011, "Individuals"},
    {2012, "Starting energy"},
    {2014, "Starting position"},
    {2015, "Colour"},
    {2016, "Mutation rates"},
    {2020, "General properties"},
    {2021, "Field size"},
    {2100, "Comments on the species"},
    {2120, "Change"},
    {2121, "Skin"},
    {2200, "Population control"},
    {2201, "Max energy in the field"},
    {2204, "Kill distant vegs"},
    {2300, "Field width"},
    {2301, "Field height"},
    {2302, "Toroidal"},
    {3002, "Save whole simulation every"},
    {3003, "minutes"},
    {3004, "File name"},
    {3006, "Save best robot every"},
    {3007, "You can set a periodical saving of the whole simulation or of the best robots. Files are saved with increasing index number"},
    {3008, "Specify name only, without path/ extension"},
    {5003, "low"},
    {5004, "high"},
    {5005, "Here you can set a multiplier of the global mutation rates. Useful to increase genetic variability (rate high) or to reduce it via selection (rate low)"},
    {5101, "Make mutation fraquency oscillating between 16x and 1/16x"},
    {5102, "Cycles at 16x"},
    {5103, "Cycles at 1/16x"},
    {6009, "Here you can set values for some basic variables of the whole simulation. Every change will take effect over the whole costs/benefits rates"},
    {9001, "Define colour..."},
    {9010, "Family ties"},
    {9011, "Offspring"},
    {9012, "Calculate"},
    {9013, "generations"},
    {9014, "Mark offspring"},
    {9015, "Show all family tree"},
    {9016, "parent"},
    {9017, "child"},
    {12001, "Some details you could not live without!"},
    {12002, "Gene machines!"},
    {12006, "If you'd like to report bugs, or just comment this program: you know my email!"},
    {12008, "Feel better now"},
    {14001, "Cycles/sec."},
    {14005, "Born"},
    {15000, "Robot data"},
    {15003, "Parent id"},
    {15004, "Energy"},
    {15005, "Generation"},
    {15006, "New mutations"},
    {15007, "Overall mutations"},
    {15008, "Number of genes"},
    {15009, "Age (hundreds of cycles)"},
    {15011, "Descendants"},
    {15012, "DNA length"},
    {15015, "Coming from"},
    {15016, "Mutations detail"},
    {15017, "Close details"},
    {16000, "VozizIdur: getting started"},
    {16001, "All the circels you see in these pictures are robots, that means they're program controlled machines. Every robot has senses and actuators to interact with the environment."},
    {16002, "The controlling program is called DNA; it works on a memory fed with data coming from senses; some memory locations also are bound to actuators."},
    {16003, "Every robot needs energy, to perform actions and execute DNA. Here you can see an orange robot shooting at a green one, forcing it to emit white particles, carrying energy. The result is an energy transfer from green to orange bot. "},
    {16004, "A robot is duplicating. In this operation his DNA is copied in a newly formed 'robot body'. You can see a thick string tieing parent and child for a while "},
    {16005, "Robots can connect to each other with thin, but everlasting ties. Here you can see a multicellular worm made up of four cells tied together in a precise shape."},
    {16006, "Robots can use ties also to send information or energy, and also move them to swim, as these worms do."},
    {16007, "This is a scheme for the robot sense of sight: it is a one-dimensional projection of a 30 degree field portion. Nine receptors return the distance of the nearest object in their sector."},
    {20001, "Are you sure you want to quit?"},
    {20004, "Warning!"},
    {20006, "Cannot locate the settings file"},
    {20010, "Choose a DNA file to load"},
    {20011, "Properties for:"},
    {20012, "(none)"},
    {20013, "Cannot find "},
    {20014, " is not a valid robot"},
    {20015, "DNA not saved"},
    {20016, "Save DNA"},
    {20017, "Save simulation"},
    {20018, "Load simulation"},
    {30000, "Video output disabled. Click on the toggle video button to restore."},
    {30001, "Stop database recording"},
    {30002, "Enable database recording"},
    {30004, "Browse"},
    {30005, "Exclude vegs from recording"},
    {31100, "Parameters"},
    {31101, "Use internet organisms sharing"},
};

// Equal neighbours fail as well as descending ones, so a number entered twice stops the build. The
// binary search in StringTableText relies on this order.
constexpr bool Ascending() {
  for (size_t i = 1; i < std::size(kTable); ++i) {
    if (kTable[i - 1].number >= kTable[i].number) return false;
  }
  return true;
}
static_assert(Ascending(), "the string table must be sorted by number");

// These two compare characters directly, so the locale has no say and bytes above 127, negative
// where char is signed, are simply neither blank nor digit.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::string_view> StringTableText(int number) {
  const Entry* end = std::end(kTable);
  // The search gives the first entry whose number is not below the wanted one, which need not be a
  // match: 2007 lands on 2010. A number above 31101 gives `end`, which must be tested before it is
  // dereferenced.
  const Entry* e = std::lower_bound(std::begin(kTable), end, number,
                                    [](const Entry& a, int n) { return a.number < n; });
  if (e == end || e->number != number) return std::nullopt;
  return e->text;
}

const std::vector<int>& StringTableNumbers() {
  // Built on the first call and kept, so the returned reference stays valid; the language makes
  // this initialisation happen once even with several threads.
  static const std::vector<int> numbers = [] {
    std::vector<int> v;
    for (const Entry& e : kTable) v.push_back(e.number);
    return v;
  }();
  return numbers;
}

// For " -2.50 " the blanks go first, then the sign is noted and removed, "2.50" is read as 2.5,
// negated to -2.5 and rounded half to even to -2.
std::optional<int16_t> ReadTextNumber(std::string_view text) {
  size_t b = 0;
  size_t e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  // A text of blanks alone leaves b equal to e and becomes empty here; the digit count below then
  // rejects it.
  text = text.substr(b, e - b);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    // The sign is taken off because std::from_chars does not accept a leading plus. A second sign,
    // as in "--5", stays in the text and fails the character scan.
    text.remove_prefix(1);
  }
  // Digits with an optional fraction and nothing else (no exponent, no second sign).
  size_t digits = 0;
  size_t points = 0;
  for (char c : text) {
    if (IsDigit(c)) ++digits;
    else if (c == '.') ++points;
    else return std::nullopt;
  }
  // A lone "." has no digit and "1.2.3" has two points, so both fail, while "5." and ".5" pass.
  if (digits == 0 || points > 1) return std::nullopt;
  double value = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // The scan has settled the form, but a run of digits too long for a double still reports an
  // error here.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // The sign goes in before the range test because the 16-bit range is lopsided: -32768 fits and
  // 32768 does not.
  if (negative) value = -value;
  if (!model::FitsInt16(value)) return std::nullopt;
  return model::RoundToInt16(value);
}

// texts[i] belongs to kNumbers[i], so the two arrays must keep the same order. The reference
// points into this object, or to a static empty string for an unknown number, never to a
// temporary.
const std::string& ResText::Text(int number) const {
  static const std::string kNone;
  for (size_t i = 0; i < kNumbers.size(); ++i) {
    if (kNumbers[i] == number) return texts[i];
  }
  return kNone;
}

std::string* ResText::Slot(int number) {
  for (size_t i = 0; i < kNumbers.size(); ++i) {
    if (kNumbers[i] == number) return &texts[i];
  }
  return nullptr;
}

void LoadResStrings(ResText& res, const TextLookup& lookup) {
  for (int number : ResText::kNumbers) {
    std::optional<std::string_view> text = lookup(number);
    // `number` comes from kNumbers, so Slot cannot return nullptr here. The text is copied, so the
    // lookup's view need only last until this assignment. 14002, for instance, has no entry in
    // kTable and keeps its old text.
    if (text) *res.Slot(number) = std::string(*text);
  }
}

}  // namespace model
