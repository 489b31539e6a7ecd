// Robot consoles: the interpreter's commands and their output, the history ring, the output
// cap, stepping with the gene trace, a robot's death and its slot's reuse, and cycles requested
// between cycles or while a cycle is running.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/robot_table.h"
#include "inspect/console.h"
#include "inspect_scene.h"
#include "model/world.h"

using inspect::Console;
using inspect::ConsoleId;
using inspect::Consoles;

namespace {

// Routes what the engine writes to consoles into the dispatcher, as the program's host does.
class ConsoleHooks : public model::EngineHooks {
 public:
  explicit ConsoleHooks(Consoles& c) : c_(c) {}
  void ConsoleTextOut(model::ConsoleId console, const std::string& text) override {
    c_.CoreTextOut(console, text);
  }
  // Runs inside every yield within a cycle.
  std::function<void()> onYield;
  void Yield() override {
    if (onYield) onYield();
  }

 private:
  Consoles& c_;
};

// Counts what stepping asks of the program; `onYield` runs inside every yield.
class CountingHost : public inspect::ConsoleHost {
 public:
  bool mainCycle = false;
  int counted = 0, redraws = 0, yields = 0, speeds = 0, showDna = 0, menus = 0;
  std::function<void()> onYield;
  bool MainCycleRunning() override { return mainCycle; }
  // What waits for the end of the main loop's cycle.
  std::vector<std::function<void()>> afterMainCycle;
  void AfterMainCycle(std::function<void()> command) override { afterMainCycle.push_back(std::move(command)); }
  void EndMainCycle() {
    mainCycle = false;
    std::vector<std::function<void()>> now;
    now.swap(afterMainCycle);
    for (auto& c : now) c();
  }
  void CountCycle() override { ++counted; }
  void ShowSpeed() override { ++speeds; }
  void Redraw() override { ++redraws; }
  void ShowDna() override { ++showDna; }
  void EnableRobotsMenu() override { ++menus; }
  void Yield() override {
    ++yields;
    if (onYield) onYield();
  }
};

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.AddSpecies("Two.txt", inspect_test::kTwoGenes, 3);
    s.Start();
    s.w.hooks = &hooks;
    s.w.SelectedRobot = 1;
    id = consoles.openconsole(s.w);
    ASSERT_NE(id, 0);
  }
  void TearDown() override { s.w.hooks = nullptr; }

  Console& c() { return *consoles.Find(id); }
  model::Robot& robot() { return s.w.RobotArray[1]; }
  // Enters a line and returns what it added to the output after its echo.
  std::vector<std::string> Enter(const std::string& line, ConsoleId in = 0) {
    Console& con = *consoles.Find(in != 0 ? in : id);
    const std::string before = con.output;
    con.commandLine = line;
    consoles.EnterLine(s.w, con.id, host);
    std::vector<std::string> added = inspect_test::Lines(consoles.Find(con.id)->output.substr(before.size()));
    added.erase(added.begin(), added.begin() + 2);  // the line break and the echo
    return added;
  }

  inspect_test::Scene s;
  Consoles consoles;
  ConsoleHooks hooks{consoles};
  CountingHost host;
  ConsoleId id = 0;
};

}  // namespace

TEST_F(ConsoleTest, OpeningGivesTitleWelcomeAndOneConsolePerRobot) {
  model::World& w = s.w;
  w.SelectedRobot = 2;
  w.RobotArray[2].uniqueId = 57;
  const ConsoleId second = consoles.openconsole(w);
  ASSERT_NE(second, 0);
  EXPECT_EQ(consoles.Find(second)->title, "Robot  57 console");
  EXPECT_EQ(consoles.Find(second)->output, "Robot  57 - Two.txt console\r\nType 'help' for commands");
  EXPECT_EQ(inspect::RobotConsole(w, 2), second);
  EXPECT_EQ(consoles.openconsole(w), 0);  // it has one already
  w.SelectedRobot = 0;
  EXPECT_EQ(consoles.openconsole(w), 0);  // no robot selected
  consoles.endconsole(w, second);
  EXPECT_EQ(inspect::RobotConsole(w, 2), 0);
  EXPECT_EQ(consoles.Find(second), nullptr);
}

TEST_F(ConsoleTest, SetAndPrintMemory) {
  EXPECT_EQ(Enter("set .up 10"), (std::vector<std::string>{" 1-> 10"}));
  EXPECT_EQ(robot().mem[1], 10);
  EXPECT_EQ(Enter("set 7 -12.5"), (std::vector<std::string>{" 7->-12"}));  // halves to even
  robot().mem[999] = 4;
  const struct {
    const char* line;
    std::vector<std::string> out;
  } cases[] = {
      {"? 999", {" 999-> 4"}}, {"printmem .UP", {" 1-> 10"}}, {"? 1000", {}}, {"? 0", {}},
      {"? -3", {}},           {"printmem", {}},              {"? .nosuchname", {}},
  };
  for (const auto& k : cases) EXPECT_EQ(Enter(k.line), k.out) << k.line;
}

TEST_F(ConsoleTest, SetOutsideTheMemoryIsIgnored) {
  const auto before = robot().mem;
  for (const char* line : {"set 1001 5", "set -1 5", "set 40000 5", "set -40000 5"}) {
    EXPECT_TRUE(Enter(line).empty()) << line;
    EXPECT_EQ(robot().mem, before) << line;
    EXPECT_EQ(s.w.RobotArray[2].mem[0], 0);
  }
  // "set" alone stores 0 into cell 0, which exists.
  robot().mem[0] = 9;
  Enter("set");
  EXPECT_EQ(robot().mem[0], 0);
}

TEST_F(ConsoleTest, Reports) {
  model::Robot& r = robot();
  for (int k = 0; k < 9; ++k) {
    r.mem[static_cast<size_t>(501 + k)] = static_cast<int16_t>(k);
    r.mem[static_cast<size_t>(521 + k)] = static_cast<int16_t>(-k);
    r.mem[static_cast<size_t>(531 + k)] = 10;
  }
  r.mem[510] = 3;
  r.mem[511] = 4;
  EXPECT_EQ(Enter("printeye"), (std::vector<std::string>{
                                   "EyeN:  0 1 2 3 4 5 6 7 8 .eyef: 3 .focuseye: 4",
                                   "EyeNDir:  0-1-2-3-4-5-6-7-8",
                                   "EyeNWidth:  10 10 10 10 10 10 10 10 10"}));
  r.mem[205] = 1;
  r.mem[206] = 2;
  r.mem[207] = 3;
  r.mem[208] = -4;
  EXPECT_EQ(Enter("printtouch"), (std::vector<std::string>{"Up: 1 Dn: 2 Sx:-4 Dx: 3"}));
  r.mem[210] = 5;
  r.mem[211] = 6;
  r.mem[212] = 7;
  r.mem[213] = 8;
  EXPECT_EQ(Enter("printtaste"), (std::vector<std::string>{"Up: 5 Dn: 6 Sx: 8 Dx: 7"}));

  const std::vector<std::string> help = Enter("help");
  ASSERT_EQ(help.size(), 18u);
  EXPECT_EQ(help[0], "");
  EXPECT_EQ(help[17], "showdna : brings up the robot details window showing the robot's dna");
  EXPECT_TRUE(Enter("Help").empty());
  EXPECT_TRUE(Enter("   ").empty());
}

TEST_F(ConsoleTest, EnergyPlayAndPause) {
  Enter("energy 123.75");
  EXPECT_EQ(robot().nrg, 123.75f);
  Enter("energy 1e40");  // beyond a single float: unchanged
  EXPECT_EQ(robot().nrg, 123.75f);
  Enter("energy");
  EXPECT_EQ(robot().nrg, 0.0f);

  s.w.Active = model::kFalse;
  Enter("play");
  EXPECT_EQ(s.w.Active, model::kTrue);
  EXPECT_EQ(s.w.inspection.ConsoleTrace, model::kTrue);
  Enter("pause");
  EXPECT_EQ(s.w.Active, model::kFalse);
  EXPECT_EQ(s.w.inspection.ConsoleTrace, model::kFalse);
}

TEST_F(ConsoleTest, CycleRunsCyclesWithTheGeneTrace) {
  const int32_t start = s.w.SimOpts.TotalCycles;
  const std::vector<std::string> out = Enter("cycle 3");
  EXPECT_EQ(s.w.SimOpts.TotalCycles, start + 3);
  EXPECT_EQ(s.w.inspection.ConsoleTrace, model::kFalse);
  EXPECT_EQ(host.counted, 3);
  EXPECT_EQ(host.redraws, 3);
  EXPECT_EQ(host.yields, 3);
  const std::vector<std::string> trace = {"", "robot genes execution: - =not executed", "1 executed", "2 -"};
  std::vector<std::string> expected;
  for (int k = 0; k < 3; ++k) expected.insert(expected.end(), trace.begin(), trace.end());
  EXPECT_EQ(out, expected);

  // No count, or an empty word before it, runs nothing.
  for (const char* line : {"cycle 0", "cycle", "cycle  5", "cycle -2"}) {
    EXPECT_TRUE(Enter(line).empty()) << line;
    EXPECT_EQ(s.w.SimOpts.TotalCycles, start + 3) << line;
    EXPECT_EQ(s.w.inspection.ConsoleTrace, model::kFalse) << line;
  }

  // The speed display once the clock's second moves on.
  s.clock.now.second = 5;
  consoles.cycle(s.w, 2, host);
  EXPECT_EQ(host.speeds, 1);
}

// Between two cycles (a console's cycles yield after each) a second "cycle" runs at once and
// to its end before the first goes on.
TEST_F(ConsoleTest, ACycleAskedForBetweenCyclesRunsAtOnce) {
  const int32_t start = s.w.SimOpts.TotalCycles;
  int yields = 0;
  host.onYield = [&] {
    if (yields++ != 0) return;
    EXPECT_EQ(s.w.SimOpts.TotalCycles, start + 1);
    EXPECT_EQ(Enter("cycle 2").size(), 8u);  // two gene traces, no refusal
    EXPECT_EQ(s.w.SimOpts.TotalCycles, start + 3);
    EXPECT_TRUE(consoles.cycle(s.w, 1, host));  // the toolbar's button
    EXPECT_EQ(s.w.SimOpts.TotalCycles, start + 4);
  };
  Enter("cycle 2");
  EXPECT_EQ(s.w.SimOpts.TotalCycles, start + 5);
  EXPECT_FALSE(consoles.cycling());
  EXPECT_EQ(s.w.inspection.ConsoleTrace, model::kFalse);
}

// "cycle" and "execrob" typed inside a console's cycle (in a yield within it) are held and run
// as soon as that cycle has ended, in their order, before the next cycle; nothing is refused.
TEST_F(ConsoleTest, CommandsTypedInsideAConsolesCycleRunWhenItEnds) {
  const int32_t start = s.w.SimOpts.TotalCycles;
  bool typed = false;
  hooks.onYield = [&] {
    if (typed) return;
    typed = true;
    EXPECT_TRUE(Enter("cycle 2").empty());
    EXPECT_TRUE(Enter("execrob").empty());
    EXPECT_FALSE(consoles.cycle(s.w, 1, host));  // the toolbar's button waits for the loop
    EXPECT_EQ(s.w.SimOpts.TotalCycles, start + 1);
    EXPECT_TRUE(consoles.holding());
  };
  std::vector<int32_t> atYields;
  host.onYield = [&] { atYields.push_back(s.w.SimOpts.TotalCycles); };
  Enter("cycle 2");
  hooks.onYield = nullptr;
  // The held cycles ran right after the first cycle, each yielding, then the second one.
  EXPECT_EQ(atYields, (std::vector<int32_t>{start + 2, start + 3, start + 3, start + 4}));
  EXPECT_FALSE(consoles.holding());
  EXPECT_TRUE(host.afterMainCycle.empty());

  // The held DNA run: the robot's DNA stores 10 into cell 1 once more after the cycle.
  typed = false;
  hooks.onYield = [&] {
    if (typed) return;
    typed = true;
    Enter("execrob");
    robot().mem[1] = 0;
  };
  int32_t cellAfterCycle = -1;
  host.onYield = [&] { cellAfterCycle = robot().mem[1]; };
  Enter("cycle 1");
  hooks.onYield = nullptr;
  EXPECT_EQ(cellAfterCycle, 10);
}

// Inside the main loop's cycle the commands wait for the program to run them once it has
// ended.
TEST_F(ConsoleTest, CommandsTypedInsideTheMainLoopsCycleWaitForItsEnd) {
  const int32_t start = s.w.SimOpts.TotalCycles;
  host.mainCycle = true;
  EXPECT_FALSE(consoles.cycle(s.w, 1, host));
  EXPECT_TRUE(Enter("cycle 1").empty());
  robot().mem[1] = 0;
  EXPECT_TRUE(Enter("execrob").empty());
  EXPECT_EQ(s.w.SimOpts.TotalCycles, start);
  EXPECT_EQ(robot().mem[1], 0);
  ASSERT_EQ(host.afterMainCycle.size(), 1u);  // one pass runs all held commands
  const std::string before = c().output;
  host.EndMainCycle();
  EXPECT_EQ(s.w.SimOpts.TotalCycles, start + 1);
  EXPECT_EQ(robot().mem[1], 10);
  EXPECT_EQ(inspect_test::Lines(c().output.substr(before.size())).size(), 5u);  // the trace
  EXPECT_EQ(s.w.inspection.ConsoleTrace, model::kFalse);
  EXPECT_FALSE(consoles.holding());
  EXPECT_TRUE(consoles.cycle(s.w, 1, host));
  EXPECT_EQ(s.w.SimOpts.TotalCycles, start + 2);
}

TEST_F(ConsoleTest, ExecRobRunsTheDnaOnly) {
  const int32_t start = s.w.SimOpts.TotalCycles;
  robot().mem[1] = 0;
  EXPECT_TRUE(Enter("execrob").empty());  // no trace without the switch
  EXPECT_EQ(robot().mem[1], 10);
  EXPECT_EQ(s.w.SimOpts.TotalCycles, start);
  s.w.inspection.ConsoleTrace = model::kTrue;
  EXPECT_EQ(Enter("execrob").size(), 4u);
}

TEST_F(ConsoleTest, HistoryRing) {
  // Up first in a new console shows slot 100, which is empty.
  c().HistoryUp();
  EXPECT_EQ(c().histcursor, 100);
  EXPECT_EQ(c().commandLine, "");
  for (int k = 0; k <= 101; ++k) Enter("line" + std::to_string(k));
  EXPECT_EQ(c().histpos, 1);  // 102 lines went round once
  EXPECT_EQ(c().commandLine, "");
  c().HistoryUp();
  EXPECT_EQ(c().commandLine, "line101");  // slot 0
  c().HistoryUp();
  EXPECT_EQ(c().commandLine, "line100");  // slot 100
  c().HistoryDown();
  c().HistoryDown();
  EXPECT_EQ(c().commandLine, "line1");  // slot 1
  // An empty line is neither echoed nor remembered.
  const std::string before = c().output;
  c().commandLine.clear();
  consoles.EnterLine(s.w, id, host);
  EXPECT_EQ(c().output, before);
  EXPECT_EQ(c().histpos, 1);
}

TEST_F(ConsoleTest, OutputKeepsAboutTwentyFiveHundredCharacters) {
  Console& con = c();
  con.ClearOutput();
  // 2 + 98 characters a line: after 25 lines the output holds 2500 characters.
  const std::string line(98, 'x');
  for (int k = 0; k < 25; ++k) con.textout(line);
  EXPECT_EQ(con.output.size(), 2500u);
  con.textout("a");
  EXPECT_EQ(con.output.size(), 2503u - 2);  // only the first line break went
  for (int k = 0; k < 3; ++k) {
    con.textout(line);
    EXPECT_EQ(inspect_test::Lines(con.output).front(), line) << k;  // each line removes the oldest one
  }
  // A line longer than the one removed leaves the output longer.
  const size_t lines = inspect_test::Lines(con.output).size();
  con.textout(std::string(500, 'y'));
  EXPECT_EQ(inspect_test::Lines(con.output).size(), lines);
  EXPECT_GT(con.output.size(), 2500u);

  // Characters, not bytes, count, and a line goes whole: "é" is two bytes.
  con.ClearOutput();
  const std::string wide = "\xC3\xA9" + std::string(97, 'e');  // 98 characters, 99 bytes
  for (int k = 0; k < 25; ++k) con.textout(wide);
  EXPECT_EQ(inspect_test::Lines(con.output).size(), 26u);  // an empty first line and 25 lines: not over yet
  con.textout(wide);
  for (const std::string& l : inspect_test::Lines(con.output)) EXPECT_TRUE(l == wide) << l;
}

TEST_F(ConsoleTest, DeathAndTheReusedSlot) {
  model::World& w = s.w;
  engine::KillRobot(w, 1);
  EXPECT_EQ(inspect_test::Lines(c().output).back(), "Robot has died.");
  EXPECT_EQ(inspect::RobotConsole(w, 1), id);  // the dead slot keeps its console
  EXPECT_EQ(Enter("set 5 3"), (std::vector<std::string>{" 5-> 3"}));  // and acts on it

  // A new robot in the slot starts without a console: the old window's lines do nothing.
  ASSERT_EQ(model::AllocateRobot(w), 1);
  w.RobotArray[1].exist = model::kTrue;
  EXPECT_EQ(inspect::RobotConsole(w, 1), 0);
  const std::string before = c().output;
  c().commandLine = "help";
  consoles.EnterLine(w, id, host);
  EXPECT_EQ(c().output, before + "\r\nhelp");

  // Once it opens its own, the old window's lines act on it and write to the new console;
  // closing the old window leaves the new robot its console.
  w.SelectedRobot = 1;
  const ConsoleId fresh = consoles.openconsole(w);
  ASSERT_NE(fresh, 0);
  c().commandLine = "set 6 8";
  consoles.EnterLine(w, id, host);
  EXPECT_EQ(w.RobotArray[1].mem[6], 8);
  EXPECT_EQ(inspect_test::Lines(consoles.Find(fresh)->output).back(), " 6-> 8");
  consoles.endconsole(w, id);
  EXPECT_EQ(inspect::RobotConsole(w, 1), fresh);
}

TEST_F(ConsoleTest, ButtonsAndTheDnaButton) {
  const int32_t start = s.w.SimOpts.TotalCycles;
  const std::string before = c().output;
  consoles.Button(s.w, id, "cycle", "1", host);
  EXPECT_EQ(s.w.SimOpts.TotalCycles, start + 1);
  EXPECT_EQ(inspect_test::Lines(c().output.substr(before.size())).size(), 5u);  // the trace, no echo
  EXPECT_EQ(c().histpos, 0);

  s.w.SelectedRobot = 2;
  consoles.DnaButton(s.w, id, host);
  EXPECT_EQ(s.w.SelectedRobot, 1);
  EXPECT_EQ(c().commandLine, "showdna");
  EXPECT_EQ(c().history[0], "showdna");
  EXPECT_EQ(inspect_test::Lines(c().output).back(), "showdna");
  EXPECT_EQ(host.showDna, 1);
  EXPECT_EQ(host.menus, 1);
  EXPECT_EQ(host.redraws, 2);
}

TEST(ConsoleWords, Split) {
  const struct {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"set .up 10", {"set", ".up", "10"}},
      {"cycle  5", {"cycle", "", "5"}},
      {"help ", {"help", ""}},
      {"", {""}},
  };
  for (const auto& c : cases) {
    const inspect::Words w = inspect::Words::Split(c.line);
    ASSERT_EQ(w.wcount, static_cast<int16_t>(c.words.size())) << c.line;
    for (size_t k = 0; k < c.words.size(); ++k) EXPECT_EQ(w.text(static_cast<int>(k + 1)), c.words[k]);
    EXPECT_EQ(w.text(0), "");
    EXPECT_EQ(w.text(w.wcount + 1), "");
  }
  std::string many;
  for (int k = 1; k <= 120; ++k) many += "w" + std::to_string(k) + " ";
  const inspect::Words w = inspect::Words::Split(many);
  EXPECT_EQ(w.wcount, 100);
  EXPECT_EQ(w.text(100), "w100");
}
