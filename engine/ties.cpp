/*
 * Makes, removes and works the ties between robots. A tie is stored twice, once in each robot's
 * list; the two ends name each other by robot and slot, and the passive flag marks the end that
 * did not make it. Each list is kept without gaps, so loops stop at the first slot without a
 * partner. UpdateTies runs a robot's tie commands in a fixed order: sharing, recount, deletion,
 * slot cells, then whatever the selected tie number addresses. It clears that number at the end,
 * so WriteTiedMemory, which needs it, has to run before it. Positive tieloc values belong to
 * WriteTiedMemory and negative ones to UpdateTies.
 */
#include "engine/ties.h"

#include <cmath>
#include <cstdlib>

#include "engine/motion.h"
#include "engine/substances.h"
#include "model/memory_map.h"
#include "model/numeric.h"
#include "model/random.h"

namespace engine {

namespace {

// RemoveEnd relies on the empty last slot: shifting it down is what clears slot 9.
constexpr int kUsableTieSlots = 9;  // slots 1..9; slot 10 stays empty
constexpr float kMaxAmount = 32000.0f;

inline bool IsSlot(int32_t n) { return n >= 1 && n < kRobotSlots; }

inline bool IsLive(const World& w, int32_t n) {
  return IsSlot(n) && w.RobotArray[static_cast<size_t>(n)].exist != kFalse;
}

// Looking at slot 1 is enough because the list has no gaps.
inline bool HasTies(const Robot& r) { return r.ties[1].partner > 0; }

inline float AtMost(float v, float hi) { return v > hi ? hi : v; }

float CentreDistance(const Robot& a, const Robot& b) {
  const float dx = b.pos.x - a.pos.x;
  const float dy = b.pos.y - a.pos.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Direction of the partner relative to the heading, folded into -pi .. pi.
float RelativeDirection(const Robot& a, const Robot& p) {
  return AngleDiff(NormaliseAngle(AngleTo(a.pos.x, a.pos.y, p.pos.x, p.pos.y)),
                   NormaliseAngle(a.aim));
}

// 10 when slots 1..9 are all taken.
int FirstFreeSlot(const Robot& r) {
  int i = 1;
  while (i < kTieSlots - 1 && r.ties[static_cast<size_t>(i)].partner > 0) ++i;
  return i;
}

// The slot of the other end of robot a's tie in slot k, or 0.
int16_t OtherEnd(World& w, int16_t a, int16_t k) {
  const Tie& t = w.RobotArray[a].ties[static_cast<size_t>(k)];
  if (!IsSlot(t.partner)) return 0;
  const Robot& p = w.RobotArray[t.partner];
  // partnerslot is only a hint. RemoveEnd moves ties down without telling their other ends, so a
  // tie recorded in slot 3 may now be in slot 2. The hint is used when it still points back at a;
  // otherwise the partner's list is searched.
  if (t.partnerslot >= 1 && t.partnerslot < kTieSlots &&
      p.ties[static_cast<size_t>(t.partnerslot)].partner == a) {
    return t.partnerslot;
  }
  for (int16_t j = 1; j < kTieSlots; ++j) {
    if (p.ties[static_cast<size_t>(j)].partner <= 0) break;
    if (p.ties[static_cast<size_t>(j)].partner == a) return j;
  }
  return 0;
}

// The end that made the tie: the only one the renderer draws, so flags go there.
Tie* MakerEnd(World& w, int16_t a, int16_t k) {
  Tie& t = w.RobotArray[a].ties[static_cast<size_t>(k)];
  if (t.passive == kFalse) return &t;
  const int16_t j = OtherEnd(w, a, k);
  // A passive end whose other half is gone has no maker's end, so callers must expect a null
  // result.
  if (j == 0) return nullptr;
  return &w.RobotArray[t.partner].ties[static_cast<size_t>(j)];
}

void SetCellRounded(Robot& r, int cell, float v) { r.mem[static_cast<size_t>(cell)] = RoundToInt16(v); }

// Removes the tie in slot i of robot r, keeping the list without gaps.
void RemoveEnd(Robot& r, int i) {
  r.numties -= 1.0f;
  r.mem[cells::kNumTies] = RoundToInt16(r.numties);
  // When the present tie is the one removed, the choice falls back to the tie before it, or to 0
  // for slot 1. This has to come before the shift, which overwrites slot i.
  if (r.mem[cells::kTiePres] == r.ties[static_cast<size_t>(i)].id) {
    r.mem[cells::kTiePres] = i == 1 ? 0 : r.ties[static_cast<size_t>(i - 1)].id;
  }
  for (int k = i; k < kTieSlots - 1; ++k) r.ties[static_cast<size_t>(k)] = r.ties[static_cast<size_t>(k + 1)];
  r.ties[kTieSlots - 1].partner = 0;
}

int FindEndTo(const Robot& r, int16_t other) {
  for (int i = 1; i <= kUsableTieSlots; ++i) {
    if (r.ties[static_cast<size_t>(i)].partner == other) return i;
  }
  return 0;
}

// The taker of energy or body meets a partner holding more poison than it can stomach.
void PoisonTaker(World& w, Robot& a, Robot& p, float t) {
  // A quarter of the requested amount is used: a grab of 40 costs the partner 10 poison and
  // poisons the taker for 10 more cycles. TooPoisonous has already made sure that the partner has
  // more than that.
  const float u = std::fabs(t) / 4.0f;
  a.poisonTime = AtMost(a.poisonTime + u, kMaxAmount);
  a.poisoned = kTrue;
  p.poison -= u;
  p.mem[cells::kPoison] = RoundToInt16(p.poison);
  const int16_t ploc = p.mem[cells::kPLoc];
  if (ploc < 1) {
    a.poisonLoc = static_cast<int16_t>(Random(w, 1, 1000));
  } else {
    // Brings a large location back into 1..1000: 1000 stays and 1001 becomes 1.
    a.poisonLoc = static_cast<int16_t>(((ploc - 1) % 1000) + 1);
  }
}

bool TooPoisonous(const Robot& a, const Robot& p, float t) {
  // Robots with the same FName can take from each other without being poisoned.
  return p.poison > std::fabs(t) / 4.0f && a.FName != p.FName;
}

void TransferEnergy(World& w, int16_t an, int16_t pn) {
  Robot& a = w.RobotArray[an];
  Robot& p = w.RobotArray[pn];
  // A positive value gives to the partner and a negative one takes from it. A robot in its first
  // cycle, or with energy or body below zero, moves nothing.
  float t = static_cast<float>(a.mem[cells::kTieVal]);
  if (a.body < 0.0f || a.nrg < 0.0f || a.age == 0) t = 0.0f;
  if (t > 0.0f && t > a.nrg) t = a.nrg;
  if (t > 1000.0f) t = 1000.0f;
  if (t < -3000.0f) t = -3000.0f;

  if (t > 0.0f) {
    // Giving 100 brings the partner 70 energy, 2.9 body and 1 waste. At ten energy to one body,
    // the rate StoreBody uses, this accounts for the full 100.
    p.nrg = AtMost(p.nrg + 0.7f * t, kMaxAmount);
    p.body = AtMost(p.body + 0.029f * t, kMaxAmount);
    p.waste += 0.01f * t;
    p.radius = FindRadius(w, p.body);
    // The grid keeps a copy of the radius, so a radius changed here has to be reported to it.
    SpatialMoved(w, pn);
    a.nrg -= t;
  } else if (t < 0.0f) {
    float m = -t;
    // A taker is held to a tenth of its own body, so a robot with 500 body takes at most 50,
    // whatever it asks for.
    if (m > a.body / 10.0f) m = a.body / 10.0f;
    if (m > p.nrg) m = p.nrg;
    if (m < 0.0f) m = 0.0f;  // a partner in debt has nothing to give
    // Tested after the limits, so the poison is measured against what would really be taken. On
    // poisoning the amount becomes 0 and the lines below move nothing.
    if (TooPoisonous(a, p, m)) {
      PoisonTaker(w, a, p, m);
      m = 0.0f;
    }
    p.nrg -= m;
    // m is never more than the partner's energy, so this holds only for a partner already in debt.
    // The dead flag keeps it from being counted as a second kill.
    if (p.nrg < 0.0f && p.dead == kFalse) {
      p.dead = kTrue;
      if (a.kills < 32000) a.kills += 1;
      a.mem[cells::kKills] = ClampToInt16(a.kills);  // shots may have counted past 32000
    }
    a.nrg = AtMost(a.nrg + 0.7f * m, kMaxAmount);
    a.body = AtMost(a.body + 0.029f * m, kMaxAmount);
    a.radius = FindRadius(w, a.body);
    SpatialMoved(w, an);
    a.waste += m / 100.0f;
  }
}

void TransferVenom(World& w, int16_t an, int16_t pn) {
  Robot& a = w.RobotArray[an];
  Robot& p = w.RobotArray[pn];
  int32_t t = a.mem[cells::kTieVal];
  if (t > 100) t = 100;
  const int32_t have = RoundToInt32(a.venom);
  if (t > have) t = have;
  if (t < -100) t = -100;
  // The limited value goes back into the cell, so the next tie with the same number starts from
  // it.
  a.mem[cells::kTieVal] = static_cast<int16_t>(t);

  if (t > 0) {
    // Times add up over several doses, while the forced cell and its value are replaced by the
    // latest dose.
    p.paralyzeTime += static_cast<float>(t);
    p.paralyzed = kTrue;
    int16_t& vloc = a.mem[cells::kVLoc];
    if (vloc > 999) vloc = 999;
    // Without a location from the giver, a random cell is paralysed.
    p.paralyzeLoc = vloc < 1 ? static_cast<int16_t>(Random(w, 1, 1000)) : vloc;
    p.paralyzeVal = a.mem[cells::kVenVal];
    a.venom -= static_cast<float>(t);
  } else if (t < 0) {
    const float m = static_cast<float>(-t);
    // A partner with no more than the amount asked for is emptied, so its venom does not go below
    // zero.
    if (m < p.venom) {
      p.venom -= m;
      a.venom += m;
    } else {
      a.venom += p.venom;
      p.venom = 0.0f;
    }
  }
  SetCellRounded(a, cells::kVenom, a.venom);
}

void TransferWaste(World& w, int16_t an, int16_t pn) {
  Robot& a = w.RobotArray[an];
  Robot& p = w.RobotArray[pn];
  int32_t t = a.mem[cells::kTieVal];
  if (t > 1000) t = 1000;
  const int32_t have = RoundToInt32(a.waste);
  if (t > have) t = have;
  if (t < -1000) t = -1000;
  a.mem[cells::kTieVal] = static_cast<int16_t>(t);

  if (t > 0) {
    const float m = static_cast<float>(t);
    p.waste += m;
    a.waste -= m;
    // Passing waste on leaves a trace: giving 500 adds 0.5 to the giver's permanent waste.
    a.pwaste += m / 1000.0f;
  } else if (t < 0) {
    const float m = static_cast<float>(-t);
    if (m < p.waste) {
      p.waste -= m;
      a.waste += m;
      p.pwaste += m / 10.0f;
    } else {
      a.waste += p.waste;
      p.pwaste += p.waste / 10.0f;
      p.waste = 0.0f;
    }
    p.pwaste += m;
  }
}

void TransferBody(World& w, int16_t an, int16_t pn) {
  Robot& a = w.RobotArray[an];
  Robot& p = w.RobotArray[pn];
  float t = static_cast<float>(a.mem[cells::kTieVal]);
  if (t > 0.0f && t > a.body) t = a.body;
  if (a.body < 0.0f || a.nrg < 0.0f || a.age == 0) t = 0.0f;
  if (t > 100.0f) t = 100.0f;
  if (t < -300.0f) t = -300.0f;

  if (t > 0.0f) {
    // The partner gains energy as well as body: 100 body given brings it 100 energy, 89 body and
    // 0.1 waste.
    p.nrg = AtMost(p.nrg + t, kMaxAmount);
    p.body = AtMost(p.body + 0.89f * t, kMaxAmount);
    p.waste += 0.001f * t;
    p.radius = FindRadius(w, p.body);
    SpatialMoved(w, pn);
    a.body -= t;
  } else if (t < 0.0f) {
    // Taken like energy: a request larger than a tenth of the taker's body is cut to it.
    float m = -t;
    if (m > a.body / 10.0f) m = a.body / 10.0f;
    if (m > p.body) m = p.body;
    if (m < 0.0f) m = 0.0f;
    if (TooPoisonous(a, p, m)) {
      PoisonTaker(w, a, p, m);
      m = 0.0f;
    }
    p.body -= m;
    a.nrg = AtMost(a.nrg + m, kMaxAmount);
    a.body = AtMost(a.body + 0.89f * m, kMaxAmount);
    a.waste += 0.001f * m;
    a.radius = FindRadius(w, a.body);
    SpatialMoved(w, an);
  }
}

// Selected tie number: `tienum`, else `tiepres`.
int16_t SelectedTie(const Robot& r) {
  return r.mem[cells::kTieNum] != 0 ? r.mem[cells::kTieNum] : r.mem[cells::kTiePres];
}

}  // namespace

int32_t LightenColour(int32_t colour) {
  // Unsigned, so that the shifts bring in zeros. The top byte is dropped.
  const uint32_t c = static_cast<uint32_t>(colour);
  int32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int32_t v = static_cast<int32_t>((c >> shift) & 255u);
    // Each channel moves halfway to 255: 55 becomes 155, and 255 stays.
    const int32_t l = RoundToInt32(static_cast<double>(v) + (255.0 - v) / 2.0);
    out |= l << shift;
  }
  return out;
}

void HandleTieCommand(World& w, int16_t a) {
  Robot& r = w.RobotArray[a];
  const int16_t port = r.mem[cells::kTie];
  if (port < 1) return;
  if (r.lastSeen > 0 && r.lastSeenKind == 0 && IsLive(w, r.lastSeen) &&
      w.SimOpts.DisableTies == kFalse) {
    const int16_t b = static_cast<int16_t>(r.lastSeen);
    const Robot& o = w.RobotArray[b];
    // The reach is longer than what MakeTie accepts. With radii of 60 and 60 the reach is 600, but
    // the length passed is 360 and MakeTie ties only up to 540, so a try at 550 makes no tie and
    // still costs energy.
    if (CentreDistance(r, o) <= r.radius + o.radius + 480.0f) {
      MakeTie(w, a, b, RoundToInt32(r.radius + o.radius + 240.0f), -20, port);
    }
  }
  // Cleared whether or not a tie was tried, so one command gives one attempt.
  w.RobotArray[a].mem[cells::kTie] = 0;
}

int16_t MakeTie(World& w, int16_t a, int16_t b, int32_t length, int16_t countdown, int16_t port) {
  if (!IsLive(w, a)) return 0;
  // Drawn before b is checked, so a bad slot number uses up the same random draw as a good one.
  const int32_t s = Random(w, 2, 92);
  if (!IsSlot(b)) return 0;
  Robot& ra = w.RobotArray[a];
  Robot& rb = w.RobotArray[b];

  // Only a live robot other than the maker can be tied.
  if (rb.exist != kFalse && a != b) {
    const int32_t d = RoundToInt32(CentreDistance(ra, rb));
    if (static_cast<double>(d) <= 1.5 * static_cast<double>(length)) {
      // Slime makes the tie slip: against a slime of 50 a draw of 60 holds and a draw of 40 does
      // not.
      const bool holds = static_cast<float>(s) >= rb.slime;
      // An older tie between the two goes first, so that the pair is not tied twice. The free
      // slots must be looked up after this, because the removal shifts both lists.
      if (holds) DeleteTie(w, a, b);
      const int i = FirstFreeSlot(ra);
      const int j = FirstFreeSlot(rb);
      if (i < kTieSlots - 1 && j < kTieSlots - 1 && holds) {
        Tie& ta = ra.ties[static_cast<size_t>(i)];
        ta.partner = b;
        ta.partnerslot = static_cast<int16_t>(j);
        ta.length = static_cast<float>(d);
        ta.spare1 = 0;
        ta.countdown = countdown;
        // The ends carry different numbers: the maker's is the port from its command, the other's
        // is its own slot.
        ta.id = port;
        ta.passive = kFalse;
        ta.springk = 0.005f;
        ta.damping = 0.01f;
        ta.kind = 0;
        // In a list without gaps the first free slot is also the new count, so i serves as both.
        ra.numties = static_cast<float>(i);
        ra.mem[cells::kNumTies] = static_cast<int16_t>(i);
        ra.mem[cells::kTiePres] = port;

        Tie& tb = rb.ties[static_cast<size_t>(j)];
        tb.partner = a;
        tb.partnerslot = static_cast<int16_t>(i);
        tb.length = static_cast<float>(d);
        tb.spare1 = 0;
        tb.countdown = countdown;
        tb.id = static_cast<int16_t>(j);
        tb.passive = kTrue;
        tb.springk = 0.005f;
        tb.damping = 0.01f;
        tb.kind = 0;
        rb.numties = static_cast<float>(j);
        rb.mem[cells::kNumTies] = static_cast<int16_t>(j);
        rb.mem[cells::kTiePres] = static_cast<int16_t>(j);

        CopyTiedRobotSenses(w, a, static_cast<int16_t>(i));
      }
    }
  }

  // Reached for a failed attempt as well: the target loses up to 20 slime and the maker pays. The
  // function returns 0 in each case, so its result does not tell whether a tie was made.
  rb.slime -= 20.0f;
  if (rb.slime < 0.0f) rb.slime = 0.0f;
  const float cost = w.SimOpts.Costs[TieFormationCost] * w.SimOpts.Costs[CostX];
  // numties already includes a tie just made: a cost of 10 on the first tie charges 5.
  ra.nrg -= cost / (ra.numties + 1.0f);
  return 0;
}

void BindTie(World& w, int16_t a, int16_t k) {
  Robot& r = w.RobotArray[a];
  r.multibot = kTrue;
  r.mem[cells::kMulti] = 1;
  Tie& t = r.ties[static_cast<size_t>(k)];
  // Ten times the spring and damping that MakeTie sets. Kind 3 is what CommandHardenedTies looks
  // for; only this robot's end is changed here.
  t.springk = 0.05f;
  t.damping = 0.1f;
  t.kind = 3;
  if (!IsSlot(t.partner)) return;
  const Robot& p = w.RobotArray[t.partner];
  t.length = CentreDistance(r, p);
  // The fixed angle is kept on the maker's end alone.
  if (t.passive == kFalse) {
    t.angle = RelativeDirection(r, p);
    t.anglefixed = kTrue;
  }
}

void DeleteTie(World& w, int16_t a, int16_t b) {
  // Each end held by a live robot goes, so that no tie is left pointing at a robot that has
  // died.
  if (IsLive(w, a) && HasTies(w.RobotArray[a])) {
    const int i = FindEndTo(w.RobotArray[a], b);
    if (i > 0) RemoveEnd(w.RobotArray[a], i);
  }
  if (IsLive(w, b) && HasTies(w.RobotArray[b])) {
    const int j = FindEndTo(w.RobotArray[b], a);
    if (j > 0) RemoveEnd(w.RobotArray[b], j);
  }
}

void DeleteAllTies(World& w, int16_t robot) {
  if (!IsSlot(robot)) return;
  // Slot 1 is taken each time because the rest of the list moves down into it. The fixed number of
  // rounds ends the loop when DeleteTie removes nothing, as for a robot that is not live.
  for (int n = 0; n < 10; ++n) {
    const int16_t partner = w.RobotArray[robot].ties[1].partner;
    if (partner <= 0) break;
    DeleteTie(w, robot, partner);
  }
}

int16_t FindReverseTie(World& w, int16_t k, int16_t n) {
  if (!IsSlot(k)) return 0;
  const Robot& r = w.RobotArray[k];
  for (int16_t i = 1; i <= kUsableTieSlots; ++i) {
    const Tie& t = r.ties[static_cast<size_t>(i)];
    // Ends whose countdown is still 1 or more are passed over.
    if (t.partner == n && t.countdown < 1) return i;
  }
  return 0;
}

void SetTieAngle(World& w, int16_t a, int16_t k, int cell) {
  Robot& r = w.RobotArray[a];
  int16_t& c = r.mem[static_cast<size_t>(cell)];
  if (c > 100) c = 100;
  if (c < -100) c = -100;
  const float bend = static_cast<float>(c) / 100.0f;
  r.ties[static_cast<size_t>(k)].bend = bend;
  const int16_t j = OtherEnd(w, a, k);
  // The partner sees the same bend from the other side, so the sign is turned: a cell of 50 gives
  // 0.5 here and -0.5 there.
  if (j > 0) w.RobotArray[r.ties[static_cast<size_t>(k)].partner].ties[static_cast<size_t>(j)].bend = -bend;
  c = 0;
}

void SetTieLength(World& w, int16_t a, int16_t k, int cell) {
  Robot& r = w.RobotArray[a];
  int16_t& c = r.mem[static_cast<size_t>(cell)];
  // Stored only: commands beyond +-100 are kept as +-1000.
  int32_t v = c;
  if (v > 100) v = 1000;
  if (v < -100) v = -1000;
  r.ties[static_cast<size_t>(k)].lengthcommand = v;
  const int16_t j = OtherEnd(w, a, k);
  if (j > 0) {
    // A length is the same from both ends, so unlike the bend it keeps its sign.
    w.RobotArray[r.ties[static_cast<size_t>(k)].partner].ties[static_cast<size_t>(j)].lengthcommand = v;
  }
  c = 0;
}

namespace {

// UpdateTies' steps, in their order.

// Shares energy, waste, shell and slime along the active ties of a multibot as its share cells
// ask, and sums the organism's body over the robot's partners.
void ShareAlongTies(World& w, int16_t a) {
  Robot& r = w.RobotArray[a];
  r.clusterBody = r.body;
  for (int16_t k = 1; k < kTieSlots; ++k) {
    Tie& t = w.RobotArray[a].ties[static_cast<size_t>(k)];
    if (t.partner <= 0) break;
    if (r.multibot == kFalse) continue;
    // Sharing runs from the maker's end; a passive end only adds its partner's body below.
    if (t.passive == kFalse) {
      if (r.mem[cells::kShareNrg] > 0) {
        ShareEnergy(w, a, k);
        t.shareflag = kTrue;
      }
      if (r.mem[cells::kShareWaste] > 0) {
        ShareWaste(w, a, k);
        t.shareflag = kTrue;
      }
      if (r.mem[cells::kShareShell] > 0) {
        ShareShell(w, a, k);
        t.shareflag = kTrue;
      }
      if (r.mem[cells::kShareSlime] > 0) {
        ShareSlime(w, a, k);
        t.shareflag = kTrue;
      }
    }
    // Only direct partners are added, not robots tied to them in turn.
    if (IsSlot(t.partner)) r.clusterBody += w.RobotArray[t.partner].body;
  }
  // Cleared after the loop because each tie reads the same cells, and cleared also when the robot
  // had no tie to share along.
  r.mem[cells::kShareNrg] = 0;
  r.mem[cells::kShareWaste] = 0;
  r.mem[cells::kShareShell] = 0;
  r.mem[cells::kShareSlime] = 0;
}

// The deltie cell: every tie with that number goes.
void DeleteTiesByNumber(World& w, int16_t a) {
  Robot& r = w.RobotArray[a];
  if (r.mem[cells::kDelTie] != 0) {
    const int16_t number = r.mem[cells::kDelTie];
    // The search starts again after each removal, since DeleteTie shifts the list. The rounds are
    // bounded by the number of slots.
    for (int guard = 0; guard < kTieSlots; ++guard) {
      int found = 0;
      for (int k = 1; k <= kUsableTieSlots; ++k) {
        const Tie& t = r.ties[static_cast<size_t>(k)];
        if (t.partner <= 0) break;
        if (t.id == number) {
          found = k;
          break;
        }
      }
      if (found == 0) break;
      const int before = static_cast<int>(std::lround(r.numties));
      DeleteTie(w, a, r.ties[static_cast<size_t>(found)].partner);
      if (static_cast<int>(std::lround(r.numties)) == before) break;  // nothing removed
    }
    r.mem[cells::kDelTie] = 0;
  }
}

// The angle and preset-length cells of tie slots 1..4, which act every cycle.
void ApplyTieSlotCells(World& w, int16_t a) {
  Robot& r = w.RobotArray[a];
  for (int n = 1; n <= 4; ++n) {
    const int16_t ang = r.mem[static_cast<size_t>(cells::kTieAng1 + n - 1)];
    // 32000 means no angle command. Angles are stored as 200 units to the radian, so 314 is 1.57.
    if (ang != 32000) r.ties[static_cast<size_t>(n)].angle = static_cast<float>(ang) / 200.0f;
    const int16_t len = r.mem[static_cast<size_t>(cells::kTieLen1 + n - 1)];
    if (len > 120) {
      Tie& t = r.ties[static_cast<size_t>(n)];
      t.presetlength = len;
      if (IsSlot(t.partner)) {
        // The other end gets the length only once its countdown has run out, as FindReverseTie
        // skips it before that.
        const int16_t j = FindReverseTie(w, t.partner, a);
        if (j > 0) w.RobotArray[t.partner].ties[static_cast<size_t>(j)].presetlength = len;
      }
    }
  }
}

// fixang, fixlen and stifftie on the hardened ties of a multibot that carry the selected number.
void CommandHardenedTies(World& w, int16_t a, int16_t f) {
  Robot& r = w.RobotArray[a];
  for (int16_t k = 1; k <= kUsableTieSlots; ++k) {
    Tie& t = r.ties[static_cast<size_t>(k)];
    if (t.partner <= 0) break;
    if (t.id != f || r.multibot == kFalse || t.kind != 3) continue;
    Robot* p = IsSlot(t.partner) ? &w.RobotArray[t.partner] : nullptr;
    const int16_t j = OtherEnd(w, a, k);
    Tie* back = (p != nullptr && j > 0) ? &p->ties[static_cast<size_t>(j)] : nullptr;
    int16_t& fixang = r.mem[cells::kFixAng];
    if (fixang != 32000) {
      // 628 is just under half a turn (3.14), so going past it continues from the other side: 629
      // becomes -627.
      if (fixang > 628) fixang = -627;
      if (fixang < -628) fixang = 627;
      t.angle = static_cast<float>(fixang) / 200.0f;
      t.anglefixed = kTrue;
    }
    const int16_t fixlen = r.mem[cells::kFixLen];
    if (fixlen != 0 && p != nullptr) {
      // The command is the gap between the two bodies, and its sign is ignored: 100 with radii of
      // 60 and 50 gives a length of 210 on both ends.
      const float len = static_cast<float>(
          RoundToInt32(std::fabs(static_cast<float>(fixlen)) + r.radius + p->radius));
      t.length = len;
      if (back != nullptr) back->length = len;
    }
    int16_t& stiff = r.mem[cells::kStiffTie];
    if (stiff != 0) {
      // Stiffness runs from 1 to 40, a negative value counting as 1. At 40 the damping is 0.1 and
      // the spring 0.05, the values BindTie sets.
      if (stiff < 1) stiff = 1;
      if (stiff > 40) stiff = 40;
      const float s = static_cast<float>(stiff);
      t.damping = s * 0.0025f;
      t.springk = s * 0.00125f;
      if (back != nullptr) {
        back->damping = s * 0.0025f;
        back->springk = s * 0.00125f;
      }
    }
  }
  // Reset after the loop so that each matching tie sees the commands. The resting value of fixang
  // is 32000, because 0 is a real angle.
  r.mem[cells::kFixAng] = 32000;
  r.mem[cells::kFixLen] = 0;
  r.mem[cells::kStiffTie] = 0;
}

// tieang and tielen on the ties that carry the selected number.
void SetSelectedTiesAngleAndLength(World& w, int16_t a, int16_t f) {
  Robot& r = w.RobotArray[a];
  if (r.mem[cells::kTieAng] != 0) {
    for (int16_t k = 1; k <= kUsableTieSlots; ++k) {
      if (r.ties[static_cast<size_t>(k)].partner <= 0) break;
      if (r.ties[static_cast<size_t>(k)].id == f) SetTieAngle(w, a, k, cells::kTieAng);
    }
  }
  if (r.mem[cells::kTieLen] != 0) {
    for (int16_t k = 1; k <= kUsableTieSlots; ++k) {
      if (r.ties[static_cast<size_t>(k)].partner <= 0) break;
      if (r.ties[static_cast<size_t>(k)].id == f) SetTieLength(w, a, k, cells::kTieLen);
    }
  }
}

// A negative tieloc moves energy, venom, waste or body to the partners of the selected ties.
void TransferAlongSelectedTies(World& w, int16_t a, int16_t f) {
  Robot& r = w.RobotArray[a];
  const int16_t loc = r.mem[cells::kTieLoc];
  // Positive locations are left alone for WriteTiedMemory.
  if (loc < 0) {
    if (loc >= -1000) {
      for (int16_t k = 1; k <= kUsableTieSlots; ++k) {
        const Tie& t = r.ties[static_cast<size_t>(k)];
        if (t.partner <= 0) break;
        if (t.id != f || !IsSlot(t.partner)) continue;
        const int16_t p = t.partner;
        bool moved = true;
        switch (loc) {
          case -1: TransferEnergy(w, a, p); break;
          case -3: TransferVenom(w, a, p); break;
          case -4: TransferWaste(w, a, p); break;
          case -6: TransferBody(w, a, p); break;
          // Other negative locations move nothing and set no flag, but the cells are still cleared
          // below.
          default: moved = false; break;
        }
        if (moved) {
          Tie* maker = MakerEnd(w, a, k);
          if (maker != nullptr) maker->transferflag = kTrue;
        }
      }
    }
    // The Transfer routines read tieval themselves, so it has to stay until the last tie is done.
    r.mem[cells::kTieLoc] = 0;
    r.mem[cells::kTieVal] = 0;
  }
}

}  // namespace

void UpdateTies(World& w, int16_t a) {
  ShareAlongTies(w, a);

  Robot& r = w.RobotArray[a];
  int count = 0;
  while (count < kTieSlots - 1 && r.ties[static_cast<size_t>(count + 1)].partner > 0) ++count;
  r.numties = static_cast<float>(count);
  r.mem[cells::kNumTies] = static_cast<int16_t>(count);
  // A robot without ties stops being a multibot, and its other tie commands are left in their
  // cells.
  if (count == 0) {
    r.multibot = kFalse;
    r.mem[cells::kMulti] = 0;
    return;
  }

  DeleteTiesByNumber(w, a);
  ApplyTieSlotCells(w, a);

  // Read after the deletion, because RemoveEnd may have changed tiepres.
  const int16_t f = SelectedTie(r);
  if (f == 0) return;
  CommandHardenedTies(w, a, f);
  SetSelectedTiesAngleAndLength(w, a, f);
  TransferAlongSelectedTies(w, a, f);

  r.mem[cells::kTieNum] = 0;
}

void WriteTiedMemory(World& w, int16_t a) {
  Robot& r = w.RobotArray[a];
  const int16_t num = r.mem[cells::kTieNum];
  const int16_t loc = r.mem[cells::kTieLoc];
  // The number must be given in tienum; unlike UpdateTies, a write does not fall back on tiepres.
  if (num == 0 || !HasTies(r) || loc < 1 || loc > 1000) return;
  for (int16_t k = 1; k <= kUsableTieSlots; ++k) {
    const Tie& t = r.ties[static_cast<size_t>(k)];
    if (t.partner <= 0) break;
    if (t.id != num || !IsSlot(t.partner)) continue;
    w.RobotArray[t.partner].mem[static_cast<size_t>(loc)] = r.mem[cells::kTieVal];
    Tie* maker = MakerEnd(w, a, k);
    if (maker != nullptr) maker->memoryflag = kTrue;
    r.mem[cells::kTieLoc] = 0;
    r.mem[cells::kTieVal] = 0;
    // Just the first tie with the number is written to. tienum is left set, so UpdateTies can
    // still use it.
    return;
  }
}

void ReadTie(World& w, int16_t a) {
  Robot& r = w.RobotArray[a];
  if (HasTies(r)) {
    const int16_t sel = r.mem[cells::kReadTie] != 0 ? r.mem[cells::kReadTie] : r.mem[cells::kTiePres];
    for (int16_t k = 1; k <= kUsableTieSlots; ++k) {
      const Tie& t = r.ties[static_cast<size_t>(k)];
      if (t.partner <= 0) break;
      if (t.id == sel) {
        CopyTiedRobotSenses(w, a, k);
        return;
      }
    }
    // With ties but no match the cells keep what they last held; they are zeroed only when the
    // robot has no tie at all.
    return;
  }
  // These loops rely on the memory map keeping each group of cells in one unbroken run.
  for (int c = cells::kTrefXPos; c <= cells::kTrefVelYourUp; ++c) r.mem[static_cast<size_t>(c)] = 0;
  for (int c = cells::kTrefUp; c <= cells::kTrefAge; ++c) r.mem[static_cast<size_t>(c)] = 0;
  r.mem[cells::kTrefBodyWord] = 0;
  r.mem[cells::kTMemVal] = 0;
  r.mem[cells::kTrefFixed] = 0;
}

void CopyTiedRobotSenses(World& w, int16_t a, int16_t k) {
  Robot& r = w.RobotArray[a];
  const int16_t pn = r.ties[static_cast<size_t>(k)].partner;
  if (!IsSlot(pn)) return;
  Robot& p = w.RobotArray[pn];
  auto& mem = r.mem;

  // Energy at or beyond the limits is not copied, so the cell keeps its earlier value.
  if (p.nrg > -32000.0f && p.nrg < 32000.0f) mem[cells::kTrefNrg] = RoundToInt16(p.nrg);
  mem[cells::kTrefAge] = static_cast<int16_t>(p.age >= 31999 ? 32000 : p.age + 1);
  const int16_t body = std::fabs(p.body) >= 32000.0f ? int16_t{32000} : RoundToInt16(p.body);
  // The sense goes to both cells that carry the partner's body, so that DNA naming it by its
  // word sees it too.
  mem[cells::kTrefBody] = body;
  mem[cells::kTrefBodyWord] = body;
  for (int i = 0; i < 8; ++i) mem[static_cast<size_t>(cells::kTrefUp + i)] = p.occurrences[static_cast<size_t>(i + 1)];

  const int16_t tloc = mem[cells::kTMemLoc];
  if (tloc >= 1 && tloc <= 1000) {
    mem[cells::kTMemVal] = p.mem[static_cast<size_t>(tloc)];
    // Reading a partner's eye cell through tmemloc counts as using its eyes, so the partner is
    // marked.
    if (tloc >= cells::kEye1 && tloc <= cells::kEye9) p.eyesRead = kTrue;
  }
  mem[cells::kTrefFixed] = p.fixed != kFalse ? 1 : 0;
  mem[cells::kTrefAim] = p.mem[cells::kAim];
  mem[cells::kTrefXPos] = p.mem[cells::kXPos];
  mem[cells::kTrefYPos] = p.mem[cells::kYPos];
  mem[cells::kTrefVelYourSx] = p.mem[cells::kVelSx];
  mem[cells::kTrefVelYourDx] = p.mem[cells::kVelDx];
  mem[cells::kTrefVelYourDn] = p.mem[cells::kVelDn];
  mem[cells::kTrefVelYourUp] = p.mem[cells::kVelUp];
  mem[cells::kTrefVelScalar] = p.mem[cells::kVelScalar];

  const float ca = std::cos(r.aim);
  const float sa = std::sin(r.aim);
  // The partner's velocity is turned into this robot's own directions and its own speed is
  // subtracted. At aim 0, a partner moving at (10, 3) seen by a robot with 4 up and 1 right gives
  // 6 up and 2 right.
  const int16_t up = RoundToInt16(p.vel.x * ca - p.vel.y * sa - static_cast<float>(mem[cells::kVelUp]));
  const int16_t dx = RoundToInt16(p.vel.x * sa + p.vel.y * ca - static_cast<float>(mem[cells::kVelDx]));
  mem[cells::kTrefVelMyUp] = up;
  // Widened before the sign is turned, since the negative of -32768 does not fit 16 bits.
  mem[cells::kTrefVelMyDn] = ClampToInt16(-static_cast<int32_t>(up));
  mem[cells::kTrefVelMyDx] = dx;
  mem[cells::kTrefVelMySx] = ClampToInt16(-static_cast<int32_t>(dx));
  mem[cells::kTrefShell] = RoundToInt16(p.shell);
}

void UpdateTieSenses(World& w, int16_t a) {
  Robot& r = w.RobotArray[a];
  // These cells also carry the tieang and tielen commands, so UpdateTies must have taken those
  // before they are overwritten. Zeroing first makes a robot without a matching tie read 0.
  r.mem[cells::kTieAng] = 0;
  r.mem[cells::kTieLen] = 0;
  if (!HasTies(r)) return;
  const int16_t f = SelectedTie(r);
  if (f == 0) return;
  int top = 1;
  while (top < kTieSlots - 1 && r.ties[static_cast<size_t>(top + 1)].partner > 0) ++top;
  // Searched from the last slot down, so when several ties share the number the newest one is
  // sensed.
  for (int k = top; k >= 1; --k) {
    const Tie& t = r.ties[static_cast<size_t>(k)];
    if (t.id != f) continue;
    if (!IsSlot(t.partner)) return;
    const Robot& p = w.RobotArray[t.partner];
    float dist = CentreDistance(r, p);
    if (dist > 32000.0f) dist = 32000.0f;
    r.mem[cells::kTieLen] = RoundToInt16(dist);
    // In 200 units to the radian with the sign turned: a partner at +1 radian from the heading
    // reads -200.
    r.mem[cells::kTieAng] = ClampToInt16(-static_cast<int64_t>(RoundToInt32(200.0f * RelativeDirection(r, p))));
    return;
  }
}

}  // namespace engine
