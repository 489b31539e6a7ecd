/*
 * Applies one action to a whole organism. Each routine checks the slot, has ListOrganismMembers
 * fill a list that starts with the given robot, and walks it up to the first 0 or the full length;
 * the list is complete before a member is moved, killed or marked.
 */
#include "engine/organisms.h"

#include "engine/robot_table.h"
#include "model/numeric.h"
#include "model/spatial.h"
#include "model/world.h"

namespace engine {

namespace {

bool ValidSlot(int32_t n) { return n >= 1 && n < kRobotSlots; }

int32_t Sign(int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace

void MoveOrganism(World& w, int16_t robot, int32_t x, int32_t y) {
  if (!ValidSlot(robot)) return;
  ClusterList list{};
  list[0] = robot;
  ListOrganismMembers(w, list);

  int16_t nearest = robot;
  double best = 1e12;
  for (int i = 0; i < kMaxOrganismMembers && list[i] > 0; ++i) {
    const Robot& r = w.RobotArray[list[i]];
    const double dx = static_cast<double>(x) - r.pos.x;
    const double dy = static_cast<double>(y) - r.pos.y;
    const double d2 = dx * dx + dy * dy;
    if (d2 <= best) {  // on equal distances the later member wins
      best = d2;
      nearest = list[i];
    }
  }

  const Robot& c = w.RobotArray[nearest];
  // The offset is a whole number shared by the members, so their spacing stays. With x = 100 and
  // the nearest member at 40, dx is 100 - 40 - 1 = 59 and it lands on 99.
  const int64_t cx = RoundToInt32(c.pos.x);
  const int64_t cy = RoundToInt32(c.pos.y);
  const int64_t dx = x - cx - Sign(x - cx);
  const int64_t dy = y - cy - Sign(y - cy);
  const float fx = static_cast<float>(dx);
  const float fy = static_cast<float>(dy);
  for (int i = 0; i < kMaxOrganismMembers && list[i] > 0; ++i) {
    Robot& r = w.RobotArray[list[i]];
    r.pos.x += fx;
    r.pos.y += fy;
    SpatialMoved(w, list[i]);
  }
}

void KillOrganism(World& w, int16_t robot) {
  if (!ValidSlot(robot)) return;
  ClusterList list{};
  list[0] = robot;
  ListOrganismMembers(w, list);
  const Bool16 saved = w.nopoff;
  w.nopoff = kTrue;  // no death bursts
  for (int i = 0; i < kMaxOrganismMembers && list[i] > 0; ++i) {
    if (w.RobotArray[list[i]].exist != kFalse) KillRobot(w, list[i]);
  }
  // Restores the caller's setting instead of clearing it, since bursts may already have been off.
  w.nopoff = saved;
}

void SelectOrganism(World& w, int16_t robot) {
  if (!ValidSlot(robot)) return;
  ClusterList list{};
  list[0] = robot;
  ListOrganismMembers(w, list);
  for (int i = 0; i < kMaxOrganismMembers && list[i] > 0; ++i) {
    w.RobotArray[list[i]].highlight = kTrue;
  }
}

}  // namespace engine
