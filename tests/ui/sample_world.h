// The settings of a small world of foragers and vegetables made of the sample robots, for the
// tests and the looking programs of the windows.
#pragma once

#include <cstdint>
#include <string>

#include "model/settings.h"
#include "model/world.h"

namespace vztest {

struct SampleWorld {
  int32_t width = 8000;
  int32_t height = 6000;
  int32_t seed = 7;
  int16_t foragers = 6;
  int16_t vegetables = 6;
};

// Start-up defaults, the field, the user seed and two species: "Forager.txt" and the vegetable
// "Sunflower.txt" from `robotsFolder` (stored form), placed over the whole field.
inline void SetUpSampleWorld(model::World& w, const std::string& robotsFolder, const SampleWorld& s = {}) {
  model::SetStartupDefaults(w.SimOpts);
  w.SimOpts.FieldWidth = s.width;
  w.SimOpts.FieldHeight = s.height;
  w.SimOpts.UseUserSeed = model::kTrue;
  w.SimOpts.UserSeedValue = s.seed;
  w.SimOpts.SpeciesCount = 2;
  const char* names[] = {"Forager.txt", "Sunflower.txt"};
  for (int k = 0; k < 2; ++k) {
    model::SpeciesRecord& r = w.SimOpts.Specie[k];
    r.Path = robotsFolder;
    r.Name = names[k];
    r.Qty = k == 0 ? s.foragers : s.vegetables;
    r.StartNrg = 3000;
    r.Veg = model::ToBool16(k == 1);
    r.Color = k == 0 ? 0x00A0FF : 0x20C020;
    r.PosLeft = 0.0f;
    r.PosTop = 0.0f;
    r.PosRight = 1.0f;
    r.PosBottom = 1.0f;
  }
}

}  // namespace vztest
