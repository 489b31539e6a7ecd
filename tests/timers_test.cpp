// The work of the two timers: the speed ring, the mutation-rate oscillation, the sharing
// server's countdown, and the numbered autosaves with their keeping of the last ten.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/timers.h"
#include "engine/sim_control.h"
#include "model/settings.h"
#include "model/world.h"
#include "platform/prompt.h"
#include "storage/paths.h"
#include "tests/ui/sample_world.h"
#include "tests/temp_dir.h"

using model::kFalse;
using model::kTrue;
using model::World;
namespace fs = std::filesystem;

namespace {

// Runs one tick with `cycles` on the counter and returns the speed it passed to the caption.
float Tick(World& w, control::SpeedMeter& m, int32_t cycles) {
  w.SimOpts.TotalCycles = cycles;
  float shown = -1.0f;
  control::SecTimer_Timer(w, m, [&](float cyc) { shown = cyc; });
  EXPECT_EQ(shown, w.SimOpts.CyclesPerSec);
  return shown;
}

}  // namespace

TEST(SpeedMeter, SteadySpeedSettlesAtNineTenths) {
  World w;
  control::SpeedMeter m;
  // 100 cycles a second from the first tick of a run on: the speed is measured against the
  // value of the first tick until the ring is full, then against the tick nine seconds back.
  const float expected[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 90, 90, 90};
  for (int t = 0; t < 13; ++t) EXPECT_EQ(Tick(w, m, 100 * t), expected[t]) << "tick " << t + 1;
  EXPECT_EQ(w.SimOpts.TimeRunning, 13);
}

TEST(SpeedMeter, JumpsOfTheCounterRefillTheRing) {
  struct Case {
    int32_t next;
    float speed;
  };
  // After 12 ticks at 100 a second (last counter 1100): a counter that went back (a loaded
  // simulation) and one that jumped by more than 5000 show 0; a jump of exactly 5000 counts.
  const Case cases[] = {{50, 0.0f}, {6101, 0.0f}, {6100, 580.0f}};
  for (const Case& c : cases) {
    World w;
    control::SpeedMeter m;
    for (int t = 0; t < 12; ++t) Tick(w, m, 100 * t);
    EXPECT_EQ(Tick(w, m, c.next), c.speed) << c.next;
  }
}

TEST(SpeedMeter, StatusShownBeforeTheOscillationSwitches) {
  World w;
  control::SpeedMeter m;
  w.SimOpts.MutOscill = kTrue;
  w.SimOpts.CyclesHi = 1000;
  w.SimOpts.CyclesLo = 500;
  w.SimOpts.MutMultiplier = 1.0f;
  struct Step {
    int32_t mutCyc;       // cycles counted since the last switch, before the tick
    float multiplier;     // after the tick
    int16_t phase;
  };
  // The phase starts at 0: more than 1000 cycles switch to 1/16, then more than 500 to 16.
  const Step steps[] = {{1000, 1.0f, 0}, {1001, 0.0625f, 1}, {500, 0.0625f, 1},
                        {501, 16.0f, 0}, {1001, 0.0625f, 1}};
  for (const Step& s : steps) {
    w.MutCyc = s.mutCyc;
    const float before = w.SimOpts.MutMultiplier;
    float seen = -1.0f;
    control::SecTimer_Timer(w, m, [&](float) { seen = w.SimOpts.MutMultiplier; });
    EXPECT_EQ(seen, before);
    EXPECT_EQ(w.SimOpts.MutMultiplier, s.multiplier);
    EXPECT_EQ(m.phase, s.phase);
    EXPECT_EQ(w.MutCyc, s.multiplier != before ? 0 : s.mutCyc);
  }
  // Switched off, nothing moves.
  w.SimOpts.MutOscill = kFalse;
  w.MutCyc = 100000;
  control::SecTimer_Timer(w, m, nullptr);
  EXPECT_EQ(w.SimOpts.MutMultiplier, 0.0625f);
  EXPECT_EQ(w.MutCyc, 100000);
}

TEST(SpeedMeter, FtpWaitCountsDownOnlyInInternetMode) {
  World w;
  control::SpeedMeter m;
  w.internet.FtpWait = 2;
  control::SecTimer_Timer(w, m, nullptr);
  EXPECT_EQ(w.internet.FtpWait, 2);
  w.internet.InternetMode = kTrue;
  for (int16_t left : {1, 0, 0}) {
    control::SecTimer_Timer(w, m, nullptr);
    EXPECT_EQ(w.internet.FtpWait, left);
  }
}

namespace {

// A program folder with a small started simulation of two foragers.
class Autosave : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = vztest::MakeTempDir("autosave");
    w_ = std::make_unique<World>();
    World& w = *w_;
    w.prompt = &prompt_;
    w.MainDir = storage::StoredPath(dir_.string());
    vztest::SetUpSampleWorld(w, storage::StoredPath(std::string(VZ_ASSETS) + "/robots"), {4000, 3000, 1, 2, 0});
    engine::PrepareFieldWindow(w);
    engine::StartSimulation(w);
    fs::create_directory(dir_ / "autosave");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  bool Saved(const std::string& name) const { return fs::exists(dir_ / "autosave" / name); }
  // Runs `minutes` ticks and returns every failure reported.
  std::vector<std::string> Run(int minutes, const std::function<int16_t(World&)>& fittest = nullptr) {
    std::vector<std::string> all;
    for (int i = 0; i < minutes; ++i)
      for (std::string& f : control::Timer2_Timer(*w_, counters_, fittest).Failures()) all.push_back(f);
    return all;
  }

  fs::path dir_;
  std::unique_ptr<World> w_;
  platform::ScriptedPrompt prompt_;
  control::AutosaveCounters counters_;
};

}  // namespace

TEST_F(Autosave, NumberedFilesKeepingTheLastTen) {
  w_->SimOpts.AutoSimMinutes = 2;
  w_->SimOpts.AutoSimPath = "run";
  w_->SimOpts.StripMutations = kTrue;
  EXPECT_TRUE(Run(1).empty());
  EXPECT_FALSE(Saved("run1.sim"));
  EXPECT_TRUE(Run(1).empty());
  EXPECT_TRUE(Saved("run1.sim"));
  EXPECT_EQ(w_->SaveWithoutMutations, kTrue);  // the flag keeps the value afterwards
  // Without the keep-last-ten option every file stays; with it the eleventh deletes the first.
  Run(2 * 9);
  EXPECT_TRUE(Saved("run10.sim"));
  w_->SimOpts.DeleteOldFiles = kTrue;
  Run(2);
  EXPECT_TRUE(Saved("run11.sim"));
  EXPECT_FALSE(Saved("run1.sim"));
  EXPECT_TRUE(Saved("run2.sim"));
  // A file ten numbers back that is already gone is no error.
  fs::remove(dir_ / "autosave" / "run2.sim");
  EXPECT_TRUE(Run(2).empty());
  EXPECT_TRUE(Saved("run12.sim"));
  EXPECT_TRUE(prompt_.shown.empty());
}

TEST_F(Autosave, LimitLoweredBelowTheCountWaitsForTheWrap) {
  w_->SimOpts.AutoSimMinutes = 5;
  Run(3);
  w_->SimOpts.AutoSimMinutes = 2;
  // The counter stands at 3 and is compared for equality: the 16-bit counter must wrap round
  // before it is 2 again.
  Run(65534);
  EXPECT_FALSE(Saved("1.sim"));
  Run(1);
  EXPECT_TRUE(Saved("1.sim"));
}

TEST_F(Autosave, FailureIsReportedAndTheNextOneIsWritten) {
  fs::remove(dir_ / "autosave");
  w_->SimOpts.AutoSimMinutes = 1;
  w_->SimOpts.AutoSimPath = "x";
  const std::vector<std::string> failures = Run(1);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].rfind("Autosave failed: x1.sim: ", 0), 0u) << failures[0];
  EXPECT_TRUE(prompt_.shown.empty());  // no message box: the run goes on
  fs::create_directory(dir_ / "autosave");
  EXPECT_TRUE(Run(1).empty());
  EXPECT_TRUE(Saved("x2.sim"));
}

TEST_F(Autosave, AFailedAutosaveDeletesNoOldOne) {
  // Files 1 to 10 of both kinds are written; then 11 and 12 cannot be (a folder stands in the
  // way of each), and 13 can again.
  w_->SimOpts.AutoSimMinutes = 1;
  w_->SimOpts.AutoSimPath = "run";
  w_->SimOpts.DeleteOldFiles = kTrue;
  w_->SimOpts.AutoRobMinutes = 1;
  w_->SimOpts.AutoRobPath = "best";
  w_->SimOpts.DeleteOldBotFiles = kTrue;
  const auto best = [](World&) -> int16_t { return 1; };
  EXPECT_TRUE(Run(10, best).empty());
  for (const char* blocked : {"run11.sim", "run12.sim", "best11.gnm", "best12.gnm"})
    fs::create_directory(dir_ / "autosave" / blocked);
  const std::vector<std::string> failures = Run(2, best);
  ASSERT_EQ(failures.size(), 4u);
  EXPECT_EQ(failures[0].rfind("Autosave failed: run11.sim: Is a folder, not a file: ", 0), 0u) << failures[0];
  EXPECT_EQ(failures[1].rfind("Autosave failed: best11.gnm: Is a folder, not a file: ", 0), 0u) << failures[1];
  for (int n = 1; n <= 10; ++n) {
    EXPECT_TRUE(Saved("run" + std::to_string(n) + ".sim")) << n;
    EXPECT_TRUE(Saved("best" + std::to_string(n) + ".gnm")) << n;
  }
  EXPECT_TRUE(Run(1, best).empty());
  EXPECT_FALSE(Saved("run3.sim"));
  EXPECT_FALSE(Saved("best3.gnm"));
  EXPECT_TRUE(Saved("run1.sim"));
  EXPECT_TRUE(Saved("best1.gnm"));
}

TEST(AutosaveFailures, AMessageOncePerRunOfFailuresAndANoteUntilWritten) {
  using control::AutosaveState;
  const auto Tick = [](AutosaveState sim, AutosaveState robot) {
    control::AutosaveTick t;
    t.sim = sim;
    t.robot = robot;
    if (sim == AutosaveState::Failed) {
      t.simFile = "s.sim";
      t.simFailure = "Autosave failed: s.sim: The disk is full: /a/s.sim";
    }
    if (robot == AutosaveState::Failed) {
      t.robotFile = "r.gnm";
      t.robotFailure = "Autosave failed: r.gnm: The disk is full: /a/r.gnm";
    }
    return t;
  };
  const std::string sim = "Autosave failed: s.sim: The disk is full: /a/s.sim";
  const std::string robot = "Autosave failed: r.gnm: The disk is full: /a/r.gnm";
  const std::string tail = "\r\nThe simulation goes on. The status bar shows the failure until the autosave is written again.";
  using S = AutosaveState;
  const struct {
    S sim, robot;
    std::string message, note, brief;
  } steps[] = {
      {S::Written, S::NotDue, "", "", ""},
      // Both fail in the same minute: both are told, each with its reason.
      {S::Failed, S::Failed, sim + "\r\n" + robot + "\r\n" + tail, sim + "\r\n" + robot,
       "Autosave failed: s.sim, r.gnm"},
      {S::Failed, S::NotDue, "", sim + "\r\n" + robot, "Autosave failed: s.sim, r.gnm"},
      // The robot's autosave is written again; the simulation's still fails.
      {S::Failed, S::Written, "", sim, "Autosave failed: s.sim"},
      {S::NotDue, S::NotDue, "", sim, "Autosave failed: s.sim"},
      {S::Written, S::NotDue, "", "", ""},
      // A new run of failures is told again.
      {S::NotDue, S::Failed, robot + "\r\n" + tail, robot, "Autosave failed: r.gnm"},
  };
  control::AutosaveFailures f;
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(f.Take(Tick(steps[i].sim, steps[i].robot)), steps[i].message) << i;
    EXPECT_EQ(f.Note(), steps[i].note) << i;
    EXPECT_EQ(f.Brief(), steps[i].brief) << i;
  }
}

TEST_F(Autosave, NamesStayInsideTheAutosaveFolder) {
  w_->SimOpts.AutoSimMinutes = 1;
  w_->SimOpts.AutoSimPath = "..\\..\\elsewhere\\sim";
  EXPECT_TRUE(Run(1).empty());
  EXPECT_TRUE(Saved("sim1.sim"));
  EXPECT_EQ(control::AutosaveFile(*w_, "a/b\\c", 7, ".gnm"), w_->MainDir + "\\autosave\\c7.gnm");
}

TEST_F(Autosave, BestRobotOrganism) {
  w_->SimOpts.AutoRobMinutes = 1;
  w_->SimOpts.AutoRobPath = "best";
  w_->SimOpts.DeleteOldBotFiles = kTrue;
  // No robot to save: nothing is written and nothing fails.
  EXPECT_TRUE(Run(1, [](World&) -> int16_t { return 0; }).empty());
  EXPECT_FALSE(Saved("best1.gnm"));
  EXPECT_TRUE(Run(11, [](World&) -> int16_t { return 1; }).empty());
  // Number 1 was never written (number 11 found nothing to delete); number 12 deleted number 2.
  EXPECT_FALSE(Saved("best2.gnm"));
  for (int n = 3; n <= 12; ++n) EXPECT_TRUE(Saved("best" + std::to_string(n) + ".gnm")) << n;
}
