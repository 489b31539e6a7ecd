// The texts of the main window's status bar: thirteen panels of counters, refreshed once a
// second from the world (the one-second timer calls cyccaption with the measured speed).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "control/model_names.h"

namespace control {

struct StatusPanel {
  std::string text;
  std::string tooltip;  // empty: none
};
constexpr int kStatusPanels = 13;
using StatusPanels = std::array<StatusPanel, kStatusPanels>;

// What the status bar shows, as cyccaption passes it: cycles per second, robots of every kind
// counted by the last robot update, robots that are neither vegetables nor corpses, vegetables,
// robots born, cycles run and seconds run.
struct StatusCounts {
  float cyc = 0.0f;
  int16_t tot = 0;
  int16_t tnv = 0;
  int16_t tv = 0;
  int32_t brn = 0;
  int32_t totcyc = 0;
  int32_t tottim = 0;
};

// The counts of the world with the speed `cyc`.
StatusCounts CycCaptionCounts(const World& w, float cyc);
// The same with the robots counted as they stand now rather than as the last robot update
// counted them: a world started while paused has had no update yet.
StatusCounts CountsOfTheWorld(const World& w, float cyc);

// The thirteen panels; nothing when `tot` is 0 (the panels then keep their last texts).
std::optional<StatusPanels> infos(const World& w, const StatusCounts& c);

// The energy of this cycle against the average of the ten history entries before it: the
// entries are added one tenth at a time, rounding to an integer after each addition; 0 when
// that average is 0.
int64_t EnergyDelta(const World& w);

// Seconds run as " 1h 2m 5s  ".
std::string TimeRunningText(int32_t tottim);

// The number form of v rounded to `decimals` decimals (halves to even).
std::string RoundedNumberForm(double v, int decimals);

}  // namespace control
