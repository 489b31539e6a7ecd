// A host for the settings dialog without a field or main window: it records the timers and
// the internet notice window, runs commands at once and starts no simulation.
#pragma once

#include "model/world.h"
#include "options/options_model.h"

class StandaloneOptionsHost : public options::OptionsHost {
 public:
  explicit StandaloneOptionsHost(model::World& w) : w_(w) {}
  bool secTimer = true;
  bool timer2 = false;
  bool fieldVisible = false;
  int netEventHidden = 0;
  void StopSecTimer() override { secTimer = false; }
  void StartSecTimer() override { secTimer = true; }
  void StartTimer2() override { timer2 = true; }
  bool FieldWindowVisible() override { return fieldVisible; }
  void FillSpeciesChooser(const std::vector<std::string>&) override {}
  void HideVideoOffLabel() override {}
  void RunBetweenCycles(std::function<void()> command) override { command(); }
  void RestartLoop() override { w_.restarts.RestartRequest = model::kFalse; }
  void HideNetEvent() override { ++netEventHidden; }

 private:
  model::World& w_;
};
