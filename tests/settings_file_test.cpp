/*
 * Exercises saving and loading of settings files, from single values up to whole files, dialogs
 * and error messages. Records are filled from a running counter, written as text, then cut, edited
 * or damaged line by line and read back into a record that already holds something else, so kept,
 * defaulted and loaded values can be told apart. The item table and the line arithmetic built on
 * it tell each test where an item starts, so they have to follow the writer's layout exactly. File
 * tests share a fixture with a temporary folder, a world and a prompt whose answers are queued in
 * advance; an empty queue acts as a refusal or a cancelled dialog.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "model/settings.h"
#include "model/world.h"
#include "platform/prompt.h"
#include "storage/binio.h"
#include "storage/paths.h"
#include "storage/settings_file.h"

namespace fs = std::filesystem;

namespace {

using model::Bool16;
using model::kFalse;
using model::kTrue;
using model::SimOptions;
using model::SpeciesRecord;
using model::World;
using storage::ScriptTable;
using storage::SettingsRead;
using storage::SettingsReader;

// Every field of the record that a settings file holds, with its item and type. MaxVel is
// item 71 and again item 77; CorpseMode is item 41 (item 39 is a constant False read into it).
#define VZ_HELD_FIELDS(X)                                                                           \
  X(4, ReservedText, T) X(6, FieldSize, I16) X(7, FieldWidth, I32) X(8, FieldHeight, I32)           \
  X(9, MaxPop, I16) X(10, ReservedFlag, B) X(11, DisableTies, B) X(12, PopLimitMode, I16)           \
  X(13, Toroid, B) X(14, VegNrg, I32) X(15, MinVeg, I16) X(16, AcSetting, F32)                      \
  X(19, ExchangeFraction, F32) X(20, ExchangeFixedNrg, I16) X(21, ExchangeProp, B)                  \
  X(22, YGravity, F32) X(23, ZGravity, F32) X(24, Brownian, F32) X(25, BangEfficiency, F32)         \
  X(26, SfSetting, F32) X(27, AutoSimPath, T) X(28, AutoSimMinutes, I16) X(29, AutoRobPath, T)      \
  X(30, AutoRobMinutes, I16) X(31, MutMultiplier, F32) X(32, MutOscill, B) X(33, CyclesHi, I32)     \
  X(34, CyclesLo, I32) X(35, DBName, T) X(36, DBEnable, B) X(37, DBExcludeVegs, B)                  \
  X(38, PondMode, B) X(40, LightIntensity, I16) X(41, CorpseMode, B) X(42, DecaySize, F32)          \
  X(43, Gradient, F32) X(44, DayCycles, B) X(45, DayPeriod, I16) X(46, DecayType, I16)              \
  X(47, DecayPeriod, I16) X(49, F1Conditions, B) X(50, RestartSim, B) X(52, RightLeft, B)           \
  X(53, TopDown, B) X(54, RepopAmount, I16) X(55, RepopCooldown, I16) X(56, ZeroMomentum, B)        \
  X(57, UseUserSeed, B) X(58, UserSeedValue, I32) X(60, VegNrgType, I16) X(61, BodyNrgDist, F32)    \
  X(62, StaticCoef, F32) X(63, KineticCoef, F32) X(64, PlanetEaters, B) X(65, PlanetEatersG, F32)   \
  X(66, Viscosity, F64) X(67, Density, F64) X(71, MaxVel, F32) X(72, WasteThreshold, I16)           \
  X(73, ChartInterval, I16) X(74, FluidSolid, I16) X(75, CostPreset, I16) X(76, Elasticity, F32)    \
  X(78, DontDecayNrgShots, B) X(79, SunUpThreshold, I32) X(80, SunUp, B)                            \
  X(81, SunDownThreshold, I32) X(82, SunDown, B) X(83, StripMutations, B)                           \
  X(84, DeleteOldFiles, B) X(85, FixBotRadius, B) X(86, ThresholdMode, I16)

// ---- values that are hard to carry: signs, large magnitudes, fractions with many digits ----

void FillI16(int16_t& v, int& n) {
  ++n;
  // The magnitude stays within 1 to 32000, so the result fits 16 bits and is not zero, a value
  // that some fix-ups replace. Odd counts give negative numbers: n = 1 gives -998, n = 2 gives
  // 1995.
  v = static_cast<int16_t>((n % 2 ? -1 : 1) * (n * 997 % 32000 + 1));
}
// Works like the 16-bit filler with larger steps: n = 1 gives -99992 and n = 2 gives 199983. The
// product is computed in int, so the counter has to stay at or below 21476; seeds and species
// counts are limited by that.
void FillI32(int32_t& v, int& n) {
  ++n;
  v = (n % 2 ? -1 : 1) * (n * 99991 % 2000000000 + 1);
}
// The reciprocal gives a fraction with many digits and the power of ten moves it through exponents
// -6 to 6. For n = 1 this is -(1/3) * 10^-5, about -3.3e-6, a value that survives the file only if
// enough digits are written.
void FillF32(float& v, int& n) {
  ++n;
  v = (n % 2 ? -1.0f : 1.0f) * (1.0f / static_cast<float>(n + 2)) * std::pow(10.0f, static_cast<float>(n % 13 - 6));
}
// Same scheme as for float, but the exponents run from -20 to 20, which makes both very small and
// very large doubles pass through the text form.
void FillF64(double& v, int& n) {
  ++n;
  v = (n % 2 ? -1.0 : 1.0) * (1.0 / (n + 2)) * std::pow(10.0, n % 41 - 20);
}
void FillB(Bool16& v, int& n) { v = (++n % 2) ? kTrue : kFalse; }
// The text carries commas, which must not split a quoted value, and two bytes outside ASCII, which
// must pass through unchanged. The counter at the end makes each text distinct, so swapped fields
// are noticed.
void FillT(std::string& v, int& n) { v = "text \xE9\xFC, with, commas " + std::to_string(++n); }

// Compares the bytes because == treats -0.0 and 0.0 as equal, and a lost sign has to count as a
// difference. The two floating-point overloads are preferred over the template below, which serves
// integers, booleans and strings.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
template <typename T>
bool SameBits(const T& a, const T& b) {
  return a == b;
}

// Draws from the caller's counter, so values go on from the record's own fields and differ from
// one species to the next. Comment, Population and DisableDNA are left alone because the file does
// not hold them; the round-trip test sets them itself.
void FillSpecies(SpeciesRecord& s, int& n) {
  FillT(s.Path, n);
  FillT(s.Name, n);
  FillI16(s.Qty, n);
  FillB(s.Veg, n);
  FillB(s.Fixed, n);
  FillI32(s.Color, n);
  FillI16(s.ColorIndex, n);
  FillI16(s.StartNrg, n);
  for (auto& k : s.Skin) FillI16(k, n);
  FillF32(s.PosTop, n);
  FillF32(s.PosLeft, n);
  FillF32(s.PosBottom, n);
  FillF32(s.PosRight, n);
  model::MutationRates& m = s.Mutables;
  FillB(m.MutEnabled, n);
  for (auto& p : m.Probs) FillF32(p, n);
  for (auto& p : m.Mean) FillF32(p, n);
  for (auto& p : m.StdDev) FillF32(p, n);
  FillI16(m.PointValuePct, n);
  FillI16(m.CopyErrorValuePct, n);
}

// A record with every held field set to a value of its own, `species` species in use.
SimOptions FilledRecord(int seed, int species) {
  SimOptions o;
  // One counter runs through the fields, the costs and the species. Seeds far apart, such as 0 and
  // 5000, therefore give different numbers and texts in the same field, which shows whether a
  // value came from the file or was there before.
  int n = seed;
// The third column of the item table picks the filler by token pasting: I16 becomes FillI16, T
// becomes FillT. A new kind in the table needs a filler of that name.
#define VZ_FILL(item, field, kind) Fill##kind(o.field, n);
  VZ_HELD_FIELDS(VZ_FILL)
#undef VZ_FILL
  for (auto& c : o.Costs) FillF32(c, n);
  // The count is also the number of slots filled, so it must not exceed the table's 77 slots.
  // Slots past it keep what a new record has.
  o.SpeciesCount = static_cast<int16_t>(species);
  for (int s = 0; s < species; ++s) FillSpecies(o.Specie[static_cast<size_t>(s)], n);
  // Floats at the edges of the type, and values the fix-ups would replace kept clear of them.
  o.Costs[0] = std::numeric_limits<float>::max();
  o.Costs[1] = std::numeric_limits<float>::denorm_min();
  // Equal to plain zero under ==, so only the byte comparison shows whether the sign was written
  // and read.
  o.Costs[2] = -0.0f;
  o.Costs[3] = 0.1f;
  // This literal has no exact float form and is stored as 16777216. Writing it with too few
  // significant digits would give back a different number.
  o.Costs[4] = 16777217.0f;
  o.Costs[5] = 1.0f / 3.0f;
  o.Viscosity = 0.1;
  o.Density = std::numeric_limits<double>::min();
  // Item 39 puts a constant False into this field before item 41 is read, so True here proves that
  // the later item decides.
  o.CorpseMode = kTrue;
  return o;
}

// Fills slots 1 to 9 but leaves 4 and 8 free, so a reader that packs entries together or stops at
// the first free slot is caught. Slot 0 stays empty because the file does not hold it. Slot 5 gets
// -7 to cover a negative number, and the item texts start with a blank that has to survive.
ScriptTable FilledScripts() {
  ScriptTable t{};
  for (int i = 1; i <= 9; ++i) {
    if (i == 4 || i == 8) continue;  // free slots in between
    t[i].action = "Kill robot " + std::to_string(i);
    t[i].condition = "Robot gains";
    t[i].number = static_cast<int16_t>(i == 5 ? -7 : i);
    t[i].item = " nrg";
  }
  return t;
}

// Splits at \r\n and drops the breaks, so "a\r\nb\r\n" gives two lines. The text must end with
// \r\n, because each step continues two characters after the break it has found.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find("\r\n", pos);
    out.push_back(text.substr(pos, nl - pos));
    pos = nl + 2;
  }
  return out;
}

// Builds the front part of a file from its first count lines, putting back the breaks that Lines
// took away. A count past the end yields the whole file, and a count from ItemStart(k, c) yields a
// file that ends just before item k.
std::string Join(const std::vector<std::string>& lines, size_t count) {
  std::string s;
  for (size_t i = 0; i < count && i < lines.size(); ++i) s += lines[i] + "\r\n";
  return s;
}

// How many lines item k takes with c species blocks, counted from the item table.
size_t ItemLines(int k, int c) {
  // Items 3, 59, 68 and 70 repeat once per species, adding 96 lines for each. The 36 lines of item
  // 51 are nine script slots of four lines, and item 69 holds the 71 costs.
  const size_t cs = static_cast<size_t>(c);
  switch (k) {
    case 3: return 40 * cs;
    case 51: return 36;
    case 59: return 8 * cs;
    case 68: return 44 * cs;
    case 69: return 71;
    case 70: return 4 * cs;
    default: return 1;
  }
}

// The line (from 0) at which item k begins; item 87 gives the length of a whole file.
size_t ItemStart(int k, int c) {
  // Adds up the lines of the items before k. With one species, item 9 begins at 1 + 1 + 40 + 5 =
  // 47; a whole file has 187 lines without species and 283 with one.
  size_t line = 0;
  for (int i = 1; i < k; ++i) line += ItemLines(i, c);
  return line;
}

// Opening words shared by the warnings about unreadable files; Warning() adds the problem and the
// path.
constexpr const char* kCannotLocate = "Cannot locate the settings file";

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and different tests out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("settings-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, since some tests check
    // that the folder is empty.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "settings");
    w_ = std::make_unique<World>();
    // The world keeps paths in its own stored form, with backslashes, so the native path has to be
    // converted before it is used as a base for Stored().
    w_->MainDir = storage::StoredPath(dir_.string());
    // The world holds only a pointer. The prompt is declared before the world below, so it is
    // destroyed after it.
    w_->prompt = &prompt_;
    model::SetStartupDefaults(w_->TmpOtps);
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The stored path of a file in the settings folder.
  std::string Stored(const std::string& name) const { return w_->MainDir + "\\settings\\" + name; }
  // Writes in binary so that \r\n and odd line ends reach the disk as given, and replaces a file
  // of the same name. The temporary stream closes at the end of its statement, so the content is
  // on disk before the stored path is returned.
  std::string Put(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / "settings" / name, std::ios::binary) << text;
    return Stored(name);
  }
  std::string Native(const std::string& stored) const { return storage::NativePath(*w_, stored); }
  // The warning of a settings file that cannot be read: its own words, then what is wrong with
  // which file of the settings folder.
  std::string Warning(const std::string& problem, const std::string& name) const {
    return std::string(kCannotLocate) + ".  " + problem + ": " + Native(Stored(name)) + ".";
  }
  // Returns the raw bytes without a size limit, so tests can compare line breaks and number
  // formats and not just the values.
  std::string Read(const std::string& name) const {
    return storage::ReadWholeFile((dir_ / "settings" / name).string(), storage::kNoSizeLimit);
  }

  fs::path dir_;
  platform::ScriptedPrompt prompt_;
  std::unique_ptr<World> w_;
};

TEST_F(SettingsFile, EveryItemReadsBackAsWritten) {
  const SimOptions src = FilledRecord(0, 3);
  const ScriptTable scripts = FilledScripts();
  w_->TmpOtps = src;
  w_->scripts.ScriptArray = scripts;
  ASSERT_TRUE(storage::savesett(*w_, Stored("all.set")));
  const std::string text = Read("all.set");
  // Position 87 is one past the last item, so this checks the total of 475 lines for three species
  // before single lines are looked up.
  ASSERT_EQ(Lines(text).size(), ItemStart(87, 3));
  EXPECT_EQ(Lines(text)[ItemStart(39, 3)], "#FALSE#");

  // Read into a record that holds other values everywhere, and fields the file does not hold.
  w_->TmpOtps = FilledRecord(5000, 6);
  w_->scripts.ScriptArray = ScriptTable{};
  SimOptions& dst = w_->TmpOtps;
  // From here on the values belong to fields that the file does not hold. Skin entry 13 is one of
  // them, since only the first 13 entries are stored. Most must survive the read; the day counter
  // and daytime must be reset instead.
  dst.TotalCycles = 4242;
  dst.KillDistVegs = kTrue;
  dst.DayCounter = 99;
  dst.Daytime = kFalse;
  dst.Specie[0].Comment = "comment";
  dst.Specie[0].Skin[13] = 17;
  dst.Specie[0].Population = 12;
  dst.Specie[0].DisableDNA = kTrue;
  // A copy is needed because dst refers to the record that the read is about to change.
  const SimOptions before = dst;
  ASSERT_EQ(storage::ReadSett(*w_, Stored("all.set")), SettingsRead::Read);
  EXPECT_TRUE(prompt_.shown.empty());

// Prints the item number on a failure, which leads straight to the line in the settings file that
// went wrong.
#define VZ_SAME(item, field, kind) EXPECT_TRUE(SameBits(dst.field, src.field)) << "item " << item << " " #field;
  VZ_HELD_FIELDS(VZ_SAME)
#undef VZ_SAME
  EXPECT_EQ(dst.SpeciesCount, 3);
  for (size_t k = 0; k < dst.Costs.size(); ++k) EXPECT_TRUE(SameBits(dst.Costs[k], src.Costs[k])) << "cost " << k;
  for (size_t s = 0; s < 3; ++s) {
    SCOPED_TRACE("species " + std::to_string(s));
    const SpeciesRecord& a = dst.Specie[s];
    const SpeciesRecord& b = src.Specie[s];
    EXPECT_EQ(a.Path, b.Path);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Qty, b.Qty);
    EXPECT_EQ(a.Veg, b.Veg);
    EXPECT_EQ(a.Fixed, b.Fixed);
    EXPECT_EQ(a.Color, b.Color);
    EXPECT_EQ(a.ColorIndex, b.ColorIndex);
    EXPECT_EQ(a.StartNrg, b.StartNrg);
    for (size_t k = 0; k < 13; ++k) EXPECT_EQ(a.Skin[k], b.Skin[k]) << "skin " << k;
    EXPECT_TRUE(SameBits(a.PosTop, b.PosTop));
    EXPECT_TRUE(SameBits(a.PosLeft, b.PosLeft));
    EXPECT_TRUE(SameBits(a.PosBottom, b.PosBottom));
    EXPECT_TRUE(SameBits(a.PosRight, b.PosRight));
    EXPECT_EQ(a.Mutables.MutEnabled, b.Mutables.MutEnabled);
    EXPECT_EQ(a.Mutables.PointValuePct, b.Mutables.PointValuePct);
    EXPECT_EQ(a.Mutables.CopyErrorValuePct, b.Mutables.CopyErrorValuePct);
    for (size_t k = 0; k < 21; ++k) {
      EXPECT_TRUE(SameBits(a.Mutables.Probs[k], b.Mutables.Probs[k])) << "probs " << k;
      EXPECT_TRUE(SameBits(a.Mutables.Mean[k], b.Mutables.Mean[k])) << "mean " << k;
      EXPECT_TRUE(SameBits(a.Mutables.StdDev[k], b.Mutables.StdDev[k])) << "stddev " << k;
    }
  }
  // Species slots beyond the file's keep everything but their names, which the reader empties
  // up to the first empty one.
  for (size_t s = 3; s < 6; ++s) {
    // Six species were in use and the file brings three, so slots 3 to 5 show the difference
    // between a name that is emptied and a quantity that stays.
    EXPECT_EQ(dst.Specie[s].Name, "") << s;
    EXPECT_EQ(dst.Specie[s].Qty, before.Specie[s].Qty) << s;
  }
  // Fields the file does not hold keep their values; the day counter and daytime are reset.
  EXPECT_EQ(dst.TotalCycles, 4242);
  EXPECT_EQ(dst.KillDistVegs, kTrue);
  EXPECT_EQ(dst.Specie[0].Comment, "comment");
  EXPECT_EQ(dst.Specie[0].Skin[13], 17);
  EXPECT_EQ(dst.Specie[0].Population, 12);
  EXPECT_EQ(dst.Specie[0].DisableDNA, kTrue);
  EXPECT_EQ(dst.DayCounter, 0);
  EXPECT_EQ(dst.Daytime, kTrue);

  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(w_->scripts.ScriptArray[i].action, scripts[i].action) << i;
    EXPECT_EQ(w_->scripts.ScriptArray[i].condition, scripts[i].condition) << i;
    EXPECT_EQ(w_->scripts.ScriptArray[i].number, scripts[i].number) << i;
    EXPECT_EQ(w_->scripts.ScriptArray[i].item, scripts[i].item) << i;
  }

  // Writing what was read gives the same file.
  ASSERT_TRUE(storage::savesett(*w_, Stored("again.set")));
  // The byte comparison also covers what no field shows, such as constant items, number formatting
  // and line breaks.
  EXPECT_EQ(Read("again.set"), text);
}

TEST_F(SettingsFile, FileEndingAfterItem37) {
  const SimOptions src = FilledRecord(0, 1);
  // The cut keeps items 1 to 37, which is 76 lines for one species. This is the shortest file the
  // reader accepts; one that ends earlier is refused as a whole.
  const std::vector<std::string> lines = Lines(storage::SettingsText(src, FilledScripts()));
  const std::string path = Put("old.set", Join(lines, ItemStart(38, 1)));

  // The previous record comes from another seed, so a number or text that is kept cannot be
  // mistaken for one that was read.
  w_->TmpOtps = FilledRecord(7000, 1);
  w_->scripts.ScriptArray = FilledScripts();
  const SimOptions prev = w_->TmpOtps;
  ASSERT_EQ(storage::ReadSett(*w_, path), SettingsRead::Read);
  EXPECT_TRUE(prompt_.shown.empty());
  const SimOptions& o = w_->TmpOtps;

  // Items up to 37 come from the file; 38 to 71 keep the previous values, but for the body
  // share (0.1 when missing) and the costs (0 when missing).
#define VZ_CHECK(item, field, kind)                                                              \
  if (item <= 37) {                                                                              \
    EXPECT_TRUE(SameBits(o.field, src.field)) << "item " << item << " " #field;                 \
  } else if (item <= 71 && item != 61 && item != 71) {                                           \
    EXPECT_TRUE(SameBits(o.field, prev.field)) << "item " << item << " " #field;                \
  }
  // Items 61 and 71 and those above 71 fall through both branches of the macro, because they get
  // defaults instead of previous values; they are checked one by one below.
  VZ_HELD_FIELDS(VZ_CHECK)
#undef VZ_CHECK
  EXPECT_EQ(o.BodyNrgDist, 0.1f);
  // Missing costs become 0, and then the fix-up for cost 55, which may not be zero, turns it into
  // 50. The defaults must therefore be in place before the fix-ups run.
  for (size_t k = 0; k < o.Costs.size(); ++k) EXPECT_EQ(o.Costs[k], k == 55 ? 50.0f : 0.0f) << "cost " << k;
  // A missing item gives 40, whereas a stored zero is replaced by 60, as the fix-up test shows.
  // The two cases must stay apart.
  EXPECT_EQ(o.MaxVel, 40.0f);
  EXPECT_EQ(o.WasteThreshold, -1);
  EXPECT_EQ(o.ChartInterval, 200);
  EXPECT_EQ(o.FluidSolid, 2);
  EXPECT_EQ(o.CostPreset, 2);
  EXPECT_EQ(o.Elasticity, 0.0f);
  EXPECT_EQ(o.DontDecayNrgShots, kFalse);
  EXPECT_EQ(o.SunUpThreshold, 500000);
  EXPECT_EQ(o.SunUp, kFalse);
  EXPECT_EQ(o.SunDownThreshold, 1000000);
  EXPECT_EQ(o.SunDown, kFalse);
  EXPECT_EQ(o.StripMutations, kFalse);
  EXPECT_EQ(o.DeleteOldFiles, kFalse);
  EXPECT_EQ(o.FixBotRadius, kFalse);
  EXPECT_EQ(o.ThresholdMode, 0);

  // The species: item 3 from the file with the placement reset to the whole field; the
  // mutation values of items 59 and 68 keep the previous ones.
  const SpeciesRecord& s = o.Specie[0];
  EXPECT_EQ(s.Name, src.Specie[0].Name);
  // The probabilities are split between two items: entry 13 is still in item 3 and so comes from
  // this file, while entry 14 belongs to a later item that is cut off.
  EXPECT_EQ(s.Mutables.Probs[13], src.Specie[0].Mutables.Probs[13]);
  EXPECT_EQ(s.Mutables.Probs[14], prev.Specie[0].Mutables.Probs[14]);
  EXPECT_EQ(s.Mutables.MutEnabled, prev.Specie[0].Mutables.MutEnabled);
  EXPECT_EQ(s.Mutables.Mean[20], prev.Specie[0].Mutables.Mean[20]);
  EXPECT_EQ(s.Mutables.CopyErrorValuePct, prev.Specie[0].Mutables.CopyErrorValuePct);
  // Item 70 with the placement is missing, so the species gets the full range from 0 to 1 in both
  // directions; the previous placement is not kept.
  EXPECT_EQ(s.PosLeft, 0.0f);
  EXPECT_EQ(s.PosRight, 1.0f);
  EXPECT_EQ(s.PosTop, 0.0f);
  EXPECT_EQ(s.PosBottom, 1.0f);

  // The event scripts: a file that ends before them leaves every slot free.
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(w_->scripts.ScriptArray[i].number, 0) << i;
    EXPECT_EQ(w_->scripts.ScriptArray[i].action, "") << i;
  }
}

TEST_F(SettingsFile, FilesEndingLaterKeepWhatTheyHold) {
  SimOptions src = FilledRecord(0, 1);
  // A value that is neither the default of 40 nor the fix-up's 60, so the result shows which
  // source won.
  src.MaxVel = 33.0f;
  const std::vector<std::string> lines = Lines(storage::SettingsText(src, FilledScripts()));
  struct Case {
    const char* what;
    size_t cut;
    // Item 71 also carries the speed, but its value does not last: without item 77 the result is
    // 40 even though 33 was read earlier. Only a file that reaches item 77 gives 33.
    float maxVel;
  } cases[] = {
      {"item 71 present, 77 missing", ItemStart(72, 1), 40.0f},
      {"items 71 to 76 present, 77 missing", ItemStart(77, 1), 40.0f},
      {"item 77 present", ItemStart(78, 1), 33.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set anew before each read, so a speed left over from the case before or simply kept would
    // show up as 99.
    w_->TmpOtps.MaxVel = 99.0f;
    ASSERT_EQ(storage::ReadSett(*w_, Put("cut.set", Join(lines, c.cut))), SettingsRead::Read);
    EXPECT_EQ(w_->TmpOtps.MaxVel, c.maxVel);
    EXPECT_EQ(w_->TmpOtps.Costs, src.Costs);
    EXPECT_EQ(w_->TmpOtps.Specie[0].PosBottom, src.Specie[0].PosBottom);
  }

  // Inside the costs: a missing cost takes the last one read.
  w_->TmpOtps = FilledRecord(7000, 1);
  // Ten lines into item 69, costs 0 to 9 are present. Costs 10 to 70 then repeat cost 9, unlike a
  // file without any costs, where they become 0.
  ASSERT_EQ(storage::ReadSett(*w_, Put("cut.set", Join(lines, ItemStart(69, 1) + 10))), SettingsRead::Read);
  for (size_t k = 0; k < 71; ++k) {
    // Cost 55 is also a repeat of cost 9 here, and it would be raised to 50 only if that repeated
    // value were zero.
    const float expected = k == 55 && src.Costs[9] == 0.0f ? 50.0f : src.Costs[k < 10 ? k : 9];
    EXPECT_EQ(w_->TmpOtps.Costs[k], expected) << "cost " << k;
  }
  EXPECT_EQ(w_->TmpOtps.Specie[0].PosLeft, 0.0f);

  // Inside the scripts: slot 1 keeps its action and condition, the rest is cleared.
  w_->scripts.ScriptArray = FilledScripts();
  // Two lines into item 51 the file has given the action and condition of slot 1, but not its
  // number or item.
  ASSERT_EQ(storage::ReadSett(*w_, Put("cut.set", Join(lines, ItemStart(51, 1) + 2))), SettingsRead::Read);
  EXPECT_EQ(w_->scripts.ScriptArray[1].action, "Kill robot 1");
  EXPECT_EQ(w_->scripts.ScriptArray[1].condition, "Robot gains");
  EXPECT_EQ(w_->scripts.ScriptArray[1].number, 0);
  EXPECT_EQ(w_->scripts.ScriptArray[1].item, "");
  EXPECT_EQ(w_->scripts.ScriptArray[2].action, "");
  EXPECT_EQ(w_->scripts.ScriptArray[2].number, 0);
}

TEST_F(SettingsFile, FixUps) {
  SimOptions src = FilledRecord(0, 1);
  // Zeros are legal in the file and are written as they are; it is the reader that replaces them.
  src.FieldWidth = 0;
  src.FieldHeight = 0;
  src.MaxVel = 0.0f;
  src.Costs[model::DynamicCostSensitivity] = 0.0f;
  src.ChartInterval = 0;
  w_->TmpOtps = src;
  ASSERT_TRUE(storage::savesett(*w_, Stored("zero.set")));
  // Changed after saving, because these two are not in the file and the read has to reset them by
  // itself.
  w_->TmpOtps.DayCounter = 321;
  w_->TmpOtps.Daytime = kFalse;
  ASSERT_EQ(storage::ReadSett(*w_, Stored("zero.set")), SettingsRead::Read);
  const SimOptions& o = w_->TmpOtps;
  EXPECT_EQ(o.FieldWidth, 16000);
  EXPECT_EQ(o.FieldHeight, 12000);
  EXPECT_EQ(o.MaxVel, 60.0f);
  EXPECT_EQ(o.Costs[model::DynamicCostSensitivity], 50.0f);
  EXPECT_EQ(o.ChartInterval, 200);
  EXPECT_EQ(o.DayCounter, 0);
  EXPECT_EQ(o.Daytime, kTrue);
}

TEST_F(SettingsFile, DefaultSetTurnsTheOldVegetableEnergyDown) {
  // The reduction needs both an ending of default.set and a stored value of exactly 500000. The
  // other cases each break one of these conditions, or show that text before the ending does not
  // matter.
  const struct {
    const char* name;
    int32_t stored;
    int32_t read;
  } cases[] = {
      {"default.set", 500000, 50},
      {"other.set", 500000, 500000},
      {"Default.set", 500000, 500000},  // the ending is compared with its letter case
      {"mydefault.set", 500000, 50},    // only the ending counts
      {"default.set", 400, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SimOptions o = FilledRecord(0, 1);
    o.VegNrg = c.stored;
    const std::string path = Put(c.name, storage::SettingsText(o, ScriptTable{}));
    ASSERT_EQ(storage::ReadSett(*w_, path), SettingsRead::Read);
    EXPECT_EQ(w_->TmpOtps.VegNrg, c.read);
  }
}

TEST_F(SettingsFile, EmptySpeciesTable) {
  // Nothing is written for the per-species items, so the lines after them move up and the file has
  // 187 lines.
  SimOptions o = FilledRecord(0, 0);
  const std::vector<std::string> lines = Lines(storage::SettingsText(o, ScriptTable{}));
  ASSERT_EQ(lines.size(), ItemStart(87, 0));
  // Item 2 holds the highest species index, not the count, so an empty table is written as -1.
  EXPECT_EQ(lines[1], "-1");
  EXPECT_EQ(lines[2], "\"" + o.ReservedText + "\"");  // item 4 follows at once

  // Two named species are in place beforehand, to show that an empty table in the file removes
  // them.
  w_->TmpOtps.SpeciesCount = 2;
  w_->TmpOtps.Specie[0].Name = "a.txt";
  w_->TmpOtps.Specie[1].Name = "b.txt";
  ASSERT_EQ(storage::ReadSett(*w_, Put("none.set", Join(lines, lines.size()))), SettingsRead::Read);
  EXPECT_EQ(w_->TmpOtps.SpeciesCount, 0);
  EXPECT_EQ(w_->TmpOtps.Specie[0].Name, "");
  EXPECT_EQ(w_->TmpOtps.Specie[1].Name, "");
  EXPECT_EQ(w_->TmpOtps.MaxVel, o.MaxVel);
}

TEST_F(SettingsFile, SpeciesBeyondTheTableAreReadOverAndDropped) {
  // 77 species fill the table completely, with slot 76 as the last one.
  const SimOptions src = FilledRecord(0, 77);
  std::vector<std::string> lines = Lines(storage::SettingsText(src, ScriptTable{}));
  // Two more blocks after slot 76 in each species item, from the back so the starts hold.
  auto addBlocks = [&](int item, size_t size) {
    // One past the item's last line for 77 species. This holds only while the items before it
    // still have their original length.
    const size_t end = ItemStart(item, 77) + ItemLines(item, 77);
    // Copies the last species' block first, since inserting a range of the vector into itself
    // would use iterators that the insertion makes invalid.
    std::vector<std::string> block(lines.begin() + static_cast<long>(end - size), lines.begin() + static_cast<long>(end));
    // Gives the surplus species a text of their own, so a reader that lets them overwrite slot 76
    // would be noticed.
    if (item == 3) block[7] = "\"surplus.txt\"";
    for (int k = 0; k < 2; ++k) lines.insert(lines.begin() + static_cast<long>(end), block.begin(), block.end());
  };
  // Works from the last item to the first: growing item 3 first would shift items 59, 68 and 70
  // away from the positions that ItemStart gives for 77 species.
  addBlocks(70, 4);
  addBlocks(68, 44);
  addBlocks(59, 8);
  addBlocks(3, 40);
  lines[1] = "78";
  lines[ItemStart(5, 79)] = "79";

  ASSERT_EQ(storage::ReadSett(*w_, Put("many.set", Join(lines, lines.size()))), SettingsRead::Read);
  EXPECT_TRUE(prompt_.shown.empty());
  const SimOptions& o = w_->TmpOtps;
  // The count is limited to the table's size. The checks below take values from behind each
  // enlarged item; they match only if the surplus blocks were read over line by line.
  EXPECT_EQ(o.SpeciesCount, 77);
  EXPECT_EQ(o.Specie[76].Name, src.Specie[76].Name);
  EXPECT_EQ(o.Specie[76].PosBottom, src.Specie[76].PosBottom);
  EXPECT_EQ(o.Specie[76].Mutables.StdDev[20], src.Specie[76].Mutables.StdDev[20]);
  EXPECT_EQ(o.ReservedText, src.ReservedText);
  EXPECT_EQ(o.Costs, src.Costs);
  EXPECT_EQ(o.ThresholdMode, src.ThresholdMode);
}

TEST_F(SettingsFile, TextsLoseQuotesAndLineBreaksSoNothingShifts) {
  SimOptions o = FilledRecord(0, 1);
  // Inside a quoted value, a quote would end the text early and a line break would push every
  // later item down by a line. The writer drops these characters, so the text comes back shorter.
  o.Specie[0].Name = "say \"hi\"\r\nnext";
  o.DBName = "line\nbreak";
  ScriptTable scripts{};
  scripts[1].action = "\"quoted\"";
  scripts[1].number = 1;
  w_->TmpOtps = o;
  w_->scripts.ScriptArray = scripts;
  ASSERT_TRUE(storage::savesett(*w_, Stored("q.set")));
  EXPECT_EQ(Lines(Read("q.set")).size(), ItemStart(87, 1));
  // A new record ensures that the values checked below come from the file.
  w_->TmpOtps = SimOptions{};
  ASSERT_EQ(storage::ReadSett(*w_, Stored("q.set")), SettingsRead::Read);
  EXPECT_EQ(w_->TmpOtps.Specie[0].Name, "say hinext");
  EXPECT_EQ(w_->TmpOtps.DBName, "linebreak");
  EXPECT_EQ(w_->scripts.ScriptArray[1].action, "quoted");
  EXPECT_EQ(w_->TmpOtps.MaxVel, o.MaxVel);
  EXPECT_EQ(w_->TmpOtps.ThresholdMode, o.ThresholdMode);
}

TEST_F(SettingsFile, EmptyScriptsAreThirtySixLines) {
  SimOptions o = FilledRecord(0, 0);
  const std::vector<std::string> lines = Lines(storage::SettingsText(o, ScriptTable{}));
  const size_t first = ItemStart(51, 0);
  EXPECT_EQ(lines[first - 1], o.RestartSim ? "#TRUE#" : "#FALSE#");
  // Each free slot takes four lines: action, condition, number and item. The third is a plain 0
  // and the others are empty quoted texts, so free slots take as much space as used ones.
  for (size_t i = 0; i < 36; ++i) EXPECT_EQ(lines[first + i], i % 4 == 2 ? "0" : "\"\"") << i;
  // The lines directly before and after the block belong to items 50 and 52, which pins both its
  // position and its length.
  EXPECT_EQ(lines[first + 36], o.RightLeft ? "#TRUE#" : "#FALSE#");
}

TEST(SettingsReaderValues, AcceptsWhatAReaderShould) {
  // The reader takes one value per line and moves on, so the calls below have to follow this text
  // in order and in type. One missing call would shift all later checks.
  SettingsReader in(
      "16000\n -1 \r\n1.5E+3\n2.5\n3.5\n"        // integers, rounded half to even
      ".5\n5.\n-2.5e-1\n1E2\n1e-50\n-0\n"         // floats
      "#TRUE#\n#FALSE#\n1\n0\n-1\n0.25\n"         // booleans
      "\"a, b\"\n\"\"\nbare text \n\"open\n"     // texts
      "0.1\n1e-320\n");                          // doubles
  EXPECT_EQ(in.I32(), 16000);
  EXPECT_EQ(in.I16(), -1);
  EXPECT_EQ(in.I16(), 1500);
  // A tie goes to the even neighbour: 2.5 becomes 2 here and 3.5 becomes 4 in the next call.
  EXPECT_EQ(in.I16(), 2);
  EXPECT_EQ(in.I16(), 4);
  EXPECT_EQ(in.F32(), 0.5f);
  EXPECT_EQ(in.F32(), 5.0f);
  EXPECT_EQ(in.F32(), -0.25f);
  EXPECT_EQ(in.F32(), 100.0f);
  // 1e-50 is below the smallest float and becomes zero without an error, while a value above the
  // largest float is refused.
  EXPECT_EQ(in.F32(), 0.0f);
  const float negZero = in.F32();
  EXPECT_TRUE(std::signbit(negZero));
  EXPECT_EQ(in.Bool(), kTrue);
  EXPECT_EQ(in.Bool(), kFalse);
  EXPECT_EQ(in.Bool(), kTrue);
  EXPECT_EQ(in.Bool(), kFalse);
  EXPECT_EQ(in.Bool(), kTrue);
  // Any number other than zero counts as true, and 0.25 shows that it is not first rounded to an
  // integer.
  EXPECT_EQ(in.Bool(), kTrue);
  EXPECT_EQ(in.Text(), "a, b");
  EXPECT_EQ(in.Text(), "");
  // A text without quotes is accepted and loses its trailing blank. The next one lacks its closing
  // quote and is taken up to the end of the line.
  EXPECT_EQ(in.Text(), "bare text");
  EXPECT_EQ(in.Text(), "open");
  EXPECT_EQ(in.F64(), 0.1);
  EXPECT_EQ(in.F64(), 1e-320);
  EXPECT_TRUE(in.Ended());
}

TEST(SettingsReaderValues, RefusesWhatNoWriterWrites) {
  struct Case {
    const char* text;
    int kind;  // 0 int16, 1 int32, 2 float, 3 bool
  } cases[] = {
      {"abc\n", 0}, {"40000\n", 0}, {"-32769\n", 0}, {"3000000000\n", 1}, {"1e999\n", 1},
      {"0,5\n", 2}, {"1e39\n", 2},  {"1.2.3\n", 2},  {"1e\n", 2},          {"+-1\n", 2},
      {"\n5\n", 0}, {"yes\n", 3},   {"", 0},         {"  \r\n\r\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new reader for each case keeps a refused line from affecting the next one.
    SettingsReader in(c.text);
    switch (c.kind) {
      case 0: EXPECT_THROW(in.I16(), storage::FileError); break;
      case 1: EXPECT_THROW(in.I32(), storage::FileError); break;
      case 2: EXPECT_THROW(in.F32(), storage::FileError); break;
      default: EXPECT_THROW(in.Bool(), storage::FileError); break;
    }
  }
}

TEST(SettingsReaderValues, FileHasEndedWhenOnlyBlankLinesAreLeft) {
  SettingsReader in("5\r\n\r\n  \n");
  // Asking does not use up anything: the 5 is still there for the next call.
  EXPECT_FALSE(in.Ended());
  EXPECT_EQ(in.I16(), 5);
  EXPECT_TRUE(in.Ended());
  // The blank lines left over do not count as empty texts; reading on is an error.
  EXPECT_THROW(in.Text(), storage::FileError);
}

// Decimal commas in the user's locale must not reach the file.
struct CommaDecimals : std::numpunct<char> {
  // With this facet a stream would print 0.5 as "0,5" and 1234567 as "1.234.567", so both the
  // separator and the grouping would show up in the file.
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

// Expects the caller to have changed the locale already, so that writing and reading both run
// under it. The two values were picked to be altered by a decimal comma and by digit grouping.
void ExpectLocaleFreeRoundTrip(World& w, const std::string& path) {
  SimOptions o = FilledRecord(0, 1);
  o.Brownian = 0.5f;
  o.VegNrg = 1234567;
  w.TmpOtps = o;
  ASSERT_TRUE(storage::savesett(w, path));
  const std::string text = storage::SettingsText(o, ScriptTable{});
  // The line breaks belong to the search text, so only a complete line matches and not part of a
  // longer number.
  EXPECT_NE(text.find("\r\n0.5\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n1234567\r\n"), std::string::npos);
  w.TmpOtps = SimOptions{};
  ASSERT_EQ(storage::ReadSett(w, path), SettingsRead::Read);
  EXPECT_EQ(w.TmpOtps.Brownian, 0.5f);
  EXPECT_EQ(w.TmpOtps.VegNrg, 1234567);
  EXPECT_TRUE(SameBits(w.TmpOtps.Costs[5], o.Costs[5]));
}

// Puts the C++ and C locales back as they were when it goes out of scope.
struct LocaleGuard {
  // Both members take the current state when the guard is created, so it has to be declared before
  // a test changes a locale.
  std::locale cpp = std::locale();
  // A null argument only asks for the current name. It is copied into a string because a later
  // setlocale call may overwrite the returned buffer.
  std::string c = std::setlocale(LC_ALL, nullptr);
  ~LocaleGuard() {
    // Setting a named C++ locale also changes the C locale, so the C locale is put back last.
    std::locale::global(cpp);
    std::setlocale(LC_ALL, c.c_str());
  }
};

TEST_F(SettingsFile, NumbersIgnoreAStreamLocaleWithDecimalCommas) {
  LocaleGuard guard;
  // The locale takes over the facet and deletes it, so nothing else may. A locale combined this
  // way has no name and leaves the C locale alone, which limits this test to C++ streams.
  std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  ExpectLocaleFreeRoundTrip(*w_, Stored("comma.set"));
}

TEST_F(SettingsFile, NumbersIgnoreAGermanLocale) {
  LocaleGuard guard;
  // The C locale is changed here, which affects functions such as strtod and printf; the next line
  // changes the streams as well. The guard restores both even if the test is skipped.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  std::locale::global(std::locale("de_DE.UTF-8"));
  ExpectLocaleFreeRoundTrip(*w_, Stored("german.set"));
}

// ---- messages ----

TEST_F(SettingsFile, FirstLineOtherThanTheMarkerChangesNothing) {
  // The message depends on the file name, compared with its letter case: LASTEXIT.SET gets the
  // general text. The messages are compared character by character, so a change of wording has to
  // be made in both places.
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"lastexit.set",
       "The settings from your last exit are incomptable with this version.  Last exit settings not loaded.  "
       "When you exit the program, a new lastexit settings file will be created automatically."},
      {"default.set",
       "The default settings file is incomptable with this version.  You can save your settings to default.set "
       "to create a new one.  Settings not loaded."},
      {"LASTEXIT.SET", "The settings file is incomptable with this version.  Settings not loaded."},
  };
  w_->TmpOtps.Specie[0].Name = "keep.txt";
  w_->scripts.ScriptArray[1].number = 1;
  for (const auto& c : cases) {
    for (const char* first : {"5\r\n", "text\r\n"}) {
      SCOPED_TRACE(std::string(c.name) + " " + first);
      prompt_.shown.clear();
      const std::string body = storage::SettingsText(FilledRecord(0, 1), ScriptTable{});
      // Only the first line is exchanged, the rest being a complete settings body, so the refusal
      // can come from nothing but that line. A number and a text are both tried.
      const std::string path = Put(c.name, first + body.substr(body.find("\r\n") + 2));
      const SimOptions before = w_->TmpOtps;
      EXPECT_EQ(storage::ReadSett(*w_, path), SettingsRead::NotRead);
      ASSERT_EQ(prompt_.Messages(), std::vector<std::string>{c.message});
      EXPECT_EQ(w_->TmpOtps.Specie[0].Name, "keep.txt");
      EXPECT_EQ(w_->TmpOtps.MaxVel, before.MaxVel);
      EXPECT_EQ(w_->scripts.ScriptArray[1].number, 1);
    }
  }
}

TEST_F(SettingsFile, MissingSettingsFolder) {
  const std::string question =
      "Cannot find the Settings Directory.  \r\nWould you like me to create one?   \r\n\r\n"
      "If this is a new install, choose OK.";
  fs::remove_all(dir_ / "settings");
  const SimOptions before = w_->TmpOtps;

  // Refused: the program cannot go on, and no folder is made.
  EXPECT_EQ(storage::ReadSett(*w_, Stored("lastexit.set")), SettingsRead::ExitProgram);
  ASSERT_EQ(prompt_.shown.size(), 2u);
  EXPECT_EQ(prompt_.shown[0].kind, platform::ScriptedPrompt::Shown::Question);
  EXPECT_EQ(prompt_.shown[0].text, question);
  EXPECT_EQ(prompt_.shown[1].text, "Vozizidur cannot continue.  Program will exit.");
  EXPECT_FALSE(fs::exists(dir_ / "settings"));

  // Accepted: MainDir\settings is made and nothing is read.
  prompt_.shown.clear();
  prompt_.answers = {platform::Answer::OK};
  EXPECT_EQ(storage::ReadSett(*w_, Stored("lastexit.set")), SettingsRead::NotRead);
  ASSERT_EQ(prompt_.shown.size(), 1u);
  EXPECT_EQ(prompt_.shown[0].text, question);
  EXPECT_TRUE(fs::is_directory(dir_ / "settings"));
  // Comparing the texts of both records checks the held fields in one go. Fields that the file
  // does not hold are not covered by this.
  EXPECT_EQ(storage::SettingsText(w_->TmpOtps, ScriptTable{}), storage::SettingsText(before, ScriptTable{}));

  // The folder made is always the program's, whichever folder was missing.
  fs::remove_all(dir_ / "settings");
  prompt_.answers = {platform::Answer::OK};
  EXPECT_EQ(storage::ReadSett(*w_, w_->MainDir + "\\elsewhere\\x.set"), SettingsRead::NotRead);
  EXPECT_TRUE(fs::is_directory(dir_ / "settings"));
  EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
}

TEST_F(SettingsFile, MissingLastExitFileKeepsTheDefaults) {
  const SimOptions before = w_->TmpOtps;
  EXPECT_EQ(storage::ReadSett(*w_, Stored("lastexit.set")), SettingsRead::NotRead);
  // The folder exists and only the file is missing, which is normal on a first start. The count
  // below shows that one message is all: no question and no file dialog.
  EXPECT_EQ(prompt_.Messages(),
            std::vector<std::string>{"Cannot find the settings file from your last exit.  \r\n"
                                     "Using the internal default settings. \r\n\r\n"
                                     "If this is a new install, this is normal."});
  EXPECT_EQ(prompt_.shown.size(), 1u);
  EXPECT_EQ(storage::SettingsText(w_->TmpOtps, ScriptTable{}), storage::SettingsText(before, ScriptTable{}));
}

TEST_F(SettingsFile, OtherFailuresOfferAnotherFile) {
  SimOptions good = FilledRecord(0, 1);
  good.MaxPop = 4321;
  // Written under its own name so that the dialog has a readable file to offer; its MaxPop of 4321
  // shows later that it was this file that was loaded.
  const std::string goodPath = Put("good.set", storage::SettingsText(good, ScriptTable{}));

  // A missing file: the warning, naming the file, then the open-file dialog; the file chosen
  // is read.
  prompt_.files = {goodPath};
  EXPECT_EQ(storage::ReadSett(*w_, Stored("missing.set")), SettingsRead::Read);
  ASSERT_EQ(prompt_.shown.size(), 2u);
  EXPECT_EQ(prompt_.shown[0].text, Warning("File not found", "missing.set"));
  EXPECT_EQ(prompt_.shown[0].title, "Warning!");
  EXPECT_EQ(prompt_.shown[1].kind, platform::ScriptedPrompt::Shown::OpenFile);
  EXPECT_EQ(w_->TmpOtps.MaxPop, 4321);

  // A file that ends inside the first 37 items, or holds a malformed value, is refused whole:
  // the working copy and the scripts stay as they were, and the warning says what is wrong
  // where. Cancelling the dialog ends it.
  const std::vector<std::string> lines = Lines(storage::SettingsText(FilledRecord(100, 1), ScriptTable{}));
  std::vector<std::string> bad = lines;
  // Item 9 is read as a 16-bit number. The word cannot be converted, while 1e12 is a number but
  // out of range, so the two give different messages.
  bad[ItemStart(9, 1)] = "many";
  std::vector<std::string> huge = lines;
  huge[ItemStart(9, 1)] = "1e12";
  const struct {
    std::string text;
    std::string problem;
  } cases[] = {
      {Join(lines, ItemStart(20, 1)), "Input past end of file after line " + std::to_string(ItemStart(20, 1))},
      {Join(bad, bad.size()), "Type mismatch in settings file in line " + std::to_string(ItemStart(9, 1) + 1)},
      {Join(huge, huge.size()), "Overflow in settings file in line " + std::to_string(ItemStart(9, 1) + 1)},
      {std::string(), "The file is empty"},
      {"\r\n  \r\n", "The file is empty"},
  };
  for (const auto& c : cases) {
    prompt_.shown.clear();
    // The broken files come from another seed than this record, so values copied over before the
    // error was found would be visible.
    w_->TmpOtps = good;
    w_->TmpOtps.Specie[0].Name = "keep.txt";
    w_->scripts.ScriptArray[3].number = 3;
    const SimOptions before = w_->TmpOtps;
    EXPECT_EQ(storage::ReadSett(*w_, Put("broken.set", c.text)), SettingsRead::NotRead);
    ASSERT_EQ(prompt_.Messages(), std::vector<std::string>{Warning(c.problem, "broken.set")});
    EXPECT_EQ(prompt_.shown.back().kind, platform::ScriptedPrompt::Shown::OpenFile);
    EXPECT_EQ(storage::SettingsText(w_->TmpOtps, ScriptTable{}), storage::SettingsText(before, ScriptTable{}));
    EXPECT_EQ(w_->scripts.ScriptArray[3].number, 3);
  }

  // A chosen file that fails as well brings the warning and the dialog back.
  prompt_.shown.clear();
  // The first choice is missing too, so the reader has to ask again; the second choice succeeds
  // and its result is returned.
  prompt_.files = {Stored("nothere.set"), goodPath};
  EXPECT_EQ(storage::ReadSett(*w_, Stored("broken2.set")), SettingsRead::Read);
  EXPECT_EQ(prompt_.Messages(), (std::vector<std::string>{Warning("File not found", "broken2.set"),
                                                          Warning("File not found", "nothere.set")}));

  // A folder, and a file far larger than any settings file (refused before it is read).
  fs::create_directories(dir_ / "settings" / "folder.set");
  // Sets the length to 64 GiB without writing that much data, on file systems that support sparse
  // files. The shift is done in off_t because it does not fit a 32-bit int. Actually reading such
  // a file would exhaust memory or time.
  fs::resize_file(fs::path(Native(Put("vast.set", "-1\r\n"))), off_t{1} << 36);
  for (const auto& [name, problem] : {std::pair<std::string, std::string>{"folder.set", "Is a folder, not a file"},
                                      {"vast.set", "Too large for its kind (over 4 MB)"}}) {
    prompt_.shown.clear();
    EXPECT_EQ(storage::ReadSett(*w_, Stored(name)), SettingsRead::NotRead);
    EXPECT_EQ(prompt_.Messages(), std::vector<std::string>{Warning(problem, name)});
  }
}

TEST_F(SettingsFile, NewerFileLoadsWithAWarning) {
  SimOptions o = FilledRecord(0, 1);
  // The two additional lines follow item 86, the last one known. They are ignored apart from the
  // warning, and the known items still load.
  const std::string path = Put("newer.set", storage::SettingsText(o, ScriptTable{}) + "123\r\n\"more\"\r\n");
  EXPECT_EQ(storage::ReadSett(*w_, path), SettingsRead::Read);
  EXPECT_EQ(prompt_.Messages(),
            std::vector<std::string>{"This settings file is a newer version than this version can read.  \r\n"
                                     "Not all the information it contains can be \r\ntransfered."});
  EXPECT_EQ(w_->TmpOtps.ThresholdMode, o.ThresholdMode);
}

TEST_F(SettingsFile, SaveFailureIsReportedAndKeepsTheOldFile) {
  EXPECT_FALSE(storage::savesett(*w_, w_->MainDir + "\\nofolder\\x.set"));
  EXPECT_EQ(prompt_.Messages(), std::vector<std::string>{"Unable to save settings: some error occurred"});

  // A target that cannot be replaced (a folder of that name) is left as it was.
  fs::create_directories(dir_ / "settings" / "taken.set" / "inside");
  prompt_.shown.clear();
  EXPECT_FALSE(storage::savesett(*w_, Stored("taken.set")));
  EXPECT_EQ(prompt_.Messages().size(), 1u);
  EXPECT_TRUE(fs::is_directory(dir_ / "settings" / "taken.set" / "inside"));
  // Looks for anything else in the settings folder, such as a partly written file that the failed
  // save did not remove.
  for (const auto& e : fs::directory_iterator(dir_ / "settings"))
    EXPECT_EQ(e.path().filename(), "taken.set") << "left behind: " << e.path();
}

// Records where the file dialogs start and what they offer.
class DialogPrompt : public platform::ScriptedPrompt {
 public:
  std::string dir, filter, name;
  std::optional<std::string> OpenFile(const std::string& title, const std::string& initialDir,
                                      const std::string& f) override {
    // Notes the arguments and then passes the call on, so queued files and the list of shown
    // dialogs work as in the base class. Only the latest call is remembered.
    dir = initialDir;
    filter = f;
    return ScriptedPrompt::OpenFile(title, initialDir, f);
  }
  std::optional<std::string> SaveFile(const std::string& title, const std::string& initialDir, const std::string& f,
                                      const std::string& defaultName, platform::Overwrite overwrite) override {
    dir = initialDir;
    filter = f;
    name = defaultName;
    return ScriptedPrompt::SaveFile(title, initialDir, f, defaultName, overwrite);
  }
};

TEST_F(SettingsFile, SaveAndLoadButtons) {
  DialogPrompt dialogs;
  // Replaces the fixture's prompt, so answers have to be queued on this object from here on.
  w_->prompt = &dialogs;
  w_->TmpOtps.MaxPop = 777;

  // Nothing is queued, so the dialog is cancelled; the settings folder must still be empty
  // afterwards.
  EXPECT_FALSE(storage::SaveSettings_Click(*w_));  // cancelled
  EXPECT_EQ(dialogs.dir, w_->MainDir + "\\settings");
  EXPECT_EQ(dialogs.filter, "Settings file(*.set)|*.set");
  EXPECT_EQ(dialogs.name, "");
  EXPECT_TRUE(fs::is_empty(dir_ / "settings"));

  dialogs.files = {Stored("mine.set")};
  EXPECT_TRUE(storage::SaveSettings_Click(*w_));
  ASSERT_TRUE(fs::exists(dir_ / "settings" / "mine.set"));

  w_->TmpOtps.MaxPop = 1;
  // Cancelling gives an empty optional, which is different from NotRead, the result of a file that
  // was chosen but not loaded.
  EXPECT_EQ(storage::LoadSettings_Click(*w_), std::nullopt);  // cancelled
  EXPECT_EQ(dialogs.dir, w_->MainDir + "\\settings");
  EXPECT_EQ(dialogs.filter, "Settings file(*.set)|*.set");
  EXPECT_EQ(w_->TmpOtps.MaxPop, 1);

  dialogs.files = {Stored("mine.set")};
  EXPECT_EQ(storage::LoadSettings_Click(*w_), SettingsRead::Read);
  EXPECT_EQ(w_->TmpOtps.MaxPop, 777);
}

TEST(Scripts, WrittenAndReadBack) {
  const ScriptTable src = FilledScripts();
  storage::SettingsWriter out;
  storage::WriteScripts(src, out);
  const std::vector<std::string> lines = Lines(out.Data());
  ASSERT_EQ(lines.size(), 36u);
  EXPECT_EQ(lines[0], "\"Kill robot 1\"");  // action, condition, number, item
  EXPECT_EQ(lines[1], "\"Robot gains\"");
  EXPECT_EQ(lines[2], "1");
  EXPECT_EQ(lines[3], "\" nrg\"");
  // Slot i starts at line (i - 1) * 4, so slot 4 starts at 12 and its number is at 14.
  EXPECT_EQ(lines[12], "\"\"");  // slot 4 is free
  EXPECT_EQ(lines[14], "0");

  ScriptTable dst = FilledScripts();
  // Old actions in the slots, including the free ones 4 and 8, show that an empty entry in the
  // file overwrites what was there.
  for (auto& e : dst) e.action = "old";
  dst[0].action = "slot 0 is not in the file";
  SettingsReader in(out.Data());
  storage::ReadScripts(dst, in);
  // All 36 lines have been used up, so the reader stands exactly where the next item of a settings
  // file would begin.
  EXPECT_TRUE(in.Ended());
  EXPECT_EQ(dst[0].action, "slot 0 is not in the file");
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(dst[i].action, src[i].action) << i;
    EXPECT_EQ(dst[i].condition, src[i].condition) << i;
    EXPECT_EQ(dst[i].number, src[i].number) << i;
    EXPECT_EQ(dst[i].item, src[i].item) << i;
  }
}

}  // namespace
