// The robot information window's data: its value labels in number form, the texts of its DNA,
// memory and mutation-log panes, and the state of the window (which pane is open, the window's
// width) that outlives the widget.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "inspect/model_names.h"
#include "model/records.h"

namespace inspect {

// A value rounded to two decimals (halves to even) in number form: a leading blank when not
// negative, a point as the decimal sign, no trailing zeros and no zero before the point
// (0.25 gives " .25", -0.5 gives "-.5", 12 gives " 12").
std::string RoundedNumberForm(double v);

// The value labels of the window, in the order of the window's rows.
enum class InfoField {
  robfname,      // Species
  LastOwnLab,    // Coming from
  robnum,        // Robot array ID
  UniqueBotID,   // Unique ID
  robparent,     // Parent id
  robage,        // Age (cycles)
  robgener,      // Generation
  robson,        // Offspring
  robnrg,        // Energy
  robbody,       // Body
  robmass,       // Mass
  RadiusLabel,   // Radius
  VelocityLabel, // Velocity
  wasteval,      // Waste
  robvenom,      // Venom
  robshell,      // Shell
  robslime,      // Slime
  PoisonLabel,   // Poison
  VTimerLabel,   // Virus Timer
  robmutations,  // New mutations
  robover,       // Overall mutations
  totlenlab,     // DNA length
  robgene,       // Number of genes
};
constexpr int kInfoFieldCount = 23;

using InfoValues = std::array<std::string, kInfoFieldCount>;

// The texts of every value label for robot slot n (bytes as the robot holds them for the two
// names). A slot outside the table gives empty texts.
InfoValues InfoValuesOf(const World& w, int16_t n);

inline const std::string& Value(const InfoValues& v, InfoField f) { return v[static_cast<size_t>(f)]; }

// What a pane shows for a slot without a robot.
inline constexpr std::string_view kDeadRobotText = "This Robot is dead.  No DNA available.";
// What the memory refresh shows for a slot without a robot.
inline constexpr std::string_view kDeadMemoryText = "This robot is dead";

// The memory text of robot n: 100 lines "<n>:" followed by ten TAB-separated cells in number
// form, each line ended by CR LF; kDeadMemoryText when the slot holds no robot.
std::string GetRobMemoryString(const World& w, int16_t n);

// The robot's mutation log, or "No mutations" when it is empty.
std::string GetMutationLog(const World& w, int16_t n);

// The DNA listing with gene separators, as the DNA pane shows it.
std::string DnaListing(const World& w, int16_t n);

// The window's state. Widths are in twips.
struct InfoModel {
  enum class Pane { None, Dna, Memory, Mutations };

  static constexpr int32_t kNarrowWidth = 3255;
  static constexpr int32_t kWideWidth = 12645;
  static constexpr int32_t kDnaWidth = 6700;
  static constexpr int32_t kWidePaneWidth = 9050;
  static constexpr int32_t kWideFrameWidth = 12750;
  static constexpr int32_t kDesignedPaneWidth = 6555;
  static constexpr int32_t kDesignedFrameWidth = 6795;
  static constexpr std::string_view kMutDetailsCaption = "Mutations detail";
  static constexpr std::string_view kMutDetailsClosedCaption = "Mutation details->";

  Bool16 enlarged = kFalse;
  Bool16 showingMemory = kFalse;
  Pane pane = Pane::None;  // the pane last opened (its text may since have become the DNA)
  int32_t windowWidth = kNarrowWidth;
  int32_t dnatextWidth = kDesignedPaneWidth;
  int32_t frame2Width = kDesignedFrameWidth;
  bool memoryCheckVisible = true;
  std::string mutDetailsCaption{kMutDetailsCaption};
  std::string paneText;
  std::string descendants = "------";  // Label2, set by the "Descendants" button only
  int16_t robot = 0;                   // the slot last shown
  InfoValues values;
  // Grows by one whenever anything above changes, so a view knows when to refresh.
  uint64_t revision = 0;

  // Fills the value labels from robot n and, with the memory pane open, its memory text.
  void infoupdate(const World& w, int16_t n);
  // The buttons "Dna ->", "Memory ->", "Mutations detail" and "Close details", for the
  // selected robot.
  void OpenDnaPane(const World& w);
  void OpenMemoryPane(const World& w);
  void OpenMutationsPane(const World& w);
  void CloseDetails();
  // The DNA pane in its narrow form, for the selected robot.
  void ShowDna(const World& w);
  // With a pane open, its text becomes the selected robot's DNA (the flags stay).
  void RefreshDna(const World& w);
  // The "Descendants" button: the count of living descendants of the selected robot.
  void CountDescendants(const World& w);

 private:
  // One of the wide panes with its text.
  void OpenWide(Pane p, std::string text);
};

}  // namespace inspect
