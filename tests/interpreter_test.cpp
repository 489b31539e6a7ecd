/*
 * Runs small DNA programs through two engines, the plain token walker and the decoded form, and
 * checks their results and their agreement. Dna() turns text into tokens, MakeWorld() resets a
 * shared world with one live robot in slot 1, and RunBoth() runs the program there and in a spare
 * world, compares the two and returns the plain outcome for the expected values. Later tests run
 * whole populations through ExecRobs, and the last checks the token comparison of the decoded form
 * alone. Because the worlds are shared, state carries over until MakeWorld() is called again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dna/decoded.h"
#include "dna/interpreter.h"
#include "dna/robot_dna.h"
#include "engine/scenes.h"
#include "model/world.h"

using model::DNAArray;
using model::DNAToken;
using model::World;

namespace {

// A compact DNA notation for the tests: keywords, numbers, "*N" reads, ".up"/".dn"/".sx"
// (cells 1, 2, 3), "T:V" for a raw token; the end token is appended.
DNAArray Dna(const std::string& text) {
  static const std::map<std::string, DNAToken> words = {
      {"add", {2, 1}}, {"sub", {2, 2}}, {"mult", {2, 3}}, {"div", {2, 4}}, {"rnd", {2, 5}},
      {"*", {2, 6}}, {"mod", {2, 7}}, {"sgn", {2, 8}}, {"abs", {2, 9}}, {"dup", {2, 10}},
      {"angle", {3, 1}}, {"dist", {3, 2}}, {"ceil", {3, 3}}, {"floor", {3, 4}}, {"sqr", {3, 5}},
      {"pow", {3, 6}}, {"pyth", {3, 7}},
      {"~", {4, 1}}, {"&", {4, 2}}, {"|", {4, 3}}, {"^", {4, 4}}, {"++", {4, 5}}, {"--", {4, 6}},
      {"-", {4, 7}}, {"<<", {4, 8}}, {">>", {4, 9}},
      {"<", {5, 1}}, {">", {5, 2}}, {"=", {5, 3}}, {"!=", {5, 4}}, {"%=", {5, 5}}, {"!%=", {5, 6}},
      {"~=", {5, 7}}, {"!~=", {5, 8}}, {">=", {5, 9}}, {"<=", {5, 10}},
      {"and", {6, 1}}, {"or", {6, 2}}, {"xor", {6, 3}}, {"not", {6, 4}}, {"true", {6, 5}}, {"false", {6, 6}},
      {"store", {7, 1}}, {"inc", {7, 2}}, {"dec", {7, 3}},
      {"cond", {9, 1}}, {"start", {9, 2}}, {"else", {9, 3}}, {"stop", {9, 4}},
      {".up", {0, 1}}, {".dn", {0, 2}}, {".sx", {0, 3}},
  };
  // Element 0 is a filler, so the first word lands at index 1, where the walk begins.
  DNAArray d(1);
  std::istringstream in(text);
  std::string word;
  while (in >> word) {
    auto it = words.find(word);
    // Whole words are looked up first: a lone "*" is an operator, while "*5" falls through to the
    // read form, and "-" is a word while "-5" becomes a number.
    if (it != words.end()) {
      d.push_back(it->second);
    } else if (word[0] == '*') {
      d.push_back({1, static_cast<int16_t>(std::stoi(word.substr(1)))});
    } else if (word.find(':') != std::string::npos) {
      const size_t c = word.find(':');
      d.push_back({static_cast<int16_t>(std::stoi(word.substr(0, c))), static_cast<int16_t>(std::stoi(word.substr(c + 1)))});
    } else {
      // A misspelt word such as "stroe" makes stoi throw, so a typo fails the test. Numbers have
      // to fit 16 bits, which is why the cases build larger ones with mult.
      d.push_back({0, static_cast<int16_t>(std::stoi(word))});
    }
  }
  d.push_back({10, 1});
  return d;
}

// 1 shifted left 31 times: the most negative 32-bit value, which only bit commands reach.
std::string IntMin() {
  std::string s = "1";
  for (int i = 0; i < 31; ++i) s += " <<";
  return s;
}

// Copies only the live part of the stack, oldest value first, so a comparison covers both length
// and content.
std::vector<int32_t> IntStack(const dna::DnaMachine& m) { return {m.IntStack, m.IntStack + m.IntStackPos}; }
std::vector<int16_t> BoolStack(const dna::DnaMachine& m) { return {m.BoolStack, m.BoolStack + m.BoolStackPos}; }

// Holds copies, so an outcome stays valid when the shared worlds are reset for the next case.
struct Outcome {
  dna::DnaMachine m;
  model::Robot r;
};

// Runs `dna` on robot 1 with both engines, checks that they agree and returns the outcome.
Outcome RunBoth(World& w, const DNAArray& dna) {
  static World* spare = new World;  // building a world is costly; one spare serves every case
  World& w2 = *spare;
  // The spare gets what the run needs: options, generator, selection and robot 1. This has to
  // happen before the plain run, which changes the robot's memory and energy and may draw random
  // numbers.
  w2.SimOpts = w.SimOpts;
  w2.rng = w.rng;
  w2.SelectedRobot = w.SelectedRobot;
  w2.RobotArray[1] = w.RobotArray[1];
  w.RobotArray[1].dna = dna;
  w2.RobotArray[1].dna = dna;
  Outcome plain, decoded;
  // The plain engine works in the caller's world, so its changes to robot 1 stay there after the
  // call.
  dna::ExecuteDNAPlain(w, 1, &plain.m);
  dna::ExecuteDNADecoded(w2, 1, &decoded.m);
  plain.r = w.RobotArray[1];
  decoded.r = w2.RobotArray[1];
  EXPECT_EQ(plain.m.IntStackPos, decoded.m.IntStackPos);
  EXPECT_EQ(IntStack(plain.m), IntStack(decoded.m));
  EXPECT_EQ(BoolStack(plain.m), BoolStack(decoded.m));
  EXPECT_EQ(plain.m.BoolStackPos, decoded.m.BoolStackPos);
  EXPECT_EQ(plain.r.mem, decoded.r.mem);
  // Compared exactly, not within a tolerance: both engines have to make the same charges in the
  // same order, as float rounding depends on it.
  EXPECT_EQ(plain.r.nrg, decoded.r.nrg);
  EXPECT_EQ(plain.r.condNum, decoded.r.condNum);
  EXPECT_EQ(plain.m.CurrentGene, decoded.m.CurrentGene);
  return plain;
}

// Hands out the same world each time, so a reference from an earlier call sees the reset too. Only
// robot 1 and the parts listed here are renewed. The hooks pointer is not among them, so a test
// that sets it must clear it, and a test that changes another part must add that part here.
World& MakeWorld() {
  static World* shared = new World;
  World& w = *shared;
  w.SimOpts = model::SimOptions{};
  w.rng = model::RandomState{};
  w.SelectedRobot = 0;
  w.UsePlainInterpreter = false;
  w.optionsform = model::OptionsFormState{};
  w.scripts = model::ScriptState{};
  w.shapeDialogs = model::ShapeDialogState{};
  w.restarts = model::RestartState{};
  w.inspection = model::InspectionState{};
  w.contest = model::ContestState{};
  w.league = model::LeagueState{};
  w.internet = model::InternetState{};
  model::Robot& r = w.RobotArray[1];
  r = model::Robot{};
  r.exist = model::kTrue;
  r.nrg = 1000.0f;
  r.pos.x = 100.0f;
  r.pos.y = 100.0f;
  w.HighestRobotSlot = 1;
  return w;
}


// The expected stack is listed with the oldest value first, so the top is the last number.
struct StackCase {
  std::string dna;
  std::vector<int32_t> ints;
};

// Mult and pow stop at 2000000000 either way, so 30000 cubed gives just that. Add instead takes
// 2000000000 off a larger sum: 1000000000 + 1500000000 gives 500000000, while a sum of exactly
// 2000000000 stays.
TEST(Interpreter, OperatorResultsOnTheIntegerStack) {
  const std::string mn = IntMin();
  // Div rounds halves to the even number: 7/2 gives 4, 5/2 gives 2 and -7/2 gives -4. Dividing by
  // zero gives 0, and the 1 below it shows that two values were taken. Pow limits the exponent to
  // 10, so 3 15 gives 59049 and -2 31 gives 1024. Ceil keeps the smaller of two values and floor
  // the larger. Dist measures from the robot's place at 100, 100, so 100 200 gives 100.
  const std::vector<StackCase> cases = {
      {"start 5 3 sub", {2}},
      {"start 3 5 sub", {-2}},
      {"start 1 7 0 div", {1, 0}},
      {"start 1 7 0 mod", {1, 0}},
      {"start 30000 30000 mult 30000 mult", {2000000000}},
      {"start -30000 30000 mult 30000 mult", {-2000000000}},
      {"start 1000 1000 mult 1000 mult 1500 1000 mult 1000 mult add", {500000000}},
      {"start -1000 1000 mult 1000 mult -1500 1000 mult 1000 mult add", {-500000000}},
      {"start 1000 1000 mult 1000 mult dup add", {2000000000}},
      {"start 1000 1000 mult 1000 mult 2 mult 5 add", {5}},
      {"start -7 2 mod", {-1}},
      {"start -7 2 div", {-4}},
      {"start 7 2 div", {4}},
      {"start 5 2 div", {2}},
      {"start -5 2 div", {-2}},
      {"start -5 abs", {5}},
      {"start 2 -1 pow", {0}},
      {"start 0 0 pow", {0}},
      {"start 3 15 pow", {59049}},
      {"start -2 31 pow", {1024}},
      {"start 10 10 pow", {2000000000}},
      {"start -7 sgn 0 sgn 9 sgn", {-1, 0, 1}},
      {"start 5 dup", {5, 5}},
      {"start dup", {0, 0}},
      {"start 1 16 sqr", {1, 4}},
      {"start -4 sqr", {0}},
      {"start 3 5 ceil 3 5 floor", {3, 5}},
      {"start 3 4 pyth", {5}},
      {"start 100 200 dist", {100}},
      {"start 200 100 angle 100 0 angle", {0, 314}},
      {"start 0 rnd", {0}},
      {"start 0 ~ -1 ~", {-1, 0}},
      {"start 5 3 & 5 3 | 5 3 ^", {1, 7, 6}},
      {"start -1 ++ 0 -- 5 -", {0, -1, -5}},
      {"start -1 << -1 >> -3 >> 3 >>", {-2, -1, -2, 1}},
      // The most negative value: wraps where the operation's result does not fit.
      {"start " + mn + " -1 div", {INT32_MIN}},
      {"start " + mn + " -1 mod", {0}},
      {"start " + mn + " abs", {INT32_MIN}},
      {"start " + mn + " -", {INT32_MIN}},
      {"start " + mn + " --", {INT32_MAX}},
      {"start " + mn + " >>", {-1073741824}},
      {"start " + mn + " <<", {0}},
      {"start " + mn + " " + mn + " add", {-294967296}},
      {"start " + mn + " " + mn + " mult", {2000000000}},
      {"start " + mn + " 1 sub", {147483647}},
      {"start " + mn + " -- 1 add", {147483649}},
  };
  for (const StackCase& c : cases) {
    SCOPED_TRACE(c.dna);
    World& w = MakeWorld();
    Outcome run = RunBoth(w, Dna(c.dna));
    EXPECT_EQ(IntStack(run.m), c.ints);
  }
}

// True is -1 and false is 0, again with the oldest value first.
struct BoolCase {
  std::string dna;
  std::vector<int16_t> bools;
};

TEST(Interpreter, ConditionsAndLogicOnTheBooleanStack) {
  // The test %= allows a tenth with the edge included: 110 matches 100 and 111 does not. The test
  // ~= takes its percentage from the stack, so 5 accepts 105 and rejects 106. On the empty stack a
  // missing operand counts as true: "and" alone gives -1, "xor" alone gives 0, and "false or"
  // gives -1.
  const std::vector<BoolCase> cases = {
      {"start 100 110 %=", {-1}},
      {"start 100 111 %=", {0}},
      {"start -100 -100 %=", {0}},
      {"start 0 0 %=", {-1}},
      {"start 100 111 !%=", {-1}},
      {"start 100 105 5 ~=", {-1}},
      {"start 100 106 5 ~=", {0}},
      {"start 100 106 5 !~=", {-1}},
      {"start 100 100 -5 ~=", {0}},
      {"start 1 2 < 1 2 > 2 2 = 2 2 != 3 2 >= 3 2 <=", {-1, 0, -1, 0, -1, 0}},
      {"start and", {-1}},
      {"start or", {-1}},
      {"start xor", {0}},
      {"start not", {0}},
      {"start false and", {0}},
      {"start false or", {-1}},
      {"start false xor", {-1}},
      {"start true false and", {0}},
      {"start true false or", {-1}},
      {"start true true xor", {0}},
      {"start false 5:42", {0}},  // a condition value without an operator pushes nothing
  };
  for (const BoolCase& c : cases) {
    SCOPED_TRACE(c.dna);
    World& w = MakeWorld();
    Outcome run = RunBoth(w, Dna(c.dna));
    EXPECT_EQ(BoolStack(run.m), c.bools);
  }
}

// Cells that are not listed have no expected value here, but RunBoth still compares the whole
// memory of both engines.
struct CellCase {
  std::string dna;
  std::vector<std::pair<int, int>> cells;  // cell, value
  std::vector<int32_t> ints;               // the integer stack left
};

// A store that is held back leaves its value and location on the stack, so a blocked "5 .up store"
// ends with 5 and 1 there. A store to location 0 takes the location but leaves the value, hence
// the 7.
TEST(Interpreter, FlowAndStores) {
  // Locations drop their sign and wrap at 1000, with a multiple of 1000 meaning cell 1000: 2000
  // goes to 1000, -5 to 5 and -3001 to 1. Stored values wrap at 32000: 90000 becomes 26000, and
  // 64000 becomes 0. Raising 31999 by one therefore gives 0. Cell 341 ends at 3 after "cond start
  // stop start else", while a cond that no start follows does not raise it.
  const std::vector<CellCase> cases = {
      {"cond start 5 .up store stop", {{1, 5}}, {}},
      {"cond 1 2 = start 5 .up store stop", {{1, 0}}, {}},
      {"cond 1 1 = start 5 .up store 1 2 = 6 .dn store 1 1 = 7 .sx store stop", {{1, 5}, {2, 0}, {3, 7}}, {6, 2}},
      {"cond 1 2 = start 8 .up store stop else 9 .up store stop", {{1, 9}}, {}},
      {"cond 1 1 = start 8 .up store stop else 9 .dn store stop", {{1, 8}, {2, 0}}, {}},
      {"start 3 .up store stop", {{1, 3}}, {}},
      {"else 3 .up store stop", {{1, 0}}, {}},
      {"5 .up store", {{1, 0}}, {}},
      {"cond 5 .up store start", {{1, 0}}, {5, 1}},  // stores do nothing in a condition section
      {"start 7 0 store", {}, {7}},
      {"start 1000 inc 999 dec -1 dec 0 inc", {{1000, 1}, {999, -1}, {1, -1}}, {}},
      {"start 31999 5 store 5 inc -31999 6 store 6 dec", {{5, 0}, {6, 0}}, {}},
      {"start 30000 3 mult 7 store -30000 3 mult 8 store 64 1000 mult 9 store", {{7, 26000}, {8, -26000}, {9, 0}}, {}},
      {"start 11 2000 store 12 -5 store 13 -3001 store", {{1000, 11}, {5, 12}, {1, 13}}, {}},
      {"start false 5 .up store true 6 .dn store", {{1, 0}, {2, 6}}, {5, 1}},
      {"start 1 2 = stop start 5 .up store", {{1, 0}}, {5, 1}},  // a body's booleans gate later bodies
      {"start 1 2 = stop start 5 .up store cond start 6 .dn store", {{1, 0}, {2, 6}}, {5, 1}},
      {"cond start stop cond", {{341, 1}}, {}},
      {"cond start stop start else", {{341, 3}}, {}},
      {"cond", {{341, 0}}, {}},
      {"start 4 .up 7:9 store", {{1, 4}}, {}},  // a store value without an operator does nothing
      {"start 4 .up 8:1 -1:3 10:2 11:5 store", {{1, 4}}, {}},  // skipped token kinds
      {"start 5 .up store 10:1 6 .dn store", {{1, 5}, {2, 0}}, {}},
      {"start 5 .up 9:7 store", {{1, 5}, {341, 1}}, {}},  // a flow value without a word
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.dna);
    World& w = MakeWorld();
    Outcome run = RunBoth(w, Dna(c.dna));
    for (const auto& [cell, value] : c.cells) EXPECT_EQ(run.r.mem[static_cast<size_t>(cell)], value) << "cell " << cell;
    EXPECT_EQ(IntStack(run.m), c.ints);
  }
}

TEST(Interpreter, ConditionsAndStoresChargeEnergy) {
  World& w = MakeWorld();
  w.SimOpts.Costs[model::CostX] = 3.0f;
  w.SimOpts.Costs[model::ConditionCost] = 0.5f;
  w.SimOpts.Costs[model::StoresCost] = 2.0f;
  // With the factor 3, a condition costs 1.5 and a store 6; an inc or dec costs a tenth of a
  // store, 0.6.
  const float cond = 3.0f * 0.5f, store = 3.0f * 2.0f, inc = store / 10.0f;
  struct Case {
    std::string dna;
    float expected;
  };
  // A store held back by a false condition is free, and so is one to location 0. A condition token
  // is charged even when its value names no operator, as 5:77 and 5:0 show.
  const std::vector<Case> cases = {
      {"cond 1 2 = start 5 .up store stop", 1000.0f - cond},
      {"cond 1 1 = start 5 .up store stop", 1000.0f - cond - store},
      {"start 0 store 0 inc", 1000.0f},
      {"start 5 inc 5 dec", 1000.0f - inc - inc},
      {"start 5:77 5:0", 1000.0f - cond - cond},
      {"cond 1 1 = 2 2 = start", 1000.0f - cond - cond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dna);
    // The world is made once so that the costs stay set; the energy has to be restored because
    // RunBoth leaves the plain run's charges in it.
    w.RobotArray[1].nrg = 1000.0f;
    Outcome run = RunBoth(w, Dna(c.dna));
    EXPECT_EQ(run.r.nrg, c.expected);  // charged one by one, as the expressions do
  }
}

TEST(Interpreter, StacksDropTheOldestAndPopEmptyAsZero) {
  dna::DnaMachine m;
  m.Reset(1);
  // The stack holds 21 values, so the 22nd push drops the 1 at the bottom.
  for (int i = 1; i <= 22; ++i) m.PushIntStack(i);
  EXPECT_EQ(m.IntStackPos, 21);
  std::vector<int32_t> popped;
  // One pop more than there are values: 22 down to 2 come out, then 0 from the empty stack.
  for (int i = 0; i < 22; ++i) popped.push_back(m.PopIntStack());
  std::vector<int32_t> want;
  for (int i = 22; i >= 2; --i) want.push_back(i);
  want.push_back(0);
  EXPECT_EQ(popped, want);

  for (int i = 0; i < 101; ++i) m.PushBoolStack(0);
  // The stack already holds 101 values, so this push drops the oldest zero and the position stays
  // at 101.
  m.PushBoolStack(-1);
  EXPECT_EQ(m.BoolStackPos, 101);
  EXPECT_EQ(m.PopBoolStack(), -1);
  m.BoolStackPos = 0;
  // Popping an empty boolean stack gives a marker of its own, which lets the operators tell a
  // missing operand from a false one.
  EXPECT_EQ(m.PopBoolStack(), dna::kBoolStackEmpty);
  // With no boolean on the stack a store is allowed, and asking leaves the position at 0.
  EXPECT_EQ(m.StoreAllowed(), -1);
  EXPECT_EQ(m.BoolStackPos, 0);
  // An empty condition passes, which is why the body after a bare "cond start" runs.
  EXPECT_EQ(m.CondStackResult(), -1);

  // The same through a DNA: 22 numbers leave the last 21.
  World w = MakeWorld();
  std::string text = "start";
  for (int i = 1; i <= 22; ++i) text.append(" ").append(std::to_string(i));
  Outcome run = RunBoth(w, Dna(text));
  EXPECT_EQ(run.m.IntStackPos, 21);
  // The first number pushed, 1, is gone, so the bottom holds 2 and the top 22.
  EXPECT_EQ(run.m.IntStack[0], 2);
  EXPECT_EQ(run.m.IntStack[20], 22);
}

// Both engines agree where the decoded form folds tokens together: stores to a number's cell,
// a stop before a cond, a closed body running on into the next cond, and a window stack that
// keeps dropping its oldest value.
TEST(Interpreter, FoldedTokensBehaveLikeTheTokens) {
  std::string longPush = "start";
  // Each round pushes a number and the content of a cell, 600 pushes against 21 places, so the two
  // values that add takes come from the last round.
  for (int i = 1; i <= 300; ++i) longPush.append(" ").append(std::to_string(i)).append(" *").append(std::to_string(i));
  longPush += " add 7 store";
  // Exactly as many values as the stack holds, so the very next push drops the oldest.
  std::string full = "start";
  for (int i = 1; i <= 21; ++i) full.append(" ").append(std::to_string(i));
  const std::vector<std::string> cases = {
      "start 5 7 store 9 inc 11 dec",          // value, cell number, store; inc and dec
      "start 5 0 store 0 inc 0 dec 5 store",   // location 0 does nothing, costs nothing
      "start *5 1030 store 3 -7 store",        // cells wrap: 30 and 7
      "cond 5 7 store 8 inc start",            // stores in a condition leave their pushes
      "cond 1 2 > start 5 7 store stop",       // a store whose body is closed
      "start false 5 7 store true 6 8 store",  // gated by the top boolean
      "start 1 2 = 5 7 store",                 // a false condition inside a body
      full + " 7 store 8 inc",                 // a full stack: the location's push drops one
      full + " *3 *4 8 store",                 // two carried pushes onto a full stack
      longPush,                                // the window runs through its buffer
      "cond 1 1 = start 3 7 store stop cond 1 2 = start 4 8 store stop cond start 5 9 store",
      "cond 1 2 = start 3 7 store stop cond 2 2 = else 4 8 store stop cond 1 1 = start stop",
      "cond 1 2 = start true start 1 7 store stop cond 5 8 store start 6 9 store",
      "cond 1 2 = start 2 7 store else 3 8 store stop cond start 4 9 store",
      "start stop cond stop cond 1 1 = 4 start 5 store",
      "cond 1 1 = start false else stop cond start 5 9 store",  // the cond empties the stack
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 80));
    World& w = MakeWorld();
    // Costs such as 0.04 have no exact binary form, so charging in another order, or in one sum,
    // could change the last bits of the energy that RunBoth compares.
    w.SimOpts.Costs[model::CostX] = 1.0f;
    w.SimOpts.Costs[model::StoresCost] = 0.04f;
    w.SimOpts.Costs[model::ConditionCost] = 0.004f;
    // Cells 1 to 20 get different values, from -600 to 1300, so a read of the wrong cell shows: *3
    // gives -400, *4 gives -300 and *5 gives -200.
    for (int c = 1; c <= 20; ++c) w.RobotArray[1].mem[static_cast<size_t>(c)] = static_cast<int16_t>(c * 100 - 700);
    // The outcome is not needed: the comparisons inside RunBoth are the test.
    RunBoth(w, Dna(text));
  }
}

TEST(Interpreter, WalkStopsAtTheArrayEndAndAtPosition32000) {
  World w = MakeWorld();
  DNAArray d = Dna("start 5 .up store");
  // The end of the array has to stop the walk just as the end token does.
  d.pop_back();  // no end token at all
  Outcome run = RunBoth(w, d);
  EXPECT_EQ(run.r.mem[1], 5);

  DNAArray longDna(1);
  // Start stands at index 1 and pushes of 1 fill the array up to index 31999, so the 7 lands
  // exactly on 32000.
  longDna.push_back({9, 2});
  while (longDna.size() < 32000) longDna.push_back({0, 1});
  longDna.push_back({0, 7});  // position 32000 runs
  longDna.push_back({0, 1});  // 32001 does not
  longDna.push_back({7, 1});
  World& w2 = MakeWorld();
  Outcome run2 = RunBoth(w2, longDna);
  // The store at index 32002 is never reached, so cell 1 keeps its zero.
  EXPECT_EQ(run2.r.mem[1], 0);
  // The top of the stack is the last token that ran; a 1 here would mean that the walk went one
  // too far.
  EXPECT_EQ(run2.m.IntStack[run2.m.IntStackPos - 1], 7);

  World& w3 = MakeWorld();
  // An empty vector is not a program of length zero with its filler: any read of element 0 or 1
  // would be out of range.
  w3.RobotArray[1].dna.clear();  // not even element 0
  dna::ExecuteDNA(w3, 1);
  EXPECT_EQ(w3.RobotArray[1].condNum, 0);
}

// The decoded form keeps a program's numbers in a table of their own, which pushes read by
// index: programs with few and with tens of thousands of numbers run alike.
TEST(Interpreter, ProgramsWithManyNumbersRunAlike) {
  // The largest count makes about 30000 tokens, which still fits below the walk's limit of 32000.
  for (const int stores : {1, 2, 1548, 10000}) {
    SCOPED_TRACE(stores);
    std::string text = "start";
    for (int i = 0; i < stores; ++i)
      text += " " + std::to_string(i % 3000 - 1500) + " " + std::to_string(i % 997 + 1) + " store";
    text += " *5 *6 add 7 store 20 inc";
    World& w = MakeWorld();
    Outcome run = RunBoth(w, Dna(text));
    // Checks the last store of the loop. For 10000 stores, i is 9999, which puts 999 - 1500 = -501
    // into cell 29 + 1 = 30. A new count must not end on cell 7 or 20, which the tail of the
    // program changes afterwards.
    EXPECT_EQ(run.r.mem[static_cast<size_t>((stores - 1) % 997 + 1)], (stores - 1) % 3000 - 1500);
  }
}

TEST(Interpreter, CondNumCountsTheConds) {
  World& w = MakeWorld();
  // The last cond has no start behind it and still counts, unlike in cell 341.
  Outcome run = RunBoth(w, Dna("cond start stop cond 1 1 = start stop cond"));
  EXPECT_EQ(run.r.condNum, 3);
}

// Records what the engine reports so that a test can compare it afterwards. The world holds only a
// pointer to this object, and activVisible is what the engine gets when it asks whether the gene
// window is open.
class RecordingHooks : public model::EngineHooks {
 public:
  std::vector<std::string> lines;
  std::vector<std::vector<int16_t>> drawn;
  int yields = 0;
  bool activVisible = false;
  void Yield() override { ++yields; }
  void ConsoleTextOut(model::ConsoleId, const std::string& text) override { lines.push_back(text); }
  bool GeneActivationWindowVisible() override { return activVisible; }
  void DrawGeneActivations(const std::vector<int16_t>& a) override { drawn.push_back(a); }
};

TEST(Interpreter, WatchedRobotsTraceTheirGenes) {
  // Both engines have to produce the same trace, so the whole scenario runs once with each.
  for (bool plain : {false, true}) {
    World& w = MakeWorld();
    w.UsePlainInterpreter = plain;
    RecordingHooks hooks;
    w.hooks = &hooks;
    hooks.activVisible = true;
    model::Robot& r = w.RobotArray[1];
    // The first gene fails its condition and the second runs. Its store goes to location 0, so a
    // gene counts as executed even if it writes nothing.
    r.dna = Dna("cond 1 2 = start 1 .up store stop cond start 2 .dn 0 store stop");
    r.console = 1;  // any console
    w.inspection.ConsoleTrace = model::kTrue;
    w.SelectedRobot = 1;
    dna::ExecRobs(w);
    EXPECT_EQ(r.gn, 2);
    EXPECT_EQ(hooks.lines,
              (std::vector<std::string>{"", "robot genes execution: - =not executed", "1 -", "2 executed"}));
    ASSERT_EQ(hooks.drawn.size(), 1u);
    // The list is indexed by gene number: element 0 belongs to no gene, gene 1 did not run (0) and
    // gene 2 did (-1).
    EXPECT_EQ(hooks.drawn[0], (std::vector<int16_t>{0, 0, -1}));

    // Without the trace switch, nothing is written; unwatched robots keep their gene marks.
    hooks.lines.clear();
    w.inspection.ConsoleTrace = model::kFalse;
    r.console = model::kNoConsole;
    w.SelectedRobot = 0;
    // A program of two genes cannot produce 9, so finding it afterwards shows that the run left gn
    // alone.
    r.gn = 9;
    dna::ExecRobs(w);
    EXPECT_TRUE(hooks.lines.empty());
    EXPECT_EQ(r.gn, 9);
    // The hooks object ends with this round of the loop while the shared world lives on, and
    // MakeWorld() does not clear the pointer.
    w.hooks = nullptr;
  }
}

TEST(Interpreter, ExecRobsRunsEligibleRobotsAndYieldsEvery250) {
  World w;
  RecordingHooks hooks;
  w.hooks = &hooks;
  for (int t = 1; t <= 600; ++t) {
    model::Robot& r = w.RobotArray[static_cast<size_t>(t)];
    r.exist = model::kTrue;
    // Each run adds 1 to cell 1, so the cell tells whether a robot ran and how often.
    r.dna = Dna("start 1 .up inc");
  }
  w.HighestRobotSlot = 600;
  // Robots 2, 3 and 4 each fail for a different reason: a corpse, disabled DNA and an empty slot.
  w.RobotArray[2].corpse = model::kTrue;
  w.RobotArray[3].DisableDNA = model::kTrue;
  w.RobotArray[4].exist = model::kFalse;
  w.RobotArray[601].exist = model::kTrue;
  w.RobotArray[601].dna = Dna("start 1 .up inc");
  dna::ExecRobs(w);
  // 600 holds two full steps of 250; the remaining 100 cause no further yield.
  EXPECT_EQ(hooks.yields, 2);
  EXPECT_EQ(w.RobotArray[1].mem[1], 1);
  EXPECT_EQ(w.RobotArray[2].mem[1], 0);
  EXPECT_EQ(w.RobotArray[3].mem[1], 0);
  EXPECT_EQ(w.RobotArray[4].mem[1], 0);
  EXPECT_EQ(w.RobotArray[600].mem[1], 1);
  EXPECT_EQ(w.RobotArray[601].mem[1], 0);  // above the highest slot
  w.hooks = nullptr;
}

TEST(Interpreter, RndDrawsFromTheWorldGenerator) {
  World& w = MakeWorld();
  // RunBoth copies the generator together with this script, so each engine draws 0.5 and then 0.99
  // for itself.
  w.rng.scripted = {0.5f, 0.99f};
  Outcome run = RunBoth(w, Dna("start 10 rnd 10 rnd"));
  // The 10 from the draw of 0.99 shows that the bound itself can come up.
  EXPECT_EQ(IntStack(run.m), (std::vector<int32_t>{5, 10}));
}

// Compares two worlds robot by robot after runs of both engines.
void ExpectSameRobots(const World& a, const World& b, int count) {
  for (int t = 1; t <= count; ++t) {
    const model::Robot& ra = a.RobotArray[static_cast<size_t>(t)];
    const model::Robot& rb = b.RobotArray[static_cast<size_t>(t)];
    // A failed ASSERT leaves only this function: the first differing robot is reported, and the
    // caller goes on with its next cycle.
    ASSERT_EQ(ra.mem, rb.mem) << "robot " << t;
    // Compares the bits, which also tells 0 from -0 and accepts identical NaN values, where ==
    // would not.
    ASSERT_EQ(0, std::memcmp(&ra.nrg, &rb.nrg, sizeof(float))) << "robot " << t;
    ASSERT_EQ(ra.condNum, rb.condNum) << "robot " << t;
    ASSERT_EQ(ra.gn, rb.gn) << "robot " << t;
    ASSERT_EQ(ra.geneActive, rb.geneActive) << "robot " << t;
  }
  // One draw more in either engine shows here even if all robots agree.
  EXPECT_EQ(a.rng.state, b.rng.state);
}

TEST(Interpreter, DecodedFormMatchesThePlainWalkerOnRandomGenomes) {
  for (uint64_t seed : {1ull, 2ull, 3ull}) {
    SCOPED_TRACE(seed);
    World plain;
    engine::scenes::FillWithRandomGenomes(plain, 300, seed, 25);
    // Robot 7 is selected and robot 9 has a console, so the run also covers watched robots, whose
    // gene marks are compared too.
    plain.SelectedRobot = 7;
    plain.RobotArray[9].console = 2;
    // Copied before the switch is set, so both worlds start alike and only the first one uses the
    // plain walker.
    World decoded = plain;
    plain.UsePlainInterpreter = true;
    for (int cycle = 0; cycle < 6; ++cycle) {
      dna::ExecRobs(plain);
      dna::ExecRobs(decoded);
      ExpectSameRobots(plain, decoded, 300);
      // Change some DNAs in place, as mutations do, so stale decoded forms would show.
      for (int t = 1 + cycle; t <= 300; t += 37) {
        for (World* w : {&plain, &decoded}) {
          DNAArray& d = w->RobotArray[static_cast<size_t>(t)].dna;
          // The result lies between 1 and size - 1, so the filler at 0 is never hit: with t 38,
          // cycle 0 and 101 elements, 266 % 100 = 66 gives position 67. The DNA needs at least two
          // elements, or the remainder would be taken by zero.
          const size_t pos = 1 + static_cast<size_t>(t * 7 + cycle) % (d.size() - 1);
          // Types 0 to 10 with values -2 to 10 also produce tokens without a meaning and, as 10:1,
          // an early end.
          d[pos] = DNAToken{static_cast<int16_t>((t + cycle) % 11), static_cast<int16_t>(t % 13 - 2)};
          // Every other cycle cuts the DNA to about half, 101 elements to 51, which usually
          // removes the end token too. At least two elements stay, as the line above needs.
          if (cycle % 2 == 1) d.resize(d.size() / 2 + 1);
        }
      }
    }
  }
}

TEST(Interpreter, StackEffectsOfRandomGenomesAgree) {
  World w;
  engine::scenes::FillWithRandomGenomes(w, 200, 42, 15);
  for (int t = 1; t <= 200; ++t) {
    // One world serves both engines here: the robot and the generator are saved now and put back
    // before the second run, so that both begin from the same state.
    const model::Robot before = w.RobotArray[static_cast<size_t>(t)];
    const model::RandomState rngBefore = w.rng;
    dna::DnaMachine ma, mb;
    dna::ExecuteDNAPlain(w, static_cast<int16_t>(t), &ma);
    const model::Robot afterPlain = w.RobotArray[static_cast<size_t>(t)];
    w.RobotArray[static_cast<size_t>(t)] = before;
    w.rng = rngBefore;
    dna::ExecuteDNADecoded(w, static_cast<int16_t>(t), &mb);
    ASSERT_EQ(afterPlain.mem, w.RobotArray[static_cast<size_t>(t)].mem) << t;
    ASSERT_EQ(ma.IntStackPos, mb.IntStackPos) << t;
    // Only the live part is compared, since places above the position may hold different
    // leftovers. The check of the positions before it makes one length valid for both.
    ASSERT_EQ(0, std::memcmp(ma.IntStack, mb.IntStack, static_cast<size_t>(ma.IntStackPos) * sizeof(int32_t))) << t;
    ASSERT_EQ(ma.BoolStackPos, mb.BoolStackPos) << t;
    ASSERT_EQ(0, std::memcmp(ma.BoolStack, mb.BoolStack, static_cast<size_t>(ma.BoolStackPos) * sizeof(int16_t))) << t;
    ASSERT_EQ(ma.CondResult, mb.CondResult) << t;
    ASSERT_EQ(ma.CurrentGene, mb.CurrentGene) << t;
  }
}

// The comparison that checks the stamps: it tells apart exactly the tokens a run reads.
TEST(DecodedDna, KeptTokensMatchExactlyWhileTheTokensARunReadsStay) {
  const DNAArray base = Dna("cond *5 1 > start 3 .up store stop");
  model::DecodedDna d;
  dna::BuildDecoded(d, base, true);
  EXPECT_TRUE(dna::DecodedTokensMatch(d, base));
  DNAArray after = base;
  after.push_back({0, 9});  // beyond the end token: never read
  EXPECT_TRUE(dna::DecodedTokensMatch(d, after));
  DNAArray changed = base;
  // Counted with the filler at 0: cond is 1, *5 is 2, 1 is 3, > is 4, start is 5, 3 is 6 and .up
  // is 7.
  changed[7] = {0, 4};  // the location of the store
  EXPECT_FALSE(dna::DecodedTokensMatch(d, changed));
  DNAArray noEnd = base;
  noEnd.back() = {0, 1};  // the end token overwritten: the walk would go on
  EXPECT_FALSE(dna::DecodedTokensMatch(d, noEnd));
  // Cuts off stop and the end token, so the array ends before the tokens that were kept.
  DNAArray shorter(base.begin(), base.end() - 2);
  EXPECT_FALSE(dna::DecodedTokensMatch(d, shorter));

  // Without an end token the program matches only the same array.
  DNAArray open = base;
  open.pop_back();
  dna::BuildDecoded(d, open, true);
  EXPECT_TRUE(dna::DecodedTokensMatch(d, open));
  open.push_back({10, 1});
  EXPECT_FALSE(dna::DecodedTokensMatch(d, open));

  // Built without keeping its tokens, a decoded form matches nothing.
  dna::BuildDecoded(d, base, false);
  EXPECT_FALSE(dna::DecodedTokensMatch(d, base));
  // The same object was built with its tokens kept just before, so the empty source shows that a
  // new build drops the old ones.
  EXPECT_TRUE(d.source.empty());
}

}  // namespace
