// Helpers of the tests of the whole program: stored paths of native ones and a small started
// simulation written to a file.
#pragma once

#include <QString>
#include <string>

#include "model/world.h"
#include "storage/paths.h"
#include "storage/sim_file.h"
#include "tests/forager_world.h"

namespace vztest {

inline std::string Stored(const QString& native) { return storage::StoredPath(native.toLocal8Bit().toStdString()); }

// Writes a small started simulation (six foragers and six vegetables on an 8000 x 6000 field,
// user seed 7) and returns its cycle counter.
inline int32_t WriteSimulation(const QString& nativePath) {
  model::World w;
  StartForagerWorld(w, 6, 6, 8000, 6000, 7);
  storage::SaveSimulation(w, Stored(nativePath));
  return w.SimOpts.TotalCycles;
}

}  // namespace vztest
