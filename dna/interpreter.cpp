#include "dna/interpreter.h"

#include <cmath>
#include <string>

#include "dna/decoded.h"
#include "dna/robot_dna.h"
#include "engine/numeric.h"
#include "engine/random.h"
#include "engine/world.h"

namespace dna {

using engine::Robot;
using engine::World;

namespace {

constexpr int32_t kWalkLimit = 32000;
constexpr double kCap = 2000000000.0;
constexpr int kThisGeneCell = 341;

// Two's-complement wrap of a wide value into 32 bits.
inline int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

inline double Capped(double v) {
  if (v > kCap) return kCap;
  if (v < -kCap) return -kCap;
  return v;
}

inline int16_t Bool(bool b) { return b ? -1 : 0; }

inline bool IsWatched(const World& w, int16_t robot, const Robot& r) {
  return robot == w.SelectedRobot || r.console != nullptr;
}

// Gene bookkeeping at the start of a watched robot's run.
void PrepareWatched(Robot& r) {
  r.gn = static_cast<int16_t>(GeneCount(r.dna));
  r.geneActive.assign(static_cast<size_t>(r.gn) + 1, engine::kFalse);
}

inline void MarkGene(Robot& r, int32_t gene) {
  if (gene >= 0 && static_cast<size_t>(gene) < r.geneActive.size()) r.geneActive[static_cast<size_t>(gene)] = engine::kTrue;
}

}  // namespace

// ---- operators ----

int32_t DNAAdd(int32_t b, int32_t a) {
  // The first operand goes through single precision; 2^31 (from a >= 2147483584) stays exact
  // in 64 bits before the remainder.
  const int64_t A = static_cast<int64_t>(static_cast<float>(a)) % 2000000000;
  const float B = static_cast<float>(b % 2000000000);
  double sum = static_cast<double>(A) + static_cast<double>(B);
  if (sum > kCap) sum -= kCap;
  else if (sum < -kCap) sum += kCap;
  return static_cast<int32_t>(sum);
}

int32_t DNASub(int32_t b, int32_t a) {
  const int32_t d = Wrap32(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  return d % 2000000000;
}

int32_t DNAMult(int32_t b, int32_t a) {
  const double p = static_cast<double>(b) * static_cast<double>(static_cast<float>(a));
  return engine::RoundToInt32(Capped(p));
}

int32_t DNADiv(int32_t b, int32_t a) {
  if (a == 0) return 0;
  const double q = static_cast<double>(b) / static_cast<double>(a);
  // -2147483648 / -1 is the only quotient beyond 32 bits; it wraps.
  return Wrap32(static_cast<int64_t>(std::nearbyint(q)));
}

int32_t DNAMod(int32_t b, int32_t a) {
  if (a == 0) return 0;
  return static_cast<int32_t>(static_cast<int64_t>(b) % static_cast<int64_t>(a));
}

int32_t DNASgn(int32_t a) { return a > 0 ? 1 : (a < 0 ? -1 : 0); }

int32_t DNAAbs(int32_t a) { return a < 0 ? Wrap32(-static_cast<int64_t>(a)) : a; }

int32_t DNAAngle(float x, float y, int32_t b, int32_t a) {
  const float x1 = static_cast<float>(engine::RoundToInt32(x));
  const float y1 = static_cast<float>(engine::RoundToInt32(y));
  const float ang = engine::NormaliseAngle(engine::AngleTo(x1, y1, static_cast<float>(b), static_cast<float>(a)));
  return engine::RoundToInt32(static_cast<double>(ang) * 200.0);
}

int32_t DNADist(float x, float y, int32_t b, int32_t a) {
  const double dx = static_cast<double>(x) - static_cast<double>(static_cast<float>(b));
  const double dy = static_cast<double>(y) - static_cast<double>(static_cast<float>(a));
  double d = std::sqrt(dx * dx + dy * dy);
  if (d > kCap) d = kCap;
  return engine::RoundToInt32(d);
}

int32_t DNASqr(int32_t a) { return a > 0 ? engine::RoundToInt32(std::sqrt(static_cast<double>(a))) : 0; }

int32_t DNAPow(int32_t b, int32_t a) {
  int32_t e = a;
  if (e > 10) e = 10;
  if (e < -10) e = -10;
  if (b == 0) return 0;
  return engine::RoundToInt32(Capped(std::pow(static_cast<double>(b), static_cast<double>(e))));
}

int32_t DNAPyth(int32_t b, int32_t a) {
  const double fa = static_cast<double>(static_cast<float>(a));
  const double fb = static_cast<double>(b);
  double v = std::sqrt(fa * fa + fb * fb);
  if (v > kCap) v = kCap;
  return engine::RoundToInt32(v);
}

bool DNAPercentEqual(int32_t b, int32_t a) {
  const double db = static_cast<double>(b);
  const double fa = static_cast<double>(static_cast<float>(a));
  return db - db / 10.0 <= fa && fa <= db + db / 10.0;
}

bool DNACustomEqual(int32_t y, int32_t x, int32_t p) {
  const double dy = static_cast<double>(y);
  const double d = dy / 100.0 * static_cast<double>(p);
  const double dx = static_cast<double>(x);
  return dy - d <= dx && dx <= dy + d;
}

bool DNANotCustomEqual(int32_t y, int32_t x, int32_t p) {
  const double dy = static_cast<double>(y);
  const double d = Capped(dy / 100.0 * static_cast<double>(p));
  const double dx = static_cast<double>(x);
  return !(dy - d <= dx && dx <= dy + d);
}

// ---- the plain walker: the token array position by position ----

namespace {

struct PlainRun {
  World& w;
  Robot& r;
  DnaMachine& m;

  void ExecBasicCommand(int16_t v) {
    switch (v) {
      case 1: { int32_t a = m.PopIntStack(), b = m.PopIntStack(); m.PushIntStack(DNAAdd(b, a)); break; }
      case 2: { int32_t a = m.PopIntStack(), b = m.PopIntStack(); m.PushIntStack(DNASub(b, a)); break; }
      case 3: { int32_t a = m.PopIntStack(), b = m.PopIntStack(); m.PushIntStack(DNAMult(b, a)); break; }
      case 4: { int32_t a = m.PopIntStack(), b = m.PopIntStack(); m.PushIntStack(DNADiv(b, a)); break; }
      case 5: { int32_t a = m.PopIntStack(); m.PushIntStack(engine::Random(w, 0, a)); break; }
      case 6: { int32_t a = m.PopIntStack(); m.PushIntStack(r.mem[static_cast<size_t>(engine::MemoryCell(a))]); break; }
      case 7: { int32_t a = m.PopIntStack(), b = m.PopIntStack(); m.PushIntStack(DNAMod(b, a)); break; }
      case 8: m.PushIntStack(DNASgn(m.PopIntStack())); break;
      case 9: m.PushIntStack(DNAAbs(m.PopIntStack())); break;
      case 10: { int32_t a = m.PopIntStack(); m.PushIntStack(a); m.PushIntStack(a); break; }
      default: break;
    }
  }

  void ExecAdvancedCommand(int16_t v) {
    if (v < 1 || v > 7) return;
    if (v == 5) {  // one operand
      m.PushIntStack(DNASqr(m.PopIntStack()));
      return;
    }
    const int32_t a = m.PopIntStack();
    const int32_t b = m.PopIntStack();
    switch (v) {
      case 1: m.PushIntStack(DNAAngle(r.pos.x, r.pos.y, b, a)); break;
      case 2: m.PushIntStack(DNADist(r.pos.x, r.pos.y, b, a)); break;
      case 3: m.PushIntStack(a < b ? a : b); break;
      case 4: m.PushIntStack(a > b ? a : b); break;
      case 6: m.PushIntStack(DNAPow(b, a)); break;
      case 7: m.PushIntStack(DNAPyth(b, a)); break;
    }
  }

  void ExecBitwiseCommand(int16_t v) {
    const auto u = [](int32_t x) { return static_cast<uint32_t>(x); };
    const auto s = [](uint32_t x) { return static_cast<int32_t>(x); };
    switch (v) {
      case 1: m.PushIntStack(s(~u(m.PopIntStack()))); break;
      case 2: { int32_t a = m.PopIntStack(), b = m.PopIntStack(); m.PushIntStack(s(u(b) & u(a))); break; }
      case 3: { int32_t a = m.PopIntStack(), b = m.PopIntStack(); m.PushIntStack(s(u(b) | u(a))); break; }
      case 4: { int32_t a = m.PopIntStack(), b = m.PopIntStack(); m.PushIntStack(s(u(b) ^ u(a))); break; }
      case 5: m.PushIntStack(s(u(m.PopIntStack()) + 1u)); break;
      case 6: m.PushIntStack(s(u(m.PopIntStack()) - 1u)); break;
      case 7: m.PushIntStack(s(0u - u(m.PopIntStack()))); break;
      case 8: m.PushIntStack(s(u(m.PopIntStack()) << 1)); break;
      case 9: m.PushIntStack(m.PopIntStack() >> 1); break;
      default: break;
    }
  }

  void ExecCondition(int16_t v) {
    r.nrg -= w.SimOpts.Costs[engine::CostX] * w.SimOpts.Costs[engine::ConditionCost];
    if (v < 1 || v > 10) return;
    if (v == 7 || v == 8) {
      const int32_t p = m.PopIntStack(), x = m.PopIntStack(), y = m.PopIntStack();
      m.PushBoolStack(Bool(v == 7 ? DNACustomEqual(y, x, p) : DNANotCustomEqual(y, x, p)));
      return;
    }
    const int32_t a = m.PopIntStack(), b = m.PopIntStack();
    bool t = false;
    switch (v) {
      case 1: t = b < a; break;
      case 2: t = b > a; break;
      case 3: t = b == a; break;
      case 4: t = b != a; break;
      case 5: t = DNAPercentEqual(b, a); break;
      case 6: t = !DNAPercentEqual(b, a); break;
      case 9: t = b >= a; break;
      case 10: t = b <= a; break;
    }
    m.PushBoolStack(Bool(t));
  }

  void ExecLogic(int16_t v) {
    if (v < 1 || v > 6) return;
    if (v == 5) { m.PushBoolStack(-1); return; }
    if (v == 6) { m.PushBoolStack(0); return; }
    int16_t pa = m.PopBoolStack();
    const bool a = pa == kBoolStackEmpty ? true : pa != 0;
    if (v == 4) { m.PushBoolStack(Bool(!a)); return; }
    const int16_t pb = m.PopBoolStack();
    const bool missing = pb == kBoolStackEmpty;
    const bool b = pb != 0;
    switch (v) {
      case 1: m.PushBoolStack(Bool(missing ? a : (a && b))); break;
      case 2: m.PushBoolStack(Bool(missing ? true : (a || b))); break;
      case 3: m.PushBoolStack(Bool(missing ? !a : (a != b))); break;
    }
  }

  void ExecStore(int16_t v) {
    if (v < 1 || v > 3) return;
    const int32_t loc = m.PopIntStack();
    if (loc == 0) return;
    int16_t& cell = r.mem[static_cast<size_t>(engine::MemoryCell(loc))];
    const float charge = w.SimOpts.Costs[engine::CostX] * w.SimOpts.Costs[engine::StoresCost];
    if (v == 1) {
      const int32_t value = m.PopIntStack();
      cell = static_cast<int16_t>(value % 32000);
      r.nrg -= charge;
    } else {
      cell = static_cast<int16_t>((static_cast<int32_t>(cell) + (v == 2 ? 1 : -1)) % 32000);
      r.nrg -= charge / 10.0f;
    }
  }

  // Returns 0 for "cond", -1 for the other words.
  int ExecFlow(int16_t v) {
    switch (v) {
      case 1:
        m.BoolStackPos = 0;
        m.FlowState = 1;
        return 0;
      case 2: {
        const int16_t c = m.FlowState == 1 ? (m.CondResult = m.CondStackResult()) : m.CondResult;
        ++m.CurrentGene;
        m.FlowState = c == -1 ? 2 : 0;
        return -1;
      }
      case 3: {
        const int16_t c = m.FlowState == 1 ? (m.CondResult = m.CondStackResult()) : m.CondResult;
        ++m.CurrentGene;
        m.FlowState = c == 0 ? 3 : 0;
        return -1;
      }
      case 4:
        if (m.FlowState == 1) m.CondResult = m.CondStackResult();
        m.FlowState = 0;
        return -1;
      default:
        return -1;
    }
  }
};

}  // namespace

void ExecuteDNAPlain(World& w, int16_t robot, DnaMachine* after, int64_t* executed) {
  Robot& r = w.RobotArray[static_cast<size_t>(robot)];
  DnaMachine m;
  m.Reset(robot);
  const bool watched = IsWatched(w, robot, r);
  if (watched) PrepareWatched(r);
  r.condNum = 0;
  PlainRun run{w, r, m};
  const int64_t last = static_cast<int64_t>(r.dna.size()) - 1;
  for (int64_t p = 1; p <= kWalkLimit && p <= last; ++p) {
    const engine::DNAToken t = r.dna[static_cast<size_t>(p)];
    if (t.type == 10 && t.value == 1) break;
    const bool inSection = m.FlowState != 0;
    if (executed != nullptr && (t.type == 9 || (inSection && t.type >= 0 && t.type <= 6) ||
                                (t.type == 7 && (m.FlowState == 2 || m.FlowState == 3))))
      ++*executed;
    switch (t.type) {
      case 0: if (inSection) m.PushIntStack(t.value); break;
      case 1: if (inSection) m.PushIntStack(r.mem[static_cast<size_t>(engine::MemoryCell(t.value))]); break;
      case 2: if (inSection) run.ExecBasicCommand(t.value); break;
      case 3: if (inSection) run.ExecAdvancedCommand(t.value); break;
      case 4: if (inSection) run.ExecBitwiseCommand(t.value); break;
      case 5: if (inSection) run.ExecCondition(t.value); break;
      case 6: if (inSection) run.ExecLogic(t.value); break;
      case 7:
        if ((m.FlowState == 2 || m.FlowState == 3) && m.StoreAllowed() != 0) {
          run.ExecStore(t.value);
          if (watched) MarkGene(r, m.CurrentGene);
        }
        break;
      case 9:
        if (run.ExecFlow(t.value) == 0) ++r.condNum;
        r.mem[kThisGeneCell] = static_cast<int16_t>(m.CurrentGene);
        break;
      default: break;
    }
  }
  m.FlowState = 0;
  if (after != nullptr) *after = m;
}

// ---- the decoded form: one dispatch loop over dense opcodes ----

void ExecuteDNADecoded(World& w, int16_t robot, DnaMachine* after) {
  Robot& r = w.RobotArray[static_cast<size_t>(robot)];
  if (w.DecodedDnaCache.size() < engine::kRobotSlots) w.DecodedDnaCache.resize(engine::kRobotSlots);
  DecodedDna& d = w.DecodedDnaCache[static_cast<size_t>(robot)];
  if (!DecodedMatches(d, r.dna)) BuildDecoded(d, r.dna);

  DnaMachine m;
  m.Reset(robot);
  const bool watched = IsWatched(w, robot, r);
  if (watched) PrepareWatched(r);
  int16_t condNum = 0;

  const float costX = w.SimOpts.Costs[engine::CostX];
  const float condCharge = costX * w.SimOpts.Costs[engine::ConditionCost];
  const float storeCharge = costX * w.SimOpts.Costs[engine::StoresCost];
  const float incCharge = storeCharge / 10.0f;

  int16_t* const mem = r.mem.data();
  const DecodedOp* const ops = d.ops.data();
  int32_t ip = d.entry;

#define VZ_POP() m.PopIntStack()
#define VZ_BINARY(expr)            \
  {                                \
    const int32_t a = VZ_POP();    \
    const int32_t b = VZ_POP();    \
    m.PushIntStack(expr);          \
    ++ip;                          \
    continue;                      \
  }
#define VZ_COMPARE(expr)           \
  {                                \
    r.nrg -= condCharge;           \
    const int32_t a = VZ_POP();    \
    const int32_t b = VZ_POP();    \
    m.PushBoolStack(Bool(expr));   \
    ++ip;                          \
    continue;                      \
  }

  for (;;) {
    const DecodedOp op = ops[ip];
    switch (op.code) {
      case kOpNumber: m.PushIntStack(op.imm); ++ip; continue;
      case kOpRead: m.PushIntStack(mem[op.imm]); ++ip; continue;
      case kOpAdd: VZ_BINARY(DNAAdd(b, a))
      case kOpSub: VZ_BINARY(DNASub(b, a))
      case kOpMult: VZ_BINARY(DNAMult(b, a))
      case kOpDiv: VZ_BINARY(DNADiv(b, a))
      case kOpRnd: m.PushIntStack(engine::Random(w, 0, VZ_POP())); ++ip; continue;
      case kOpDeref: m.PushIntStack(mem[engine::MemoryCell(VZ_POP())]); ++ip; continue;
      case kOpMod: VZ_BINARY(DNAMod(b, a))
      case kOpSgn: m.PushIntStack(DNASgn(VZ_POP())); ++ip; continue;
      case kOpAbs: m.PushIntStack(DNAAbs(VZ_POP())); ++ip; continue;
      case kOpDup: { const int32_t a = VZ_POP(); m.PushIntStack(a); m.PushIntStack(a); ++ip; continue; }
      case kOpAngle: VZ_BINARY(DNAAngle(r.pos.x, r.pos.y, b, a))
      case kOpDist: VZ_BINARY(DNADist(r.pos.x, r.pos.y, b, a))
      case kOpCeil: VZ_BINARY(a < b ? a : b)
      case kOpFloor: VZ_BINARY(a > b ? a : b)
      case kOpSqr: m.PushIntStack(DNASqr(VZ_POP())); ++ip; continue;
      case kOpPow: VZ_BINARY(DNAPow(b, a))
      case kOpPyth: VZ_BINARY(DNAPyth(b, a))
      case kOpBitNot: m.PushIntStack(static_cast<int32_t>(~static_cast<uint32_t>(VZ_POP()))); ++ip; continue;
      case kOpBitAnd: VZ_BINARY(static_cast<int32_t>(static_cast<uint32_t>(b) & static_cast<uint32_t>(a)))
      case kOpBitOr: VZ_BINARY(static_cast<int32_t>(static_cast<uint32_t>(b) | static_cast<uint32_t>(a)))
      case kOpBitXor: VZ_BINARY(static_cast<int32_t>(static_cast<uint32_t>(b) ^ static_cast<uint32_t>(a)))
      case kOpBitInc: m.PushIntStack(static_cast<int32_t>(static_cast<uint32_t>(VZ_POP()) + 1u)); ++ip; continue;
      case kOpBitDec: m.PushIntStack(static_cast<int32_t>(static_cast<uint32_t>(VZ_POP()) - 1u)); ++ip; continue;
      case kOpBitNeg: m.PushIntStack(static_cast<int32_t>(0u - static_cast<uint32_t>(VZ_POP()))); ++ip; continue;
      case kOpShiftLeft: m.PushIntStack(static_cast<int32_t>(static_cast<uint32_t>(VZ_POP()) << 1)); ++ip; continue;
      case kOpShiftRight: m.PushIntStack(VZ_POP() >> 1); ++ip; continue;
      case kOpLess: VZ_COMPARE(b < a)
      case kOpGreater: VZ_COMPARE(b > a)
      case kOpEqual: VZ_COMPARE(b == a)
      case kOpNotEqual: VZ_COMPARE(b != a)
      case kOpPercentEqual: VZ_COMPARE(DNAPercentEqual(b, a))
      case kOpNotPercentEqual: VZ_COMPARE(!DNAPercentEqual(b, a))
      case kOpGreaterOrEqual: VZ_COMPARE(b >= a)
      case kOpLessOrEqual: VZ_COMPARE(b <= a)
      case kOpCustomEqual:
      case kOpNotCustomEqual: {
        r.nrg -= condCharge;
        const int32_t p = VZ_POP(), x = VZ_POP(), y = VZ_POP();
        m.PushBoolStack(Bool(op.code == kOpCustomEqual ? DNACustomEqual(y, x, p) : DNANotCustomEqual(y, x, p)));
        ++ip;
        continue;
      }
      case kOpConditionOther: r.nrg -= condCharge; ++ip; continue;
      case kOpAnd:
      case kOpOr:
      case kOpXor: {
        const int16_t pa = m.PopBoolStack();
        const bool a = pa == kBoolStackEmpty ? true : pa != 0;
        const int16_t pb = m.PopBoolStack();
        const bool missing = pb == kBoolStackEmpty;
        const bool b = pb != 0;
        bool v;
        if (op.code == kOpAnd) v = missing ? a : (a && b);
        else if (op.code == kOpOr) v = missing ? true : (a || b);
        else v = missing ? !a : (a != b);
        m.PushBoolStack(Bool(v));
        ++ip;
        continue;
      }
      case kOpNot: {
        const int16_t pa = m.PopBoolStack();
        m.PushBoolStack(Bool(!(pa == kBoolStackEmpty ? true : pa != 0)));
        ++ip;
        continue;
      }
      case kOpTrue: m.PushBoolStack(-1); ++ip; continue;
      case kOpFalse: m.PushBoolStack(0); ++ip; continue;
      case kOpStore:
      case kOpInc:
      case kOpDec:
      case kOpStoreOther: {
        ++ip;
        if (m.FlowState == 1 || m.StoreAllowed() == 0) continue;
        if (watched) MarkGene(r, m.CurrentGene);
        if (op.code == kOpStoreOther) continue;
        const int32_t loc = VZ_POP();
        if (loc == 0) continue;
        int16_t& cell = mem[engine::MemoryCell(loc)];
        if (op.code == kOpStore) {
          cell = static_cast<int16_t>(VZ_POP() % 32000);
          r.nrg -= storeCharge;
        } else {
          cell = static_cast<int16_t>((static_cast<int32_t>(cell) + (op.code == kOpInc ? 1 : -1)) % 32000);
          r.nrg -= incCharge;
        }
        continue;
      }
      case kOpCond:
        m.BoolStackPos = 0;
        m.FlowState = 1;
        ++condNum;
        mem[kThisGeneCell] = static_cast<int16_t>(m.CurrentGene);
        ++ip;
        continue;
      case kOpStart:
      case kOpElse: {
        const int16_t c = m.FlowState == 1 ? (m.CondResult = m.CondStackResult()) : m.CondResult;
        ++m.CurrentGene;
        mem[kThisGeneCell] = static_cast<int16_t>(m.CurrentGene);
        if (op.code == kOpStart ? c == -1 : c == 0) {
          m.FlowState = op.code == kOpStart ? 2 : 3;
          ++ip;
        } else {
          m.FlowState = 0;
          ip = op.imm;
        }
        continue;
      }
      case kOpStop:
        if (m.FlowState == 1) m.CondResult = m.CondStackResult();
        m.FlowState = 0;
        mem[kThisGeneCell] = static_cast<int16_t>(m.CurrentGene);
        ip = op.imm;
        continue;
      case kOpFlowOther:
        mem[kThisGeneCell] = static_cast<int16_t>(m.CurrentGene);
        ip = m.FlowState == 0 ? op.imm : ip + 1;
        continue;
      case kOpEnd:
      default:
        break;
    }
    break;
  }
#undef VZ_POP
#undef VZ_BINARY
#undef VZ_COMPARE
  r.condNum = condNum;
  m.FlowState = 0;
  if (after != nullptr) *after = m;
}

void ExecuteDNA(World& w, int16_t robot) {
  if (w.UsePlainInterpreter) ExecuteDNAPlain(w, robot);
  else ExecuteDNADecoded(w, robot);
}

void ExecRobs(World& w) {
  const int32_t highest = w.HighestRobotSlot;
  for (int32_t t = 1; t <= highest && t < engine::kRobotSlots; ++t) {
    if (t % 250 == 0) w.Hooks().Yield();
    Robot& r = w.RobotArray[static_cast<size_t>(t)];
    if (!r.exist || r.corpse || r.DisableDNA) continue;
    ExecuteDNA(w, static_cast<int16_t>(t));
    if (r.console != nullptr && w.svc.ConsoleTrace) {
      engine::EngineHooks& h = w.Hooks();
      h.ConsoleTextOut(r.console, "");
      h.ConsoleTextOut(r.console, "robot genes execution: - =not executed");
      for (int32_t k = 1; k <= r.gn; ++k) {
        const bool ran = static_cast<size_t>(k) < r.geneActive.size() && r.geneActive[static_cast<size_t>(k)] != 0;
        h.ConsoleTextOut(r.console, std::to_string(k) + (ran ? " executed" : " -"));
      }
    }
    if (t == w.SelectedRobot && w.Hooks().GeneActivationWindowVisible()) ShowGeneActivations(w, static_cast<int16_t>(t));
  }
}

}  // namespace dna
