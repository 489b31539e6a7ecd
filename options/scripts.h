// The event scripts of the settings dialog: nine entries of a condition, a system variable and
// an action, added, deleted and listed here, saved in every settings file and never run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/options_state.h"
#include "options/model_names.h"

namespace platform {
class Prompt;
}

namespace options {

using ScriptTable = std::array<model::ScriptEntry, model::kScriptEntries>;

// The list line of slot i: i with a leading blank, then ":  If ", the condition, " Sysvar -- ",
// the item, " -- then " and the action.
std::string ScriptLine(int slot, const model::ScriptEntry& s);

// The lines of every used slot 1 to 9, in slot order.
std::vector<std::string> ListScripts(const ScriptTable& scripts);

// Adds a script in the first free slot from 1 to 9 and returns that slot. Refused with
// "Invalid entry" when the item reads "None", the action "Action" or the condition "Condition",
// and with "Maximum number of Scripts exceeded" when no slot is free; then 0.
int AddEventScript(ScriptTable& scripts, std::string_view condition, std::string_view item,
                   std::string_view action, platform::Prompt& prompt);

// Deletes the script of the selected list line (the slot digit after its leading blank), then
// closes the gap in one pass: a free slot takes the next slot's script, which keeps its stored
// number. Refused with "No Script selected" for an empty line or "Scripts"; returns whether a
// slot was cleared.
bool DeleteScript(ScriptTable& scripts, std::string_view selectedLine, platform::Prompt& prompt);

// The entries of the three script boxes, "None" first in each.
struct ScriptComboEntries {
  std::vector<std::string> conditions;
  std::vector<std::string> items;  // " " + the name of every system variable, in table order
  std::vector<std::string> actions;
};
ScriptComboEntries ScriptCombos(const model::World& w);

// The boxes' design texts, which adding refuses.
inline constexpr std::string_view kConditionDesignText = "Condition";
inline constexpr std::string_view kItemDesignText = "Item";
inline constexpr std::string_view kActionDesignText = "Action";

}  // namespace options
