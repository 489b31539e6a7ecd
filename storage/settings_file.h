// Settings files (".set"): the working settings TmpOtps with its species table and the event
// scripts, as plain text with one value per line. The format grew by appending: everything
// after the first 37 items is read only while the file has not ended, missing values taking
// defaults, so older files still load; a file holding more than this reader knows loads as far
// as it goes, with a warning.
//
// Values: integers in decimal; floats with "." as decimal point, written with the fewest digits
// that read back to the same float (an exponent when shorter); booleans "#TRUE#" and "#FALSE#";
// texts between double quotes. Numbers are written and read the same under every locale.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/options_state.h"
#include "model/records.h"
#include "model/settings.h"
#include "platform/prompt.h"
#include "storage/model_names.h"

namespace storage {

using ScriptTable = std::array<model::ScriptEntry, model::kScriptEntries>;

// The values of a settings file, one line each, every line ended by CR LF.
class SettingsWriter {
 public:
  void I16(int16_t v) { Int(v); }
  void I32(int32_t v) { Int(v); }
  void F32(float v);
  void F64(double v);
  void Bool(model::Bool16 v) { Line(v != model::kFalse ? "#TRUE#" : "#FALSE#"); }
  // A text between double quotes; double quotes, CR and LF inside it are left out, since the
  // quoted form cannot carry them and the lines after it would shift.
  void Text(std::string_view s);

  const std::string& Data() const { return data_; }

 private:
  void Int(int64_t v);
  void Line(std::string_view s);
  std::string data_;
};

// Reads the values of a settings file line by line. Lines end in CR LF or a bare LF. The file
// has ended when nothing but blanks and line ends is left. A value that is missing (the file
// has ended), malformed or out of its type's range throws FileError.
class SettingsReader {
 public:
  explicit SettingsReader(std::string bytes);

  bool Ended() const;

  // Integers take any number (an exponent or a fraction is rounded half to even) that fits.
  int16_t I16();
  int32_t I32();
  float F32();
  double F64();
  // "#TRUE#", "#FALSE#" or a number, non-zero meaning True.
  model::Bool16 Bool();
  // The characters between the first double quote and the next; a line without a leading
  // quote is taken whole, without its surrounding blanks.
  std::string Text();
  // The number of the line the last value came from (1 for the first; 0 before any).
  size_t LinesRead() const { return lines_; }
  // Whether a value was asked for after the file had ended.
  bool PastEnd() const { return pastEnd_; }

 private:
  std::string_view NextValue();
  double Number();
  std::string data_;
  size_t pos_ = 0;
  size_t end_ = 0;  // one past the last character that is not a blank or a line end
  size_t lines_ = 0;
  bool pastEnd_ = false;
};

// The event scripts, entries 1 to 9 of the table, four lines each: action, condition, number,
// item (36 lines in all, free entries as "", "", 0, "").
void WriteScripts(const ScriptTable& scripts, SettingsWriter& out);
// Entries 1 to 9: each is cleared, then its action, condition, number and item are read, each
// only while the file has not ended.
void ReadScripts(ScriptTable& scripts, SettingsReader& in);

// Empties the species names of the record from slot 0 up to the first slot whose name is
// already empty.
void ClearSpeciesNames(model::SimOptions& o);

// The text of a settings file holding the record and the scripts (items 1 to 86).
std::string SettingsText(const model::SimOptions& o, const ScriptTable& scripts);

// Items 2 to 86 from the reader (item 1 has been read) into the record and the scripts, then
// the fix-ups: a zero field width, field height, speed limit, cost-controller sensitivity or
// chart interval takes its default, the day counter becomes 0 and it becomes day. Species
// blocks beyond slot 76 are read over and dropped; the species count is kept within 0..77. A
// file that has not ended after item 86 shows the newer-version message on `prompt`.
// FileError on a value that is missing before item 38, malformed or out of range; the record
// and the scripts then hold what was read so far.
void ReadSettFromFile(SettingsReader& in, model::SimOptions& o, ScriptTable& scripts, platform::Prompt& prompt);

// Writes TmpOtps and the event scripts to the settings file at the stored path, through a
// temporary file renamed over the old one. On failure shows "Unable to save settings: some
// error occurred", leaves any old file as it was and returns false.
bool savesett(model::World& w, const std::string& path);

enum class SettingsRead {
  Read,         // the file was read into TmpOtps (an older or newer file included)
  NotRead,      // TmpOtps kept its values (the message said why)
  ExitProgram,  // the settings folder was missing and the user refused to create it: the
                // program cannot continue (start-up's exitZB)
};

// Reads the settings file at the stored path into TmpOtps and the event scripts, with the
// messages of each failure: a first line other than -1, a missing folder (the question to
// create MainDir\settings), a missing "lastexit.set", and any other failure (the warning then
// names the file and what is wrong with it, and the open-file dialog offers another file, read
// the same way). A failure leaves TmpOtps and the
// scripts exactly as they were. Once the file was opened and read, or found incompatible, a
// path ending in "default.set" with a vegetable energy of 500000 in TmpOtps has it set to 50.
SettingsRead ReadSett(model::World& w, const std::string& path);

// The two buttons of the settings dialog. Save: the save-file dialog in MainDir\settings, then
// savesett; returns whether a file was written. Load: the open-file dialog there, then
// ReadSett; returns nothing when the dialog was cancelled. After a load the dialog itself lists
// the working copy's species, refills its species list and runs SettingsToControls, which takes
// the live cost multiplier and species table back into TmpOtps.
bool SaveSettings_Click(model::World& w);
std::optional<SettingsRead> LoadSettings_Click(model::World& w);

// The file-dialog filter of settings files.
inline constexpr std::string_view kSettingsFilter = "Settings file(*.set)|*.set";

}  // namespace storage
