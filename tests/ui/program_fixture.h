// Helpers of the tests of the whole program: stored paths of native ones and a small started
// simulation written to a file.
#pragma once

#include <QString>
#include <string>

#include "engine/sim_control.h"
#include "model/settings.h"
#include "model/world.h"
#include "storage/paths.h"
#include "storage/sim_file.h"

namespace vztest {

inline std::string Stored(const QString& native) { return storage::StoredPath(native.toLocal8Bit().toStdString()); }

// Writes a small started simulation (six foragers and six vegetables on an 8000 x 6000 field,
// user seed 7) and returns its cycle counter.
inline int32_t WriteSimulation(const QString& nativePath) {
  model::World w;
  model::SetStartupDefaults(w.SimOpts);
  w.SimOpts.FieldWidth = 8000;
  w.SimOpts.FieldHeight = 6000;
  w.SimOpts.UseUserSeed = model::kTrue;
  w.SimOpts.UserSeedValue = 7;
  w.SimOpts.SpeciesCount = 2;
  const char* names[] = {"Forager.txt", "Sunflower.txt"};
  for (int k = 0; k < 2; ++k) {
    model::SpeciesRecord& s = w.SimOpts.Specie[k];
    s.Path = Stored(QString(VZ_ASSETS) + "/robots");
    s.Name = names[k];
    s.Qty = 6;
    s.StartNrg = 3000;
    s.Veg = model::ToBool16(k == 1);
    s.Color = k == 0 ? 0x00A0FF : 0x20C020;
    s.PosLeft = 0.0f;
    s.PosTop = 0.0f;
    s.PosRight = 1.0f;
    s.PosBottom = 1.0f;
  }
  engine::PrepareFieldWindow(w);
  engine::StartSimulation(w);
  storage::SaveSimulation(w, Stored(nativePath));
  return w.SimOpts.TotalCycles;
}

}  // namespace vztest
