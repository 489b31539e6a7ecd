// The DNA interpreter: once per cycle every living robot runs its DNA once, a stack machine
// over an integer stack and a boolean stack whose stores write the robot's memory cells.
//
// Two equivalent engines run a DNA: the plain walker, which follows the token array position
// by position, and the decoded form (dna/decoded.h), which runs dense opcodes and jumps over
// bodies that do not run. `World::UsePlainInterpreter` picks the walker.
#pragma once

#include <cstdint>

#include "dna/model_names.h"
#include "model/records.h"

namespace dna {

constexpr int kIntStackSize = 21;
constexpr int kBoolStackSize = 101;
constexpr int16_t kBoolStackEmpty = -5;  // what popping an empty boolean stack gives

// The interpreter's state for one robot's run; reset at the start of every run.
struct DnaMachine {
  int32_t IntStack[kIntStackSize] = {};
  int16_t IntStackPos = 0;
  int16_t BoolStack[kBoolStackSize] = {};
  int16_t BoolStackPos = 0;
  uint8_t FlowState = 0;  // 0 outside, else the flow word whose section runs: kFlowCond, kFlowStart, kFlowElse
  int16_t CondResult = -1;
  int32_t CurrentRobot = 0;
  int32_t CurrentGene = 0;

  // A push onto a full stack drops the oldest value.
  void PushIntStack(int32_t v) {
    if (IntStackPos >= kIntStackSize) {
      for (int i = 0; i < kIntStackSize - 1; ++i) IntStack[i] = IntStack[i + 1];
      IntStack[kIntStackSize - 1] = 0;
      IntStackPos = kIntStackSize - 1;
    }
    IntStack[IntStackPos++] = v;
  }
  // An empty stack gives 0.
  int32_t PopIntStack() { return IntStackPos > 0 ? IntStack[--IntStackPos] : 0; }

  void PushBoolStack(int16_t v) {
    if (BoolStackPos >= kBoolStackSize) {
      for (int i = 0; i < kBoolStackSize - 1; ++i) BoolStack[i] = BoolStack[i + 1];
      BoolStack[kBoolStackSize - 1] = 0;
      BoolStackPos = kBoolStackSize - 1;
    }
    BoolStack[BoolStackPos++] = v;
  }
  // An empty stack gives kBoolStackEmpty.
  int16_t PopBoolStack() { return BoolStackPos > 0 ? BoolStack[--BoolStackPos] : kBoolStackEmpty; }

  // Pops every boolean and returns their conjunction; an empty stack gives true.
  int16_t CondStackResult() {
    int16_t r = -1;
    while (BoolStackPos > 0) {
      if (BoolStack[--BoolStackPos] == 0) r = 0;
    }
    return r;
  }

  // Whether a store may take effect: the top boolean (true when the stack is empty), which
  // stays on the stack normalised to -1 or 0.
  int16_t StoreAllowed() {
    if (BoolStackPos == 0) return -1;
    int16_t& top = BoolStack[BoolStackPos - 1];
    top = top != 0 ? -1 : 0;
    return top;
  }

  void Reset(int32_t robot) {
    IntStackPos = 0;
    IntStack[0] = 0;
    BoolStackPos = 0;
    BoolStack[0] = 0;
    CondResult = -1;
    CurrentGene = 0;
    CurrentRobot = robot;
    FlowState = 0;
  }
};

// Runs the DNA of every robot that exists, is not a corpse and has its DNA enabled, in slot
// order up to the highest slot at the start, yielding before every 250th slot.
void ExecRobs(model::World& w);

// Runs robot `robot`'s DNA once.
void ExecuteDNA(model::World& w, int16_t robot);

// Runs robot `robot`'s DNA once with the plain walker, whatever the world's switch says;
// `after`, when given, receives the machine as the run left it (for comparisons), and
// `executed` has the number of tokens the run executed added to it (for measurements).
void ExecuteDNAPlain(model::World& w, int16_t robot, DnaMachine* after = nullptr, int64_t* executed = nullptr);

// Runs robot `robot`'s DNA once in its decoded form, whatever the world's switch says.
void ExecuteDNADecoded(model::World& w, int16_t robot, DnaMachine* after = nullptr);

// The operators, shared by both engines. a is the value popped first, b the one popped second.
int32_t DNAAdd(int32_t b, int32_t a);
int32_t DNASub(int32_t b, int32_t a);
int32_t DNAMult(int32_t b, int32_t a);
int32_t DNADiv(int32_t b, int32_t a);
int32_t DNAMod(int32_t b, int32_t a);
int32_t DNASgn(int32_t a);
int32_t DNAAbs(int32_t a);
int32_t DNAAngle(float x, float y, int32_t b, int32_t a);
int32_t DNADist(float x, float y, int32_t b, int32_t a);
int32_t DNASqr(int32_t a);
int32_t DNAPow(int32_t b, int32_t a);
int32_t DNAPyth(int32_t b, int32_t a);
bool DNAPercentEqual(int32_t b, int32_t a);
bool DNACustomEqual(int32_t y, int32_t x, int32_t p);
bool DNANotCustomEqual(int32_t y, int32_t x, int32_t p);

}  // namespace dna
