#include "dna/decoded.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "dna/tokens.h"
#include "model/numeric.h"
#include "model/world.h"

namespace dna {

namespace {

constexpr int32_t kWalkLimit = 32000;

bool SamePrefix(const std::vector<model::DNAToken>& a, const model::DNAArray& b, size_t n) {
  // Element 0 is never read by a run.
  if (n <= 1) return true;
  return std::memcmp(a.data() + 1, b.data() + 1, (n - 1) * sizeof(model::DNAToken)) == 0;
}

// The opcode of an executable token, or -1 when the walk skips the token whatever the state
// (unknown types and values without an operator in families that then do nothing).
int OpcodeFor(const model::DNAToken& t) {
  const int v = t.value;
  switch (t.type) {
    case 0: return kOpNumber;
    case 1: return kOpRead;
    case 2: return (v >= 1 && v <= 10) ? kOpAdd + (v - 1) : -1;
    case 3: return (v >= 1 && v <= 7) ? kOpAngle + (v - 1) : -1;
    case 4: return (v >= 1 && v <= 9) ? kOpBitNot + (v - 1) : -1;
    case 5: return (v >= 1 && v <= 10) ? kOpLess + (v - 1) : kOpConditionOther;
    case 6: return (v >= 1 && v <= 6) ? kOpAnd + (v - 1) : -1;
    case 7: return (v >= 1 && v <= 3) ? kOpStore + (v - 1) : kOpStoreOther;
    case 9: return (v >= 1 && v <= 4) ? kOpCond + (v - 1) : kOpFlowOther;
    default: return -1;
  }
}

bool IsFlow(uint8_t code) { return code >= kOpCond && code <= kOpElseThenCond; }

}  // namespace

bool DecodedTokensMatch(const DecodedDna& d, const model::DNAArray& dna) {
  if (!d.tokensKept) return false;
  const size_t n = d.source.size();
  if (d.stoppedAtEndToken || d.stoppedAtLimit) {
    if (dna.size() < n) return false;
  } else if (dna.size() != n) {
    return false;
  }
  return SamePrefix(d.source, dna, n);
}

DecodedDna& CurrentDecoded(World& w, int16_t robot) {
  if (w.DecodedDnaCache.size() < model::kRobotSlots) w.DecodedDnaCache.resize(model::kRobotSlots);
  DecodedDna& d = w.DecodedDnaCache[static_cast<size_t>(robot)];
  model::DNAArray& dna = w.RobotArray[static_cast<size_t>(robot)].dna;
  const bool current = dna.stamp() != 0 && dna.stamp() == d.stamp;
  model::DecodedDnaCheck& counts = w.DecodedDnaCounts;
#ifdef NDEBUG
  const bool compare = counts.compareTokens;
#else
  const bool compare = true;
#endif
  if (compare && d.tokensKept) {
    const bool same = DecodedTokensMatch(d, dna);
    ++counts.compared;
    if (current && !same) ++counts.stale;
    if (!current && same) ++counts.needless;
    assert((!current || same) && "a DNA changed without losing its stamp");
  }
  if (!current) {
    if (dna.stamp() == 0) dna.SetStamp(w.NextDnaStamp());
    BuildDecoded(d, dna, compare);
    d.stamp = dna.stamp();
    ++counts.builds;
  }
  return d;
}

void BuildDecoded(DecodedDna& d, const model::DNAArray& dna, bool keepTokens) {
  d.ops.clear();
  d.numbers.assign(1, 0);  // index 0: what a push slot the opcode does not use reads
  d.threaded = false;
  d.stoppedAtEndToken = false;
  d.stoppedAtLimit = false;
  const int64_t last = static_cast<int64_t>(dna.size()) - 1;
  int64_t p = 1;
  for (;; ++p) {
    if (p > kWalkLimit) {
      d.stoppedAtLimit = true;
      break;
    }
    if (p > last) break;
    const model::DNAToken& t = dna[static_cast<size_t>(p)];
    if (IsEndToken(t)) {
      d.stoppedAtEndToken = true;
      break;
    }
    const int code = OpcodeFor(t);
    if (code < 0) continue;
    DecodedOp op;
    op.code = static_cast<uint8_t>(code);
    if (code == kOpRead) {
      op.imm = static_cast<uint16_t>(model::MemoryCell(t.value));
    } else if (code == kOpNumber) {
      op.imm = static_cast<uint16_t>(d.numbers.size());
      d.numbers.push_back(t.value);
    }
    // A push right before another token of the same section rides along with it: both always
    // run together, since only flow words start or end a section.
    if (!IsFlow(op.code) && !d.ops.empty()) {
      const DecodedOp prev = d.ops.back();
      const unsigned carried = prev.pre & 3u;
      if ((prev.code == kOpNumber || prev.code == kOpRead) && carried < 2) {
        unsigned flags = prev.pre & ~3u;
        op.preImm[0] = prev.preImm[0];
        op.preImm[carried] = prev.imm;
        if (prev.code == kOpRead) flags |= 4u << carried;
        op.pre = static_cast<uint8_t>(flags | (carried + 1));
        d.ops.pop_back();
      }
    }
    // A store whose location is a carried number has its cell worked out here.
    if ((op.code == kOpStore || op.code == kOpInc || op.code == kOpDec) && (op.pre & 3u) != 0) {
      const unsigned k = (op.pre & 3u) - 1;
      if ((op.pre & (4u << k)) == 0) {
        const uint16_t at = op.preImm[k];
        const int16_t loc = d.numbers[at];
        op.code = static_cast<uint8_t>(kOpStoreAt + (op.code - kOpStore));
        op.imm = loc == 0 ? uint16_t{0} : static_cast<uint16_t>(model::MemoryCell(loc));
        op.preImm[1] = at;
        if (k == 0) op.preImm[0] = 0;
        // What is left: no push, or the first one (a number or a cell).
        op.pre = static_cast<uint8_t>(k == 1 ? (1u | (op.pre & 4u)) : 0u);
      }
    }
    d.ops.push_back(op);
  }
  // Source: the tokens read, plus the end token that stopped the walk.
  size_t keep = static_cast<size_t>(std::min<int64_t>(p, last + 1));
  if (d.stoppedAtEndToken) keep = static_cast<size_t>(p) + 1;
  if (d.stoppedAtLimit) keep = static_cast<size_t>(kWalkLimit) + 1;
  keep = std::min(keep, dna.size());
  d.tokensKept = keepTokens;
  if (keepTokens) d.source.assign(dna.begin(), dna.begin() + static_cast<std::ptrdiff_t>(keep));
  else std::vector<model::DNAToken>().swap(d.source);

  DecodedOp end;
  end.code = kOpEnd;
  d.ops.push_back(end);
  // Link every flow word to the next one, so that a closed section skips straight to it.
  int32_t next = static_cast<int32_t>(d.ops.size()) - 1;
  for (int32_t i = next - 1; i >= 0; --i) {
    if (IsFlow(d.ops[static_cast<size_t>(i)].code)) {
      d.ops[static_cast<size_t>(i)].imm = static_cast<uint16_t>(next);
      next = i;
    }
  }
  d.entry = next;
  // A stop followed by a cond runs as one opcode. The cond stays where it is, as the stop's
  // link and the target of the flow words before it.
  for (size_t i = 0; i + 1 < d.ops.size(); ++i) {
    if (d.ops[i].code == kOpStop && d.ops[i + 1].code == kOpCond) d.ops[i].code = kOpStopCond;
  }
  for (DecodedOp& op : d.ops) {
    if ((op.code == kOpStart || op.code == kOpElse) && d.ops[static_cast<size_t>(op.imm)].code == kOpStopCond)
      op.code = static_cast<uint8_t>(op.code == kOpStart ? kOpStartThenCond : kOpElseThenCond);
  }
}

}  // namespace dna
