// A world in a temporary program folder, for tests that start simulations from DNA files:
// questions go to a scripted prompt, the field window's settings are prepared, and the folder
// is removed at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "engine/sim_control.h"
#include "model/settings.h"
#include "model/world.h"
#include "platform/prompt.h"
#include "tests/temp_dir.h"

namespace vztest {

class SimulationFolder : public ::testing::Test {
 protected:
  explicit SimulationFolder(std::string prefix) : prefix_(std::move(prefix)) {}

  void SetUp() override {
    dir_ = MakeTempDir(prefix_);
    w_ = std::make_unique<model::World>();
    w_->prompt = &prompt_;
    w_->MainDir = Stored(dir_.string());
    engine::PrepareFieldWindow(*w_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // The start-up settings made live, with the generator seeded by `seed`.
  void UseStartupSettings(int32_t seed) {
    model::SetStartupDefaults(w_->TmpOtps);
    model::CopyWorkingToLive(*w_);
    w_->SimOpts.UseUserSeed = model::kTrue;
    w_->SimOpts.UserSeedValue = seed;
  }

  // A path in the stored form, with backslashes.
  static std::string Stored(std::string s) {
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  }

  // A new species of `qty` robots from DNA file `name` in `folder`, 3000 energy each, over the
  // whole field.
  model::SpeciesRecord& AddSpecies(const std::string& name, const std::string& folder, int qty) {
    model::SimOptions& o = w_->SimOpts;
    model::SpeciesRecord& s = o.Specie[static_cast<size_t>(o.SpeciesCount++)];
    s = model::SpeciesRecord{};
    s.Name = name;
    s.Path = Stored(folder);
    s.Qty = static_cast<int16_t>(qty);
    s.StartNrg = 3000;
    s.PosRight = 1.0f;
    s.PosBottom = 1.0f;
    s.Native = model::kTrue;
    return s;
  }

  std::filesystem::path dir_;
  platform::ScriptedPrompt prompt_;
  std::unique_ptr<model::World> w_;

 private:
  std::string prefix_;
};

}  // namespace vztest
