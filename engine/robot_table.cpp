#include "engine/robot_table.h"

#include "engine/reproduction.h"
#include "engine/ties.h"
#include "model/world.h"
#include "storage/robot_database.h"

namespace engine {

void KillRobot(World& w, int16_t n) {
  if (n == -1) n = w.SelectedRobot;
  if (n < 1 || n >= kRobotSlots) return;
  Robot& r = w.RobotArray[n];
  // The dead slot keeps its values above a lowered HighestRobotSlot.
  if (n > w.HighestSlotEverUsed) w.HighestSlotEverUsed = n;

  if (w.SimOpts.DBEnable != kFalse && (r.veg == kFalse || w.SimOpts.DBExcludeVegs == kFalse)) {
    storage::AddDatabaseRecord(w, n);
  }

  if (n == w.HighestRobotSlot) {
    // Down to the next live slot, but not below 1 unless slot 1 itself dies.
    int h = n - 1;
    while (h > 1 && w.RobotArray[h].exist == kFalse) --h;
    w.HighestRobotSlot = static_cast<int16_t>(h);
  }

  r.fixed = kFalse;
  r.veg = kFalse;
  r.eyesRead = kFalse;
  r.NewMove = kFalse;
  r.son = 0;
  r.age = 0;
  r.lastown.clear();

  DeleteAllTies(w, n);
  r.exist = kFalse;
  SpatialRemoved(w, n);

  if (w.nopoff == kFalse) EmitDeathBurst(w, n);

  if (r.console != kNoConsole) w.Hooks().ConsoleTextOut(r.console, "Robot has died.");

  if (n == w.SelectedRobot) {
    w.SelectedRobot = 0;
    w.Hooks().DisableRobotsMenu();
  }

  // The held virus shot is freed only while it is still this robot's stored shot: after a
  // compaction or a reload the number may name another robot's shot.
  if (r.virusShot >= 1 && r.virusShot <= w.ShotArrayBound &&
      r.virusShot < static_cast<int64_t>(w.ShotArray.size())) {
    Shot& s = w.ShotArray[r.virusShot];
    if (s.exists != kFalse && s.stored != kFalse && s.shooter == n) {
      s.exists = kFalse;
      r.virusShot = 0;
    }
  }
}

}  // namespace engine
