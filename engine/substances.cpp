/*
 * Applies one robot's per-cycle costs, production, body and waste changes, ageing and virus
 * timing, plus its sharing over a tie. The float fields of the robot hold the true amounts, while
 * r.mem holds the commands going in and rounded copies coming out. The four Make routines differ
 * only in the cells, cost index and member pointer they hand to MakeCoat or MakeToxin, and the
 * waste, shell and slime sharing meets in SharePool in the same way. Routines that run one after
 * another spend the same r.nrg, so their order decides who gets the last energy. After a call that
 * may rework the robot, the slot is indexed again before more is written.
 */
#include "engine/substances.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "dna/mutation_ops.h"
#include "dna/robot_dna.h"
#include "dna/tokens.h"
#include "engine/motion.h"
#include "engine/shot_impacts.h"
#include "engine/viruses.h"
#include "model/memory_map.h"
#include "model/numeric.h"
#include "model/random.h"

namespace engine {

namespace {

// Ceiling of the float stores. It fits a 16-bit cell, so a full store can still be mirrored by
// RoundToInt16.
constexpr float kMaxAmount = 32000.0f;

inline float Cost(const World& w, int index) { return w.SimOpts.Costs[static_cast<size_t>(index)]; }

inline float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

// Limits from above only: negative values and NaN pass through unchanged.
inline float AtMost(float v, float hi) { return v > hi ? hi : v; }

// Limits a command cell to +-32000 in place and returns its value.
inline float ClampCommand(int16_t& cell) {
  if (cell > 32000) cell = 32000;
  if (cell < -32000) cell = -32000;
  return static_cast<float>(cell);
}

// Shell and slime: up to ten units per unit of energy, at most 100 a cycle; the cost of making
// is shared among the ties of a multibot, the waste is not.
void MakeCoat(World& w, int16_t n, int cmdCell, int amountCell, float Robot::*amount,
              int costIndex) {
  Robot& r = w.RobotArray[n];
  // Written as a negated comparison so that NaN energy returns too. The command stays in its cell
  // and is met again in a later cycle.
  if (!(r.nrg > 0.0f)) return;
  float x = ClampCommand(r.mem[cmdCell]);
  // Cuts the order to what the energy can pay for, keeping its sign: with 5 energy an order of 80
  // becomes 50. The limit of 100 comes after it, so the smaller of the two wins.
  if (r.nrg / 0.1f < std::fabs(x)) x = Sign(x) * r.nrg / 0.1f;
  if (std::fabs(x) > 100.0f) x = Sign(x) * 100.0f;
  float& have = r.*amount;
  // Keeps the store within 0..32000 by shrinking the order, so energy is charged only for what
  // really changes: a store of 31950 takes 50 of an order of 100, and a store of 30 loses 30 to an
  // order of -100.
  if (have + x > kMaxAmount) x = kMaxAmount - have;
  if (have + x < 0.0f) x = -have;
  have += x;
  // The absolute value makes dissolving a coat cost as much as building it.
  r.nrg -= 0.1f * std::fabs(x);
  const float c = std::fabs(x) * Cost(w, costIndex) * Cost(w, CostX);
  if (r.multibot != kFalse) {
    // The robot itself counts as one sharer: with 3 ties and a cost of 8 it pays 2.
    r.nrg -= c / (r.numties + 1.0f);
  } else {
    r.nrg -= c;
  }
  r.waste += c;
  r.mem[cmdCell] = 0;
  r.mem[amountCell] = RoundToInt16(have);
}

// Venom and poison: one unit of energy per unit, at most 100 a cycle.
void MakeToxin(World& w, int16_t n, int cmdCell, int amountCell, float Robot::*amount,
               int costIndex) {
  Robot& r = w.RobotArray[n];
  if (!(r.nrg > 0.0f)) return;
  float x = ClampCommand(r.mem[cmdCell]);
  // At one energy per unit, 40 energy turns an order of 90 into 40. The extra cost computed below
  // is not part of this limit.
  if (r.nrg < std::fabs(x)) x = Sign(x) * r.nrg;
  if (std::fabs(x) > 100.0f) x = Sign(x) * 100.0f;
  float& have = r.*amount;
  if (have + x > kMaxAmount) x = kMaxAmount - have;
  if (have + x < 0.0f) x = -have;
  have += x;
  const float c = std::fabs(x) * Cost(w, costIndex) * Cost(w, CostX);
  r.nrg -= std::fabs(x) + c;
  r.waste += c;
  r.mem[cmdCell] = 0;
  r.mem[amountCell] = RoundToInt16(have);
}

// Waste, shell and slime: the robot keeps p percent of the pair's total.
void SharePool(World& w, int16_t n, int16_t k, int cmdCell, float Robot::*amount) {
  Robot& r = w.RobotArray[n];
  const int16_t partner = r.ties[static_cast<size_t>(k)].partner;
  if (partner < 1 || partner >= kRobotSlots) return;
  Robot& o = w.RobotArray[partner];
  int16_t& cell = r.mem[cmdCell];
  // The share runs from 0 to 99, so an order of 100 still leaves the partner one percent. The cell
  // is not cleared here because ShareAlongTies uses it again for the robot's next tie.
  if (cell >= 100) cell = 99;
  if (cell < 0) cell = 0;
  const float p = static_cast<float>(cell);
  // The total is taken before either side is written, since the second assignment needs the old
  // sum. Holdings of 150 and 50 with p = 30 become 60 and 140; anything above 32000 on one side is
  // dropped.
  const float total = r.*amount + o.*amount;
  r.*amount = AtMost(total * p / 100.0f, kMaxAmount);
  o.*amount = AtMost(total * (100.0f - p) / 100.0f, kMaxAmount);
}

}  // namespace

void ApplyUpkeepCosts(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  const float costX = Cost(w, CostX);

  // Age and start are subtracted in 64 bits, so a large negative start cannot overflow the
  // difference.
  const int64_t start = RoundToInt32(Cost(w, AgeCostStart));
  const int64_t over = static_cast<int64_t>(r.age) - start;
  if (over > 0 && r.age > 0) {
    float e;
    // The logarithmic rule wins when both switches are 1. As over is at least 1 here, the
    // logarithm is never negative, and the first charged cycle costs log(1) = 0.
    if (Cost(w, AgeCostLog) == 1.0f) {
      e = Cost(w, AgeCost) * std::log(static_cast<float>(over));
    } else if (Cost(w, LinearAgeCost) == 1.0f) {
      // With AgeCost 2, an increase of 0.5 and 4 cycles past the start, the charge is 4 before the
      // multiplier.
      e = Cost(w, AgeCost) + static_cast<float>(over) * Cost(w, AgeCostIncrease);
    } else {
      e = Cost(w, AgeCost);
    }
    r.nrg -= e * costX;
  }

  r.nrg -= Cost(w, BodyUpkeepCost) * r.body * costX;
  // One token goes uncharged: a DnaLen of 1 costs nothing.
  r.nrg -= static_cast<float>(static_cast<int32_t>(r.DnaLen) - 1) * Cost(w, DnaUpkeepCost) * costX;

  r.slime *= 0.98f;
  r.mem[cells::kSlime] = RoundToInt16(r.slime);
}

void MakeShell(World& w, int16_t n) {
  MakeCoat(w, n, cells::kMkShell, cells::kShell, &Robot::shell, ShellCost);
}

void MakeSlime(World& w, int16_t n) {
  MakeCoat(w, n, cells::kMkSlime, cells::kSlime, &Robot::slime, SlimeCost);
}

void MakeVenom(World& w, int16_t n) {
  MakeToxin(w, n, cells::kStrVenom, cells::kVenom, &Robot::venom, VenomCost);
}

void MakePoison(World& w, int16_t n) {
  MakeToxin(w, n, cells::kStrPoison, cells::kPoison, &Robot::poison, PoisonCost);
}

// Earlier products have first claim on the energy. With 50 energy, no extra costs and orders of 50
// for both venom and poison, the venom uses it all and the poison order stays in its cell.
void ProduceSubstances(World& w, int16_t n) {
  const auto& mem = w.RobotArray[n].mem;
  if (mem[cells::kStrVenom] != 0) MakeVenom(w, n);
  if (mem[cells::kStrPoison] != 0) MakePoison(w, n);
  if (mem[cells::kMkShell] != 0) MakeShell(w, n);
  if (mem[cells::kMkSlime] != 0) MakeSlime(w, n);
}

void ConvertVegWaste(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  const float h = r.waste / 2.0f;
  // All or nothing: if the whole half does not fit below 32000, no waste is converted. Waste of
  // 100 otherwise becomes 50 waste and 50 energy.
  if (r.nrg + h < 32000.0f) {
    r.nrg += h;
    r.waste -= h;
  }
}

void CorruptMemoryByWaste(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  // One cell is hit for each four units above the threshold: waste 380 and permanent waste 60
  // against 400 give an excess of 40, so 10 writes. The same cell may be drawn more than once, and
  // a negative excess runs no loop.
  const float excess = r.pwaste + r.waste - static_cast<float>(w.SimOpts.WasteThreshold);
  // Waste and permanent waste stay within 0..32000 in a running world, so at most 16000 cells are
  // hit; a file may carry larger values, which must not stall the cycle.
  constexpr int32_t kMostCells = 16000;
  const int32_t count = std::min(RoundToInt32(excess / 4.0f), kMostCells);
  for (int32_t i = 0; i < count; ++i) {
    // The cell is drawn before the value; swapping the two draws would give another result from
    // the same random sequence.
    const int32_t cell = Random(w, 1, 1000);
    const int32_t value = Random(w, -32000, 32000);
    r.mem[static_cast<size_t>(cell)] = static_cast<int16_t>(value);
  }
}

void ManageWaste(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  if (r.veg != kFalse && r.waste > 0.0f) ConvertVegWaste(w, n);

  // A threshold of 0 means the standard 400, fixed in the live settings the first time.
  if (w.SimOpts.WasteThreshold == 0) w.SimOpts.WasteThreshold = 400;
  // A negative threshold turns the memory damage off, since only 0 is replaced by the standard
  // value.
  if (w.SimOpts.WasteThreshold > 0 &&
      r.waste + r.pwaste > static_cast<float>(w.SimOpts.WasteThreshold)) {
    CorruptMemoryByWaste(w, n);
  }

  if (r.waste > 32000.0f) DumpWaste(w, n);

  Robot& again = w.RobotArray[n];
  if (again.pwaste > 32000.0f) again.pwaste = 32000.0f;
  if (again.waste < 0.0f) again.waste = 0.0f;
  // Mirrored at the end because CorruptMemoryByWaste may have written random values into these two
  // cells.
  again.mem[cells::kWaste] = RoundToInt16(again.waste);
  again.mem[cells::kPWaste] = RoundToInt16(again.pwaste);
}

void StoreBody(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  int16_t& cell = r.mem[cells::kStrBody];
  if (cell > 100) cell = 100;
  const float v = static_cast<float>(cell);
  // Ten energy make one body: an order of 100 takes 100 energy and adds 10 body. The order must be
  // positive, which ManageBody checks before calling.
  r.nrg -= v;
  r.body = AtMost(r.body + v / 10.0f, kMaxAmount);
  r.radius = FindRadius(w, r.body);
  cell = 0;
}

void FeedBody(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  int16_t& cell = r.mem[cells::kFdBody];
  if (cell > 100) cell = 100;
  const float v = static_cast<float>(cell);
  r.nrg = AtMost(r.nrg + v, kMaxAmount);
  // May take the body below zero for a moment; ManageBody limits it afterwards.
  r.body -= v / 10.0f;
  r.radius = FindRadius(w, r.body);
  cell = 0;
}

void ManageBody(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  // Saved before the conversions, so that the cycle's change of body can be told from the
  // difference.
  r.prevBody = r.body;
  if (r.mem[cells::kStrBody] > 0) StoreBody(w, n);
  if (r.mem[cells::kFdBody] > 0) FeedBody(w, n);
  if (r.body > kMaxAmount) r.body = kMaxAmount;
  if (r.body < 0.0f) r.body = 0.0f;
  r.mem[cells::kBody] = RoundToInt16(r.body);
  // Measured again because the limits above may have changed the body on which StoreBody or
  // FeedBody based the radius.
  r.radius = FindRadius(w, r.body);
}

void ApplyEnergyCollapse(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  if (r.veg != kFalse) return;
  // Both conditions together need a previous energy above 6000: a fall from 10000 to 4000 sets the
  // energy to 0, while a fall from 5000 to 2400 is left alone. The body is kept.
  if (r.nrg > 3000.0f && r.prevNrg - r.nrg > r.prevNrg / 2.0f) {
    r.nrg = 0.0f;
    if (r.body > kMaxAmount) r.body = kMaxAmount;
    r.radius = FindRadius(w, r.body);
  }
}

void SetBuoyancy(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  int16_t& cell = r.mem[cells::kSetBoy];
  if (cell > 2000) cell = 2000;
  if (cell < -2000) cell = -2000;
  r.buoyancy = 0.0f;
  r.mem[cells::kRdBoy] = 0;
}

void SetFixed(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  // The cell is not cleared: at each call the robot is fixed if it reads 1 or more, and released
  // otherwise.
  r.fixed = ToBool16(r.mem[cells::kFixPos] >= 1);
}

void AgeRobot(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  // Stops at the largest 32-bit value instead of overflowing; the cell stops earlier, at 32000.
  if (r.age < 2147483647) ++r.age;
  r.mem[cells::kRobAge] = static_cast<int16_t>(r.age > 32000 ? 32000 : r.age);
  // Added in 32 bits so that a cell of 32767 cannot overflow. The timer runs from 32000 on to
  // -32000.
  int32_t timer = static_cast<int32_t>(r.mem[cells::kTimer]) + 1;
  if (timer > 32000) timer = -32000;
  r.mem[cells::kTimer] = static_cast<int16_t>(timer);
}

void ApplyVenomPoisonEffects(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  if (r.paralyzed != kFalse) {
    if (r.paralyzeLoc >= 0 && r.paralyzeLoc < kMemCells) {
      // The cell is forced before the time drops, so a paralyzeTime of 3 forces it in three
      // cycles, the last one included. The range check keeps a bad location from writing outside
      // the memory.
      r.mem[static_cast<size_t>(r.paralyzeLoc)] = r.paralyzeVal;
    }
    r.paralyzeTime -= 1.0f;
    r.mem[cells::kParalyzed] = RoundToInt16(r.paralyzeTime);
    if (r.paralyzeTime < 1.0f) {
      r.paralyzed = kFalse;
      r.paralyzeLoc = 0;
      r.paralyzeVal = 0;
    }
  }
  if (r.poisoned != kFalse) {
    if (r.poisonLoc >= 0 && r.poisonLoc < kMemCells) r.mem[static_cast<size_t>(r.poisonLoc)] = 0;
    r.poisonTime -= 1.0f;
    r.mem[cells::kPoisoned] = RoundToInt16(r.poisonTime);
    if (r.poisonTime < 1.0f) {
      r.poisoned = kFalse;
      r.poisonLoc = 0;
      r.poisonTime = 0.0f;
    }
  }
}

int16_t GeneLength(World& w, int16_t n, int16_t gene) {
  const DNAArray& dna = w.RobotArray[n].dna;
  int32_t count = 0;
  // Counting starts at position 1. The count first equals gene on that gene's opening token, so
  // pos is its start; gene must be above 0, because the count itself begins at 0.
  for (size_t pos = 1; pos < dna.size(); ++pos) {
    const DNAToken& t = dna[pos];
    if (dna::IsEndToken(t)) return 0;
    if (t.type == 9 && (t.value == 2 || t.value == 3)) ++count;
    if (count == gene) {
      const int32_t p = static_cast<int32_t>(pos);
      return ClampToInt16(static_cast<int64_t>(dna::GeneEnd(dna, p + 1)) - p);
    }
  }
  return 0;
}

void ManageVirusAndGenes(World& w, int16_t n) {
  {
    Robot& r = w.RobotArray[n];
    // The timer is also the virus state: 0 is idle, above 1 is still being made, and 1 is ready.
    // It stops at 1 and waits there for the shoot command.
    if (r.vtimer > 1) {
      r.vtimer -= 1;
      r.mem[cells::kVTimer] = ClampToInt16(r.vtimer);
    }
  }

  {
    const int16_t gene = w.RobotArray[n].mem[cells::kMkVirus];
    if (gene > 0 && w.RobotArray[n].vtimer == 0) {
      const bool made = StartVirus(w, n, gene);
      Robot& r = w.RobotArray[n];
      if (made) {
        // Making takes twice the gene's length: 20 tokens set the timer to 40, which reaches 1
        // after 39 more calls and can fire in that same call.
        const int32_t len = 2 * static_cast<int32_t>(GeneLength(w, n, gene));
        r.vtimer = len < 32000 ? len : 32000;
      } else {
        r.vtimer = 0;
        r.virusShot = 0;
      }
    }
  }

  {
    Robot& r = w.RobotArray[n];
    if (r.mem[cells::kVShoot] > 0 && r.vtimer == 1) {
      if (r.virusShot >= 1 && r.virusShot <= w.ShotArrayBound) FireVirus(w, n, r.virusShot);
      Robot& again = w.RobotArray[n];
      // The whole state is reset even when the shot number was out of range; otherwise the timer
      // would stay at 1 and no new virus could start.
      again.mem[cells::kVShoot] = 0;
      again.mem[cells::kVTimer] = 0;
      again.mem[cells::kMkVirus] = 0;
      again.vtimer = 0;
      again.virusShot = 0;
    }
  }

  {
    Robot& r = w.RobotArray[n];
    r.mem[cells::kDnaLen] = r.DnaLen;
    r.mem[cells::kGenes] = ClampToInt16(dna::GeneCount(r.dna));
    const int16_t del = r.mem[cells::kDelGene];
    if (del > 0) {
      DeleteGene(w, n, del);
      w.RobotArray[n].mem[cells::kDelGene] = 0;
    }
  }
}

void ShareEnergy(World& w, int16_t n, int16_t k) {
  Robot& r = w.RobotArray[n];
  const int16_t partner = r.ties[static_cast<size_t>(k)].partner;
  if (partner < 1 || partner >= kRobotSlots) return;
  Robot& o = w.RobotArray[partner];
  if (r.nrg < 0.0f || o.nrg < 0.0f) return;

  int16_t& cell = r.mem[cells::kShareNrg];
  if (cell > 0) {
    // Orders above 100 wrap: 150 becomes 50, and 200 becomes 100. Applying this again changes
    // nothing, which matters because the next tie reads the same cell.
    cell = static_cast<int16_t>(cell % 100);
    if (cell == 0) cell = 100;
  } else {
    cell = 0;
  }
  const float p = static_cast<float>(cell);

  const float aim = AtMost((r.nrg + o.nrg) * p / 100.0f, kMaxAmount);
  // d is what this robot gains, negative when it gives. With 100 and 300 energy at 50 percent, d
  // is 100; a body of 40 cuts it to 40. The four limits below then keep both robots within
  // 0..32000.
  float d = aim - r.nrg;
  if (std::fabs(d) > r.body) d = Sign(d) * r.body;
  if (r.nrg + d > kMaxAmount) d = kMaxAmount - r.nrg;
  if (r.nrg + d < 0.0f) d = -r.nrg;
  if (o.nrg - d > kMaxAmount) d = o.nrg - kMaxAmount;
  if (o.nrg - d < 0.0f) d = o.nrg;
  // The one percent loss falls on this robot in both directions: a d of 40 brings it 39.6, while
  // the partner gives the full 40.
  r.nrg += d - 0.01f * std::fabs(d);
  o.nrg -= d;
  r.nrg = AtMost(r.nrg, kMaxAmount);
  o.nrg = AtMost(o.nrg, kMaxAmount);
}

void ShareWaste(World& w, int16_t n, int16_t k) {
  SharePool(w, n, k, cells::kShareWaste, &Robot::waste);
}

void ShareShell(World& w, int16_t n, int16_t k) {
  SharePool(w, n, k, cells::kShareShell, &Robot::shell);
}

void ShareSlime(World& w, int16_t n, int16_t k) {
  SharePool(w, n, k, cells::kShareSlime, &Robot::slime);
}

}  // namespace engine
