#include "engine/robot_table.h"

#include "engine/reproduction.h"
#include "engine/ties.h"
#include "model/random.h"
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

void popcontrol(World& w) {
  int32_t count = w.TotalRobots;
  while (count > w.SimOpts.MaxPop) {
    int16_t victim = 0;
    if (w.SimOpts.PopLimitMode == 1) victim = PickRandomRobot(w);
    if (w.SimOpts.PopLimitMode == 2) victim = PickOldestRobot(w);
    if (victim > 0) KillRobot(w, victim);
    // Without a victim nothing more can be killed.
    if (victim <= 0) break;
    --count;
  }
}

int16_t PickRandomRobot(World& w) {
  // Draws until a live robot is found; with none left, 0 (the draws would never end).
  bool any = false;
  for (int n = 1; n <= w.HighestRobotSlot; ++n) {
    if (w.RobotArray[n].exist != kFalse) {
      any = true;
      break;
    }
  }
  if (!any) return 0;
  for (;;) {
    const int32_t n = Random(w, 1, w.HighestRobotSlot);
    if (n >= 1 && n <= w.HighestRobotSlot && w.RobotArray[n].exist != kFalse)
      return static_cast<int16_t>(n);
  }
}

int16_t PickOldestRobot(World& w) {
  int16_t best = 0;
  int32_t bestAge = 0;
  for (int n = 1; n <= w.HighestRobotSlot; ++n) {
    const Robot& r = w.RobotArray[n];
    if (r.exist != kFalse && r.age > bestAge) {
      best = static_cast<int16_t>(n);
      bestAge = r.age;
    }
  }
  return best;
}

}  // namespace engine
