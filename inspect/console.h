// Robot consoles: one per robot, each an output area, a command line and a history of the
// lines entered, and the dispatcher that interprets their lines, runs cycles from them (and
// from the toolbar's single-cycle button) and receives what the engine writes to them (the
// gene trace, "Robot has died.").
//
// A robot refers to its console by id (Robot.console, kNoConsole for none); a slot given to a
// new robot starts without one. Console text is UTF-8: the robot names in it are converted from the core's bytes.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "inspect/model_names.h"
#include "model/records.h"

namespace inspect {

// The console of slot `slot` (Robot.console; kNoConsole for a slot outside the table).
ConsoleId RobotConsole(const World& w, int16_t slot);

// The words of a command line. Only the blank separates words: two blanks in a row give an
// empty word between them, a trailing blank an empty last word. Word 0 is never set; words
// past the hundredth are dropped.
struct Words {
  static constexpr int kMax = 100;
  std::array<std::string, kMax + 1> word;
  int16_t wcount = 0;

  // Word k for 0 <= k <= wcount, else the empty word.
  const std::string& text(int k) const;
  static Words Split(std::string_view line);
};

// One console (a console window's data, which outlives its widget).
struct Console {
  static constexpr int kHistory = 101;
  static constexpr size_t kOutputCap = 2500;

  ConsoleId id = 0;
  int16_t robind = 0;  // the robot's slot
  std::string title;
  Words words;  // of the last line entered or button pressed
  std::array<std::string, kHistory> history;
  int16_t histpos = 0;     // where the next entered line goes
  int16_t histcursor = 0;  // what Up and Down show
  std::string commandLine;  // the command line's text
  std::string output;       // lines joined by CR LF
  // Grows by one whenever anything above changes, so a view knows when to refresh.
  uint64_t revision = 0;

  // Appends a line. Once the output is longer than 2500 characters (a line break counts as
  // two), its beginning up to and including the first line break goes: once per call, so a
  // long new line can leave it longer. Lines go whole, so no character is ever cut.
  void textout(std::string_view text);
  // Up and Down: the history slot before or after the cursor, going round, into the command
  // line.
  void HistoryUp();
  void HistoryDown();
  // Stores an entered line in the history.
  void Remember(const std::string& line);
  // The clear button.
  void ClearOutput();
  // Replaces the whole output (a new console's welcome line).
  void SetOutput(std::string_view text);

 private:
  size_t outputChars_ = 0;
};

// What the consoles ask of the program around the engine.
class ConsoleHost {
 public:
  virtual ~ConsoleHost() = default;
  // Whether the main loop's cycle is under way (the consoles run while it yields or waits for
  // a transfer inside it).
  virtual bool MainCycleRunning() { return false; }
  // The main window's count of cycles for the speed display, and the display itself (which
  // starts the count again).
  virtual void CountCycle() {}
  virtual void ShowSpeed() {}
  virtual void Redraw() {}
  // The robot information window.
  virtual bool InfoWindowVisible() { return false; }
  virtual void InfoUpdate(int16_t /*slot*/) {}
  // "showdna": the information window shown on the selected robot's DNA.
  virtual void ShowDna() {}
  virtual void EnableRobotsMenu() {}
  virtual void PopControl() {}
  virtual void Yield() {}
  // Whether running cycles must stop (the program is closing).
  virtual bool StopCycles() { return false; }
  // Runs `command` between two cycles of the main loop: once its running cycle has ended
  // (the program's queue of commands that wait for the end of a cycle).
  virtual void AfterMainCycle(std::function<void()> command) { command(); }
};

// The console dispatcher: every console by id, the interpreter and the stepping routine.
class Consoles {
 public:
  // Opens a console for the selected robot: title "Robot " + its unique id in number form +
  // " console", the welcome line, and "Type 'help' for commands". Returns its id; 0 when no
  // robot is selected or the robot already has a console.
  ConsoleId openconsole(World& w);
  // The console with this id, or null.
  Console* Find(ConsoleId id) const;
  std::shared_ptr<Console> Share(ConsoleId id) const;
  const std::map<ConsoleId, std::shared_ptr<Console>>& all() const { return consoles_; }
  // Closing a console: its robot no longer refers to it (when it still does), and it goes.
  void endconsole(World& w, ConsoleId id);
  // Appends a line to a console (nothing when there is none with this id).
  void textout(ConsoleId id, std::string_view utf8);
  // The same for text from the core (Windows-1252 bytes).
  void CoreTextOut(ConsoleId id, std::string_view bytes);

  // The Enter key in a console's command line: nothing when the line is empty; otherwise the
  // echo, the interpreter and the history entry, and the command line is emptied.
  void EnterLine(World& w, ConsoleId id, ConsoleHost& host);
  // A button of the bar that sets the words and fires them, without echo or history.
  void Button(World& w, ConsoleId id, std::string_view word1, std::string_view word2,
              ConsoleHost& host);
  // The DNA button: selects the console's robot and runs "showdna" as if it were typed; the
  // command line keeps "showdna".
  void DnaButton(World& w, ConsoleId id, ConsoleHost& host);

  // The interpreter: acts on robot `slot` with the given words and writes to that robot's
  // console; nothing when the robot has no console.
  void evnt_textentered(World& w, int16_t slot, const Words& words, ConsoleHost& host);
  // The same for a line (split into words first).
  void Interpret(World& w, int16_t slot, std::string_view line, ConsoleHost& host);

  // Runs num cycles (nothing when num < 1), each followed by a redraw, the information
  // window's refresh, the speed display once a second, population control, the commands held
  // during the cycle, and a yield; the toolbar's single-cycle button calls it with 1. Between
  // two cycles it runs, also nested in the yield of another call; refused, returning false,
  // while a cycle is under way (the main loop's or one of these, in a yield inside it). Stops
  // early when a restart has been requested.
  bool cycle(World& w, int16_t num, ConsoleHost& host);
  // Whether cycles of this routine are running.
  bool cycling() const { return depth_ > 0; }
  // Runs a console command that runs cycles or DNA ("cycle", "execrob") at once between two
  // cycles; typed while a cycle is under way, it is held and runs as soon as that cycle has
  // ended (the commands held together in the order they came).
  void BetweenCycles(ConsoleHost& host, std::function<void()> command);
  // Whether commands are held for the end of the running cycle.
  bool holding() const { return !held_.empty(); }

  // Called after a console's data changed (a view refreshes).
  std::function<void(ConsoleId)> changed;

 private:
  void Changed(ConsoleId id);
  // Whether a cycle is under way: the main loop's, or one of this routine's.
  bool InCycle(ConsoleHost& host) const { return inSimCycle_ || host.MainCycleRunning(); }
  void RunHeld();

  std::map<ConsoleId, std::shared_ptr<Console>> consoles_;
  ConsoleId nextId_ = 1;
  float lastsecond_ = 0.0f;  // the whole second of the clock at the last speed display
  int depth_ = 0;             // calls of cycle() running, nested ones included
  bool inSimCycle_ = false;   // one of their cycles is under way
  std::deque<std::function<void()>> held_;
};

// The help lines of the "help" command.
const std::array<std::string_view, 18>& ConsoleHelpLines();

}  // namespace inspect
