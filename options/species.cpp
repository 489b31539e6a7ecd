/*
 * Builds species records from robot files and manages the working species table behind the options
 * dialog. The list of names runs parallel to the slots of TmpOtps.Specie, so commands that add or
 * remove entries must change both. Two selections exist: listIndex_ drives duplicating and
 * deleting, while CurrSpec decides which record the property commands edit. Select sets both, and
 * the property commands do nothing while CurrSpec names no slot. Adding runs from the file dialog
 * through additem to NewSpeciesRecord, and the species count is raised only after that succeeds.
 */
#include "options/species.h"

#include <string_view>

#include "dna/mutations.h"
#include "model/numeric.h"
#include "model/random.h"
#include "model/world.h"
#include "storage/binio.h"
#include "storage/paths.h"
#include "storage/settings_file.h"

namespace options {


namespace {

constexpr std::array<std::string_view, kColourEntries> kColourNames = {
    "Green", "Red", "Blue", "Yellow", "Purple", "Cyan", "Orange", "Pink", "Random", "Custom"};

// Stored colours of the entries with a fixed colour, in list order (red + 256 green + 65536 blue).
constexpr std::array<int32_t, 8> kFixedColours = {
    3983420,   // Green 60, 200, 60
    3947720,   // Red 200, 60, 60
    13122620,  // Blue 60, 60, 200
    3988700,   // Yellow 220, 220, 60
    11810966,  // Purple 150, 56, 180
    14995258,  // Cyan 58, 207, 228
    3970780,   // Orange 220, 150, 60
    13803730,  // Pink 210, 160, 210
};

}  // namespace

const std::array<std::string_view, kColourEntries>& ColourEntryNames() { return kColourNames; }

// The table covers only the first eight entries, so Random (8) and Custom (9) yield nothing, which
// SpecCol_Click uses to tell them apart.
std::optional<int32_t> FixedColour(int entry) {
  if (entry < 0 || entry >= static_cast<int>(kFixedColours.size())) return std::nullopt;
  return kFixedColours[static_cast<size_t>(entry)];
}

// Takes the path by value because AbsolutePath rewrites it in place. An empty string means a
// readable file without leading comments, which callers must keep apart from nothing, the
// unreadable file.
std::optional<std::string> ReadCommentLines(const World& w, std::string path) {
  storage::AbsolutePath(w, path);
  std::string text;
  try {
    // A robot file: one larger than any DNA file is none, whatever its first lines hold.
    text = storage::ReadWholeFile(storage::NativePath(w, path), storage::kDnaFileLimit);
  } catch (const storage::FileError&) {
    return std::nullopt;
  }
  std::string comment;
  for (size_t pos = 0; pos < text.size();) {
    const size_t nl = text.find('\n', pos);
    const size_t end = nl == std::string::npos ? text.size() : nl;
    std::string_view line(text.data() + pos, end - pos);
    pos = nl == std::string::npos ? text.size() : nl + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A blank line ends the comment block too, even if more comment lines follow it.
    if (line.empty() || (line[0] != '\'' && line[0] != '/')) break;
    comment.append(line.substr(1));
    comment += "\r\n";
  }
  return comment;
}

void ReadSpeciesComments(const World& w, const std::string& path, SpeciesRecord& s) {
  s.Comment = ReadCommentLines(w, path).value_or(std::string(kNotValidBotFile));
}

void RandomizeSkin(World& w, SpeciesRecord& s) {
  for (size_t k = 0; k < 4; ++k) {
    // Distance and angle are drawn alternately, pair by pair; two separate loops would assign the
    // same random sequence differently.
    s.Skin[2 * k] = static_cast<int16_t>(Random(w, 0, 60));
    s.Skin[2 * k + 1] = static_cast<int16_t>(Random(w, 0, 628));
  }
}

int32_t NewSpeciesColour(World& w) {
  // The draws are held in locals because C++ leaves the evaluation order of the operands of a sum
  // open. Draws of 0.5, 0.25 and 0.1 give 32768 + 64 + 0.1, rounded to 32832, which is red 64,
  // green 128, blue 0.
  const double r1 = NextUniform(w);
  const double r2 = NextUniform(w);
  const double r3 = NextUniform(w);
  return RoundToInt32(r1 * 65536.0 + r2 * 256.0 + r3);
}

int32_t RandomListColour(World& w) {
  const double r1 = NextUniform(w);
  const double r2 = NextUniform(w);
  const double r3 = NextUniform(w);
  // The weights run in the opposite order to NewSpeciesColour, so the same three draws generally
  // give another colour.
  return RoundToInt32(r1 + r2 * 256.0 + r3 * 65536.0);
}

std::optional<SpeciesRecord> NewSpeciesRecord(World& w, const std::string& path) {
  // The file is read before any random number is drawn, so a failed attempt leaves the random
  // sequence as it was.
  std::optional<std::string> comment = ReadCommentLines(w, path);
  if (!comment) return std::nullopt;
  SpeciesRecord s;
  s.PosTop = 0.0f;
  s.PosLeft = 0.0f;
  s.PosBottom = 1.0f;
  s.PosRight = 1.0f;
  s.Name = storage::ExtractName(path);
  s.Path = storage::ExtractPath(path);
  s.Comment = std::move(*comment);
  storage::RelativePath(w, s.Path);
  s.Veg = kFalse;
  s.DisableVision = kFalse;
  s.DisableDNA = kFalse;
  s.DisableMovementSysvars = kFalse;
  s.DisableReproduction = kFalse;
  s.VirusImmune = kFalse;
  s.Color = NewSpeciesColour(w);
  dna::SetDefaultMutationRates(s.Mutables);
  s.Mutables.MutEnabled = kTrue;
  s.Qty = 5;
  s.StartNrg = 3000;
  s.Native = kTrue;
  RandomizeSkin(w, s);
  return s;
}

void CopyStartingProperties(const SpeciesRecord& from, SpeciesRecord& to) {
  to.PosTop = from.PosTop;
  to.PosLeft = from.PosLeft;
  to.PosBottom = from.PosBottom;
  to.PosRight = from.PosRight;
  to.Veg = from.Veg;
  to.StartNrg = from.StartNrg;
  to.Qty = from.Qty;
  to.Fixed = from.Fixed;
  to.ColorIndex = from.ColorIndex;
  to.DisableVision = from.DisableVision;
  to.DisableMovementSysvars = from.DisableMovementSysvars;
  to.DisableDNA = from.DisableDNA;
  to.DisableReproduction = from.DisableReproduction;
  to.VirusImmune = from.VirusImmune;
  // The whole mutation record is copied, MutEnabled included, so the target also takes over
  // whether mutations are on.
  to.Mutables = from.Mutables;
}

// An edge outside the field moves to its own side of the field, whichever way it was out. A left
// of 1.5 becomes 0 and a right of -0.2 becomes 1, so a bad value widens the area instead of
// collapsing it.
void RepairPlacement(SpeciesRecord& s) {
  if (s.PosLeft < 0.0f) s.PosLeft = 0.0f;
  if (s.PosTop < 0.0f) s.PosTop = 0.0f;
  if (s.PosLeft > 1.0f) s.PosLeft = 0.0f;
  if (s.PosTop > 1.0f) s.PosTop = 0.0f;
  if (s.PosRight > 1.0f) s.PosRight = 1.0f;
  if (s.PosBottom > 1.0f) s.PosBottom = 1.0f;
  if (s.PosRight < 0.0f) s.PosRight = 1.0f;
  if (s.PosBottom < 0.0f) s.PosBottom = 1.0f;
}

// ---- the tab ----

SpeciesTabModel::SpeciesTabModel(World& w) : w_(w) {}

SpeciesRecord& SpeciesTabModel::Slot(int k) { return w_.TmpOtps.Specie[static_cast<size_t>(k)]; }

void SpeciesTabModel::SetListIndex(int index) {
  // Checked against the names listed, so the list must be filled before an entry can be selected;
  // an index beyond it counts as no selection.
  listIndex_ = index >= 0 && index < static_cast<int>(list_.size()) ? index : -1;
}

int16_t SpeciesTabModel::CurrSpec() const { return w_.optionsform.CurrSpec; }

// The common guard of the property commands. It checks the slot range, not the length of the list.
SpeciesRecord* SpeciesTabModel::Current() {
  const int16_t k = CurrSpec();
  if (k < 0 || k >= kSpeciesSlots) return nullptr;
  return &Slot(k);
}

void SpeciesTabModel::Tell(std::string_view text) { w_.Ask().Message(std::string(text)); }

void SpeciesTabModel::datatolist() {
  list_.clear();
  listIndex_ = -1;
  // The first empty name ends the list, so used slots must stay contiguous from 0 for entry i to
  // match slot i. The stored comment is replaced by what the file holds now, or by the notice for
  // an unreadable file.
  for (int k = 0; k < kSpeciesSlots && !Slot(k).Name.empty(); ++k) {
    SpeciesRecord& s = Slot(k);
    list_.push_back(s.Name);
    ReadSpeciesComments(w_, s.Path + "\\" + s.Name, s);
  }
}

void SpeciesTabModel::FillSpecList(int count) {
  list_.clear();
  listIndex_ = -1;
  // Keeps the loop inside the table. Unlike in datatolist, an empty name within the count does not
  // end the list.
  if (count > kSpeciesSlots) count = kSpeciesSlots;
  for (int k = 0; k < count; ++k) list_.push_back(Slot(k).Name);
}

SpeciesTabModel::AddResult SpeciesTabModel::additem(const std::string& path) {
  if (IsFull()) return AddResult::ListFull;
  std::optional<SpeciesRecord> s = NewSpeciesRecord(w_, path);
  if (!s) return AddResult::Unreadable;
  // The name is copied into the list before the record is moved away. After the append, size - 1
  // is the new slot, and the IsFull check above keeps it within the table.
  list_.push_back(s->Name);
  Slot(static_cast<int>(list_.size()) - 1) = std::move(*s);
  return AddResult::Added;
}

void SpeciesTabModel::duplitem(int16_t from, int16_t to) {
  if (from < 0 || from >= kSpeciesSlots || to < 0 || to >= kSpeciesSlots) return;
  CopyStartingProperties(Slot(from), Slot(to));
}

void SpeciesTabModel::ClearCurrent() {
  w_.optionsform.CurrSpec = -1;
  frameEnabled_ = false;
}

bool SpeciesTabModel::Select(int index) {
  frameEnabled_ = true;
  SetListIndex(index);
  // Taken from listIndex_ and not from the argument, so an index outside the list has already
  // become -1 and Current returns nullptr.
  w_.optionsform.CurrSpec = static_cast<int16_t>(listIndex_);
  SpeciesRecord* s = Current();
  if (s == nullptr) return false;
  RepairPlacement(*s);
  return true;
}

bool SpeciesTabModel::FileDialogAndAdd(std::string_view filter) {
  // Checked before the dialog opens, so that nobody picks a file that could not be added anyway.
  if (IsFull()) {
    Tell(kSpeciesListFull);
    return false;
  }
  const std::optional<std::string> path =
      w_.Ask().OpenFile(w_.ResText.Text(20010), w_.MainDir + "\\robots", std::string(filter));
  // No path or an empty one ends the command without a message, and nothing has changed.
  if (!path || path->empty()) return false;
  switch (additem(*path)) {
    case AddResult::Added: break;
    case AddResult::ListFull: Tell(kSpeciesListFull); return false;
    case AddResult::Unreadable:
      Tell("The robot file " + storage::ShownPath(w_, *path) + " cannot be read, so no species was added.");
      return false;
  }
  // additem leaves the count to its caller, so it is raised here, once the record is in its slot.
  int16_t& count = w_.TmpOtps.SpeciesCount;
  if (count < kSpeciesSlots) ++count;
  return true;
}

void SpeciesTabModel::AddSpec_Click() { FileDialogAndAdd(kAddSpeciesFilter); }

void SpeciesTabModel::DuplicaButt_Click() {
  // Remembered before the file dialog. Adding only appends, so this slot still holds the same
  // species afterwards, and the copy goes to the last entry.
  const int from = listIndex_;
  if (from < 0 || Slot(from).Native == kFalse) {
    Tell(kOnlyNativeDuplicates);
    return;
  }
  if (FileDialogAndAdd(kDuplicateSpeciesFilter))
    duplitem(static_cast<int16_t>(from), static_cast<int16_t>(list_.size() - 1));
}

void SpeciesTabModel::DelSpec_Click() {
  const int removed = listIndex_;
  if (removed < 0) return;
  list_.erase(list_.begin() + removed);
  listIndex_ = -1;
  const int n = static_cast<int>(list_.size());
  // n is the length after removal, so the loop also overwrites the former last slot. Deleting
  // entry 1 of 5 gives n = 4 and shifts slots 2 to 5 into 1 to 4. In a full table slot 76 has no
  // successor and gets a blank record.
  for (int i = removed; i <= n && i < kSpeciesSlots; ++i)
    Slot(i) = i + 1 < kSpeciesSlots ? Slot(i + 1) : SpeciesRecord{};
  int16_t& count = w_.TmpOtps.SpeciesCount;
  if (count > 0) --count;
  frameEnabled_ = false;
}

void SpeciesTabModel::ClearSpec_Click() {
  list_.clear();
  listIndex_ = -1;
  // Names are what datatolist goes by, so they have to be emptied along with the list, or the
  // species would be listed again.
  storage::ClearSpeciesNames(w_.TmpOtps);
  w_.TmpOtps.SpeciesCount = 0;
  frameEnabled_ = false;
}

void SpeciesTabModel::SkinChange_Click() {
  if (SpeciesRecord* s = Current()) RandomizeSkin(w_, *s);
}

void SpeciesTabModel::SpecQty_Change(std::string_view text) {
  if (SpeciesRecord* s = Current()) s->Qty = RoundToInt16(ReadLenientNumber(text));
}

void SpeciesTabModel::SpecNrg_Change(std::string_view text) {
  if (SpeciesRecord* s = Current()) s->StartNrg = RoundToInt16(ReadLenientNumber(text));
}

void SpeciesTabModel::SwitchClicked(Switch which, bool checked) {
  SpeciesRecord* s = Current();
  if (s == nullptr) return;
  const Bool16 v = ToBool16(checked);
  switch (which) {
    case Switch::Veg: s->Veg = v; break;
    case Switch::Fixed: s->Fixed = v; break;
    case Switch::DisableVision: s->DisableVision = v; break;
    case Switch::DisableDNA: s->DisableDNA = v; break;
    case Switch::DisableMovementSysvars: s->DisableMovementSysvars = v; break;
    case Switch::DisableReproduction: s->DisableReproduction = v; break;
    case Switch::VirusImmune: s->VirusImmune = v; break;
  }
}

void SpeciesTabModel::MutEnabledCheck_Click(bool checked) {
  if (SpeciesRecord* s = Current()) s->Mutables.MutEnabled = ToBool16(!checked);
}

void SpeciesTabModel::SpecCol_Click(int entry, const ColourPick& pick) {
  SpeciesRecord* s = Current();
  if (s == nullptr || entry < 0 || entry >= kColourEntries) return;
  if (const std::optional<int32_t> fixed = FixedColour(entry)) {
    s->Color = *fixed;
  } else if (entry == kColourRandom) {
    s->Color = RandomListColour(w_);
  } else {
    const int32_t old = s->Color;
    // An empty pick function is treated like a closed picker: the old colour stays. The list
    // position below is still set to Custom in that case.
    const std::optional<int32_t> picked = pick ? pick(old) : std::nullopt;
    s->Color = picked.value_or(old);
  }
  s->ColorIndex = static_cast<int16_t>(entry);
}

void SpeciesTabModel::SetPlacement(const PlacementFractions& f) {
  SpeciesRecord* s = Current();
  if (s == nullptr) return;
  // The fractions are stored as given; RepairPlacement runs only when a species is selected.
  s->PosLeft = f.PosLeft;
  s->PosTop = f.PosTop;
  s->PosRight = f.PosRight;
  s->PosBottom = f.PosBottom;
}

}  // namespace options
