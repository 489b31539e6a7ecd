// The settings dialog's load and commits without a window: what "Change", "Start new" and
// "Cancel" copy, keep, reset and start, with a recording host and a dialog that only holds
// texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/sim_control.h"
#include "model/world.h"
#include "options/options_model.h"
#include "options/presets.h"
#include "platform/clock.h"
#include "platform/prompt.h"
#include "storage/paths.h"
#include "storage/robot_database.h"
#include "temp_dir.h"

using model::kFalse;
using model::kTrue;

namespace {

// Stands in for the species page. It notes the names of the calls in order, so a test can check
// the sequence as well as the fact, and SpecList hands out whatever entries the test put there.
struct FakeSpecies : options::SpeciesPage {
  std::vector<std::string> entries;
  std::vector<std::string> calls;
  void DragInit() override { calls.push_back("DragInit"); }
  void DragEnd() override { calls.push_back("DragEnd"); }
  void datatolist() override { calls.push_back("datatolist"); }
  void FillSpecList(int count) override { calls.push_back("FillSpecList " + std::to_string(count)); }
  const std::vector<std::string>& SpecList() const override { return entries; }
  void ClearSpeciesControls() override {}
  void RepaintSpecList() override {}
};

// A dialog that holds texts and flags. Loading fills the controls through SettingsToControls,
// which reads the working copy, so w must be set before Load is called.
struct View : options::OptionsView {
  FakeSpecies species;
  options::CommitTexts texts;
  int fills = 0;
  bool closed = false;
  model::SimOptions atFill;
  model::World* w = nullptr;
  options::SpeciesPage& Species() override { return species; }
  void LocaliseForm() override {}
  void SettingsToControls() override {
    ++fills;
    // A copy taken at the moment of the fill, so that later edits to the working copy cannot hide
    // what the controls were given.
    atFill = w->TmpOtps;
  }
  options::CommitTexts Texts() override { return texts; }
  void Close() override { closed = true; }
};

// Records what the model asks of the main window. Timers are plain flags, and commands meant to
// run between cycles run at once because no cycle loop exists here.
struct Host : options::OptionsHost {
  model::World& w;
  explicit Host(model::World& world) : w(world) {}
  bool secTimer = true;
  bool timer2 = false;
  bool fieldVisible = true;
  std::vector<std::string> chooser;
  std::vector<std::string> calls;
  int simulationsStarted = 0;
  int restartsAsked = 0;  // how many of the started simulations ask for another
  void StopSecTimer() override { secTimer = false; }
  void StartSecTimer() override { secTimer = true; }
  void StartTimer2() override { timer2 = true; }
  bool FieldWindowVisible() override { return fieldVisible; }
  void FillSpeciesChooser(const std::vector<std::string>& e) override {
    // The chooser has one entry more than the species list, so three species give a size of 4.
    chooser = {"(none)"};
    chooser.insert(chooser.end(), e.begin(), e.end());
  }
  void HideVideoOffLabel() override { calls.push_back("HideVideoOffLabel"); }
  void RunBetweenCycles(std::function<void()> command) override { command(); }
  void RestartLoop() override {
    // The real restart loop runs with a counter as its start function. Setting RestartRequest
    // inside that function asks the loop for another round after it returns.
    options::RunRestartLoop(w, [this] {
      ++simulationsStarted;
      // A contest round asking for the next one, as the round check does.
      if (restartsAsked > 0) {
        --restartsAsked;
        w.restarts.RestartRequest = kTrue;
      }
    });
  }
};

// What the core shows, noted in the host's list of calls.
struct Shown : model::EngineHooks {
  // A reference to the host's own list, so hook calls and host calls end up in one sequence and
  // their relative order can be checked.
  std::vector<std::string>& calls;
  explicit Shown(std::vector<std::string>& c) : calls(c) {}
  void SetContestIndicator(bool v) override { calls.push_back(v ? "F1Piccy on" : "F1Piccy off"); }
  void RefreshLeagueForm() override { calls.push_back("RefreshLeagueForm"); }
};

class OptionsModelTest : public ::testing::Test {
 protected:
  model::World w;
  platform::ScriptedPrompt prompt;
  platform::FixedClock clock;
  // Members are built in the order they are declared: host refers to w, shown to host.calls and
  // model to both w and host. Moving one above what it refers to would bind it to an object that
  // is not built yet.
  Host host{w};
  Shown shown{host.calls};
  View view;
  options::OptionsModel model{w, host};

  // A program folder of its own: the dialog writes "intsett.ini" there.
  std::filesystem::path dir = vztest::MakeTempDir("vz-options");

  ~OptionsModelTest() override {
    // With an error code the removal reports failure instead of throwing, which must not happen in
    // a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  OptionsModelTest() {
    w.MainDir = storage::StoredPath(dir.string());
    w.prompt = &prompt;
    w.hooks = &shown;
    w.clock = &clock;
    view.w = &w;
    model::SetStartupDefaults(w.SimOpts);
    w.SimOpts.SpeciesCount = 3;
    // The population of 77 and sub-species counter of 9 differ from the quantities 2, 3 and 4 and
    // from zero, so a later check can tell a species that was reset from one left alone.
    for (int k = 0; k < 3; ++k) {
      w.SimOpts.Specie[k].Name = "s" + std::to_string(k) + ".txt";
      w.SimOpts.Specie[k].Qty = static_cast<int16_t>(k + 2);
      w.SimOpts.Specie[k].Population = 77;
      w.SimOpts.Specie[k].SubSpeciesCounter = 9;
      w.SimOpts.Specie[k].Mutables.MutEnabled = kTrue;
    }
    view.species.entries = {"s0.txt", "s1.txt", "s2.txt"};
    view.texts.AutoSimTxt = "12";
    view.texts.AutoRobTxt = "7.5";
    view.texts.AutoSimPath = "mysim";
    view.texts.AutoRobPath = "mybot";
    view.texts.ChartInterval = "300";
  }
};

TEST_F(OptionsModelTest, LoadTakesAFreshWorkingCopyWithTheTimerStopped) {
  // A live field size of 0 by 0 must be replaced by 16000 by 12000 in the working copy alone. The
  // checks after Cancel show that the live record still holds the zeros.
  w.SimOpts.FieldWidth = 0;
  w.SimOpts.FieldHeight = 0;
  w.SimOpts.MaxPop = 123;
  // A stale value in the working copy, to show that Load overwrites it with the live 123.
  w.TmpOtps.MaxPop = 5;
  w.optionsform.CurrSpec = 4;
  model.Load(view);
  EXPECT_TRUE(model.Loaded());
  EXPECT_FALSE(host.secTimer);
  EXPECT_EQ(w.optionsform.CurrSpec, -1);
  EXPECT_EQ(w.TmpOtps.MaxPop, 123);
  EXPECT_EQ(w.TmpOtps.FieldWidth, 16000);
  EXPECT_EQ(w.TmpOtps.FieldHeight, 12000);
  // The fill sees the working copy as the load left it.
  EXPECT_EQ(view.fills, 1);
  EXPECT_EQ(view.atFill.FieldWidth, 16000);
  EXPECT_EQ(view.species.calls, (std::vector<std::string>{"DragInit", "datatolist"}));

  model.Cancel_Click();
  EXPECT_EQ(w.SimOpts.FieldWidth, 0);
  EXPECT_EQ(w.SimOpts.FieldHeight, 0);
}

TEST_F(OptionsModelTest, ChangeCommitsAndKeepsTheRunState) {
  // Each counter of the run gets its own value, so that one copied into another's place would be
  // noticed.
  w.SimOpts.TotalCycles = 5000;
  w.SimOpts.TotalBorn = 321;
  w.SimOpts.TimeRunning = 99;
  w.SimOpts.DayCounter = 17;
  w.SimOpts.RobotNumberCounter = 4567;
  w.SimOpts.Daytime = kFalse;
  w.SimOpts.DayCycles = kFalse;
  w.Active = kFalse;  // paused: "Change" leaves it running
  w.contest.ContestNumber = 3;
  w.restarts.RestartCount = 2;
  model.Load(view);
  w.TmpOtps.MaxPop = 42;
  w.TmpOtps.FieldWidth = 24000;
  w.TmpOtps.FieldHeight = 18000;
  w.TmpOtps.TotalCycles = 1;  // the working copy's counters are not committed
  w.TmpOtps.RobotNumberCounter = 1;
  // Counters move on between the load and the commit; the commit keeps the live ones.
  w.SimOpts.TotalCycles = 5100;
  // Set after the load and expected in RestartSim, so the commit reads this flag when it runs and
  // not when the dialog opens.
  w.restarts.RestartWhenDead = kTrue;

  ASSERT_TRUE(model.OKButton_Click());
  const model::SimOptions& o = w.SimOpts;
  EXPECT_EQ(o.MaxPop, 42);
  EXPECT_EQ(o.TotalCycles, 5100);
  EXPECT_EQ(o.TotalBorn, 321);
  EXPECT_EQ(o.TimeRunning, 99);
  EXPECT_EQ(o.DayCounter, 17);
  EXPECT_EQ(o.RobotNumberCounter, 4567);
  EXPECT_EQ(o.Daytime, kTrue);  // without day cycles the sun is up
  EXPECT_EQ(o.RestartSim, kTrue);
  EXPECT_EQ(o.AutoSimMinutes, 12);
  EXPECT_EQ(o.AutoRobMinutes, 8);  // 7.5 rounds half to even
  EXPECT_EQ(o.AutoSimPath, "mysim");
  EXPECT_EQ(o.ChartInterval, 300);
  // The view follows the committed field size; without this the window would still show the old
  // extent.
  EXPECT_EQ(w.ScaleWidth, 24000.0f);
  EXPECT_EQ(w.visibleh, 18000.0f);
  EXPECT_EQ(w.Active, kTrue);
  EXPECT_TRUE(host.secTimer);
  EXPECT_TRUE(host.timer2);
  EXPECT_EQ(w.optionsform.Canc, kFalse);
  // Both contest counters start over with the commit, from 3 and 2.
  EXPECT_EQ(w.contest.ContestNumber, 0);
  EXPECT_EQ(w.restarts.RestartCount, 0);
  EXPECT_EQ(host.chooser, (std::vector<std::string>{"(none)", "s0.txt", "s1.txt", "s2.txt"}));
  EXPECT_FALSE(model.Loaded());
  EXPECT_TRUE(view.closed);
  // "Change" leaves the species' counters as the live simulation left them.
  EXPECT_EQ(o.Specie[1].Population, 77);
  EXPECT_EQ(o.Specie[1].SubSpeciesCounter, 9);
}

// The counterpart to the sun being up when day cycles are off: with them on, the live night is
// kept although the working copy says day.
TEST_F(OptionsModelTest, ChangeWithDayCyclesKeepsTheTimeOfDay) {
  w.SimOpts.Daytime = kFalse;
  model.Load(view);
  w.TmpOtps.DayCycles = kTrue;
  w.TmpOtps.Daytime = kTrue;
  ASSERT_TRUE(model.OKButton_Click());
  EXPECT_EQ(w.SimOpts.Daytime, kFalse);
}

TEST_F(OptionsModelTest, ChangeUnderContestConditionsIsRefused) {
  w.contest.ContestNumber = 3;
  w.restarts.RestartCount = 2;
  // Set beforehand because a successful commit clears it; finding it still set below proves that
  // the refused one did not get that far.
  w.optionsform.Canc = kTrue;
  model.Load(view);
  w.TmpOtps.F1Conditions = kTrue;
  w.TmpOtps.MaxPop = 42;
  // The dialog's text for the autosave minutes is "12". Comparing with this copy shows that the
  // texts are not taken over into the working copy when the commit is refused.
  const model::SimOptions before = w.TmpOtps;
  EXPECT_FALSE(model.OKButton_Click());
  ASSERT_EQ(prompt.Messages().size(), 1u);
  EXPECT_EQ(prompt.Messages()[0],
            "You cannot change settings in the middle of a contest. Please restart the SIM or disable F1 mode if you "
            "wish to continue.");
  EXPECT_TRUE(model.Loaded());
  EXPECT_FALSE(view.closed);
  EXPECT_EQ(w.TmpOtps.MaxPop, before.MaxPop);
  EXPECT_EQ(w.TmpOtps.AutoSimMinutes, before.AutoSimMinutes);
  EXPECT_NE(w.SimOpts.MaxPop, 42);
  EXPECT_EQ(w.optionsform.Canc, kTrue);
  // Reset all the same.
  EXPECT_EQ(w.contest.ContestNumber, 0);
  EXPECT_EQ(w.restarts.RestartCount, 0);
  // The chooser was filled too: "(none)" and three species.
  EXPECT_EQ(host.chooser.size(), 4u);
}

TEST_F(OptionsModelTest, StartNewAsksOnlyWhileTheFieldWindowIsVisible) {
  struct Case {
    bool visible;
    std::vector<platform::Answer> answers;
    bool started;
    size_t questions;
  };
  const Case cases[] = {
      {false, {}, true, 0},
      {true, {platform::Answer::Yes}, true, 1},
      {true, {platform::Answer::No}, false, 1},
  };
  // Every case builds its own world, host and view, since a start changes the live record that the
  // next case would otherwise load. The program folder and the clock are shared.
  for (const Case& c : cases) {
    model::World w2;
    w2.MainDir = w.MainDir;
    platform::ScriptedPrompt p;
    p.answers.assign(c.answers.begin(), c.answers.end());
    w2.prompt = &p;
    w2.clock = &clock;
    Host h(w2);
    h.fieldVisible = c.visible;
    View v;
    v.w = &w2;
    v.species.entries = {"a.txt"};
    w2.SimOpts.TotalCycles = 900;
    options::OptionsModel m(w2, h);
    m.Load(v);
    w2.TmpOtps.MaxPop = 42;
    EXPECT_EQ(m.StartNew_Click(), c.started);
    EXPECT_EQ(p.shown.size(), c.questions);
    if (c.questions > 0) {
      EXPECT_EQ(p.shown[0].text, "Are you sure?");
      EXPECT_EQ(p.shown[0].title, "About to start a new simulation");
    }
    EXPECT_EQ(h.simulationsStarted, c.started ? 1 : 0);
    EXPECT_EQ(m.Loaded(), !c.started);
    // No leaves everything as it was.
    EXPECT_EQ(w2.TmpOtps.TotalCycles, c.started ? -1 : 900);
    EXPECT_EQ(w2.SimOpts.MaxPop, c.started ? 42 : 0);
  }
}

TEST_F(OptionsModelTest, StartNewWithContestConditionsAppliesTheContestDefaults) {
  model.Load(view);
  model::SimOptions& o = w.TmpOtps;
  o.F1Conditions = kTrue;
  // Filling the costs with 3 makes it visible which ones the contest defaults overwrite. The
  // number cost is set apart at 0.25 because it is the one expected to survive here.
  o.Costs.fill(3.0f);
  o.Costs[model::NumberCost] = 0.25f;
  o.MaxPop = 999;
  o.SpeciesCount = 1;  // the list decides the count in force
  prompt.answers = {platform::Answer::Yes};
  ASSERT_TRUE(model.StartNew_Click());
  const model::SimOptions& live = w.SimOpts;
  EXPECT_EQ(live.Costs[model::NumberCost], 0.25f);
  EXPECT_EQ(live.Costs[model::ConditionCost], 0.004f);
  EXPECT_EQ(live.Costs[model::CostX], 1.0f);
  EXPECT_EQ(live.Costs[8], 0.0f);
  EXPECT_EQ(live.FieldWidth, 9237);
  EXPECT_EQ(live.FieldHeight, 6928);
  EXPECT_EQ(live.MaxPop, 25);
  // The count is 1 while the species are reset and becomes 3 from the list afterwards. The second
  // species therefore keeps its quantity of 3 and its population of 77.
  EXPECT_EQ(live.SpeciesCount, 3);
  // Only the species counted before the list replaced the count were reset.
  EXPECT_EQ(live.Specie[0].Veg, kTrue);
  EXPECT_EQ(live.Specie[0].Qty, 10);
  EXPECT_EQ(live.Specie[0].Population, 10);
  EXPECT_EQ(live.Specie[1].Qty, 3);
  EXPECT_EQ(live.Specie[1].Population, 77);
  EXPECT_EQ(w.contest.ContestMode, kTrue);
  // The indicator is the last thing noted, after the other calls of the start.
  EXPECT_EQ(host.calls.back(), "F1Piccy on");
}

TEST_F(OptionsModelTest, StartNewResetsTheSpeciesAndStartsFromTheWorkingCopy) {
  host.fieldVisible = false;
  // Paused before the load, which decides below that the one-second timer is not started again.
  w.Active = kFalse;
  w.visualize = kFalse;
  w.restarts.RestartWhenDead = kTrue;
  model.Load(view);
  w.TmpOtps.MaxPop = 42;
  ASSERT_TRUE(model.StartNew_Click());
  const model::SimOptions& o = w.SimOpts;
  EXPECT_EQ(o.MaxPop, 42);
  EXPECT_EQ(o.TotalCycles, -1);
  for (int k = 0; k < 3; ++k) {
    // The population is preset to the quantity, replacing the 77 from the fixture, and the
    // sub-species counter goes from 9 to 0.
    EXPECT_EQ(o.Specie[k].Population, o.Specie[k].Qty) << k;
    EXPECT_EQ(o.Specie[k].SubSpeciesCounter, 0) << k;
    EXPECT_EQ(o.Specie[k].Native, kTrue) << k;
    EXPECT_EQ(o.Specie[k].Mutables.MutEnabled, kTrue) << k;  // no contest: the species stay as set
  }
  EXPECT_EQ(o.RestartSim, kTrue);
  EXPECT_EQ(w.visualize, kTrue);
  EXPECT_EQ(w.contest.ContestMode, kFalse);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"HideVideoOffLabel", "F1Piccy off"}));
  // Paused, the one-second timer stays off.
  EXPECT_FALSE(host.secTimer);
  EXPECT_TRUE(host.timer2);
  EXPECT_EQ(host.simulationsStarted, 1);
  EXPECT_EQ(w.restarts.RestartRequest, kFalse);
}

TEST_F(OptionsModelTest, StartNewStartsTheOneSecondTimerOnlyWhileActive) {
  for (const bool active : {false, true}) {
    // Load switches this timer off, so finding it on after the start can only come from the start
    // itself.
    host.secTimer = true;
    w.Active = model::ToBool16(active);
    host.fieldVisible = false;
    model.Load(view);
    ASSERT_TRUE(model.StartNew_Click());
    EXPECT_EQ(host.secTimer, active);
  }
}

TEST_F(OptionsModelTest, RestartsRequestedDuringTheRunLoopWithoutNesting) {
  host.fieldVisible = false;
  // One start from the button and two that were asked for make three. The start function sets the
  // request and returns, so each further start comes from the loop and not from a call inside the
  // previous one; the request must be clear at the end.
  host.restartsAsked = 2;
  model.Load(view);
  ASSERT_TRUE(model.StartNew_Click());
  EXPECT_EQ(host.simulationsStarted, 3);
  EXPECT_EQ(w.restarts.RestartRequest, kFalse);
}

TEST_F(OptionsModelTest, LeagueOnStartBeginsTheLeague) {
  // A folder without a league file, which hides the fixture's member of the same name. It is
  // removed at the end of the test because the destructor removes only the member's folder.
  const std::filesystem::path dir = vztest::MakeTempDir("vz_options_league");
  w.MainDir = storage::StoredPath(dir.string());
  host.fieldVisible = false;
  model.Load(view);
  w.TmpOtps.LeagueOnStart = kTrue;
  view.texts.LeaguenameControl = "F1";
  // The field window is hidden, so no start question comes up to use this answer.
  prompt.answers = {platform::Answer::Yes};  // no league file yet: make a new one
  ASSERT_TRUE(model.StartNew_Click());
  EXPECT_EQ(w.league.LeagueMode, kTrue);
  EXPECT_EQ(w.league.LeagueName, "F1");
  ASSERT_EQ(prompt.shown.size(), 2u);
  EXPECT_EQ(prompt.shown[1].title, "League Undetected");
  // The first challenger took the empty top; the second plays it, before the simulation starts.
  EXPECT_EQ(w.league.League[0].Name, "s0.txt");
  // The top of the league sits in slot 2 and its challenger in slot 1. The challenger's mutations
  // are off although the fixture switched them on for every species.
  EXPECT_EQ(w.SimOpts.SpeciesCount, 3);
  EXPECT_EQ(w.SimOpts.Specie[1].Name, "s1.txt");
  EXPECT_EQ(w.SimOpts.Specie[1].Color, 255);
  EXPECT_EQ(w.SimOpts.Specie[1].Mutables.MutEnabled, kFalse);
  EXPECT_EQ(w.SimOpts.Specie[2].Name, "s0.txt");
  // The league form shows the name without its extension.
  EXPECT_EQ(w.league.LeagueForm.rows[0].name, "s0");
  EXPECT_EQ(host.simulationsStarted, 1);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST_F(OptionsModelTest, StartNewWithALeagueAndNoNameIsRefused) {
  host.fieldVisible = false;
  // League mode without a name text in the view is what makes the start fail.
  w.league.LeagueMode = kTrue;
  w.contest.ContestNumber = 4;
  model.Load(view);
  w.TmpOtps.MaxPop = 42;
  EXPECT_FALSE(model.StartNew_Click());
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].text, "No league name.  League must have a name.");
  EXPECT_EQ(prompt.shown[0].title, "League Name Needed");
  EXPECT_TRUE(model.Loaded());
  EXPECT_EQ(host.simulationsStarted, 0);
  // The refusal comes before the working copy is made live, so the edited limit of 42 stays in the
  // working copy and the dialog remains loaded.
  EXPECT_NE(w.SimOpts.MaxPop, 42);
  EXPECT_EQ(w.contest.ContestNumber, 0);  // the resets before the check took effect
  EXPECT_EQ(w.TmpOtps.TotalCycles, -1);
}

TEST_F(OptionsModelTest, NicknameIsTrimmedByChangeOnly) {
  view.texts.IntName = "  Bob  ";
  view.texts.FtpSrv = "server";
  model.Load(view);
  ASSERT_TRUE(model.OKButton_Click());
  EXPECT_EQ(w.internet.Nickname, "Bob");
  EXPECT_EQ(w.internet.FtpServer, "server");
  host.fieldVisible = false;
  // A successful commit unloads the dialog, so it has to be loaded again before the second button.
  // The view still holds the same untrimmed text, which the start stores as typed.
  model.Load(view);
  ASSERT_TRUE(model.StartNew_Click());
  EXPECT_EQ(w.internet.Nickname, "  Bob  ");
}

TEST_F(OptionsModelTest, AnUntouchedPasswordBoxKeepsThePassword) {
  w.internet.FtpPassword = "secret";
  model.Load(view);
  // The view's password text has not been set at this point, and the stored password must outlast
  // the commit.
  ASSERT_TRUE(model.OKButton_Click());
  EXPECT_EQ(w.internet.FtpPassword, "secret");
  view.texts.password = "typed";
  model.Load(view);
  ASSERT_TRUE(model.OKButton_Click());
  EXPECT_EQ(w.internet.FtpPassword, "typed");
}

TEST_F(OptionsModelTest, CancelDropsTheWorkingCopyAndRestartsTheTimers) {
  for (const bool visible : {true, false}) {
    host.fieldVisible = visible;
    host.timer2 = false;
    model.Load(view);
    w.TmpOtps.MaxPop = 42;
    model.Cancel_Click();
    EXPECT_EQ(w.optionsform.Canc, kTrue);
    // The one-second timer, stopped by the load, comes back only if the field window is visible,
    // while the second timer is started in both cases.
    EXPECT_EQ(host.secTimer, visible);
    EXPECT_TRUE(host.timer2);
    EXPECT_FALSE(model.Loaded());
    EXPECT_NE(w.SimOpts.MaxPop, 42);
    // A second load shows that the edit is gone from the working copy too, and not merely kept out
    // of the live record.
    model.Load(view);
    EXPECT_NE(w.TmpOtps.MaxPop, 42);  // rebuilt from the live record
    model.Cancel_Click();
  }
}

TEST_F(OptionsModelTest, PauseTogglesTheSimulationAndNamesItsState) {
  w.Active = kTrue;
  host.secTimer = false;
  // Works without a loaded dialog and returns the text for the state just entered. The one-second
  // timer is left as it was in both directions.
  EXPECT_EQ(model.PauseButton_Click(), "Paused");
  EXPECT_EQ(w.Active, kFalse);
  EXPECT_EQ(model.PauseButton_Click(), "Unpaused");
  EXPECT_EQ(w.Active, kTrue);
  EXPECT_FALSE(host.secTimer);
}

TEST_F(OptionsModelTest, StopDatabaseRecordingSwitchesOffTheLiveRecordOnly) {
  w.SimOpts.DBEnable = kTrue;
  model.Load(view);
  // Makes sure that the load copied the flag, so that the later difference between the two records
  // comes from the button.
  ASSERT_EQ(w.TmpOtps.DBEnable, kTrue);
  model.StopDBRec_Click();
  EXPECT_EQ(w.SimOpts.DBEnable, kFalse);
  EXPECT_EQ(w.TmpOtps.DBEnable, kTrue);
}

TEST(OptionsTexts, NumbersAndNames) {
  // Reads the leading number and ignores what follows it. Halves go to the even neighbour, so 12.5
  // gives 12 and 13.5 gives 14; text without a number gives 0 and 99999 is held at the 16-bit top.
  EXPECT_EQ(options::TypedInt16(" 12.5abc"), 12);
  EXPECT_EQ(options::TypedInt16("13.5"), 14);
  EXPECT_EQ(options::TypedInt16("abc"), 0);
  EXPECT_EQ(options::TypedInt16("99999"), 32767);
  EXPECT_EQ(options::TypedInt32("1e3"), 1000);
  // A share is shown as a percentage in the number form, which puts a blank before values that are
  // not negative.
  EXPECT_EQ(options::PropText(1.0f), " 100");
  EXPECT_EQ(options::PropText(0.5f), " 50");
  EXPECT_EQ(options::PropText(-0.1f), "-10");
  // Folders are cut off at either kind of slash, then the last extension goes, so "my.sim.bak"
  // keeps "my.sim". A leading dot does not start an extension, and characters that a Windows file
  // name cannot hold become underscores.
  const std::pair<const char*, const char*> names[] = {
      {"mysim", "mysim"},          {"C:\\saves\\mysim.sim", "mysim"}, {"../../etc/passwd", "passwd"},
      {"my.sim.bak", "my.sim"},    {".hidden", ".hidden"},           {"", ""},
      {"a<b>", "a_b_"},
  };
  for (const auto& [text, name] : names) EXPECT_EQ(options::AutosaveFileName(text), name) << text;
}

TEST(OptionsTexts, MutationMultiplierCaption) {
  struct Case {
    float multiplier;
    int position;
    float after;
    const char* fill;
  };
  const Case cases[] = {
      {0.0f, 0, 1.0f, "1/ 1 X"},      {16.0f, 4, 16.0f, "16 X"},   {0.0625f, -4, 0.0625f, "1/ 16 X"},
      {-3.0f, 0, 1.0f, "1/ 1 X"},     {4.0f, 2, 4.0f, "4 X"},      {2.5f, 1, 2.5f, "2.5 X"},
      {NAN, 0, 1.0f, "1/ 1 X"},
  };
  for (const Case& c : cases) {
    // A copy, because MutSlidePosition also repairs its argument: zero, negative and NaN
    // multipliers become 1. The position is the power of two, so 16 gives 4 and 0.0625 gives -4;
    // 2.5 lies between 2 and 4 and gives 1.
    float m = c.multiplier;
    const int p = options::MutSlidePosition(m);
    EXPECT_EQ(p, c.position) << c.multiplier;
    EXPECT_EQ(m, c.after) << c.multiplier;
    // The caption is made from the multiplier, so 2.5 is shown as it is and not as the 2 of its
    // slider position.
    EXPECT_EQ(options::MutLabFill(m, p), c.fill) << c.multiplier;
  }
  // While scrolling the caption comes from the position alone: 5 gives 2 to the fifth, 32, and -3
  // gives one in 8. Zero takes the fraction form.
  EXPECT_EQ(options::MutLabScroll(5), " 32 X");
  EXPECT_EQ(options::MutLabScroll(2), " 4 X");
  EXPECT_EQ(options::MutLabScroll(0), "1/ 1 X");
  EXPECT_EQ(options::MutLabScroll(-3), "1/ 8 X");
  EXPECT_EQ(options::MutLabScroll(-5), "1/ 32 X");
}

class DatabaseNameTest : public ::testing::Test {
 protected:
  std::filesystem::path dir = vztest::MakeTempDir("vz-options-db");
  model::World w;
  platform::ScriptedPrompt prompt;
  platform::FixedClock clock;
  std::string db;
  DatabaseNameTest() {
    w.MainDir = storage::StoredPath(dir.string());
    w.prompt = &prompt;
    w.clock = &clock;
    // The name in the stored form, with a backslash. It means the same file that WriteDb and
    // ReadDb reach through dir.
    db = w.MainDir + "\\robots.txt";
  }
  ~DatabaseNameTest() override { std::filesystem::remove_all(dir); }
  // Binary mode keeps the line ends as given on every platform. The temporary stream closes at the
  // end of the statement, so the text is on disk before the code under test looks for the file.
  void WriteDb(const std::string& text) { std::ofstream(dir / "robots.txt", std::ios::binary) << text; }
  std::string ReadDb() {
    std::ifstream in(dir / "robots.txt", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

// Cancel is the one case that answers true, telling the caller to refill the name box: it empties
// the name and switches recording off. With recording off the name is accepted without a question
// even if the file exists.
TEST_F(DatabaseNameTest, AppendQuestionOnlyForAnExistingFileWithRecordingOn) {
  struct Case {
    bool enabled;
    bool exists;
    std::vector<platform::Answer> answers;
    bool refill;
    size_t questions;
    const char* name;
    model::Bool16 enable;
  };
  const Case cases[] = {
      {false, true, {}, false, 0, "db", kFalse},
      {true, false, {}, false, 0, "db", kTrue},
      {true, true, {platform::Answer::OK}, false, 1, "db", kTrue},
      {true, true, {platform::Answer::Cancel}, true, 1, "", kFalse},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir / "robots.txt");
    if (c.exists) WriteDb("x");
    prompt.shown.clear();
    prompt.answers.assign(c.answers.begin(), c.answers.end());
    w.TmpOtps.DBEnable = model::ToBool16(c.enabled);
    // Cleared for each case so that one outcome cannot carry over into the next.
    w.Database.keepRecordsOf.clear();
    EXPECT_EQ(options::DBName_Change(w, db), c.refill);
    EXPECT_EQ(prompt.shown.size(), c.questions);
    if (c.questions > 0) {
      EXPECT_EQ(prompt.shown[0].text, "Existing database: append new records?");
    }
    // In the table "db" stands for the full path, which is known only once the fixture has made
    // its folder.
    EXPECT_EQ(w.TmpOtps.DBName, std::string(c.name) == "db" ? db : std::string(c.name));
    EXPECT_EQ(w.TmpOtps.DBEnable, c.enable);
  }
}

TEST_F(DatabaseNameTest, AppendAnswerKeepsTheRecordsAtTheNextStartOnly) {
  WriteDb("header\r\nold row\r\n");
  w.TmpOtps.DBEnable = kTrue;
  prompt.answers = {platform::Answer::OK};
  options::DBName_Change(w, db);
  // The name and the answer were given in the working copy, and the start uses the live record, so
  // the copy must come between them.
  model::CopyWorkingToLive(w);
  engine::StartSimulation(w);
  // Closing first makes sure that everything written is in the file before it is read. The text is
  // unchanged to the byte, so appending adds no second header.
  storage::CloseDatabase(w);
  EXPECT_EQ(ReadDb(), "header\r\nold row\r\n");
  // Without the answer the next start makes the file anew.
  engine::StartSimulation(w);
  storage::CloseDatabase(w);
  EXPECT_EQ(ReadDb().find("old row"), std::string::npos);
  // The old row is gone but the file is not empty, so the new start wrote something of its own.
  EXPECT_FALSE(ReadDb().empty());
}

}  // namespace
