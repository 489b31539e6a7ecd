// The decoded form of a DNA, as the world caches it per robot slot: the tokens that a run can
// execute, as dense opcodes with their operands worked out once (memory cells already reduced to
// 1..1000), and every flow word knowing where the next flow word is, so a gene whose body does
// not run is jumped over. dna/decoded.h builds and checks it; the interpreter runs it, rebuilding
// it whenever the DNA's stamp (model/dna_array.h) is no longer the one it was built from.
#pragma once

#include <cstdint>
#include <vector>

#include "model/records.h"

namespace model {

enum DecodedOpCode : uint8_t {
  kOpNumber,   // push the number of index imm
  kOpRead,     // push memory cell imm
  // basic commands
  kOpAdd, kOpSub, kOpMult, kOpDiv, kOpRnd, kOpDeref, kOpMod, kOpSgn, kOpAbs, kOpDup,
  // advanced commands
  kOpAngle, kOpDist, kOpCeil, kOpFloor, kOpSqr, kOpPow, kOpPyth,
  // bit commands
  kOpBitNot, kOpBitAnd, kOpBitOr, kOpBitXor, kOpBitInc, kOpBitDec, kOpBitNeg, kOpShiftLeft,
  kOpShiftRight,
  // conditions
  kOpLess, kOpGreater, kOpEqual, kOpNotEqual, kOpPercentEqual, kOpNotPercentEqual,
  kOpCustomEqual, kOpNotCustomEqual, kOpGreaterOrEqual, kOpLessOrEqual,
  kOpConditionOther,  // a condition value without an operator: only its cost is charged
  // logic
  kOpAnd, kOpOr, kOpXor, kOpNot, kOpTrue, kOpFalse,
  // stores
  kOpStore, kOpInc, kOpDec,
  kOpStoreOther,  // a store value without an operator: admitted (and marked) but does nothing
  // stores whose location is a number right before them: imm is its cell (0 for location 0),
  // preImm[1] the index of the number, pushed instead when the store is not admitted
  kOpStoreAt, kOpIncAt, kOpDecAt,
  // flow words; imm is the index of the next flow word (or of the end)
  kOpCond, kOpStart, kOpElse, kOpStop,
  kOpFlowOther,  // a flow value without a word: only cell 341 is written
  kOpStopCond,   // a stop right before a cond: both in one; the run goes on after the cond
  // a start or else whose next flow word is a kOpStopCond: when its body does not run, it
  // runs that one itself
  kOpStartThenCond, kOpElseThenCond,
  kOpEnd,
};

// Up to two pushes that an opcode carries in front of itself, to save dispatches (never on
// flow words). Every operand fits 16 bits: a program has at most 32001 opcodes, so at most
// 32000 numbers, and cells lie in 1..1000.
struct DecodedOp {
  uint8_t code = kOpEnd;
  uint8_t pre = 0;              // bits 0-1: pushes carried (0..2, oldest first); bit 2 + i: push i
                                // reads memory cell preImm[i], else the number of index preImm[i]
  uint16_t imm = 0;             // index of a number (kOpNumber), cell, or index of the next flow
                                // word
  uint16_t preImm[2] = {0, 0};  // the pushes carried: cells or indexes of numbers (0 where none)
  // Where the interpreter's code for the opcode starts, once it has threaded the program
  // (DecodedDna::threaded): a dispatch is then one read and a jump.
  const void* handler = nullptr;
};
static_assert(sizeof(DecodedOp) == 16, "opcodes stay dense");

struct DecodedDna {
  // The stamp of the DNA it was built from (model/dna_array.h); 0 before the first build.
  uint64_t stamp = 0;
  std::vector<DecodedOp> ops;   // ends with kOpEnd
  // The numbers the program pushes, by index; numbers[0] is 0, what an unused push slot reads.
  std::vector<int16_t> numbers;
  int32_t entry = 0;            // index of the first flow word (or of the end)
  bool threaded = false;        // every op holds its handler
  // Only when the world compares decoded forms with their DNA (DecodedDnaCheck): the tokens
  // 1..n the program was built from, token n being the one that stopped the walk (the end
  // token) when there was one; element 0 unused.
  bool tokensKept = false;
  std::vector<DNAToken> source;
  bool stoppedAtEndToken = false;
  bool stoppedAtLimit = false;  // position 32000 reached
};

// Counts of the decoded-form cache, for benchmarks and tests; the simulation never reads them.
struct DecodedDnaCheck {
  // Also compare every run's DNA with the tokens its decoded form was built from, and count
  // where the stamp and the tokens disagree. Always on in builds with assertions, where a
  // stale decoded form also stops the program.
  bool compareTokens = false;
  uint64_t builds = 0;    // decoded forms built
  uint64_t compared = 0;  // runs whose tokens were compared
  uint64_t stale = 0;     // the stamp said unchanged but the tokens differed: a missed writer
  uint64_t needless = 0;  // the stamp said changed but the tokens were the same: a rebuild for nothing
};

}  // namespace model
