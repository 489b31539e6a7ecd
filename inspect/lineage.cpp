#include "inspect/lineage.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "model/world.h"

namespace inspect {

namespace {

bool Live(const World& w, int i) { return w.RobotArray[static_cast<size_t>(i)].exist != kFalse; }

int Highest(const World& w) {
  const int h = w.HighestRobotSlot;
  const int last = static_cast<int>(w.RobotArray.size()) - 1;
  return h < last ? h : last;
}

bool ValidSlot(const World& w, int n) { return n >= 0 && static_cast<size_t>(n) < w.RobotArray.size(); }

// The live robots of slots 1..HighestRobotSlot by parent id, each parent's children in slot
// order, and the marks of the robots met by the current query.
class Family {
 public:
  explicit Family(const World& w) : w_(w), seen_(static_cast<size_t>(Highest(w) + 1) + 1, 0) {
    const int h = Highest(w);
    byParent_.reserve(static_cast<size_t>(h > 0 ? h : 0));
    for (int i = 1; i <= h; ++i) {
      if (Live(w, i)) byParent_.emplace_back(w.RobotArray[static_cast<size_t>(i)].par, static_cast<int16_t>(i));
    }
    std::sort(byParent_.begin(), byParent_.end());
  }

  // Starts a new query from slot `root`: nothing is met yet but the root.
  void Begin(int root) {
    if (++stamp_ == 0) {
      std::fill(seen_.begin(), seen_.end(), 0);
      stamp_ = 1;
    }
    Meet(root);
  }

  // The children of robot t, in slot order.
  std::pair<const std::pair<int32_t, int16_t>*, const std::pair<int32_t, int16_t>*> Children(int t) const {
    const int32_t id = w_.RobotArray[static_cast<size_t>(t)].uniqueId;
    auto lo = std::lower_bound(byParent_.begin(), byParent_.end(), std::make_pair(id, int16_t(-32768)));
    auto hi = std::upper_bound(byParent_.begin(), byParent_.end(), std::make_pair(id, int16_t(32767)));
    return {byParent_.data() + (lo - byParent_.begin()), byParent_.data() + (hi - byParent_.begin())};
  }

  // Whether slot i is met for the first time in this query (it is then marked met).
  bool Meet(int i) {
    if (i < 0 || static_cast<size_t>(i) >= seen_.size()) return true;
    uint32_t& s = seen_[static_cast<size_t>(i)];
    if (s == stamp_) return false;
    s = stamp_;
    return true;
  }

  const World& world() const { return w_; }

 private:
  const World& w_;
  std::vector<std::pair<int32_t, int16_t>> byParent_;
  std::vector<uint32_t> seen_;
  uint32_t stamp_ = 0;
};

int32_t CountDescendants(Family& f, int t, int32_t& disce) {
  if (disce >= 1000) return 0;
  int32_t sum = 0;
  auto [begin, end] = f.Children(t);
  for (auto* c = begin; c != end; ++c) {
    if (!f.Meet(c->second)) continue;
    ++sum;
    ++disce;
    sum += CountDescendants(f, c->second, disce);
  }
  return sum;
}

// Robots to mark and lines to draw, collected during a walk and applied afterwards.
struct ScoreOutput {
  std::vector<int16_t>* marked = nullptr;
  std::vector<FieldLine>* lines = nullptr;
};

void AddTreeLine(const World& w, int child, int parentSlot, std::vector<FieldLine>& lines) {
  const Robot& c = w.RobotArray[static_cast<size_t>(child)];
  const Robot& p = w.RobotArray[static_cast<size_t>(parentSlot)];
  const float mx = (c.pos.x + p.pos.x) / 2.0f;
  const float my = (c.pos.y + p.pos.y) / 2.0f;
  // The half at the robot with the greater unique id is white: normally the child's.
  const bool childWhite = c.uniqueId >= p.uniqueId;
  lines.push_back({c.pos.x, c.pos.y, mx, my, childWhite ? kTreeChildColor : kTreeParentColor});
  lines.push_back({mx, my, p.pos.x, p.pos.y, childWhite ? kTreeParentColor : kTreeChildColor});
}

double Score(Family& f, int r, int reclev, int maxrec, int16_t tipo, const ScoreOutput& out) {
  double sum = 0.0;
  auto [begin, end] = f.Children(r);
  for (auto* c = begin; c != end; ++c) {
    const int i = c->second;
    if (!f.Meet(i)) continue;
    if (reclev < maxrec) sum += Score(f, i, reclev + 1, maxrec, tipo, out);
    sum += InvestedEnergy(f.world(), static_cast<int16_t>(i));
    if (tipo == kScoreMark && out.marked != nullptr) out.marked->push_back(static_cast<int16_t>(i));
    if (tipo == kScoreLines && out.lines != nullptr) AddTreeLine(f.world(), i, r, *out.lines);
  }
  return sum;
}

}  // namespace

int16_t parent(const World& w, int16_t r) {
  if (!ValidSlot(w, r)) return 0;
  const int32_t par = w.RobotArray[static_cast<size_t>(r)].par;
  int16_t found = 0;
  const int h = Highest(w);
  for (int i = 1; i <= h; ++i) {
    if (Live(w, i) && w.RobotArray[static_cast<size_t>(i)].uniqueId == par) found = static_cast<int16_t>(i);
  }
  return found;
}

int16_t discendenti(const World& w, int16_t t, int16_t& disce) {
  if (!ValidSlot(w, t)) return 0;
  Family f(w);
  f.Begin(t);
  int32_t counter = disce;
  const int32_t sum = CountDescendants(f, t, counter);
  disce = static_cast<int16_t>(counter > 32767 ? 32767 : counter);
  return static_cast<int16_t>(sum > 32767 ? 32767 : sum);
}

double InvestedEnergy(const World&, int16_t) { return 1.0; }

double score(const World& w, int16_t r, int16_t reclev, int16_t maxrec) {
  if (!ValidSlot(w, r)) return 0.0;
  Family f(w);
  f.Begin(r);
  return Score(f, r, reclev, maxrec, kScoreCount, {});
}

double score(World& w, int16_t r, int16_t reclev, int16_t maxrec, int16_t tipo, FamilyDrawing* drawing) {
  if (!ValidSlot(w, r)) return 0.0;
  // The tree is drawn once: every nested call would draw the same tree again.
  if (tipo == kScoreFullTree && drawing != nullptr) PlotFamilyTree(w, r, *drawing);
  std::vector<int16_t> marked;
  ScoreOutput out;
  out.marked = &marked;
  out.lines = drawing != nullptr ? &drawing->lines : nullptr;
  Family f(w);
  f.Begin(r);
  const double sum = Score(f, r, reclev, maxrec, tipo, out);
  if (tipo == kScoreMark) {
    for (int16_t i : marked) w.RobotArray[static_cast<size_t>(i)].highlight = kTrue;
    if (drawing != nullptr) drawing->redrawRobots = true;
  }
  return sum;
}

void PlotFamilyTree(const World& w, int16_t r, FamilyDrawing& drawing) {
  if (!ValidSlot(w, r)) return;
  // The climb to the oldest living ancestor stops where the chain of parents comes back to a
  // robot already passed.
  std::unordered_map<int32_t, int16_t> slotOfId;
  const int h = Highest(w);
  for (int i = 1; i <= h; ++i) {
    if (Live(w, i)) slotOfId[w.RobotArray[static_cast<size_t>(i)].uniqueId] = static_cast<int16_t>(i);
  }
  std::vector<uint8_t> passed(static_cast<size_t>(h + 1) + 1, 0);
  int a = r;
  if (static_cast<size_t>(a) < passed.size()) passed[static_cast<size_t>(a)] = 1;
  for (;;) {
    auto it = slotOfId.find(w.RobotArray[static_cast<size_t>(a)].par);
    if (it == slotOfId.end()) break;
    const int p = it->second;
    if (passed[static_cast<size_t>(p)] != 0) break;
    passed[static_cast<size_t>(p)] = 1;
    a = p;
  }
  Family f(w);
  f.Begin(a);
  ScoreOutput out;
  out.lines = &drawing.lines;
  Score(f, a, 1, 1000, kScoreLines, out);
}

int16_t fittest(const World& w) {
  Family f(w);
  double best = 0.0;
  int16_t result = 0;
  const int h = Highest(w);
  for (int i = 1; i <= h; ++i) {
    const Robot& r = w.RobotArray[static_cast<size_t>(i)];
    if (r.exist == kFalse || r.veg != kFalse) continue;
    f.Begin(i);
    const double s = Score(f, i, 1, 2, kScoreCount, {});
    if (s >= best) {  // a tie goes to the later slot
      result = static_cast<int16_t>(i);
      best = s;
    }
  }
  return result;
}

void parentfocus(World& w) {
  const int h = Highest(w);
  for (int i = 1; i <= h; ++i) {
    if (!ValidSlot(w, w.SelectedRobot)) return;
    const int32_t par = w.RobotArray[static_cast<size_t>(w.SelectedRobot)].par;
    if (Live(w, i) && w.RobotArray[static_cast<size_t>(i)].uniqueId == par) w.SelectedRobot = static_cast<int16_t>(i);
  }
}

int16_t GenerationsOf(int16_t spinner) { return spinner <= 0 ? int16_t(1000) : spinner; }

}  // namespace inspect
