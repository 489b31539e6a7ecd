// Simulation control and simulation files as the front end uses them.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/world.h"

#include "engine/sim_control.h"

#if !__has_include("storage/sim_file.h")
namespace engine {
inline void ResumeLoadedSimulation(World& w) { w.Active = kTrue; }
}  // namespace engine
#endif

#if __has_include("storage/sim_file.h")
#include "storage/sim_file.h"
#else
namespace storage {
inline void SaveSimulation(engine::World&, const std::string&) { throw std::runtime_error("no storage"); }
inline void LoadSimulation(engine::World&, const std::string&) { throw std::runtime_error("no storage"); }
}  // namespace storage
#endif
