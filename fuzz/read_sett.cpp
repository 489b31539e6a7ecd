// Fuzzes the settings reader as start-up calls it: the file of the last exit (or a default or
// other settings file) read into the working settings, with its messages and fix-ups. A file
// that is read leaves settings the program can run with; one that is not changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "control/startup.h"
#include "fuzz/program_folder.h"
#include "model/settings.h"
#include "model/world.h"
#include "platform/prompt.h"
#include "storage/paths.h"
#include "storage/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::ScriptedPrompt* prompt = new platform::ScriptedPrompt();
  model::World* w = &fuzzing::TheWorld();
  w->prompt = prompt;
  if (size == 0) return 0;
  // The first byte picks the file's name: the readers of the last exit's and the default
  // settings have messages and fix-ups of their own.
  static const char* const kNames[] = {"lastexit.set", "default.set", "other.set"};
  const char* name = kNames[data[0] % 3];
  fuzzing::WriteFile(fuzzing::ProgramFolder() / "settings" / name, reinterpret_cast<const char*>(data + 1), size - 1);

  prompt->shown.clear();
  w->TmpOtps = model::SimOptions{};
  model::SetStartupDefaults(w->TmpOtps);
  w->scripts.ScriptArray = storage::ScriptTable{};
  const std::string before = storage::SettingsText(w->TmpOtps, w->scripts.ScriptArray);

  const storage::SettingsRead r = storage::ReadSett(*w, w->MainDir + "\\settings\\" + name);
  const model::SimOptions& o = w->TmpOtps;
  switch (r) {
    case storage::SettingsRead::Read:
      if (o.SpeciesCount < 0 || o.SpeciesCount > model::kSpeciesSlots) std::abort();
      if (o.FieldWidth == 0 || o.FieldHeight == 0 || o.MaxVel == 0.0f || o.ChartInterval == 0) std::abort();
      if (o.DayCounter != 0 || o.Daytime == model::kFalse) std::abort();
      break;
    case storage::SettingsRead::NotRead:
      // Refused, or incompatible: not one setting changed.
      if (storage::SettingsText(o, w->scripts.ScriptArray) != before) std::abort();
      break;
    case storage::SettingsRead::ExitProgram:
      std::abort();  // the settings folder is there
  }
  return 0;
}
