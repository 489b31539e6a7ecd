// A small started simulation of the sample robots, for the tests of the program around the
// engine: foragers and, when asked for, sunflower vegetables, placed anywhere on the field,
// with a user seed so that it starts the same way every time.
#pragma once

#include <string>

#include "engine/sim_control.h"
#include "model/settings.h"
#include "model/world.h"
#include "storage/paths.h"

namespace vztest {

inline void StartForagerWorld(model::World& w, int16_t foragers, int16_t vegetables, int32_t fieldWidth,
                              int32_t fieldHeight, int32_t seed) {
  engine::PrepareFieldWindow(w);
  model::SetStartupDefaults(w.SimOpts);
  w.SimOpts.FieldWidth = fieldWidth;
  w.SimOpts.FieldHeight = fieldHeight;
  w.SimOpts.UseUserSeed = model::kTrue;
  w.SimOpts.UserSeedValue = seed;
  const char* names[] = {"Forager.txt", "Sunflower.txt"};
  const int16_t counts[] = {foragers, vegetables};
  w.SimOpts.SpeciesCount = vegetables > 0 ? 2 : 1;
  for (int k = 0; k < w.SimOpts.SpeciesCount; ++k) {
    model::SpeciesRecord& s = w.SimOpts.Specie[k];
    s.Path = storage::StoredPath(std::string(VZ_ASSETS) + "/robots");
    s.Name = names[k];
    s.Qty = counts[k];
    s.StartNrg = 3000;
    s.Veg = model::ToBool16(k == 1);
    s.Color = k == 0 ? 0x00A0FF : 0x20C020;
    s.PosLeft = 0.0f;
    s.PosTop = 0.0f;
    s.PosRight = 1.0f;
    s.PosBottom = 1.0f;
  }
  engine::StartSimulation(w);
}

}  // namespace vztest
