#include "dna/interpreter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "dna/decoded.h"
#include "dna/robot_dna.h"
#include "dna/tokens.h"
#include "model/memory_map.h"
#include "model/numeric.h"
#include "model/random.h"
#include "model/world.h"

namespace dna {

namespace {

constexpr int32_t kWalkLimit = 32000;
constexpr double kCap = 2000000000.0;

// Two's-complement wrap of a wide value into 32 bits.
inline int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

inline double Capped(double v) {
  if (v > kCap) return kCap;
  if (v < -kCap) return -kCap;
  return v;
}

inline int16_t Bool(bool b) { return b ? -1 : 0; }

inline bool IsWatched(const World& w, int16_t robot, const Robot& r) {
  return robot == w.SelectedRobot || r.console != kNoConsole;
}

// Gene bookkeeping at the start of a watched robot's run.
void PrepareWatched(Robot& r) {
  r.gn = static_cast<int16_t>(GeneCount(r.dna));
  r.geneActive.assign(static_cast<size_t>(r.gn) + 1, model::kFalse);
}

inline void MarkGene(Robot& r, int32_t gene) {
  if (gene >= 0 && static_cast<size_t>(gene) < r.geneActive.size()) r.geneActive[static_cast<size_t>(gene)] = model::kTrue;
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
  return model::RoundToInt32(Capped(p));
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
  const float x1 = static_cast<float>(model::RoundToInt32(x));
  const float y1 = static_cast<float>(model::RoundToInt32(y));
  const float ang = model::NormaliseAngle(model::AngleTo(x1, y1, static_cast<float>(b), static_cast<float>(a)));
  return model::RoundToInt32(static_cast<double>(ang) * 200.0);
}

int32_t DNADist(float x, float y, int32_t b, int32_t a) {
  const double dx = static_cast<double>(x) - static_cast<double>(static_cast<float>(b));
  const double dy = static_cast<double>(y) - static_cast<double>(static_cast<float>(a));
  double d = std::sqrt(dx * dx + dy * dy);
  if (d > kCap) d = kCap;
  return model::RoundToInt32(d);
}

int32_t DNASqr(int32_t a) { return a > 0 ? model::RoundToInt32(std::sqrt(static_cast<double>(a))) : 0; }

int32_t DNAPow(int32_t b, int32_t a) {
  int32_t e = a;
  if (e > 10) e = 10;
  if (e < -10) e = -10;
  if (b == 0) return 0;
  return model::RoundToInt32(Capped(std::pow(static_cast<double>(b), static_cast<double>(e))));
}

int32_t DNAPyth(int32_t b, int32_t a) {
  const double fa = static_cast<double>(static_cast<float>(a));
  const double fb = static_cast<double>(b);
  double v = std::sqrt(fa * fa + fb * fb);
  if (v > kCap) v = kCap;
  return model::RoundToInt32(v);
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
      case 5: { int32_t a = m.PopIntStack(); m.PushIntStack(model::Random(w, 0, a)); break; }
      case 6: { int32_t a = m.PopIntStack(); m.PushIntStack(r.mem[static_cast<size_t>(model::MemoryCell(a))]); break; }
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
    r.nrg -= w.SimOpts.Costs[model::CostX] * w.SimOpts.Costs[model::ConditionCost];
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
    int16_t& cell = r.mem[static_cast<size_t>(model::MemoryCell(loc))];
    const float charge = w.SimOpts.Costs[model::CostX] * w.SimOpts.Costs[model::StoresCost];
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
      case kFlowCond:
        m.BoolStackPos = 0;
        m.FlowState = kFlowCond;
        return 0;
      case kFlowStart: {
        const int16_t c = m.FlowState == kFlowCond ? (m.CondResult = m.CondStackResult()) : m.CondResult;
        ++m.CurrentGene;
        m.FlowState = c == -1 ? kFlowStart : 0;
        return -1;
      }
      case kFlowElse: {
        const int16_t c = m.FlowState == kFlowCond ? (m.CondResult = m.CondStackResult()) : m.CondResult;
        ++m.CurrentGene;
        m.FlowState = c == 0 ? kFlowElse : 0;
        return -1;
      }
      case kFlowStop:
        if (m.FlowState == kFlowCond) m.CondResult = m.CondStackResult();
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
  const model::DNAArray& dna = r.dna;  // read only: a write would cost a rebuild of the decoded form
  const int64_t last = static_cast<int64_t>(dna.size()) - 1;
  for (int64_t p = 1; p <= kWalkLimit && p <= last; ++p) {
    const model::DNAToken t = dna[static_cast<size_t>(p)];
    if (IsEndToken(t)) break;
    const bool inSection = m.FlowState != 0;
    const bool inBody = m.FlowState == kFlowStart || m.FlowState == kFlowElse;
    if (executed != nullptr && (t.type == kFlowCommand || (inSection && t.type >= kNumber && t.type <= kLogic) ||
                                (t.type == kStoreCommand && inBody)))
      ++*executed;
    switch (t.type) {
      case kNumber: if (inSection) m.PushIntStack(t.value); break;
      case kMemoryRead: if (inSection) m.PushIntStack(r.mem[static_cast<size_t>(model::MemoryCell(t.value))]); break;
      case kBasicCommand: if (inSection) run.ExecBasicCommand(t.value); break;
      case kAdvancedCommand: if (inSection) run.ExecAdvancedCommand(t.value); break;
      case kBitCommand: if (inSection) run.ExecBitwiseCommand(t.value); break;
      case kCondition: if (inSection) run.ExecCondition(t.value); break;
      case kLogic: if (inSection) run.ExecLogic(t.value); break;
      case kStoreCommand:
        if (inBody && m.StoreAllowed() != 0) {
          run.ExecStore(t.value);
          if (watched) MarkGene(r, m.CurrentGene);
        }
        break;
      case kFlowCommand:
        if (run.ExecFlow(t.value) == 0) ++r.condNum;
        r.mem[cells::kThisGene] = static_cast<int16_t>(m.CurrentGene);
        break;
      default: break;
    }
  }
  m.FlowState = 0;
  if (after != nullptr) *after = m;
}

// ---- the decoded form: one dispatch loop over dense opcodes ----
//
// The stacks live in locals so they stay in registers and the first-level cache; every
// handler dispatches the next opcode itself (threaded code where the compiler offers it),
// which lets the branch predictor learn the opcode sequences of a DNA. The first run of a
// decoded form threads it: every opcode then holds where its handler starts, so a dispatch
// is one read and a jump. Most dispatches of unrelated DNAs are mispredicted whatever is
// done, and the sooner the jump's target is known, the less each costs.
//
// A push an opcode carries is one read, of the robot's memory or of the program's numbers,
// whichever its opcode names, without a branch.
//
// The integer stack is the window [lo, hi) of a larger buffer. A push onto a full stack
// drops the oldest value by moving lo up, and a pop of an empty stack gives 0, both without
// branches; the window moves back to the start of the buffer only when it nears the
// buffer's end. The boolean stack has kBoolStackEmpty just below its first cell, which is
// what popping it empty reads.

#if defined(__GNUC__)
#define VZ_THREADED 1
#endif

namespace {

constexpr int kIntBuffer = 128;
// The bits of the first n cells of the boolean stack in a word of four cells.
constexpr uint64_t kBoolLanes[5] = {0, 0xFFFFull, 0xFFFFFFFFull, 0xFFFFFFFFFFFFull, ~uint64_t{0}};

}  // namespace

void ExecuteDNADecoded(World& w, int16_t robot, DnaMachine* after) {
  Robot& r = w.RobotArray[static_cast<size_t>(robot)];
  DecodedDna& d = CurrentDecoded(w, robot);

  const bool watched = IsWatched(w, robot, r);
  if (watched) PrepareWatched(r);
  int16_t condNum = 0;

  const float costX = w.SimOpts.Costs[model::CostX];
  const float condCharge = costX * w.SimOpts.Costs[model::ConditionCost];
  const float storeCharge = costX * w.SimOpts.Costs[model::StoresCost];
  const float incCharge = storeCharge / 10.0f;
  float nrg = r.nrg;

  // The integer stack is ib[lo, hi).
  int32_t ib[kIntBuffer] = {};
  int hi = 0;
  int lo = 0;

  int16_t bb[kBoolStackSize + 1];
  bb[0] = kBoolStackEmpty;
  std::fill(bb + 1, bb + 5, int16_t{0});  // read as a word by VZ_CONDSTACK
  int16_t* const bs = bb + 1;
  int bp = 0;
  uint8_t fs = 0;
  int16_t condResult = -1;
  int32_t gene = 0;

  int16_t* const mem = r.mem.data();
  const int16_t* const numbers = d.numbers.data();
  const DecodedOp* const ops = d.ops.data();
  const DecodedOp* pc = ops + d.entry;
  DecodedOp op;

  // After hi grew: values more than a full stack below hi are dropped, and the stack moves
  // back to the start of the buffer when it nears the end (leaving room for two pushes
  // written ahead of hi).
#define VZ_GREW()                                                     \
  do {                                                                \
    lo = std::max(lo, hi - kIntStackSize);                            \
    if (hi >= kIntBuffer - 4) {                                       \
      std::memmove(ib, ib + lo, static_cast<size_t>(hi - lo) * sizeof(int32_t)); \
      hi -= lo;                                                       \
      lo = 0;                                                         \
    }                                                                 \
  } while (0)
#define VZ_IPUSH(expr)                                                \
  do {                                                                \
    ib[hi++] = (expr);                                                \
    VZ_GREW();                                                        \
  } while (0)
  // An empty stack gives 0 and stays empty; the read, at hi then, stays inside the buffer.
  const auto ipop = [&]() -> int32_t {
    const int has = hi > lo;
    const int32_t v = ib[hi - has] & -has;
    hi -= has;
    return v;
  };
#define VZ_IPOP() ipop()
#define VZ_BPUSH(expr)                                                        \
  do {                                                                        \
    const int16_t v_ = (expr);                                                \
    if (bp == kBoolStackSize) {                                               \
      for (int i_ = 0; i_ < kBoolStackSize - 1; ++i_) bs[i_] = bs[i_ + 1];    \
      bs[kBoolStackSize - 1] = 0;                                             \
      bp = kBoolStackSize - 1;                                                \
    }                                                                         \
    bs[bp++] = v_;                                                            \
  } while (0)
  const auto bpop = [&]() -> int16_t {
    const int16_t v = bs[bp - 1];
    bp -= bp != 0;
    return v;
  };
#define VZ_BPOP() bpop()
// The conjunction of the boolean stack, emptying it. Only -1 and 0 are ever pushed, so it
// is their bitwise and. The first four cells are taken as one word, the cells above the
// stack counting as true, so the usual short stacks need no loop (whose end the processor
// would mispredict).
#define VZ_CONDSTACK(out)                                              \
  do {                                                                 \
    uint64_t w_;                                                       \
    std::memcpy(&w_, bs, sizeof w_);                                   \
    w_ |= ~kBoolLanes[bp < 4 ? bp : 4];                                \
    int16_t c_ = static_cast<int16_t>(-static_cast<int16_t>(w_ == ~uint64_t{0})); \
    for (int i_ = 4; i_ < bp; ++i_) c_ = static_cast<int16_t>(c_ & bs[i_]); \
    bp = 0;                                                            \
    (out) = c_;                                                        \
  } while (0)

#ifdef VZ_THREADED
  static const void* const kTable[] = {
      &&L_kOpNumber, &&L_kOpRead, &&L_kOpAdd, &&L_kOpSub, &&L_kOpMult, &&L_kOpDiv, &&L_kOpRnd,
      &&L_kOpDeref, &&L_kOpMod, &&L_kOpSgn, &&L_kOpAbs, &&L_kOpDup, &&L_kOpAngle, &&L_kOpDist,
      &&L_kOpCeil, &&L_kOpFloor, &&L_kOpSqr, &&L_kOpPow, &&L_kOpPyth, &&L_kOpBitNot, &&L_kOpBitAnd,
      &&L_kOpBitOr, &&L_kOpBitXor, &&L_kOpBitInc, &&L_kOpBitDec, &&L_kOpBitNeg, &&L_kOpShiftLeft,
      &&L_kOpShiftRight, &&L_kOpLess, &&L_kOpGreater, &&L_kOpEqual, &&L_kOpNotEqual,
      &&L_kOpPercentEqual, &&L_kOpNotPercentEqual, &&L_kOpCustomEqual, &&L_kOpNotCustomEqual,
      &&L_kOpGreaterOrEqual, &&L_kOpLessOrEqual, &&L_kOpConditionOther, &&L_kOpAnd, &&L_kOpOr,
      &&L_kOpXor, &&L_kOpNot, &&L_kOpTrue, &&L_kOpFalse, &&L_kOpStore, &&L_kOpInc, &&L_kOpDec,
      &&L_kOpStoreOther, &&L_kOpStoreAt, &&L_kOpIncAt, &&L_kOpDecAt, &&L_kOpCond, &&L_kOpStart,
      &&L_kOpElse, &&L_kOpStop, &&L_kOpFlowOther, &&L_kOpStopCond, &&L_kOpStartThenCond, &&L_kOpElseThenCond, &&L_kOpEnd};
  static_assert(sizeof(kTable) / sizeof(kTable[0]) == kOpEnd + 1, "one handler per opcode");
  if (!d.threaded) {
    for (DecodedOp& o : d.ops) o.handler = kTable[o.code];
    d.threaded = true;
  }
#define VZ_CASE(name) L_##name:
#define VZ_NEXT()                      \
  do {                                 \
    op = *pc;                          \
    goto* op.handler;                  \
  } while (0)
  VZ_NEXT();
#else
#define VZ_CASE(name) case name:
#define VZ_NEXT() continue
  for (;;) {
    op = *pc;
    switch (op.code) {
#endif

// The pushes an opcode carries, without branching on them: both are read (from the memory or
// the numbers, as the opcode says; number 0 where it carries fewer) and written at hi, then hi
// moves over as many as the opcode carries.
#define VZ_PRE()                                                              \
  do {                                                                        \
    const unsigned pre_ = op.pre;                                             \
    const int16_t* const from0_ = (pre_ & 4u) != 0 ? mem : numbers;           \
    const int16_t* const from1_ = (pre_ & 8u) != 0 ? mem : numbers;           \
    ib[hi] = from0_[op.preImm[0]];                                            \
    ib[hi + 1] = from1_[op.preImm[1]];                                        \
    hi += static_cast<int>(pre_ & 3u);                                        \
    VZ_GREW();                                                                \
  } while (0)
#define VZ_OP(name) VZ_CASE(name) VZ_PRE();

#define VZ_BINARY(name, expr)      \
  VZ_OP(name) {                    \
    const int32_t a = VZ_IPOP();   \
    const int32_t b = VZ_IPOP();   \
    VZ_IPUSH(expr);                \
    ++pc;                          \
    VZ_NEXT();                     \
  }
#define VZ_UNARY(name, expr)       \
  VZ_OP(name) {                    \
    const int32_t a = VZ_IPOP();   \
    VZ_IPUSH(expr);                \
    ++pc;                          \
    VZ_NEXT();                     \
  }
#define VZ_COMPARE(name, expr)     \
  VZ_OP(name) {                    \
    nrg -= condCharge;             \
    const int32_t a = VZ_IPOP();   \
    const int32_t b = VZ_IPOP();   \
    VZ_BPUSH(Bool(expr));          \
    ++pc;                          \
    VZ_NEXT();                     \
  }

  VZ_OP(kOpNumber) {
    VZ_IPUSH(numbers[op.imm]);
    ++pc;
    VZ_NEXT();
  }
  VZ_OP(kOpRead) {
    VZ_IPUSH(mem[op.imm]);
    ++pc;
    VZ_NEXT();
  }
  VZ_BINARY(kOpAdd, DNAAdd(b, a))
  VZ_BINARY(kOpSub, DNASub(b, a))
  VZ_BINARY(kOpMult, DNAMult(b, a))
  VZ_BINARY(kOpDiv, DNADiv(b, a))
  VZ_OP(kOpRnd) {
    const int32_t a = VZ_IPOP();
    VZ_IPUSH(model::Random(w, 0, a));
    ++pc;
    VZ_NEXT();
  }
  VZ_UNARY(kOpDeref, mem[model::MemoryCell(a)])
  VZ_BINARY(kOpMod, DNAMod(b, a))
  VZ_UNARY(kOpSgn, DNASgn(a))
  VZ_UNARY(kOpAbs, DNAAbs(a))
  VZ_OP(kOpDup) {
    const int32_t a = VZ_IPOP();
    VZ_IPUSH(a);
    VZ_IPUSH(a);
    ++pc;
    VZ_NEXT();
  }
  VZ_BINARY(kOpAngle, DNAAngle(r.pos.x, r.pos.y, b, a))
  VZ_BINARY(kOpDist, DNADist(r.pos.x, r.pos.y, b, a))
  VZ_BINARY(kOpCeil, a < b ? a : b)
  VZ_BINARY(kOpFloor, a > b ? a : b)
  VZ_UNARY(kOpSqr, DNASqr(a))
  VZ_BINARY(kOpPow, DNAPow(b, a))
  VZ_BINARY(kOpPyth, DNAPyth(b, a))
  VZ_UNARY(kOpBitNot, static_cast<int32_t>(~static_cast<uint32_t>(a)))
  VZ_BINARY(kOpBitAnd, static_cast<int32_t>(static_cast<uint32_t>(b) & static_cast<uint32_t>(a)))
  VZ_BINARY(kOpBitOr, static_cast<int32_t>(static_cast<uint32_t>(b) | static_cast<uint32_t>(a)))
  VZ_BINARY(kOpBitXor, static_cast<int32_t>(static_cast<uint32_t>(b) ^ static_cast<uint32_t>(a)))
  VZ_UNARY(kOpBitInc, static_cast<int32_t>(static_cast<uint32_t>(a) + 1u))
  VZ_UNARY(kOpBitDec, static_cast<int32_t>(static_cast<uint32_t>(a) - 1u))
  VZ_UNARY(kOpBitNeg, static_cast<int32_t>(0u - static_cast<uint32_t>(a)))
  VZ_UNARY(kOpShiftLeft, static_cast<int32_t>(static_cast<uint32_t>(a) << 1))
  VZ_UNARY(kOpShiftRight, a >> 1)
  VZ_COMPARE(kOpLess, b < a)
  VZ_COMPARE(kOpGreater, b > a)
  VZ_COMPARE(kOpEqual, b == a)
  VZ_COMPARE(kOpNotEqual, b != a)
  VZ_COMPARE(kOpPercentEqual, DNAPercentEqual(b, a))
  VZ_COMPARE(kOpNotPercentEqual, !DNAPercentEqual(b, a))
  VZ_OP(kOpCustomEqual) {
    nrg -= condCharge;
    const int32_t p = VZ_IPOP(), x = VZ_IPOP(), y = VZ_IPOP();
    VZ_BPUSH(Bool(DNACustomEqual(y, x, p)));
    ++pc;
    VZ_NEXT();
  }
  VZ_OP(kOpNotCustomEqual) {
    nrg -= condCharge;
    const int32_t p = VZ_IPOP(), x = VZ_IPOP(), y = VZ_IPOP();
    VZ_BPUSH(Bool(DNANotCustomEqual(y, x, p)));
    ++pc;
    VZ_NEXT();
  }
  VZ_COMPARE(kOpGreaterOrEqual, b >= a)
  VZ_COMPARE(kOpLessOrEqual, b <= a)
  VZ_OP(kOpConditionOther) {
    nrg -= condCharge;
    ++pc;
    VZ_NEXT();
  }
  VZ_OP(kOpAnd) {
    const int16_t pa = VZ_BPOP();
    const bool a = pa == kBoolStackEmpty ? true : pa != 0;
    const int16_t pb = VZ_BPOP();
    VZ_BPUSH(Bool(pb == kBoolStackEmpty ? a : (a && pb != 0)));
    ++pc;
    VZ_NEXT();
  }
  VZ_OP(kOpOr) {
    const int16_t pa = VZ_BPOP();
    const bool a = pa == kBoolStackEmpty ? true : pa != 0;
    const int16_t pb = VZ_BPOP();
    VZ_BPUSH(Bool(pb == kBoolStackEmpty ? true : (a || pb != 0)));
    ++pc;
    VZ_NEXT();
  }
  VZ_OP(kOpXor) {
    const int16_t pa = VZ_BPOP();
    const bool a = pa == kBoolStackEmpty ? true : pa != 0;
    const int16_t pb = VZ_BPOP();
    VZ_BPUSH(Bool(pb == kBoolStackEmpty ? !a : (a != (pb != 0))));
    ++pc;
    VZ_NEXT();
  }
  VZ_OP(kOpNot) {
    const int16_t pa = VZ_BPOP();
    VZ_BPUSH(Bool(!(pa == kBoolStackEmpty ? true : pa != 0)));
    ++pc;
    VZ_NEXT();
  }
  VZ_OP(kOpTrue) {
    VZ_BPUSH(-1);
    ++pc;
    VZ_NEXT();
  }
  VZ_OP(kOpFalse) {
    VZ_BPUSH(0);
    ++pc;
    VZ_NEXT();
  }

// A store is admitted in a body when the top boolean is true or the stack is empty (the cell
// below the stack then reads kBoolStackEmpty). Only -1 and 0 are ever pushed, so the top is
// already in the normal form the walker leaves it in. `rejected` runs when the store is not
// admitted.
#define VZ_ADMIT(rejected)                           \
  ++pc;                                              \
  if (fs == 1 || bs[bp - 1] == 0) {                  \
    rejected;                                        \
    VZ_NEXT();                                       \
  }                                                  \
  if (watched) MarkGene(r, gene)

  VZ_OP(kOpStore) {
    VZ_ADMIT((void)0);
    const int32_t loc = VZ_IPOP();
    if (loc != 0) {
      mem[model::MemoryCell(loc)] = static_cast<int16_t>(VZ_IPOP() % 32000);
      nrg -= storeCharge;
    }
    VZ_NEXT();
  }
  VZ_OP(kOpInc) {
    VZ_ADMIT((void)0);
    const int32_t loc = VZ_IPOP();
    if (loc != 0) {
      int16_t& cell = mem[model::MemoryCell(loc)];
      cell = static_cast<int16_t>((static_cast<int32_t>(cell) + 1) % 32000);
      nrg -= incCharge;
    }
    VZ_NEXT();
  }
  VZ_OP(kOpDec) {
    VZ_ADMIT((void)0);
    const int32_t loc = VZ_IPOP();
    if (loc != 0) {
      int16_t& cell = mem[model::MemoryCell(loc)];
      cell = static_cast<int16_t>((static_cast<int32_t>(cell) - 1) % 32000);
      nrg -= incCharge;
    }
    VZ_NEXT();
  }
  VZ_OP(kOpStoreOther) {
    VZ_ADMIT((void)0);
    VZ_NEXT();
  }
  // The location's push and pop, folded: on a full stack the push would drop the oldest value.
#define VZ_LOCATION_PUSHED() \
  lo = std::max(lo, hi + 1 - kIntStackSize)
  VZ_OP(kOpStoreAt) {
    VZ_ADMIT(VZ_IPUSH(numbers[op.preImm[1]]));
    VZ_LOCATION_PUSHED();
    if (op.imm != 0) {
      mem[op.imm] = static_cast<int16_t>(VZ_IPOP() % 32000);
      nrg -= storeCharge;
    }
    VZ_NEXT();
  }
  VZ_OP(kOpIncAt) {
    VZ_ADMIT(VZ_IPUSH(numbers[op.preImm[1]]));
    VZ_LOCATION_PUSHED();
    if (op.imm != 0) {
      int16_t& cell = mem[op.imm];
      cell = static_cast<int16_t>((static_cast<int32_t>(cell) + 1) % 32000);
      nrg -= incCharge;
    }
    VZ_NEXT();
  }
  VZ_OP(kOpDecAt) {
    VZ_ADMIT(VZ_IPUSH(numbers[op.preImm[1]]));
    VZ_LOCATION_PUSHED();
    if (op.imm != 0) {
      int16_t& cell = mem[op.imm];
      cell = static_cast<int16_t>((static_cast<int32_t>(cell) - 1) % 32000);
      nrg -= incCharge;
    }
    VZ_NEXT();
  }
  VZ_CASE(kOpCond) {
    bp = 0;
    fs = 1;
    ++condNum;
    mem[cells::kThisGene] = static_cast<int16_t>(gene);
    ++pc;
    VZ_NEXT();
  }
  VZ_CASE(kOpStart) {
    int16_t c = condResult;
    if (fs == 1) {
      VZ_CONDSTACK(c);
      condResult = c;
    }
    ++gene;
    mem[cells::kThisGene] = static_cast<int16_t>(gene);
    if (c == -1) {
      fs = 2;
      ++pc;
    } else {
      fs = 0;
      pc = ops + op.imm;
    }
    VZ_NEXT();
  }
  VZ_CASE(kOpElse) {
    int16_t c = condResult;
    if (fs == 1) {
      VZ_CONDSTACK(c);
      condResult = c;
    }
    ++gene;
    mem[cells::kThisGene] = static_cast<int16_t>(gene);
    if (c == 0) {
      fs = 3;
      ++pc;
    } else {
      fs = 0;
      pc = ops + op.imm;
    }
    VZ_NEXT();
  }
  VZ_CASE(kOpStop) {
    if (fs == 1) VZ_CONDSTACK(condResult);
    fs = 0;
    mem[cells::kThisGene] = static_cast<int16_t>(gene);
    pc = ops + op.imm;
    VZ_NEXT();
  }
  VZ_CASE(kOpFlowOther) {
    mem[cells::kThisGene] = static_cast<int16_t>(gene);
    pc = fs == 0 ? ops + op.imm : pc + 1;
    VZ_NEXT();
  }
  // A start or else whose body does not run, followed by the stop and cond that come next.
#define VZ_SKIP_TO_COND()                          \
  do {                                             \
    bp = 0;                                        \
    fs = 1;                                        \
    ++condNum;                                     \
    pc = ops + op.imm + 2;                         \
  } while (0)
  VZ_CASE(kOpStartThenCond) {
    int16_t c = condResult;
    if (fs == 1) {
      VZ_CONDSTACK(c);
      condResult = c;
    }
    ++gene;
    mem[cells::kThisGene] = static_cast<int16_t>(gene);
    if (c == -1) {
      fs = 2;
      ++pc;
    } else {
      VZ_SKIP_TO_COND();
    }
    VZ_NEXT();
  }
  VZ_CASE(kOpElseThenCond) {
    int16_t c = condResult;
    if (fs == 1) {
      VZ_CONDSTACK(c);
      condResult = c;
    }
    ++gene;
    mem[cells::kThisGene] = static_cast<int16_t>(gene);
    if (c == 0) {
      fs = 3;
      ++pc;
    } else {
      VZ_SKIP_TO_COND();
    }
    VZ_NEXT();
  }
  VZ_CASE(kOpStopCond) {
    if (fs == 1) VZ_CONDSTACK(condResult);
    bp = 0;
    fs = 1;
    ++condNum;
    mem[cells::kThisGene] = static_cast<int16_t>(gene);
    pc += 2;
    VZ_NEXT();
  }
  VZ_CASE(kOpEnd) {
#ifdef VZ_THREADED
    goto done;
#else
    break;
#endif
  }
#ifndef VZ_THREADED
    }
    break;
  }
#else
done:
#endif
#undef VZ_GREW
#undef VZ_IPUSH
#undef VZ_IPOP
#undef VZ_BPUSH
#undef VZ_BPOP
#undef VZ_CONDSTACK
#undef VZ_SKIP_TO_COND
#undef VZ_CASE
#undef VZ_NEXT
#undef VZ_BINARY
#undef VZ_UNARY
#undef VZ_COMPARE
#undef VZ_ADMIT
#undef VZ_LOCATION_PUSHED
#undef VZ_PRE
#undef VZ_OP
  r.nrg = nrg;
  r.condNum = condNum;
  if (after != nullptr) {
    DnaMachine m;
    std::copy(ib + lo, ib + hi, m.IntStack);
    m.IntStackPos = static_cast<int16_t>(hi - lo);
    std::copy(bs, bs + bp, m.BoolStack);
    m.BoolStackPos = static_cast<int16_t>(bp);
    m.FlowState = 0;
    m.CondResult = condResult;
    m.CurrentRobot = robot;
    m.CurrentGene = gene;
    *after = m;
  }
}

void ExecuteDNA(World& w, int16_t robot) {
  if (w.UsePlainInterpreter) ExecuteDNAPlain(w, robot);
  else ExecuteDNADecoded(w, robot);
}

namespace {

// Asks the cache for what robot `t`'s decoded run will read (its memory, its opcodes, its
// numbers and its DNA's stamp), while the robot before it runs: a pass over thousands of
// robots reads far more than the caches hold.
void PrefetchRun(const World& w, int32_t t) {
#if defined(__GNUC__)
  if (t >= model::kRobotSlots || w.UsePlainInterpreter) return;
  const Robot& r = w.RobotArray[static_cast<size_t>(t)];
  if (static_cast<size_t>(t) >= w.DecodedDnaCache.size()) return;
  const DecodedDna& d = w.DecodedDnaCache[static_cast<size_t>(t)];
  constexpr size_t kLine = 64;
  const char* mem = reinterpret_cast<const char*>(r.mem.data());
  for (size_t i = 0; i < sizeof(r.mem); i += kLine) __builtin_prefetch(mem + i);
  const char* ops = reinterpret_cast<const char*>(d.ops.data());
  const size_t opBytes = d.ops.size() * sizeof(DecodedOp);
  for (size_t i = 0; i < opBytes; i += kLine) __builtin_prefetch(ops + i);
  const char* numbers = reinterpret_cast<const char*>(d.numbers.data());
  const size_t numberBytes = d.numbers.size() * sizeof(int16_t);
  for (size_t i = 0; i < numberBytes; i += kLine) __builtin_prefetch(numbers + i);
  __builtin_prefetch(&r.dna);  // the stamp
#else
  (void)w;
  (void)t;
#endif
}

}  // namespace

void ExecRobs(World& w) {
  const int32_t highest = w.HighestRobotSlot;
  for (int32_t t = 1; t <= highest && t < model::kRobotSlots; ++t) {
    if (t % 250 == 0) w.Hooks().Yield();
    Robot& r = w.RobotArray[static_cast<size_t>(t)];
    if (!r.exist || r.corpse || r.DisableDNA) continue;
    if (t < highest) PrefetchRun(w, t + 1);
    ExecuteDNA(w, static_cast<int16_t>(t));
    if (r.console != kNoConsole && w.inspection.ConsoleTrace) {
      model::EngineHooks& h = w.Hooks();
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
