// The species list of the options dialog: the species table of the working settings
// (TmpOtps.Specie, 77 slots) with the list of names that shows it, entry i being slot i, and the
// commands that add, duplicate, delete and clear species and edit the selected one's starting
// properties. Qt-free: the tab's widgets show this state and call these commands.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/settings.h"
#include "options/model_names.h"
#include "options/placement.h"

namespace options {

inline constexpr std::string_view kNotValidBotFile = "ATTENTION!  NOT A VALID BOT FILE.";
inline constexpr std::string_view kAddSpeciesFilter = "Dna or organism file(*.txt;*.org)|*.txt;*.org";
inline constexpr std::string_view kDuplicateSpeciesFilter = "Dna file(*.txt)|*.txt";
inline constexpr std::string_view kOnlyNativeDuplicates =
    "Sorry, but you can only duplicate bots that originated in this simulation.";
inline constexpr std::string_view kSelectSpeciesFirst = "Please select a species.";
inline constexpr std::string_view kSpeciesListFull =
    "The species list is full: a simulation starts with at most 77 species.";

// ---- the colour list ----

enum ColourEntry : int16_t {
  kColourGreen = 0,
  kColourRed,
  kColourBlue,
  kColourYellow,
  kColourPurple,
  kColourCyan,
  kColourOrange,
  kColourPink,
  kColourRandom,
  kColourCustom,
};
constexpr int kColourEntries = 10;

// The names of the colour list in list order: "Green", "Red", ..., "Random", "Custom".
const std::array<std::string_view, kColourEntries>& ColourEntryNames();
// The stored colour of an entry with a fixed colour; nothing for "Random", "Custom" and
// positions outside the list.
std::optional<int32_t> FixedColour(int entry);

// ---- records ----

// The leading comment lines of the robot file at a stored path ("&#" allowed; an empty folder
// means the program's robots folder): every line from the first whose first character is "'"
// or "/", up to the first that is neither, without that character and each followed by CR LF.
// Nothing when the file cannot be opened or read.
std::optional<std::string> ReadCommentLines(const World& w, std::string path);
// The comment of a species from its robot file, or kNotValidBotFile when that cannot be read.
void ReadSpeciesComments(const World& w, const std::string& path, SpeciesRecord& s);

// A new random outline: for k = 0..3, distance 2k := Random(0, 60), angle 2k+1 := Random(0, 628).
void RandomizeSkin(World& w, SpeciesRecord& s);
// A new species' colour from three uniform draws r1, r2, r3: r1 * 65536 + r2 * 256 + r3, rounded.
// Red and green take any value; blue is 0 or 1.
int32_t NewSpeciesColour(World& w);
// The colour list's "Random": r1 + r2 * 256 + r3 * 65536, rounded; blue is 0 or 1 as well.
int32_t RandomListColour(World& w);

// The record of a new species for the robot file at a stored path, as "Add species" makes it:
// the whole field as placement, the file's name and folder (the program folder as "&#"), its
// comment, switches off, a random colour, the default mutation rates switched on, 5 robots of
// 3000 energy, native, and a random outline. The draws are the colour's three, then the
// outline's eight. Nothing (and no draw) when the file cannot be read.
std::optional<SpeciesRecord> NewSpeciesRecord(World& w, const std::string& path);

// Copies the starting properties of one species to another: the placement, vegetable flag,
// energy, quantity, fixed flag, colour-list position, the five switches and the mutation
// rates. The name, folder, comment, colour, outline, native flag and counters stay.
void CopyStartingProperties(const SpeciesRecord& from, SpeciesRecord& to);

// Placement fractions outside 0..1 repaired as a selection does: a left or top below 0 or above
// 1 becomes 0, a right or bottom above 1 or below 0 becomes 1. A right edge left of the left
// edge stays as it is.
void RepairPlacement(SpeciesRecord& s);

// ---- the tab ----

class SpeciesTabModel {
 public:
  enum class AddResult { Added, ListFull, Unreadable };
  // The species switches that a check box sets to its tick.
  enum class Switch { Veg, Fixed, DisableVision, DisableDNA, DisableMovementSysvars, DisableReproduction, VirusImmune };
  // Opens the colour picker on a colour; the colour taken, or nothing when it was closed
  // without taking one.
  using ColourPick = std::function<std::optional<int32_t>(int32_t colour)>;

  explicit SpeciesTabModel(World& w);


  // The names shown, entry i for slot i, in the bytes of the table.
  const std::vector<std::string>& SpecList() const { return list_; }
  // The selected list entry, -1 for none.
  int ListIndex() const { return listIndex_; }
  void SetListIndex(int index);
  bool IsFull() const { return list_.size() >= static_cast<size_t>(kSpeciesSlots); }
  bool FrameEnabled() const { return frameEnabled_; }

  // The slot the properties edit (the options dialog's CurrSpec), -1 for none.
  int16_t CurrSpec() const;
  // The working record of CurrSpec; nullptr while none is selected.
  SpeciesRecord* Current();

  // ---- operations the options dialog calls ----

  // Lists the working copy's species (slot 0 upward, up to the first empty name) and re-reads
  // each one's comment from its file.
  void datatolist();
  // Lists the names of slots 0 .. count - 1 (after "Load settings" has listed the file's
  // species), without touching the records.
  void FillSpecList(int count);
  // Appends a species for the robot file at a stored path in the slot after the listed ones.
  // Writes nothing when 77 species are listed or the file cannot be read. The species count is
  // the caller's.
  AddResult additem(const std::string& path);
  // Copies the starting properties of slot `from` to slot `to`.
  void duplitem(int16_t from, int16_t to);
  // What filling the dialog's controls does here: no species selected (CurrSpec -1), and the
  // properties disabled until one is.
  void ClearCurrent();

  // ---- the tab's controls ----

  // A species chosen in the list: enables the properties, selects slot `index` (nothing more
  // when it is below 0) and repairs its placement fractions. Returns whether a species is now
  // selected.
  bool Select(int index);
  // "Add species": the file dialog on the robots folder, then the species.
  void AddSpec_Click();
  // "Duplicate Species": a DNA file that takes the selected species' starting properties.
  void DuplicaButt_Click();
  // "Delete species": removes the selected entry; the species after it move down one slot.
  void DelSpec_Click();
  // "Delete all": empties the list and the names.
  void ClearSpec_Click();
  // The "Change" button of the outline: a new random outline for the selected species.
  void SkinChange_Click();
  // Typed quantity and energy: the value of the text, rounded into 16 bits.
  void SpecQty_Change(std::string_view text);
  void SpecNrg_Change(std::string_view text);
  // A switch's check box changed.
  void SwitchClicked(Switch which, bool checked);
  // "Disable Mutations" changed: mutations on exactly when it is not ticked.
  void MutEnabledCheck_Click(bool checked);
  // An entry of the colour list chosen; "Custom" asks `pick`.
  void SpecCol_Click(int entry, const ColourPick& pick);
  // A drop or a reset of the placement rectangle: the selected species takes the fractions.
  void SetPlacement(const PlacementFractions& f);

 private:
  SpeciesRecord& Slot(int k);
  bool FileDialogAndAdd(std::string_view filter);
  void Tell(std::string_view text);

  World& w_;
  std::vector<std::string> list_;
  int listIndex_ = -1;
  bool frameEnabled_ = true;
};

}  // namespace options
