// What the options dialog and its sub-dialogs keep between openings and the engine reads (their
// behaviour belongs to options/): the dialog's own switches, the event scripts, and the defaults
// of the shape, maze and teleporter dialogs. The values are those the program starts with.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/records.h"

namespace model {

// The options dialog (optionsform).
struct OptionsFormState {
  Bool16 Canc = kFalse;     // True after Cancel, False after OK or "Start new"
  int16_t CurrSpec = -1;    // working-settings species slot being edited, -1 for none
};

// One event script of the options dialog (entries 1 to 9 are used); stored in settings files,
// never run.
struct ScriptEntry {
  std::string action;
  std::string condition;
  int16_t number = 0;
  std::string item;
};
constexpr int kScriptEntries = 10;  // ScriptArray 0..9, entry 0 unused

struct ScriptState {
  std::array<ScriptEntry, kScriptEntries> ScriptArray{};
};

// The defaults the shape, maze and teleporter dialogs start from.
struct ShapeDialogState {
  float NewShapeWidth = 0.2f;   // random obstacle size as fractions of the field
  float NewShapeHeight = 0.2f;
  int16_t MazeCorridor = 500;
  int16_t MazeWall = 50;
  int16_t NewTeleporterSize = 0;  // 0 until the teleporter dialog has been opened
};

}  // namespace model
