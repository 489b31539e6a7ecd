/*
 * Saves the simulation options and the script table as text with one value per line, and reads
 * such text back. The lines carry no names, so WriteItems and ReadSettFromFile must keep the same
 * order; the item numbers beside them help to match the two. ReadSett repeats ReadSettOnce until a
 * file is taken, refused or given up, and ReadSettOnce works on copies that replace the world's
 * options and scripts only once reading has succeeded. Values up to item 37 are required and later
 * ones are taken only while lines remain, so a new item has to go at the end.
 */
#include "storage/settings_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "model/numeric.h"
#include "model/text.h"
#include "model/world.h"
#include "storage/binio.h"
#include "storage/paths.h"

namespace storage {

namespace {

// Elements 1 to 9 of the script table are in the file; element 0 is neither written nor read.
constexpr int kFirstScript = 1;
constexpr int kLastScript = 9;
constexpr int kFileSkinPoints = 13;   // skin elements 0..12 are in the file
constexpr int kFileProbsItem3 = 14;   // mutation probabilities 0..13 with the species block
constexpr int kMarker = -1;           // the first line of every settings file

// Messages; the warning of any other reading failure comes from the string table.
constexpr const char* kSaveFailed = "Unable to save settings: some error occurred";
constexpr const char* kIncompatibleLastExit =
    "The settings from your last exit are incomptable with this version.  Last exit settings not loaded.  "
    "When you exit the program, a new lastexit settings file will be created automatically.";
constexpr const char* kIncompatibleDefault =
    "The default settings file is incomptable with this version.  You can save your settings to default.set to "
    "create a new one.  Settings not loaded.";
constexpr const char* kIncompatible = "The settings file is incomptable with this version.  Settings not loaded.";
constexpr const char* kNoSettingsFolder =
    "Cannot find the Settings Directory.  \r\nWould you like me to create one?   \r\n\r\n"
    "If this is a new install, choose OK.";
constexpr const char* kCannotContinue = "Vozizidur cannot continue.  Program will exit.";
constexpr const char* kNoLastExit =
    "Cannot find the settings file from your last exit.  \r\nUsing the internal default settings. \r\n\r\n"
    "If this is a new install, this is normal.";
constexpr int kCannotLocate = 20006;  // "Cannot locate the settings file"
constexpr int kWarningTitle = 20004;  // "Warning!"
constexpr const char* kNewerVersion =
    "This settings file is a newer version than this version can read.  \r\n"
    "Not all the information it contains can be \r\ntransfered.";

// The carriage return counts as blank, which is how the CR of a CR LF ending disappears after
// lines are split at LF alone.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  // The result points into the caller's characters and is valid only as long as they are.
  return s;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  // The size test comes first, since the start position would wrap around for a text shorter than
  // the tail. Case counts in the comparison.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text of a number in the file's form, ready for from_chars (no leading "+"): sign,
// digits with an optional "." (".5" and "5." included), an optional exponent; or the words
// inf, infinity and nan that a non-finite float is written as. Nothing when it is no number.
std::optional<std::string> NumberToken(std::string_view s) {
  std::string t(s);
  if (!t.empty() && t[0] == '+') {
    t.erase(0, 1);
    // Without this test "+-5" would lose its plus and pass as -5.
    if (!t.empty() && t[0] == '-') return std::nullopt;
  }
  size_t i = (!t.empty() && t[0] == '-') ? 1 : 0;
  std::string word;
  for (size_t k = i; k < t.size(); ++k) word += model::LowerAscii(t[k]);
  // Matched in any case and handed on in lower case with its sign, so "-INF" becomes "-inf".
  if (word == "inf" || word == "infinity" || word == "nan") return t.substr(0, i) + word;
  // Counts digits on both sides of the point together, so ".5" and "5." pass while "." and "-"
  // alone do not.
  size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t expDigits = 0;
    while (i < t.size() && IsDigit(t[i])) ++i, ++expDigits;
    // "1e" and "1e+" are refused here; from_chars would take the 1 and stop at the e.
    if (expDigits == 0) return std::nullopt;
  }
  // Anything left over makes the whole line no number: "12abc" is not read as 12.
  if (i != t.size()) return std::nullopt;
  return t;
}

// For a number token that from_chars found out of range: whether it is too large (rather than
// too close to zero), from the position of its first significant digit.
bool TooLarge(const std::string& t) {
  const size_t e = t.find_first_of("eE");
  const std::string mant = t.substr(0, e);
  long long exp10 = 0;
  if (e != std::string::npos) {
    // Far beyond any float's range either way; the clamp keeps the sum from overflowing.
    std::string ex = t.substr(e + 1);
    // from_chars accepts a minus but no plus, so the exponent of "1e+400" has to lose its sign
    // first.
    if (!ex.empty() && ex[0] == '+') ex.erase(0, 1);
    long long v = 0;
    const auto r = std::from_chars(ex.data(), ex.data() + ex.size(), v);
    // from_chars leaves v untouched when the exponent itself does not fit, so the sign decides
    // which limit stands in for it.
    if (r.ec == std::errc::result_out_of_range) v = ex[0] == '-' ? -100000 : 100000;
    exp10 = std::clamp<long long>(v, -100000, 100000);
  }
  const size_t dot = mant.find('.');
  const std::string whole = mant.substr(0, dot);
  // Skips the minus and the leading zeros: in "-0012" the first significant digit is at index 3,
  // which leaves 5 - 3 = 2 digits before the point.
  const size_t firstWhole = whole.find_first_not_of("-0");
  // The sum tells how far the number reaches to the left of the point. "1e400" gives 1 + 400 =
  // 401, which is too large; "1e-400" gives -399, which is too small.
  if (firstWhole != std::string::npos) return static_cast<long long>(whole.size() - firstWhole) + exp10 > 0;
  const std::string frac = dot == std::string::npos ? std::string() : mant.substr(dot + 1);
  const size_t firstFrac = frac.find_first_not_of('0');
  if (firstFrac == std::string::npos) return false;  // zero
  // Zeros after the point count against the exponent: "0.001e400" gives -2 + 400 = 398, too large,
  // and "0.001e-400" gives -402, too small.
  return -static_cast<long long>(firstFrac) + exp10 > 0;
}

// Checks the form with NumberToken, then converts in the precision of T. The type sets the range:
// 1e39 overflows as a float but is an ordinary double.
template <typename T>
T ParseReal(std::string_view s) {
  const std::optional<std::string> t = NumberToken(s);
  if (!t) throw FileError("Type mismatch in settings file");
  T v{};
  const auto r = std::from_chars(t->data(), t->data() + t->size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    if (TooLarge(*t)) throw FileError("Overflow in settings file");
    // A value too close to zero is no error; it becomes zero and keeps its sign, so "-1e-400" is
    // read as -0.
    return (*t)[0] == '-' ? -T(0) : T(0);
  }
  if (r.ec != std::errc() || r.ptr != t->data() + t->size()) throw FileError("Type mismatch in settings file");
  return v;
}

template <typename T>
T RoundChecked(double v) {
  // Not a number would pass both range comparisons below, and casting it to an integer is
  // undefined, so it is refused here along with the infinities.
  if (!std::isfinite(v)) throw FileError("Overflow in settings file");
  const double r = model::RoundHalfEven(v);
  // The range is tested after rounding: for a 16-bit field 32767.4 is taken as 32767, while 32768
  // throws.
  if (r < static_cast<double>(std::numeric_limits<T>::min()) || r > static_cast<double>(std::numeric_limits<T>::max()))
    throw FileError("Overflow in settings file");
  return static_cast<T>(r);
}

// ---- guarded reads: a value is taken only while the file has not ended ----

void GI16(SettingsReader& in, int16_t& f) {
  // Only a missing value is forgiven. A line that is there but malformed still throws, as it does
  // in the other guarded reads.
  if (!in.Ended()) f = in.I16();
}
void GI32(SettingsReader& in, int32_t& f) {
  if (!in.Ended()) f = in.I32();
}
void GF32(SettingsReader& in, float& f) {
  if (!in.Ended()) f = in.F32();
}
void GF64(SettingsReader& in, double& f) {
  if (!in.Ended()) f = in.F64();
}
void GB(SettingsReader& in, Bool16& f) {
  if (!in.Ended()) f = in.Bool();
}
void GT(SettingsReader& in, std::string& f) {
  if (!in.Ended()) f = in.Text();
}

// ---- items ----

// The species slots that the file's blocks go to: 0 to N, those beyond slot 76 into a scratch
// record that is dropped.
template <typename Fn>
void ForEachFileSpecies(SimOptions& o, int n, Fn&& fn) {
  // Blocks beyond the table must still be read, or every later item would be taken from the wrong
  // line. They all share this one record, each overwriting the one before.
  SpeciesRecord surplus;
  // The value n is the last index and not a count: 4 means five blocks and -1 means none. With n =
  // 79, blocks 77, 78 and 79 go to the scratch record.
  for (int s = 0; s <= n; ++s) fn(s < kSpeciesSlots ? o.Specie[static_cast<size_t>(s)] : surplus);
}

// Keeps the species loops of the writer inside the table even when SpeciesCount is out of range.
int WrittenSpecies(const SimOptions& o) { return std::clamp<int>(o.SpeciesCount, 0, kSpeciesSlots); }

void WriteItems(SettingsWriter& out, const SimOptions& o, const ScriptTable& scripts) {
  const int count = WrittenSpecies(o);
  out.I16(kMarker);                                      // 1
  // The last index is written, so three species give 2 and none give -1, for which the reader's
  // loops do not run.
  out.I16(static_cast<int16_t>(count - 1));              // 2
  for (int s = 0; s < count; ++s) {                      // 3
    const SpeciesRecord& sp = o.Specie[static_cast<size_t>(s)];
    // The reader passes over these four lines without storing them, yet they must stay to keep the
    // block's length. The width and height that count follow after the species blocks.
    out.I32(o.FieldWidth);
    out.I32(o.FieldHeight);
    out.I16(0);
    out.I16(0);
    // Written again as the first of the fourteen below, and that second copy is the one that lasts
    // on reading.
    out.F32(sp.Mutables.Probs[0]);
    out.Text(sp.Path);
    out.I16(sp.Qty);
    out.Text(sp.Name);
    out.Bool(sp.Veg);
    out.Bool(sp.Fixed);
    out.I32(sp.Color);
    out.I16(sp.ColorIndex);
    out.I16(sp.StartNrg);
    // Elements 14 to 20 follow in item 59, among the values that a file may lack.
    for (int k = 0; k < kFileProbsItem3; ++k) out.F32(sp.Mutables.Probs[static_cast<size_t>(k)]);
    for (int k = 0; k < kFileSkinPoints; ++k) out.I16(sp.Skin[static_cast<size_t>(k)]);
  }
  out.Text(o.ReservedText);                              // 4
  out.I16(o.SpeciesCount);
  out.I16(o.FieldSize);
  out.I32(o.FieldWidth);
  out.I32(o.FieldHeight);
  out.I16(o.MaxPop);
  out.Bool(o.ReservedFlag);                              // 10
  out.Bool(o.DisableTies);
  out.I16(o.PopLimitMode);
  out.Bool(o.Toroid);
  out.I32(o.VegNrg);
  out.I16(o.MinVeg);
  out.F32(o.AcSetting);
  out.F32(o.Costs[model::StoresCost]);
  out.F32(o.Costs[model::ShotFormationCost]);
  out.F32(o.ExchangeFraction);
  out.I16(o.ExchangeFixedNrg);                           // 20
  out.Bool(o.ExchangeProp);
  out.F32(o.YGravity);
  out.F32(o.ZGravity);
  out.F32(o.Brownian);
  out.F32(o.BangEfficiency);
  out.F32(o.SfSetting);
  out.Text(o.AutoSimPath);
  out.I16(o.AutoSimMinutes);
  out.Text(o.AutoRobPath);
  out.I16(o.AutoRobMinutes);                             // 30
  out.F32(o.MutMultiplier);
  out.Bool(o.MutOscill);
  out.I32(o.CyclesHi);
  out.I32(o.CyclesLo);
  out.Text(o.DBName);
  out.Bool(o.DBEnable);
  out.Bool(o.DBExcludeVegs);
  out.Bool(o.PondMode);
  out.Bool(kFalse);                                      // 39: read into CorpseMode, item 41 replaces it
  out.I16(o.LightIntensity);                             // 40
  out.Bool(o.CorpseMode);
  out.F32(o.DecaySize);
  out.F32(o.Gradient);
  out.Bool(o.DayCycles);
  out.I16(o.DayPeriod);
  out.I16(o.DecayType);
  out.I16(o.DecayPeriod);
  out.F32(o.Costs[model::MovementCost]);
  out.Bool(o.F1Conditions);
  out.Bool(o.RestartSim);                                // 50
  WriteScripts(scripts, out);                            // 51
  out.Bool(o.RightLeft);
  out.Bool(o.TopDown);
  out.I16(o.RepopAmount);
  out.I16(o.RepopCooldown);
  out.Bool(o.ZeroMomentum);
  out.Bool(o.UseUserSeed);
  out.I32(o.UserSeedValue);
  for (int s = 0; s < count; ++s) {                      // 59
    const model::MutationRates& m = o.Specie[static_cast<size_t>(s)].Mutables;
    for (int k = 14; k <= 20; ++k) out.F32(m.Probs[static_cast<size_t>(k)]);
    out.Bool(m.MutEnabled);
  }
  out.I16(o.VegNrgType);                                 // 60
  out.F32(o.BodyNrgDist);
  out.F32(o.StaticCoef);
  out.F32(o.KineticCoef);
  out.Bool(o.PlanetEaters);
  out.F32(o.PlanetEatersG);
  out.F64(o.Viscosity);
  out.F64(o.Density);
  for (int s = 0; s < count; ++s) {                      // 68
    const model::MutationRates& m = o.Specie[static_cast<size_t>(s)].Mutables;
    out.I16(m.CopyErrorValuePct);
    out.I16(m.PointValuePct);
    for (int k = 0; k < model::kMutationTypes; ++k) {
      out.F32(m.Mean[static_cast<size_t>(k)]);
      out.F32(m.StdDev[static_cast<size_t>(k)]);
    }
  }
  // Repeats the three costs written singly above. On reading, this full run has the last word.
  for (float c : o.Costs) out.F32(c);                    // 69
  for (int s = 0; s < count; ++s) {                      // 70
    const SpeciesRecord& sp = o.Specie[static_cast<size_t>(s)];
    out.F32(sp.PosLeft);
    out.F32(sp.PosRight);
    out.F32(sp.PosTop);
    out.F32(sp.PosBottom);
  }
  out.F32(o.MaxVel);                                     // 71
  out.I16(o.WasteThreshold);
  out.I16(o.ChartInterval);
  out.I16(o.FluidSolid);
  out.I16(o.CostPreset);
  out.F32(o.Elasticity);
  // The copy that counts: the reader sets a default just before this item, so what it took from
  // item 71 never lasts.
  out.F32(o.MaxVel);                                     // 77
  out.Bool(o.DontDecayNrgShots);
  out.I32(o.SunUpThreshold);
  out.Bool(o.SunUp);                                     // 80
  out.I32(o.SunDownThreshold);
  out.Bool(o.SunDown);
  out.Bool(o.StripMutations);
  out.Bool(o.DeleteOldFiles);
  out.Bool(o.FixBotRadius);
  out.I16(o.ThresholdMode);                              // 86
}

// Why one attempt at reading a settings file came to an end.
enum class Attempt { Read, NotRead, ExitProgram, Failed };

// Steps 1 to 5 of a read on one path, with the failures that have their own message; every
// other failure is Failed, with what was wrong with which file in `why`, and then TmpOtps and
// the scripts are as they were.
Attempt ReadSettOnce(model::World& w, const std::string& path, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string folder = ExtractPath(path);
  // With ec given, a path that cannot be examined counts as no folder instead of throwing.
  if (!folder.empty() && !fs::is_directory(NativePath(w, folder), ec)) {
    if (w.Ask().Question(kNoSettingsFolder, platform::Buttons::OKCancel, "", platform::Icon::Question) == platform::Answer::OK) {
      // The folder made is "settings" under MainDir, whichever folder the path named, and the
      // attempt ends without reading.
      fs::create_directory(NativePath(w, w.MainDir + "\\settings"), ec);
      return Attempt::NotRead;
    }
    w.Ask().Message(kCannotContinue);
    return Attempt::ExitProgram;
  }
  const std::string native = NativePath(w, path);
  // Only lastexit.set may be missing with no more than a notice; any other path goes on to the
  // read below.
  if (!fs::exists(native, ec) && EndsWith(path, "lastexit.set")) {
    w.Ask().Message(kNoLastExit);
    return Attempt::NotRead;
  }
  std::string bytes;
  try {
    bytes = ReadWholeFile(native, kTextFileLimit);
  } catch (const FileError& e) {
    why = e.what();
    return Attempt::Failed;
  }
  // Starting from the current options means that a value the file lacks, and that has no default
  // of its own, stays as it is now. A failure half way only spoils the copies.
  SimOptions o = w.TmpOtps;
  ScriptTable scripts = w.scripts.ScriptArray;
  Attempt result = Attempt::Read;
  SettingsReader in(std::move(bytes));
  try {
    // Tested ahead of the marker, because the inner catch would turn the reader's past-end error
    // into the message about an incompatible file.
    if (in.Ended()) throw FileError("The file is empty");  // not even the first item
    bool marker = false;
    try {
      marker = in.I16() == kMarker;
    } catch (const FileError&) {
      marker = false;  // a first line that is no number is no marker either
    }
    if (marker) {
      // Without this, slots beyond the species in the file would still carry the names of the
      // species held before.
      ClearSpeciesNames(o);
      ReadSettFromFile(in, o, scripts, w.Ask());
    } else if (EndsWith(path, "lastexit.set")) {
      w.Ask().Message(kIncompatibleLastExit);
      result = Attempt::NotRead;
    } else if (EndsWith(path, "default.set")) {
      w.Ask().Message(kIncompatibleDefault);
      result = Attempt::NotRead;
    } else {
      w.Ask().Message(kIncompatible);
      result = Attempt::NotRead;
    }
  } catch (const FileError& e) {
    const std::string line = std::to_string(in.LinesRead());
    // A missing value is reported after the last line taken, a bad one in its own line, since
    // NextValue counts a line before its text is parsed. When no line was taken, no place is
    // given.
    const std::string where = in.PastEnd() ? " after line " + line : in.LinesRead() > 0 ? " in line " + line : "";
    why = FileError(e.Problem() + where, native).what();
    return Attempt::Failed;
  }
  // Exactly 500000 is replaced, and only for default.set; in another file the same number stands.
  if (EndsWith(path, "default.set") && o.VegNrg == 500000) o.VegNrg = 50;
  // Nothing after this point throws a FileError, so options and scripts are replaced together or
  // not at all.
  w.TmpOtps = std::move(o);
  w.scripts.ScriptArray = scripts;
  return result;
}

}  // namespace

// ---- writer ----

void SettingsWriter::Line(std::string_view s) {
  data_ += s;
  data_ += "\r\n";
}

void SettingsWriter::Int(int64_t v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  Line(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

void SettingsWriter::F32(float v) {
  char buf[64];
  // Without a precision, to_chars gives the shortest text that reads back as the same float, with
  // a point whatever the locale. The float overload matters: 0.1f comes out as 0.1, where its
  // value as a double would need many more digits.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  Line(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

void SettingsWriter::F64(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  Line(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

void SettingsWriter::Text(std::string_view s) {
  std::string q = "\"";
  for (char c : s)
    if (c != '"' && c != '\r' && c != '\n') q += c;
  q += '"';
  Line(q);
}

// ---- reader ----

SettingsReader::SettingsReader(std::string bytes) : data_(std::move(bytes)) {
  // Marks the place after the last character that is not blank, so blank lines at the end do not
  // count as further values. An empty text is written as two quotes and therefore does count.
  end_ = data_.size();
  while (end_ > 0 && IsBlank(data_[end_ - 1])) --end_;
}

bool SettingsReader::Ended() const { return pos_ >= end_; }

std::string_view SettingsReader::NextValue() {
  if (Ended()) {
    pastEnd_ = true;
    throw FileError("Input past end of file");
  }
  ++lines_;
  const size_t nl = data_.find('\n', pos_);
  // The last line may lack its line feed; it then runs to the end of the data.
  const size_t end = nl == std::string::npos ? data_.size() : nl;
  std::string_view line(data_.data() + pos_, end - pos_);
  pos_ = nl == std::string::npos ? data_.size() : nl + 1;
  // A blank line between others is a value too: Text gives an empty string for it, while a number
  // read throws a type mismatch.
  return Trim(line);
}

double SettingsReader::Number() { return ParseReal<double>(NextValue()); }

// Goes through a double, so an integer may be written with a point or an exponent: "1.2e3" gives
// 1200.
int16_t SettingsReader::I16() { return RoundChecked<int16_t>(Number()); }

int32_t SettingsReader::I32() { return RoundChecked<int32_t>(Number()); }

// Parsed directly as a float, which avoids rounding twice and applies the float's own range.
float SettingsReader::F32() { return ParseReal<float>(NextValue()); }

double SettingsReader::F64() { return Number(); }

Bool16 SettingsReader::Bool() {
  const std::string_view v = NextValue();
  if (model::EqualIgnoringCase(v, "#TRUE#")) return kTrue;
  if (model::EqualIgnoringCase(v, "#FALSE#")) return kFalse;
  // Numbers are reduced to the two flag values, so 5 gives kTrue and not 5.
  return ParseReal<double>(v) != 0.0 ? kTrue : kFalse;
}

std::string SettingsReader::Text() {
  const std::string_view v = NextValue();
  // A text without an opening quote is taken whole, inner quotes included.
  if (v.empty() || v[0] != '"') return std::string(v);
  const size_t close = v.find('"', 1);
  // The content starts at 1, so close - 1 is its length: for "ab" the closing quote is at 3 and
  // two characters are taken. Whatever follows the closing quote is dropped, and without one the
  // rest of the line is used.
  return std::string(v.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

// ---- scripts ----

void WriteScripts(const ScriptTable& scripts, SettingsWriter& out) {
  for (int i = kFirstScript; i <= kLastScript; ++i) {
    const model::ScriptEntry& e = scripts[static_cast<size_t>(i)];
    out.Text(e.action);
    out.Text(e.condition);
    out.I16(e.number);
    out.Text(e.item);
  }
}

void ReadScripts(ScriptTable& scripts, SettingsReader& in) {
  for (int i = kFirstScript; i <= kLastScript; ++i) {
    model::ScriptEntry& e = scripts[static_cast<size_t>(i)];
    // Emptied first, so that a file ending among the scripts leaves blank entries and not parts of
    // the earlier ones.
    e = model::ScriptEntry{};
    GT(in, e.action);
    GT(in, e.condition);
    GI16(in, e.number);
    GT(in, e.item);
  }
}

// ---- the settings file ----

void ClearSpeciesNames(SimOptions& o) {
  for (SpeciesRecord& s : o.Specie) {
    // Stops at the first slot without a name, so slots in use are expected to follow one another
    // from 0.
    if (s.Name.empty()) break;
    s.Name.clear();
  }
}

std::string SettingsText(const SimOptions& o, const ScriptTable& scripts) {
  SettingsWriter out;
  WriteItems(out, o, scripts);
  return out.Data();
}

// Expects the marker line to be taken already. Writes into o and scripts as it goes, so a throw
// leaves them half read and the caller should pass copies.
void ReadSettFromFile(SettingsReader& in, SimOptions& o, ScriptTable& scripts, platform::Prompt& prompt) {
  // Kept for items 59, 68 and 70 as well, since each of those holds one block for every block of
  // item 3. SpeciesCount is read separately and does not steer these loops.
  const int n = in.I16();                                            // 2
  ForEachFileSpecies(o, n, [&](SpeciesRecord& sp) {                  // 3
    // The whole field is the default area. It is set here because item 70, which holds the real
    // one, may be absent.
    sp.PosTop = 0.0f;
    sp.PosLeft = 0.0f;
    sp.PosBottom = 1.0f;
    sp.PosRight = 1.0f;
    in.I32();  // the field width and height, and two zeros: not read into anything
    in.I32();
    in.I16();
    in.I16();
    sp.Mutables.Probs[0] = in.F32();
    sp.Path = in.Text();
    sp.Qty = in.I16();
    sp.Name = in.Text();
    sp.Veg = in.Bool();
    sp.Fixed = in.Bool();
    sp.Color = in.I32();
    sp.ColorIndex = in.I16();
    sp.StartNrg = in.I16();
    for (int k = 0; k < kFileProbsItem3; ++k) sp.Mutables.Probs[static_cast<size_t>(k)] = in.F32();
    for (int k = 0; k < kFileSkinPoints; ++k) sp.Skin[static_cast<size_t>(k)] = in.I16();
  });
  o.ReservedText = in.Text();                                        // 4
  // More than the table's 77 slots cannot be in use (the surplus blocks were dropped).
  o.SpeciesCount = static_cast<int16_t>(std::clamp<int>(in.I16(), 0, kSpeciesSlots));
  o.FieldSize = in.I16();
  o.FieldWidth = in.I32();
  o.FieldHeight = in.I32();
  o.MaxPop = in.I16();
  o.ReservedFlag = in.Bool();                                        // 10
  o.DisableTies = in.Bool();
  o.PopLimitMode = in.I16();
  o.Toroid = in.Bool();
  o.VegNrg = in.I32();
  o.MinVeg = in.I16();
  o.AcSetting = in.F32();
  o.Costs[model::StoresCost] = in.F32();
  o.Costs[model::ShotFormationCost] = in.F32();
  o.ExchangeFraction = in.F32();
  o.ExchangeFixedNrg = in.I16();                                     // 20
  o.ExchangeProp = in.Bool();
  o.YGravity = in.F32();
  o.ZGravity = in.F32();
  o.Brownian = in.F32();
  o.BangEfficiency = in.F32();
  o.SfSetting = in.F32();
  o.AutoSimPath = in.Text();
  o.AutoSimMinutes = in.I16();
  o.AutoRobPath = in.Text();
  o.AutoRobMinutes = in.I16();                                       // 30
  o.MutMultiplier = in.F32();
  o.MutOscill = in.Bool();
  o.CyclesHi = in.I32();
  o.CyclesLo = in.I32();
  o.DBName = in.Text();
  o.DBEnable = in.Bool();
  o.DBExcludeVegs = in.Bool();                                       // 37

  // From here on every value is read only while the file has not ended; a default, where a
  // missing value has one, is set just before the value is tried.
  GB(in, o.PondMode);
  // Items 39 and 41 fill the same field, so this value lasts only when the file ends before item
  // 41.
  GB(in, o.CorpseMode);                                              // 39
  GI16(in, o.LightIntensity);                                        // 40
  GB(in, o.CorpseMode);
  GF32(in, o.DecaySize);
  GF32(in, o.Gradient);
  GB(in, o.DayCycles);
  GI16(in, o.DayPeriod);
  GI16(in, o.DecayType);
  GI16(in, o.DecayPeriod);
  GF32(in, o.Costs[model::MovementCost]);
  GB(in, o.F1Conditions);
  GB(in, o.RestartSim);                                              // 50
  ReadScripts(scripts, in);                                          // 51
  GB(in, o.RightLeft);
  GB(in, o.TopDown);
  GI16(in, o.RepopAmount);
  GI16(in, o.RepopCooldown);
  GB(in, o.ZeroMomentum);
  GB(in, o.UseUserSeed);
  GI32(in, o.UserSeedValue);
  ForEachFileSpecies(o, n, [&](SpeciesRecord& sp) {                  // 59
    for (int k = 14; k <= 20; ++k) GF32(in, sp.Mutables.Probs[static_cast<size_t>(k)]);
    GB(in, sp.Mutables.MutEnabled);
  });
  GI16(in, o.VegNrgType);                                            // 60
  o.BodyNrgDist = 0.1f;
  GF32(in, o.BodyNrgDist);
  GF32(in, o.StaticCoef);
  GF32(in, o.KineticCoef);
  GB(in, o.PlanetEaters);
  GF32(in, o.PlanetEatersG);
  GF64(in, o.Viscosity);
  GF64(in, o.Density);
  ForEachFileSpecies(o, n, [&](SpeciesRecord& sp) {                  // 68
    GI16(in, sp.Mutables.CopyErrorValuePct);
    GI16(in, sp.Mutables.PointValuePct);
    for (int k = 0; k < model::kMutationTypes; ++k) {
      GF32(in, sp.Mutables.Mean[static_cast<size_t>(k)]);
      GF32(in, sp.Mutables.StdDev[static_cast<size_t>(k)]);
    }
  });
  // 69: a missing cost takes the last one read before it, 0 before the first.
  float cost = 0.0f;
  // If the file ends before this item, every cost becomes 0, including the three read singly
  // above. If it ends after the values 1, 2 and 5, the remaining costs are all 5.
  for (float& c : o.Costs) {
    GF32(in, cost);
    c = cost;
  }
  ForEachFileSpecies(o, n, [&](SpeciesRecord& sp) {                  // 70 (defaults set with item 3)
    GF32(in, sp.PosLeft);
    GF32(in, sp.PosRight);
    GF32(in, sp.PosTop);
    GF32(in, sp.PosBottom);
  });
  GF32(in, o.MaxVel);                                                // 71
  // From here on a missing value takes the default given and no longer the option held before the
  // read.
  o.WasteThreshold = -1;
  GI16(in, o.WasteThreshold);
  o.ChartInterval = 200;
  GI16(in, o.ChartInterval);
  o.FluidSolid = 2;
  GI16(in, o.FluidSolid);
  o.CostPreset = 2;
  GI16(in, o.CostPreset);
  o.Elasticity = 0.0f;
  GF32(in, o.Elasticity);
  o.MaxVel = 40.0f;                                                  // 77
  GF32(in, o.MaxVel);
  o.DontDecayNrgShots = kFalse;
  GB(in, o.DontDecayNrgShots);
  o.SunUpThreshold = 500000;
  GI32(in, o.SunUpThreshold);
  o.SunUp = kFalse;                                                  // 80
  GB(in, o.SunUp);
  o.SunDownThreshold = 1000000;
  GI32(in, o.SunDownThreshold);
  o.SunDown = kFalse;
  GB(in, o.SunDown);
  o.StripMutations = kFalse;
  GB(in, o.StripMutations);
  o.DeleteOldFiles = kFalse;
  GB(in, o.DeleteOldFiles);
  o.FixBotRadius = kFalse;
  GB(in, o.FixBotRadius);
  o.ThresholdMode = 0;                                               // 86
  GI16(in, o.ThresholdMode);

  // Lines left over mean that the file holds more items than are known here. What was read is
  // still used; the user is only told.
  if (!in.Ended()) prompt.Message(kNewerVersion);

  if (o.FieldWidth == 0) o.FieldWidth = 16000;
  if (o.FieldHeight == 0) o.FieldHeight = 12000;
  // A stored 0 becomes 60, whereas a missing line has already been given 40 above.
  if (o.MaxVel == 0.0f) o.MaxVel = 60.0f;
  // Also takes effect for a file that ends before item 69, since its costs were all set to 0.
  if (o.Costs[model::DynamicCostSensitivity] == 0.0f) o.Costs[model::DynamicCostSensitivity] = 50.0f;
  if (o.ChartInterval == 0) o.ChartInterval = 200;
  // The point in the day is not stored, so settings that have been read start at count 0 in
  // daylight.
  o.DayCounter = 0;
  o.Daytime = kTrue;
}

bool savesett(model::World& w, const std::string& path) {
  try {
    // The whole text is built in memory first, so the file step receives finished content.
    SaveFileAtomically(NativePath(w, path), SettingsText(w.TmpOtps, w.scripts.ScriptArray));
    return true;
  } catch (const FileError&) {
    w.Ask().Message(kSaveFailed);
    return false;
  }
}

// Only a failed attempt goes round again, each time with a warning and a file dialog; the other
// results end the loop at once. There is no limit on the rounds: the user leaves by cancelling,
// which counts as NotRead.
SettingsRead ReadSett(model::World& w, const std::string& path) {
  std::string current = path;
  for (;;) {
    std::string why;
    switch (ReadSettOnce(w, current, why)) {
      case Attempt::Read: return SettingsRead::Read;
      case Attempt::NotRead: return SettingsRead::NotRead;
      case Attempt::ExitProgram: return SettingsRead::ExitProgram;
      case Attempt::Failed: break;
    }
    // The warning says which file and what is wrong with it after its own words.
    w.Ask().Message(w.ResText.Text(kCannotLocate) + ".  " + why + ".", w.ResText.Text(kWarningTitle));
    // The dialog starts with the path as its file name (a file given as the starting folder
    // is selected in it).
    const std::optional<std::string> chosen = w.Ask().OpenFile("", current, std::string(kSettingsFilter));
    if (!chosen || chosen->empty()) return SettingsRead::NotRead;
    current = *chosen;
  }
}

bool SaveSettings_Click(model::World& w) {
  const std::optional<std::string> name =
      w.Ask().SaveFile("Save settings", w.MainDir + "\\settings", std::string(kSettingsFilter), "");
  // False stands for a cancelled dialog as well as for a failed save; in the second case savesett
  // has already shown its message.
  if (!name || name->empty()) return false;
  return savesett(w, *name);
}

std::optional<SettingsRead> LoadSettings_Click(model::World& w) {
  const std::optional<std::string> name =
      w.Ask().OpenFile("Load settings", w.MainDir + "\\settings", std::string(kSettingsFilter));
  // An empty optional means that no file was chosen, which sets it apart from NotRead, the result
  // of an attempt that took nothing.
  if (!name || name->empty()) return std::nullopt;
  return ReadSett(w, *name);
}

}  // namespace storage
