/*
 * Runs text consoles tied to single robots: a typed line is split into words, matched against a
 * fixed set of commands, and the answer is added to that console's output. Consoles keeps the open
 * ones in a map by id, while the robot's own console field holds that id and the console holds the
 * robot's slot, so each side can find the other. Commands that run the simulation pass through
 * BetweenCycles, which runs them at once when no cycle is under way and otherwise holds them until
 * it has ended. New output is reported through the changed callback.
 */
#include "inspect/console.h"

#include <cfloat>
#include <cmath>

#include "dna/interpreter.h"
#include "dna/tokenizer.h"
#include "engine/cycle.h"
#include "model/cp1252.h"
#include "model/memory_map.h"
#include "model/numeric.h"
#include "model/world.h"

namespace inspect {

// The range check here lets callers pass a slot that may be out of date; kNoConsole stands for
// both a bad slot and a robot without a console.
ConsoleId RobotConsole(const World& w, int16_t slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= w.RobotArray.size()) return kNoConsole;
  return w.RobotArray[static_cast<size_t>(slot)].console;
}

// ---- words ----

const std::string& Words::text(int k) const {
  // The result is a reference, so the empty string for an index out of range has to outlive the
  // call.
  static const std::string empty;
  return k >= 0 && k <= wcount ? word[static_cast<size_t>(k)] : empty;
}

// Words count from 1, and every single blank separates, so two blanks in a row make an empty word:
// "set  5" gives "set", "", "5" and a wcount of 3. An empty line still counts as one empty word.
// Words past kMax are dropped.
Words Words::Split(std::string_view line) {
  Words w;
  int k = 0;
  std::string_view rest = line;
  for (;;) {
    const size_t blank = rest.find(' ');
    if (blank == std::string_view::npos) break;
    if (k < kMax) w.word[static_cast<size_t>(++k)] = std::string(rest.substr(0, blank));
    rest = rest.substr(blank + 1);
  }
  if (k < kMax) w.word[static_cast<size_t>(++k)] = std::string(rest);
  w.wcount = static_cast<int16_t>(k);
  return w;
}

// ---- one console ----

void Console::textout(std::string_view text) {
  // The line break goes before the text, so the output never ends in a break added here.
  output += "\r\n";
  output += text;
  outputChars_ += 2 + Utf8Length(text);
  if (outputChars_ > kOutputCap) {
    // One call drops no more than the first line with its CR LF, and outputChars_ is lowered by
    // the same amount to stay in step with the output.
    const size_t brk = output.find("\r\n");
    if (brk != std::string::npos) {
      outputChars_ -= Utf8Length(std::string_view(output).substr(0, brk)) + 2;
      output.erase(0, brk + 2);
    }
  }
  ++revision;
}

void Console::HistoryUp() {
  // Steps back through the ring, from entry 0 to the last one.
  histcursor = static_cast<int16_t>(histcursor == 0 ? kHistory - 1 : histcursor - 1);
  commandLine = history[static_cast<size_t>(histcursor)];
  ++revision;
}

void Console::HistoryDown() {
  histcursor = static_cast<int16_t>(histcursor == kHistory - 1 ? 0 : histcursor + 1);
  commandLine = history[static_cast<size_t>(histcursor)];
  ++revision;
}

void Console::Remember(const std::string& line) {
  // histpos is the next entry to write, so a full ring loses its oldest line. The cursor is put on
  // the same place so that HistoryUp first shows the line just stored: after a write to entry 0
  // both stand at 1, and one step up gives 0.
  history[static_cast<size_t>(histpos)] = line;
  histpos = static_cast<int16_t>(histpos + 1 > kHistory - 1 ? 0 : histpos + 1);
  histcursor = histpos;
  ++revision;
}

void Console::ClearOutput() { SetOutput({}); }

void Console::SetOutput(std::string_view text) {
  // Replaces the text without applying kOutputCap; the count is taken afresh because textout only
  // adjusts it.
  output = std::string(text);
  outputChars_ = Utf8Length(text);
  ++revision;
}

// ---- the dispatcher ----

const std::array<std::string_view, 18>& ConsoleHelpLines() {
  static constexpr std::array<std::string_view, 18> kLines = {
      "",
      "This console works as an input/output interface for a single robot.",
      "It could be used for robot debugging and manipulation.",
      "One of the most useful features of the r.c. is that it shows",
      "which parts of the dna are executed in each cycle. Just press the single",
      "cycle button to try. To watch the entire dna, just click the button at",
      "the extreme right in the console.",
      "",
      "Other commands are:",
      "printeye : prints the eye cells status",
      "printtouch : prints the touch cells status",
      "printtaste : prints the taste (hit) cells status",
      "printmem (or ?) (.var|n): prints value of .var or location n",
      "set (.var|n) value : stores value in variable .var or location n",
      "energy e : sets the robot's energy at e",
      "cycle n : executes n cycles",
      "execrob : executes all robots without doing a cycle",
      "showdna : brings up the robot details window showing the robot's dna",
  };
  return kLines;
}

// The bare pointer is good only while the map holds the console; code that runs commands takes
// Share instead.
Console* Consoles::Find(ConsoleId id) const {
  auto it = consoles_.find(id);
  return it == consoles_.end() ? nullptr : it->second.get();
}

std::shared_ptr<Console> Consoles::Share(ConsoleId id) const {
  auto it = consoles_.find(id);
  return it == consoles_.end() ? nullptr : it->second;
}

void Consoles::Changed(ConsoleId id) {
  if (changed) changed(id);
}

ConsoleId Consoles::openconsole(World& w) {
  const int16_t s = w.SelectedRobot;
  if (s < 1 || static_cast<size_t>(s) >= w.RobotArray.size()) return kNoConsole;
  Robot& r = w.RobotArray[static_cast<size_t>(s)];
  // The test is whether the id is still in the map, so an id left over from a closed console does
  // not stop a new one from opening.
  if (Find(r.console) != nullptr) return kNoConsole;
  auto c = std::make_shared<Console>();
  c->id = nextId_++;
  if (nextId_ <= 0) nextId_ = 1;
  c->robind = s;
  const std::string number = NumberForm(r.uniqueId);
  c->title = "Robot " + number + " console";
  c->SetOutput("Robot " + number + " - " + Utf8FromCp1252(r.FName) + " console");
  c->textout("Type 'help' for commands");
  consoles_[c->id] = c;
  r.console = c->id;
  // Comes after the map and the robot both know the id, so that the callback can already find the
  // console.
  Changed(c->id);
  return c->id;
}

void Consoles::endconsole(World& w, ConsoleId id) {
  auto it = consoles_.find(id);
  if (it == consoles_.end()) return;
  // Read before the erase, which may destroy the console.
  const int16_t slot = it->second->robind;
  // A slot that has since been given to a robot with a console of its own keeps that one.
  if (RobotConsole(w, slot) == id) w.RobotArray[static_cast<size_t>(slot)].console = kNoConsole;
  consoles_.erase(it);
}

void Consoles::textout(ConsoleId id, std::string_view utf8) {
  Console* c = Find(id);
  if (c == nullptr) return;
  c->textout(utf8);
  Changed(id);
}

// Takes Windows-1252 bytes, while textout expects UTF-8.
void Consoles::CoreTextOut(ConsoleId id, std::string_view bytes) { textout(id, Utf8FromCp1252(bytes)); }

void Consoles::EnterLine(World& w, ConsoleId id, ConsoleHost& host) {
  std::shared_ptr<Console> c = Share(id);  // stays valid if the console is closed meanwhile
  if (c == nullptr || c->commandLine.empty()) return;
  const std::string line = c->commandLine;
  // The line is echoed before the command runs, so that its answers stand below it.
  c->textout(line);
  c->words = Words::Split(line);
  Changed(id);
  evnt_textentered(w, c->robind, c->words, host);
  c->Remember(line);
  c->commandLine.clear();
  Changed(id);
}

void Consoles::Button(World& w, ConsoleId id, std::string_view word1, std::string_view word2,
                      ConsoleHost& host) {
  std::shared_ptr<Console> c = Share(id);
  if (c == nullptr) return;
  // The words are set directly, not split, so a blank inside word1 or word2 does not divide it.
  // Nothing is echoed or put into the history.
  c->words = Words();
  c->words.word[1] = std::string(word1);
  c->words.wcount = 1;
  if (!word2.empty()) {
    c->words.word[2] = std::string(word2);
    c->words.wcount = 2;
  }
  evnt_textentered(w, c->robind, c->words, host);
}

void Consoles::DnaButton(World& w, ConsoleId id, ConsoleHost& host) {
  std::shared_ptr<Console> c = Share(id);
  if (c == nullptr) return;
  // ShowDna is given no slot, so the robot is selected before the command runs.
  w.SelectedRobot = c->robind;
  host.EnableRobotsMenu();
  c->textout("showdna");
  c->commandLine = "showdna";
  c->words = Words::Split("showdna");
  Changed(id);
  evnt_textentered(w, c->robind, c->words, host);
  c->Remember("showdna");
  Changed(id);
  host.Redraw();
}

namespace {

// The word value: the number at the word's start rounded half to even into 16 bits (0 when it
// does not start with a number; beyond the range, the nearest end of it).
int16_t WordValue(std::string_view word) { return RoundToInt16(ReadLenientNumber(word)); }

// A location: "." and a system variable or one of the robot's definitions, else the word value.
int16_t Location(const World& w, std::string_view word, int16_t slot) {
  // Names are looked up in Windows-1252, hence the conversion of the typed word.
  if (!word.empty() && word[0] == '.') return dna::TextToNumber(w, Cp1252FromUtf8(word), slot);
  return WordValue(word);
}

std::string Cells(const Robot& r, int first, int last) {
  std::string s;
  // Adds no separator of its own; any gap between values has to come from NumberForm.
  for (int c = first; c <= last; ++c) s += NumberForm(r.mem[static_cast<size_t>(c)]);
  return s;
}

std::string EyeReport(const Robot& r) {
  // The direction and width constants name the cell just before the first eye's, hence the + 1 to
  // + 9.
  return "EyeN: " + Cells(r, cells::kEye1, cells::kEye9) + " .eyef:" + NumberForm(r.mem[cells::kEyeF]) +
         " .focuseye:" + NumberForm(r.mem[cells::kFocusEye]) + "\r\nEyeNDir: " +
         Cells(r, cells::kEyeDir0 + 1, cells::kEyeDir0 + 9) + "\r\nEyeNWidth: " +
         Cells(r, cells::kEyeWidth0 + 1, cells::kEyeWidth0 + 9);
}

// The four cells up, down, left (sx) and right (dx) of the touch or taste report.
std::string FourWayReport(const Robot& r, int up, int dn, int sx, int dx) {
  return "Up:" + NumberForm(r.mem[static_cast<size_t>(up)]) + " Dn:" + NumberForm(r.mem[static_cast<size_t>(dn)]) +
         " Sx:" + NumberForm(r.mem[static_cast<size_t>(sx)]) + " Dx:" + NumberForm(r.mem[static_cast<size_t>(dx)]);
}

}  // namespace

// The console is found through the robot's slot, so a robot without one ignores the command.
// Commands must match exactly, case included, and an unknown word gives no message.
void Consoles::evnt_textentered(World& w, int16_t slot, const Words& words, ConsoleHost& host) {
  if (slot < 0 || static_cast<size_t>(slot) >= w.RobotArray.size()) return;
  std::shared_ptr<Console> c = Share(RobotConsole(w, slot));
  if (c == nullptr) return;
  const ConsoleId id = c->id;
  auto out = [&](std::string_view text) {
    c->textout(text);
    Changed(id);
  };
  // Looked up at each use, so that no reference into RobotArray is kept while a command runs.
  auto robot = [&]() -> Robot& { return w.RobotArray[static_cast<size_t>(slot)]; };
  auto memoryLine = [&](const std::string& word) {
    // Tries the word as a number first and as a name only when that gives 0. Only cells 1 to 999
    // are printed, so "set 1000 5" stores its value but shows no line.
    int16_t n = WordValue(word);
    if (n == 0) n = Location(w, word, slot);
    if (n >= 1 && n <= 999) out(NumberForm(n) + "->" + NumberForm(robot().mem[static_cast<size_t>(n)]));
  };

  const std::string& command = words.text(1);
  if (command == "printeye") {
    out(EyeReport(robot()));
  } else if (command == "printtouch") {
    out(FourWayReport(robot(), cells::kHitUp, cells::kHitDn, cells::kHitSx, cells::kHitDx));
  } else if (command == "printtaste") {
    out(FourWayReport(robot(), cells::kShUp, cells::kShDn, cells::kShSx, cells::kShDx));
  } else if (command == "cycle") {
    const int16_t n = WordValue(words.text(2));
    if (n < 1) return;
    // The command may run after this function has returned: n is copied, while the world and the
    // host are held by reference and must still exist then.
    BetweenCycles(host, [this, &w, &host, n] {
      // Switched on when the command runs, not when it is typed, so a cycle already under way is
      // not traced by it.
      w.inspection.ConsoleTrace = kTrue;
      cycle(w, n, host);
      w.inspection.ConsoleTrace = kFalse;
    });
  } else if (command == "energy") {
    const double e = ReadLenientNumber(words.text(2));
    // A value beyond the single-float range leaves the energy as it was.
    if (std::isfinite(e) && std::fabs(e) <= static_cast<double>(FLT_MAX)) robot().nrg = static_cast<float>(e);
  } else if (command == "play") {
    w.inspection.ConsoleTrace = kTrue;
    w.Active = kTrue;
  } else if (command == "pause") {
    w.inspection.ConsoleTrace = kFalse;
    w.Active = kFalse;
  } else if (command == "set") {
    const int16_t location = Location(w, words.text(2), slot);
    // Only cells of the robot's memory (0..1000) can be set.
    if (location >= 0 && static_cast<size_t>(location) < robot().mem.size()) {
      robot().mem[static_cast<size_t>(location)] = WordValue(words.text(3));
    }
    // Prints what the cell now holds, not what was typed: 2.5 shows as 2 and 40000 as 32767.
    memoryLine(words.text(2));
  } else if (command == "printmem" || command == "?") {
    memoryLine(words.text(2));
  } else if (command == "execrob") {
    BetweenCycles(host, [&w] { dna::ExecRobs(w); });
  } else if (command == "showdna") {
    host.ShowDna();
  } else if (command == "help") {
    for (std::string_view line : ConsoleHelpLines()) out(line);
  }
}

void Consoles::Interpret(World& w, int16_t slot, std::string_view line, ConsoleHost& host) {
  evnt_textentered(w, slot, Words::Split(line), host);
}

void Consoles::BetweenCycles(ConsoleHost& host, std::function<void()> command) {
  if (!InCycle(host)) {
    command();
    return;
  }
  held_.push_back(std::move(command));
  // Inside one of this routine's cycles they run right after it (in cycle()); inside the main
  // loop's, the program runs them once that has ended.
  if (held_.size() == 1 && !inSimCycle_) host.AfterMainCycle([this] { RunHeld(); });
}

void Consoles::RunHeld() {
  // Each runs as a command of its own: cycles it runs take only what is typed during them.
  std::deque<std::function<void()>> now;
  // Emptying held_ first keeps commands held during this run apart from those being run.
  now.swap(held_);
  while (!now.empty()) {
    // Taken off the queue before it runs, so a command that throws is not held again.
    std::function<void()> command = std::move(now.front());
    now.pop_front();
    try {
      command();
    } catch (...) {
      // What has not run yet stays held, ahead of anything held meanwhile.
      held_.insert(held_.begin(), std::make_move_iterator(now.begin()), std::make_move_iterator(now.end()));
      throw;
    }
  }
}

// False means only that a cycle was already under way; a run cut short by a stop still returns
// true.
bool Consoles::cycle(World& w, int16_t num, ConsoleHost& host) {
  if (num < 1) return true;
  if (InCycle(host)) return false;
  ++depth_;
  struct Done {
    int& depth;
    ~Done() { --depth; }
  } done{depth_};
  auto stopping = [&] { return w.restarts.RestartRequest != kFalse || host.StopCycles(); };
  for (int k = 0; k < num; ++k) {
    host.CountCycle();
    {
      // The flag is cleared at the end of this block, even on an exception, and so is down before
      // RunHeld is called below.
      inSimCycle_ = true;
      struct Ended {
        bool& flag;
        ~Ended() { flag = false; }
      } ended{inSimCycle_};
      engine::SimCycle(w);
    }
    host.Redraw();
    if (host.InfoWindowVisible() && w.inspection.datirob.ShowMemoryEarlyCycle == kFalse) host.InfoUpdate(w.SelectedRobot);
    // Whole seconds, so the speed is shown at most once in each. At midnight 86399 is followed by
    // 0: lastsecond_ drops to 0 and the next display comes at 1.
    const float t = std::floor(static_cast<float>(w.Time().SecondsSinceMidnight()));
    if (t < lastsecond_) lastsecond_ = t;  // the clock passed midnight
    if (t > lastsecond_) {
      host.ShowSpeed();
      lastsecond_ = t;
    }
    const int16_t mode = w.SimOpts.PopLimitMode;
    if ((mode == 1 || mode == 2) && w.TotalRobots > w.SimOpts.MaxPop) host.PopControl();
    // What was typed during the cycle runs now that it has ended, before the next one.
    if (!stopping()) RunHeld();
    // The host may ask for a stop while it has control here, so the test is made again afterwards.
    host.Yield();
    if (stopping()) break;
  }
  // Held by a cycle that ended the run (a restart, the program closing): the program's queue
  // runs them after the restart, or drops them at the shut-down.
  if (!held_.empty()) host.AfterMainCycle([this] { RunHeld(); });
  return true;
}

}  // namespace inspect
