/*
 * Does the once-a-second and once-a-minute work on the world. The state that must last between
 * ticks is passed in by the caller, so the same SpeedMeter and AutosaveCounters have to be handed
 * over each time. The minute tick reports its outcome as an AutosaveTick instead of showing
 * anything. AutosaveFailures::Take turns that into at most one message and updates the pending
 * failures that Note and Brief read.
 */
#include "control/timers.h"

#include <exception>
#include <filesystem>

#include "model/settings.h"
#include "model/world.h"
#include "storage/organism_file.h"
#include "storage/paths.h"
#include "storage/sim_file.h"

namespace control {

namespace {

// The ring slot of a tick count (TimeRunning may come negative from a file).
int RingSlot(int64_t t) { return static_cast<int>(((t % 10) + 10) % 10); }

void DeleteQuietly(const World& w, const std::string& stored) {
  std::error_code ec;
  std::filesystem::remove(storage::NativePath(w, stored), ec);
}

}  // namespace

void SecTimer_Timer(World& w, SpeedMeter& meter, const std::function<void(float)>& cyccaption) {
  SimOptions& o = w.SimOpts;
  // Counted in 64 bits so that the addition cannot overflow; everything below uses the new second.
  o.TimeRunning = static_cast<int32_t>(static_cast<int64_t>(o.TimeRunning) + 1);
  const int64_t t = o.TimeRunning;
  const int32_t c = o.TotalCycles;
  auto& ring = meter.ring;
  if (t == 1) ring.fill(c);
  // Adding 9 modulo 10 steps back one slot, to the count stored by the previous tick.
  const int32_t previous = ring[RingSlot(t + 9)];
  if (c < previous) ring.fill(c);
  // Runs after the backward check, whose refill makes this difference 0. A refill sets every slot
  // to the present count, so the speed reads 0 on that tick.
  if (static_cast<int64_t>(c) - ring[RingSlot(t + 9)] > 5000) ring.fill(c);
  ring[RingSlot(t)] = c;
  // Slot t + 1 is the oldest one left: at second 12 it is slot 3, written at second 3.
  o.CyclesPerSec = static_cast<float>(static_cast<int64_t>(c) - ring[RingSlot(t + 1)]) * 0.1f;
  if (cyccaption) cyccaption(o.CyclesPerSec);

  if (o.MutOscill != kFalse) {
    // Zeroing MutCyc at a switch starts the next phase's count and keeps the second test from
    // firing in the same tick, unless CyclesLo is negative. The limit itself does not switch: with
    // CyclesHi at 2000, it takes 2001.
    if (meter.phase == 0 && w.MutCyc > o.CyclesHi) {
      w.MutCyc = 0;
      meter.phase = 1;
      o.MutMultiplier = 0.0625f;
    }
    if (meter.phase == 1 && w.MutCyc > o.CyclesLo) {
      w.MutCyc = 0;
      meter.phase = 0;
      o.MutMultiplier = 16.0f;
    }
  }

  if (w.internet.InternetMode != kFalse && w.internet.FtpWait > 0)
    w.internet.FtpWait = static_cast<int16_t>(w.internet.FtpWait - 1);
}

// Saving and deleting both build the name here, so an old autosave is found again only while the
// base and the ending stay the same.
std::string AutosaveFile(const World& w, const std::string& base, int16_t n, const char* ending) {
  return w.MainDir + "\\autosave\\" + storage::SafeFileBaseName(base + std::to_string(n) + ending);
}

std::vector<std::string> AutosaveTick::Failures() const {
  std::vector<std::string> all;
  if (sim == AutosaveState::Failed) all.push_back(simFailure);
  if (robot == AutosaveState::Failed) all.push_back(robotFailure);
  return all;
}

AutosaveTick Timer2_Timer(World& w, AutosaveCounters& k, const std::function<int16_t(World&)>& fittest) {
  AutosaveTick tick;
  const SimOptions& o = w.SimOpts;

  if (o.AutoSimMinutes > 0) {
    // Advances only while this autosave is switched on; switching it off keeps the minutes already
    // counted.
    k.simMinutes = static_cast<int16_t>(k.simMinutes + 1);
    if (k.simMinutes == o.AutoSimMinutes) {
      k.simMinutes = 0;
      // The counter and the number move on before the save is tried, so a failed save waits a full
      // interval and its number is not used again.
      k.simNumber = static_cast<int16_t>(k.simNumber + 1);
      // Must be set before the save, which receives only the world and the file name; it is not
      // put back afterwards.
      w.SaveWithoutMutations = o.StripMutations;
      const std::string file = AutosaveFile(w, o.AutoSimPath, k.simNumber, ".sim");
      try {
        storage::SaveSimulation(w, file);
        tick.sim = AutosaveState::Written;
      } catch (const std::exception& e) {
        tick.sim = AutosaveState::Failed;
        tick.simFile = storage::ExtractName(file);
        tick.simFailure = "Autosave failed: " + storage::ExtractName(file) + ": " + e.what();
      }
      // One file goes for each successful save: writing number 11 removes number 1, and numbers up
      // to 10 remove nothing.
      if (tick.sim == AutosaveState::Written && o.DeleteOldFiles != kFalse && k.simNumber > 10)
        DeleteQuietly(w, AutosaveFile(w, o.AutoSimPath, static_cast<int16_t>(k.simNumber - 10), ".sim"));
    }
  }

  if (o.AutoRobMinutes > 0) {
    k.robMinutes = static_cast<int16_t>(k.robMinutes + 1);
    if (k.robMinutes == o.AutoRobMinutes) {
      k.robMinutes = 0;
      k.robNumber = static_cast<int16_t>(k.robNumber + 1);
      // Without a search function the result is 0, which counts as no robot. The number has
      // already advanced by then, so the file numbers can have gaps.
      const int16_t best = fittest ? fittest(w) : 0;
      const std::string file = AutosaveFile(w, o.AutoRobPath, k.robNumber, ".gnm");
      std::string error;
      if (best > 0) {
        // Failure comes back as false with a text in error, unlike the simulation save above,
        // which throws.
        if (storage::SaveOrganism(w, file, best, &error)) {
          tick.robot = AutosaveState::Written;
        } else {
          tick.robot = AutosaveState::Failed;
          tick.robotFile = storage::ExtractName(file);
          tick.robotFailure = "Autosave failed: " + storage::ExtractName(file) + ": " + error;
        }
      }
      if (tick.robot == AutosaveState::Written && o.DeleteOldBotFiles != kFalse && k.robNumber > 10)
        DeleteQuietly(w, AutosaveFile(w, o.AutoRobPath, static_cast<int16_t>(k.robNumber - 10), ".gnm"));
    }
  }
  return tick;
}

std::string AutosaveFailures::Take(const AutosaveTick& tick) {
  // Has to be read before the outcomes are taken in, or this tick's own failure would count as
  // pending and suppress its message.
  const bool pending = !Note().empty();
  const auto follow = [](AutosaveState state, const std::string& file, const std::string& failure, Pending& kept) {
    // A kind that was not due matches neither test and keeps its earlier failure.
    if (state == AutosaveState::Written) kept = Pending{};
    if (state == AutosaveState::Failed) kept = Pending{file, failure};
  };
  follow(tick.sim, tick.simFile, tick.simFailure, sim_);
  follow(tick.robot, tick.robotFile, tick.robotFailure, robot_);
  const std::vector<std::string> failures = tick.Failures();
  // If the simulation's failure is still pending when the robot's save fails too, no second
  // message appears, but Note and Brief then list both.
  if (pending || failures.empty()) return std::string();
  std::string text;
  for (const std::string& f : failures) text += f + "\r\n";
  return text + "\r\nThe simulation goes on. The status bar shows the failure until the autosave is written again.";
}

std::string AutosaveFailures::Note() const {
  // With at most one text present, joining them yields that text or an empty string, without a
  // stray line break.
  if (sim_.failure.empty() || robot_.failure.empty()) return sim_.failure + robot_.failure;
  return sim_.failure + "\r\n" + robot_.failure;
}

std::string AutosaveFailures::Brief() const {
  std::string files;
  for (const Pending* p : {&sim_, &robot_}) {
    if (p->failure.empty()) continue;
    files += (files.empty() ? "" : ", ") + p->file;
  }
  return files.empty() ? std::string() : "Autosave failed: " + files;
}

}  // namespace control
