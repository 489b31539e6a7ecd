// Fuzz target: the settings file reader, on one reused record and script table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/settings.h"
#include "platform/prompt.h"
#include "storage/binio.h"
#include "storage/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static model::SimOptions* record = new model::SimOptions();
  static storage::ScriptTable* scripts = new storage::ScriptTable();
  static platform::NullPrompt prompt;
  // The record outlives the call, so each input starts again from the start-up defaults instead of
  // what the last one read.
  model::SetStartupDefaults(*record);
  try {
    storage::SettingsReader in(std::string(reinterpret_cast<const char*>(data), size));
    // Only a leading -1 lets the body be read; any other value ends the input with the species
    // names still in place.
    if (in.I16() == -1) {
      storage::ClearSpeciesNames(*record);
      storage::ReadSettFromFile(in, *record, *scripts, prompt);
    }
  } catch (const storage::FileError&) {
  }
  return 0;
}
