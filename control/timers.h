// The work of the field window's two timers, without the timers themselves: the one-second
// tick (speed meter, status bar, mutation-rate oscillation, the sharing server's countdown)
// and the one-minute tick (the numbered autosaves of the simulation and of the best robot).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "control/model_names.h"

namespace control {

// What the one-second tick keeps between ticks, for the whole run of the program.
struct SpeedMeter {
  // Cycle counts of the last ten ticks, slot TimeRunning mod 10 holding the latest.
  std::array<int32_t, 10> ring{};
  // 0 while the next switch of the oscillation is to 1/16, 1 while it is to 16.
  int16_t phase = 0;
};

// One tick of the one-second timer: counts the second, refills the ring at the first tick of a
// run and after a jump of the cycle counter (backwards, or forwards by more than 5000), stores
// the counter, sets SimOptions.CyclesPerSec to a tenth of the cycles of the last nine ticks,
// refreshes the status bar through `cyccaption`, then runs the mutation-rate oscillation and
// counts the sharing server's FtpWait down.
void SecTimer_Timer(World& w, SpeedMeter& meter, const std::function<void(float)>& cyccaption);

// The one-minute timer's 16-bit counters: minutes since the last autosave and the number of
// the last autosave, of the simulation and of the best robot. They start at 0 with the program
// and are never reset, so autosave numbers go on across restarts.
struct AutosaveCounters {
  int16_t simMinutes = 0;
  int16_t simNumber = 0;
  int16_t robMinutes = 0;
  int16_t robNumber = 0;
};

// The file of autosave number n: `base` (the settings' AutoSimPath or AutoRobPath) followed by
// n and `ending`, reduced to a bare file name, in the program folder's "autosave" folder
// (stored form).
std::string AutosaveFile(const World& w, const std::string& base, int16_t n, const char* ending);

// What one tick of the one-minute timer did with one kind of autosave.
enum class AutosaveState {
  NotDue,   // not its minute, or no best robot to save
  Written,
  Failed,
};

struct AutosaveTick {
  AutosaveState sim = AutosaveState::NotDue;
  AutosaveState robot = AutosaveState::NotDue;
  // For a kind that failed: its file's name, and "Autosave failed: <file>: <what is wrong>".
  std::string simFile;
  std::string robotFile;
  std::string simFailure;
  std::string robotFailure;
  // The failures of the tick, the simulation's first.
  std::vector<std::string> Failures() const;
};

// One tick of the one-minute timer. The simulation is saved every AutoSimMinutes minutes (with
// SaveWithoutMutations set to StripMutations), the best robot's organism every AutoRobMinutes
// (skipped when `fittest` finds none). With the keep-last-ten options the file ten numbers back
// is deleted once the new one was written (a missing one being no error), so a disk that stays
// full keeps the last good autosaves. The minute counters are compared for equality, so a limit
// lowered below the count waits until the counter wraps. The autosaves go on at the next tick
// whatever failed.
AutosaveTick Timer2_Timer(World& w, AutosaveCounters& counters, const std::function<int16_t(World&)>& fittest);

// Autosave failures as the user learns of them: a message at the first failure after a time
// without any, and a note that keeps each kind's last failure until that kind is written again.
class AutosaveFailures {
 public:
  // Takes a tick's outcome; the message to show now ("" for none): every failure of the tick,
  // when none was pending before it.
  std::string Take(const AutosaveTick& tick);
  // The failures pending, one line each; "" when every kind's last autosave was written.
  std::string Note() const;
  // The same in short, for a line beside the status panels: "Autosave failed: 3.sim, 3.gnm".
  std::string Brief() const;

 private:
  struct Pending {
    std::string file;
    std::string failure;  // "" once written again
  };
  Pending sim_;
  Pending robot_;
};

}  // namespace control
