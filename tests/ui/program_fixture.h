// Helpers of the tests of the whole program: stored paths of native ones and a small started
// simulation written to a file.
#pragma once

#include <QString>
#include <string>

#include "engine/sim_control.h"
#include "model/world.h"
#include "storage/paths.h"
#include "storage/sim_file.h"
#include "tests/ui/sample_world.h"

namespace vztest {

inline std::string Stored(const QString& native) { return storage::StoredPath(native.toLocal8Bit().toStdString()); }

// Writes a small started simulation (six foragers and six vegetables on an 8000 x 6000 field,
// user seed 7) and returns its cycle counter.
inline int32_t WriteSimulation(const QString& nativePath) {
  model::World w;
  SetUpSampleWorld(w, Stored(QString(VZ_ASSETS) + "/robots"));
  engine::PrepareFieldWindow(w);
  engine::StartSimulation(w);
  storage::SaveSimulation(w, Stored(nativePath));
  return w.SimOpts.TotalCycles;
}

}  // namespace vztest
