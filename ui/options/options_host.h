// The settings dialog's host in the desktop program: the field window's timers and driver and
// the main window's controls that the dialog's commits touch. Entries whose windows or
// controls do not exist yet do nothing (marked below).
#pragma once

#include "options/options_model.h"

namespace ui {

class Form1;
class MDIForm1;

class FieldOptionsHost : public options::OptionsHost {
 public:
  FieldOptionsHost(Form1& field, MDIForm1* main) : field_(field), main_(main) {}

  void StopSecTimer() override;
  void StartSecTimer() override;
  void StartTimer2() override;
  bool FieldWindowVisible() override;

  void FillSpeciesChooser(const std::vector<std::string>& entries) override;
  // The internet notice window: its timer stopped, hidden.
  void HideNetEvent() override;

  void HideVideoOffLabel() override;
  void RunBetweenCycles(std::function<void()> command) override;
  void RestartLoop() override;

 private:
  Form1& field_;
  MDIForm1* main_;
};

}  // namespace ui
