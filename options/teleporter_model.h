// The teleporter dialog's rules: a new teleporter, or the properties of the selected one, made
// or rewritten in the live teleporter table when "OK" is clicked. The dialog is modeless and
// refills its controls each time it becomes the active window, so changes not yet confirmed
// are lost then.
//
// The folder box holds a path as the user types it (the system's own form, "/"); the record
// keeps it in the stored form. The dialog never creates a folder: for inbound and outbound
// teleporters a folder that does not exist yet is accepted with a warning, since the exchange
// simply finds nothing until it is there (a share mounted later works).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "options/dialog_controls.h"
#include "options/model_names.h"

namespace options {

class TeleporterModel {
 public:
  // The kinds by their option index.
  enum Kind { kInbound = 0, kOutbound = 1, kIntrasim = 2, kInternet = 3 };
  // The option buttons from top to bottom.
  static constexpr int kKindsTopToBottom[4] = {kIntrasim, kOutbound, kInbound, kInternet};
  // The window's height in twips: the properties mode also shows the statistics.
  static constexpr int kNewHeightTwips = 4230;
  static constexpr int kPropertiesHeightTwips = 6705;

  enum class Outcome { Written, Full, NoTeleporter };

  explicit TeleporterModel(World& w);

  // 0 makes a new teleporter, 1 edits the selected one; set by the opener before it shows the
  // dialog.
  int16_t teleporterFormMode = 0;

  // The dialog became the active window: the controls are filled for the mode.
  void Activate();
  // A click on a kind's option: that kind is chosen and the controls it uses are enabled.
  void OptionClicked(int kind);
  void SizeChanged(int value);
  // "OK": makes the teleporter or rewrites the selected one. "Could not create Teleporter."
  // when all slots are used; a missing inbound or outbound folder is reported and kept. With
  // the selected teleporter gone (the selection 0 or past the table) nothing is written.
  Outcome OK();

  // The record's path for the folder box, and the box's text for the record.
  std::string FolderText(const std::string& storedPath) const;
  static std::string StoredFolder(const std::string& boxText);
  // The warning for a folder that does not exist, or "" when it does.
  std::string MissingFolderWarning(const std::string& storedPath) const;

  std::string caption = "New Teleporter";
  int heightTwips = kNewHeightTwips;
  bool statisticsVisible = false;
  TextBox networkPath{"path", true};
  std::array<bool, 4> option{};  // chosen kind, by index
  CheckBox heterotrophs, veggies, corpses;
  bool pollingEnabled = true;  // the polling labels and boxes
  TextBox inboundCycle{"10", true}, riruPerPoll{"10", true}, backFlow{"10", true};
  CheckBox fixed;
  CheckBox respectShapes{false, false};  // shown and stored, never usable
  Slider size{100, 1000, 300, true};
  std::string numTeleported = "0";

 private:
  void SetSlider(int value);
  void ChooseFromRecord(int kind, bool on);

  World& w_;
};

}  // namespace options
