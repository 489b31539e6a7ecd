/*
 * Passes each request from the settings dialog on to the field window or the main window, and
 * keeps no state beyond the references to the two.
 */
#include "ui/options/options_host.h"

#include "ui/main/field_window.h"
#include "ui/main/host.h"
#include "ui/main/main_window.h"

namespace ui {

void FieldOptionsHost::HideNetEvent() { field_.host().netEvent().Dismiss(); }

void FieldOptionsHost::StopSecTimer() { field_.timers.SetSecTimerEnabled(false); }

void FieldOptionsHost::StartSecTimer() { field_.timers.SetSecTimerEnabled(true); }

void FieldOptionsHost::StartTimer2() { field_.timers.EnableTimer2(); }

bool FieldOptionsHost::FieldWindowVisible() { return field_.isVisible(); }

void FieldOptionsHost::FillSpeciesChooser(const std::vector<std::string>& entries) {
  // The main window may be null; the entries are then dropped and the caller is not told.
  if (main_ != nullptr) main_->FillSpeciesChooser(entries);
}

void FieldOptionsHost::HideVideoOffLabel() {
  if (main_ != nullptr) main_->HideVideoOffLabel();
}

void FieldOptionsHost::RunBetweenCycles(std::function<void()> command) { field_.RunBetweenCycles(std::move(command)); }

void FieldOptionsHost::RestartLoop() { field_.RestartLoop(); }

}  // namespace ui
