/*
 * Carries menu and toolbar choices into the world's fields, calling further code only where a grid
 * must be rebuilt or a slot deleted.
 */
#include "control/menu_commands.h"

#include "engine/forces.h"
#include "engine/obstacles.h"
#include "model/teleporter_slots.h"
#include "model/world.h"

namespace control {

EGridEntry SetEgridMenu(World& w, int16_t size) {
  switch (size) {
    case 2500: return EGridEntry::Small;
    case 10000: return EGridEntry::Large;
    case 5000: return EGridEntry::Medium;
    default:
      w.SimOpts.EGridSize = 5000;
      return EGridEntry::Medium;
  }
}

void SetEGridEnabled(World& w, bool enabled) { w.SimOpts.EGridEnabled = ToBool16(enabled); }

void ChooseEGridSize(World& w, int16_t size) {
  w.SimOpts.EGridSize = size;
  // The new size must be stored first, since the rebuild is handed only the world.
  engine::InitEGrid(w);
}

bool DeleteShape(World& w) {
  if (w.SelectedObstacle == 0) return false;
  engine::DeleteObstacle(w, w.SelectedObstacle);
  // Clearing the selection makes a second call return false instead of passing on the old number.
  w.SelectedObstacle = 0;
  return true;
}

bool DeleteSelectedTeleporter(World& w) {
  if (w.SelectedTeleporter == 0) return false;
  DeleteTeleporter(w, w.SelectedTeleporter);
  w.SelectedTeleporter = 0;
  return true;
}

void SetDontDecayNrgShots(World& w, bool on) {
  w.SimOpts.DontDecayNrgShots = ToBool16(on);
  // SaveAtShutdown skips its copy from live to working settings while the options dialog is
  // visible, so a change made only to the live record would miss that save.
  w.TmpOtps.DontDecayNrgShots = ToBool16(on);
}

void SetDisableTies(World& w, bool on) {
  w.SimOpts.DisableTies = ToBool16(on);
  w.TmpOtps.DisableTies = ToBool16(on);
}

void Play(World& w) {
  w.inspection.ConsoleTrace = kFalse;
  w.Active = kTrue;
}

void Stop(World& w) {
  w.inspection.ConsoleTrace = kFalse;
  w.Active = kFalse;
}

}  // namespace control
