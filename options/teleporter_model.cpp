/*
 * Fills a dialog's controls from a teleporter record and writes them back on confirmation.
 * Activate comes first and takes one of two paths by teleporterFormMode: starting values for a new
 * teleporter, or a copy of the selected record in World. Clicks on a kind pass through
 * OptionClicked and slider moves through SizeChanged, which change the controls and the pending
 * size but no record. OK then adds or finds the record, writes its fields from the controls and
 * may show a folder warning. Paths change between box form and stored form at each crossing.
 */
#include "options/teleporter_model.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "model/numeric.h"
#include "engine/teleporters.h"
#include "model/world.h"
#include "storage/paths.h"

namespace options {

namespace {


Bool16 Flag(bool on) { return on ? kTrue : kFalse; }

}  // namespace

TeleporterModel::TeleporterModel(World& w) : w_(w) {}

std::string TeleporterModel::FolderText(const std::string& storedPath) const {
  return storage::NativePath(w_, storedPath);
}

std::string TeleporterModel::StoredFolder(const std::string& boxText) {
  return storage::StoredPath(boxText);
}

std::string TeleporterModel::MissingFolderWarning(const std::string& storedPath) const {
  if (storedPath.empty()) {
    return "No folder is given: the teleporter exchanges no robots until it has one.";
  }
  // The error_code form does not throw on a failed lookup; a folder that cannot be examined is
  // reported like a missing one.
  std::error_code ec;
  if (std::filesystem::is_directory(storage::NativePath(w_, storedPath), ec)) return std::string();
  return "The folder \"" + FolderText(storedPath) +
         "\" does not exist. The teleporter keeps it and exchanges robots there once the folder "
         "exists; this dialog does not create it.";
}

// Goes through SizeChanged, so the slider and NewTeleporterSize move together: 1500 becomes 1000
// in both.
void TeleporterModel::SetSlider(int value) {
  size.value = size.Clamped(value);
  SizeChanged(size.value);
}

void TeleporterModel::SizeChanged(int value) {
  size.value = size.Clamped(value);
  w_.shapeDialogs.NewTeleporterSize = static_cast<int16_t>(size.value);
}

// Exactly one option is on afterwards; a kind outside 0 to 3 changes nothing. Outbound (1), for
// example, enables the path and the three robot boxes but not polling. Ticks stay as they are even
// on disabled boxes, and OK stores them all the same.
void TeleporterModel::OptionClicked(int kind) {
  if (kind < 0 || kind > 3) return;
  option = {};
  option[static_cast<size_t>(kind)] = true;
  networkPath.enabled = kind == kInbound || kind == kOutbound;
  const bool takes = kind != kInbound;
  heterotrophs.enabled = takes;
  veggies.enabled = takes;
  corpses.enabled = takes;
  pollingEnabled = kind == kInbound || kind == kInternet;
  inboundCycle.enabled = pollingEnabled;
  riruPerPoll.enabled = pollingEnabled;
}

// A cleared flag touches only its own option, so it cannot undo a kind chosen by an earlier call.
void TeleporterModel::ChooseFromRecord(int kind, bool on) {
  if (on) OptionClicked(kind);
  else option[static_cast<size_t>(kind)] = false;
}

void TeleporterModel::Activate() {
  if (teleporterFormMode == 0) {
    heightTwips = kNewHeightTwips;
    caption = "New Teleporter";
    statisticsVisible = false;
    SetSlider(300);
    w_.shapeDialogs.NewTeleporterSize = 300;
    fixed.checked = false;
    OptionClicked(kIntrasim);
    networkPath.enabled = false;  // its text stays as last typed
    heterotrophs.checked = true;
    veggies.checked = true;
    corpses.checked = true;
    respectShapes.checked = false;
    inboundCycle.text = "10";
    riruPerPoll.text = "10";
    return;
  }

  heightTwips = kPropertiesHeightTwips;
  caption = "Teleporter Properties";
  statisticsVisible = true;
  const int16_t r = w_.SelectedTeleporter;
  // Slot 0 never holds a teleporter: a selection that is gone shows an empty record.
  const bool live = r >= 1 && r <= w_.TeleporterCount && r <= kMaxTeleporters;
  const Teleporter& t = w_.TeleporterArray[live ? static_cast<size_t>(r) : 0];
  networkPath.text = FolderText(t.path);
  const double aspect = w_.SimOpts.FieldWidth != 0
                            ? static_cast<double>(w_.SimOpts.FieldHeight) / static_cast<double>(w_.SimOpts.FieldWidth)
                            : 1.0;
  // On a field 16000 wide and 12000 high the aspect is 0.75, so a stored width of 225 shows as
  // 300.
  const double shown = std::floor(static_cast<double>(t.width) / aspect);
  // A size beyond the slider's reach shows at its nearer end.
  SetSlider(shown >= size.min ? (shown <= size.max ? static_cast<int>(shown) : size.max) : size.min);
  fixed.checked = t.driftx == kFalse;
  ChooseFromRecord(kIntrasim, t.intrasim != kFalse);
  // Set before the remaining kinds, because OptionClicked for one of them decides the box's state
  // anew.
  networkPath.enabled = t.intrasim == kFalse;
  ChooseFromRecord(kOutbound, t.outbound != kFalse);
  ChooseFromRecord(kInbound, t.inbound != kFalse);
  ChooseFromRecord(kInternet, t.internet != kFalse);
  veggies.checked = t.teleportvegs != kFalse;
  corpses.checked = t.teleportcorpses != kFalse;
  heterotrophs.checked = t.teleportheterotrophs != kFalse;
  respectShapes.checked = t.respectshapes != kFalse;
  numTeleported = NumberForm(t.teleportedout);
  inboundCycle.text = std::to_string(t.pollperiod);
  riruPerPoll.text = std::to_string(t.botsperpoll);
}

TeleporterModel::Outcome TeleporterModel::OK() {
  int16_t k = -1;
  if (teleporterFormMode == 0) {
    k = engine::AddTeleporter(w_, Flag(option[kInbound]), Flag(option[kOutbound]),
                              static_cast<float>(w_.shapeDialogs.NewTeleporterSize), Flag(option[kInternet]));
    if (k < 0) {
      w_.Ask().Message("Could not create Teleporter.");
      return Outcome::Full;
    }
  } else {
    k = w_.SelectedTeleporter;
    // The selection is read again here, not remembered from Activate, as the table may have
    // changed while the dialog stood open.
    if (k < 1 || k > w_.TeleporterCount || k > kMaxTeleporters) return Outcome::NoTeleporter;
  }

  Teleporter& t = w_.TeleporterArray[static_cast<size_t>(k)];
  t.path = StoredFolder(networkPath.text);
  t.driftx = Flag(!fixed.checked);
  t.drifty = Flag(!fixed.checked);
  if (fixed.checked) t.velocity = Vector{};
  t.intrasim = Flag(option[kIntrasim]);
  t.inbound = Flag(option[kInbound]);
  t.outbound = Flag(option[kOutbound]);
  t.internet = Flag(option[kInternet]);
  t.teleportvegs = Flag(veggies.checked);
  t.teleportcorpses = Flag(corpses.checked);
  t.teleportheterotrophs = Flag(heterotrophs.checked);
  t.respectshapes = Flag(respectShapes.checked);
  engine::SetTeleporterSize(w_, k, static_cast<float>(size.value));
  t.pollperiod = TypedInt16(inboundCycle.text);
  t.botsperpoll = TypedInt16(riruPerPoll.text);
  // Restarts the countdown, so the period just entered counts in full.
  t.pollcountdown = t.pollperiod;

  // Checked after the record is written, so the warning holds nothing back.
  if (t.inbound != kFalse || t.outbound != kFalse) {
    const std::string warning = MissingFolderWarning(t.path);
    if (!warning.empty()) w_.Ask().Message(warning);
  }
  return Outcome::Written;
}

}  // namespace options
