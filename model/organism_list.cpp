#include "model/organism_list.h"

#include "model/world.h"

namespace model {

namespace {

bool ValidSlot(int32_t n) { return n >= 1 && n < kRobotSlots; }

// Puts p at the first free position unless it is listed already. Once the scan has passed
// position 49, position 50 is cleared, so a candidate beyond the cap lands there and the
// next one overwrites it.
void AddCandidate(ClusterList& list, int16_t p) {
  for (int j = 0; j <= kMaxOrganismMembers; ++j) {
    if (list[j] == 0) {
      list[j] = p;
      return;
    }
    if (list[j] == p) return;
    if (j == kMaxOrganismMembers - 1) list[kMaxOrganismMembers] = 0;
  }
}

}  // namespace

void ListOrganismMembers(World& w, ClusterList& list) {
  for (int i = 1; i <= kMaxOrganismMembers; ++i) list[i] = 0;
  for (int i = 0; i <= kMaxOrganismMembers; ++i) {
    const int16_t m = list[i];
    if (m < 1) break;
    if (!ValidSlot(m)) continue;
    const Robot& r = w.RobotArray[m];
    if (r.multibot == kFalse) continue;
    for (int k = 1; k < kTieSlots; ++k) {
      const int16_t p = r.ties[k].partner;
      if (p <= 0) break;
      if (ValidSlot(p)) AddCandidate(list, p);
    }
  }
  list[kMaxOrganismMembers] = 0;
}

}  // namespace model
