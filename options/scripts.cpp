/*
 * Keeps the table of event scripts and turns it into the text the dialog shows. A slot whose
 * number is 0 is free, and adding, listing and closing gaps all rely on that mark. The list line
 * is also the handle for deletion: ScriptLine writes the slot in front, and DeleteScript reads it
 * back from the selected line, so the two must agree on the format.
 */
#include "options/scripts.h"

#include "model/numeric.h"
#include "model/world.h"
#include "platform/prompt.h"

namespace options {

std::string ScriptLine(int slot, const model::ScriptEntry& s) {
  return model::NumberForm(slot) + ":  If " + s.condition + " Sysvar -- " + s.item + " -- then " + s.action;
}

std::vector<std::string> ListScripts(const ScriptTable& scripts) {
  std::vector<std::string> lines;
  for (int i = 1; i < model::kScriptEntries; ++i) {
    const model::ScriptEntry& s = scripts[static_cast<size_t>(i)];
    // Shows the position i and not the stored number, because the two can differ after a deletion
    // and DeleteScript looks up the position.
    if (s.number != 0) lines.push_back(ScriptLine(i, s));
  }
  return lines;
}

int AddEventScript(ScriptTable& scripts, std::string_view condition, std::string_view item,
                   std::string_view action, platform::Prompt& prompt) {
  // The item box is checked against its first entry, the other two against their design texts.
  if (item == "None" || action == kActionDesignText || condition == kConditionDesignText) {
    prompt.Message("Invalid entry");
    return 0;
  }
  for (int i = 1; i < model::kScriptEntries; ++i) {
    model::ScriptEntry& s = scripts[static_cast<size_t>(i)];
    if (s.number != 0) continue;
    s.condition = std::string(condition);
    s.item = std::string(item);
    s.action = std::string(action);
    // The loop starts at 1, so the stored number is nonzero and marks the slot as used.
    s.number = static_cast<int16_t>(i);
    return i;
  }
  prompt.Message("Maximum number of Scripts exceeded");
  return 0;
}

bool DeleteScript(ScriptTable& scripts, std::string_view selectedLine, platform::Prompt& prompt) {
  if (selectedLine.empty() || selectedLine == "Scripts") {
    prompt.Message("No Script selected");
    return false;
  }
  // The slot digit stands right after the line's leading blank.
  const std::string_view digit = selectedLine.size() >= 2 ? selectedLine.substr(1, 1) : std::string_view();
  const int k = static_cast<int>(model::ReadLenientNumber(digit));
  if (k >= 0 && k < model::kScriptEntries) scripts[static_cast<size_t>(k)] = model::ScriptEntry{};
  // The gap travels upward in one pass. With slots 1 to 3 used and 2 deleted, slot 2 takes script
  // 3, slot 3 becomes free and then takes the empty slot 4.
  for (int i = 1; i <= 8; ++i) {
    model::ScriptEntry& here = scripts[static_cast<size_t>(i)];
    model::ScriptEntry& next = scripts[static_cast<size_t>(i + 1)];
    if (here.number == 0) {
      here = next;
      next = model::ScriptEntry{};
    }
  }
  return true;
}

ScriptComboEntries ScriptCombos(const model::World& w) {
  ScriptComboEntries e;
  e.conditions = {"None", "Robot gains", "Robot loses", "Robot DNA contains", "Robot DNA doesn't contain"};
  e.actions = {"None", "Pause and highlight robot", "Kill robot", "Take Snapshot"};
  e.items = {"None"};
  // Entry 0 is skipped, and the first empty name ends the table.
  for (size_t i = 1; i < w.SysVars.size() && !w.SysVars[i].name.empty(); ++i) e.items.push_back(" " + w.SysVars[i].name);
  return e;
}

}  // namespace options
