#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/world.h"
#include "platform/prompt.h"
#include "sharing/contest.h"
#include "engine/robot_table.h"
#include "model/hooks.h"
#include "simrun_output.h"

namespace {

using model::kFalse;
using model::kTrue;
using model::World;

// Counts what the contest code asks of the windows.
struct WindowHooks : model::EngineHooks {
  int contestRefreshes = 0;
  int leagueRefreshes = 0;
  std::vector<bool> indicator;
  void RefreshContestForm() override { ++contestRefreshes; }
  void RefreshLeagueForm() override { ++leagueRefreshes; }
  void SetContestIndicator(bool visible) override { indicator.push_back(visible); }
};

struct Contest : ::testing::Test {
  World w;
  platform::ScriptedPrompt prompt;
  WindowHooks hooks;

  void SetUp() override {
    w.prompt = &prompt;
    w.hooks = &hooks;
    w.contest.ContestMode = kTrue;
  }
  // A robot of the species `name` (its file name is name + ".txt").
  int16_t Add(const std::string& name, bool veg = false, bool corpse = false, int32_t color = 0) {
    const int16_t t = static_cast<int16_t>(w.HighestRobotSlot + 1);
    model::Robot& r = w.RobotArray[static_cast<size_t>(t)];
    r.exist = kTrue;
    r.FName = name + ".txt";
    r.veg = model::ToBool16(veg);
    r.corpse = model::ToBool16(corpse);
    r.color = color;
    w.HighestRobotSlot = t;
    return t;
  }
  void Kill(const std::string& name) {
    for (int t = 1; t <= w.HighestRobotSlot; ++t)
      if (w.RobotArray[static_cast<size_t>(t)].FName == name + ".txt") w.RobotArray[static_cast<size_t>(t)].exist = kFalse;
  }
  model::ContestEntry& Entry(int k) { return w.contest.ContestTally[static_cast<size_t>(k)]; }
  model::ContestFormModel& Form() { return w.contest.Contest_Form; }
  int LiveRobots(const std::string& name) {
    int n = 0;
    for (int t = 1; t <= w.HighestRobotSlot; ++t) {
      const model::Robot& r = w.RobotArray[static_cast<size_t>(t)];
      if (r.exist && r.FName == name + ".txt") ++n;
    }
    return n;
  }
};

TEST_F(Contest, RoundStartCountsTheSpeciesInCensusOrder) {
  Add("alpha", false, false, 255);
  Add("beta", false, false, 65280);
  Add("alpha");
  Add("sun", true);             // vegetables do not take part
  Add("beta", false, true);     // nor do corpses
  w.contest.ContestNumber = 0;
  Entry(1).wins = 3;            // left over from an earlier contest
  Form().Winner = "Winner";
  sharing::InitContest(w);
  EXPECT_EQ(w.contest.ContestSpecies, 2);
  EXPECT_EQ(Entry(1).name, "alpha");
  EXPECT_EQ(Entry(1).population, 2);
  EXPECT_EQ(Entry(1).wins, 0);  // a new contest
  EXPECT_EQ(Entry(2).name, "beta");
  EXPECT_EQ(Entry(2).population, 1);
  EXPECT_TRUE(Form().visible);
  EXPECT_EQ(Form().Contests, "1");
  EXPECT_EQ(Form().Winner, "");
  EXPECT_EQ(Form().rows[1].name, "alpha");
  EXPECT_EQ(Form().rows[1].color, 255);
  EXPECT_EQ(Form().rows[1].pop, "2");
  EXPECT_EQ(Form().rows[2].color, 65280);
  EXPECT_TRUE(Form().rows[2].button);
  EXPECT_EQ(Form().rows[3].name, "");
  EXPECT_FALSE(Form().rows[3].button);
  EXPECT_GT(hooks.contestRefreshes, 0);

  // A later round of the same contest keeps the wins.
  Entry(2).wins = 2;
  w.contest.ContestNumber = 3;
  sharing::InitContest(w);
  EXPECT_EQ(Entry(2).wins, 2);
  EXPECT_EQ(Form().Contests, "4");
  EXPECT_EQ(Form().rows[2].wins, "2");
}

TEST_F(Contest, OneSpeciesSwitchesContestModeOff) {
  Add("alpha");
  Add("alpha");
  Add("sun", true);
  sharing::InitContest(w);
  EXPECT_EQ(w.contest.ContestMode, kFalse);
  EXPECT_FALSE(Form().visible);
  EXPECT_EQ(hooks.indicator, std::vector<bool>{false});
  EXPECT_EQ(prompt.Messages(),
            std::vector<std::string>{"You have only selected one species for combat. Formula 1 mode disabled"});
}

TEST_F(Contest, TwentySpeciesTakePartAndTheSixthHasNoRow) {
  for (int k = 1; k <= 21; ++k) Add("s" + std::to_string(k));
  sharing::InitContest(w);
  EXPECT_EQ(w.contest.ContestSpecies, 20);  // the 21st is not counted
  EXPECT_EQ(Entry(20).name, "s20");
  // The sixth is the only contestant left: the round is its own, though it has no row.
  for (int k = 1; k <= 21; ++k)
    if (k != 6) Kill("s" + std::to_string(k));
  w.contest.ContestRounds = 5;
  sharing::CheckContestRound(w);
  EXPECT_EQ(Entry(6).wins, 1);
  EXPECT_EQ(w.restarts.RestartRequest, kTrue);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(Form().rows[static_cast<size_t>(k)].wins, "0");
}

TEST_F(Contest, CheckWithTwoSpeciesAliveCreditsNobody) {
  Add("alpha");
  Add("beta");
  sharing::InitContest(w);
  w.contest.ContestTimer = 10.0f;
  Form().visible = false;  // the user closed the window
  sharing::CheckContestRound(w);
  EXPECT_EQ(Entry(1).wins, 0);
  EXPECT_EQ(Entry(2).wins, 0);
  EXPECT_EQ(w.restarts.RestartRequest, kFalse);
  EXPECT_EQ(w.contest.ContestNumber, 0);
  EXPECT_EQ(w.contest.ContestTimer, 0.0f);
  EXPECT_TRUE(Form().visible);  // back at the check
  EXPECT_EQ(Form().Maxrounds, "5");
}

TEST_F(Contest, RoundWonBeforeTheLastAsksForTheNextRound) {
  Add("alpha");
  Add("beta");
  Add("beta");
  sharing::InitContest(w);
  Kill("alpha");
  sharing::CheckContestRound(w);
  EXPECT_EQ(Entry(2).wins, 1);
  EXPECT_EQ(Entry(2).population, 2);
  EXPECT_EQ(Form().rows[2].wins, "1");
  EXPECT_EQ(Form().rows[1].pop, "0");
  EXPECT_EQ(w.contest.ContestNumber, 1);
  EXPECT_EQ(w.restarts.RestartRequest, kTrue);
  EXPECT_EQ(w.contest.ContestDecided, kFalse);
}

// The last round of a contest: `winsBefore` rounds already won by the species that wins this
// one too.
struct LastRound {
  int16_t rounds;
  int16_t winsBefore;
  int16_t maxRoundsToDraw;
  bool decided;
  bool restart;
  int16_t roundsAfter;
  const char* winner1;
  const char* winner;
};

TEST_F(Contest, DecisionAtTheLastRound) {
  const LastRound cases[] = {
      // Five rounds need all five wins; four give a draw and a sixth round.
      {5, 4, 0, true, false, 5, "Winner", "alpha"},
      {5, 3, 0, false, true, 6, "No Winner", "Statistical Draw. Extending contest."},
      {6, 5, 0, true, false, 6, "Winner", "alpha"},  // then 6 wins are needed
      {6, 4, 0, false, true, 7, "No Winner", "Statistical Draw. Extending contest."},
      // Eight rounds: 7 wins decide.
      {8, 6, 0, true, false, 8, "Winner", "alpha"},
      {8, 5, 0, false, true, 9, "No Winner", "Statistical Draw. Extending contest."},
      // Thresholds that are whole numbers must be exceeded.
      {4, 3, 0, false, true, 5, "No Winner", "Statistical Draw. Extending contest."},
      {16, 11, 0, false, true, 17, "No Winner", "Statistical Draw. Extending contest."},
      {16, 12, 0, true, false, 16, "Winner", "alpha"},
      {9, 7, 0, true, false, 9, "Winner", "alpha"},
      // Fewer than five rounds can never be decided: 3 goes on to 4.
      {3, 2, 0, false, true, 4, "No Winner", "Statistical Draw. Extending contest."},
      // The maximum-rounds rule without a league: the contest ends once the rounds reach
      // max(MaxRoundsToDraw + 1, 10), and nobody is credited for it.
      {9, 0, 3, true, false, 10, "No Winner", "Maximum Rounds Reached."},
      {9, 0, 15, false, true, 10, "No Winner", "Statistical Draw. Extending contest."},
      {15, 0, 15, true, false, 16, "No Winner", "Maximum Rounds Reached."},
      {5, 0, 3, false, true, 6, "No Winner", "Statistical Draw. Extending contest."},
  };
  for (const LastRound& c : cases) {
    SCOPED_TRACE(std::to_string(c.rounds) + " rounds, " + std::to_string(c.winsBefore) + " wins, max " +
                 std::to_string(c.maxRoundsToDraw));
    for (int t = 1; t <= w.HighestRobotSlot; ++t) w.RobotArray[static_cast<size_t>(t)] = model::Robot{};
    w.HighestRobotSlot = 0;
    w.contest = model::ContestState{};
    w.league = model::LeagueState{};
    w.restarts = model::RestartState{};
    w.contest.ContestMode = kTrue;
    Add("alpha");
    Add("beta");
    w.contest.ContestRounds = c.rounds;
    w.contest.MaxRoundsToDraw = c.maxRoundsToDraw;
    w.league.DefenderRank = 7;  // league state that no league call may touch
    w.league.ChallengerPos = -3;
    sharing::InitContest(w);
    w.contest.ContestNumber = static_cast<int16_t>(c.rounds - 1);
    Entry(1).wins = c.winsBefore;
    Entry(2).wins = 0;
    Kill("beta");
    sharing::CheckContestRound(w);
    EXPECT_EQ(Entry(1).wins, c.winsBefore + 1);
    EXPECT_EQ(w.contest.ContestDecided != kFalse, c.decided);
    EXPECT_EQ(w.restarts.RestartRequest != kFalse, c.restart);
    EXPECT_EQ(w.contest.ContestNumber, c.restart ? c.rounds : c.rounds - 1);
    EXPECT_EQ(w.contest.ContestRounds, c.roundsAfter);
    EXPECT_EQ(Form().Winner1, c.winner1);
    EXPECT_EQ(Form().Winner, c.winner);
    EXPECT_EQ(w.league.DefenderRank, 7);
    EXPECT_EQ(w.league.ChallengerPos, -3);
    EXPECT_EQ(hooks.leagueRefreshes, 0);
    EXPECT_TRUE(prompt.shown.empty());
  }
}

TEST_F(Contest, DecidedContestOnlyRefreshesTheWindowAfterwards) {
  Add("alpha");
  Add("beta");
  sharing::InitContest(w);
  w.contest.ContestNumber = 4;
  Entry(1).wins = 4;
  Kill("beta");
  sharing::CheckContestRound(w);
  ASSERT_EQ(w.contest.ContestDecided, kTrue);
  sharing::CheckContestRound(w);
  EXPECT_EQ(Entry(1).wins, 5);
  EXPECT_EQ(w.restarts.RestartRequest, kFalse);
  EXPECT_EQ(w.contest.ContestNumber, 4);
  EXPECT_EQ(Form().Contests, "5");
  EXPECT_EQ(Form().Winner, "alpha");
}

TEST_F(Contest, InstaWinKillsTheOtherContestantsAndCreditsTheRound) {
  Add("alpha");
  Add("beta");
  Add("gamma");
  Add("beta");
  const int16_t veg = Add("sun", true);
  const int16_t corpse = Add("alpha", false, true);
  sharing::InitContest(w);
  sharing::Option1_Click(w, 2, engine::KillRobot);  // not selected: nothing happens
  EXPECT_EQ(LiveRobots("alpha"), 2);
  Form().selected = 2;
  sharing::Option1_Click(w, 2, engine::KillRobot);
  EXPECT_EQ(LiveRobots("beta"), 2);
  EXPECT_EQ(LiveRobots("gamma"), 0);
  EXPECT_EQ(LiveRobots("alpha"), 1);  // the corpse
  EXPECT_EQ(w.RobotArray[static_cast<size_t>(veg)].exist, kTrue);
  EXPECT_EQ(w.RobotArray[static_cast<size_t>(corpse)].exist, kTrue);
  EXPECT_EQ(Form().selected, 0);
  EXPECT_EQ(Entry(2).wins, 1);
  EXPECT_EQ(w.restarts.RestartRequest, kTrue);
}

TEST_F(Contest, TheRoundLabelFollowsTheRounds) {
  Add("alpha");
  Add("beta");
  w.contest.ContestRounds = 2;
  sharing::InitContest(w);
  EXPECT_EQ(Form().Contests, "1");
  Kill("beta");
  sharing::CheckContestRound(w);  // round 1 to alpha
  EXPECT_EQ(Form().Contests, "1");
  Add("beta");                    // the next round starts as the first did
  sharing::InitContest(w);
  EXPECT_EQ(Form().Contests, "2");
  Kill("beta");
  sharing::CheckContestRound(w);  // round 2 to alpha too: a draw, one round more
  EXPECT_EQ(Form().Maxrounds, "2");
  EXPECT_EQ(w.contest.ContestRounds, 3);
  Add("beta");
  sharing::InitContest(w);
  EXPECT_EQ(Form().Contests, "3");
  sharing::CheckContestRound(w);
  EXPECT_EQ(Form().Maxrounds, "3");
}

// A whole contest headless: each round a new start of the simulation, until a decision.
TEST(ContestRun, TwoSampleSpeciesPlayToADecision) {
  const std::string robots = std::string(VZ_ASSETS) + "/robots/";
  const std::string out = simrun_output::Run(
      "--species " + robots + "Sunflower.txt:0:3000:veg --species " + robots + "Forager.txt:2 --species " + robots +
      "Idle.txt:2:100 --field 4000 3000 --seed 4 --contest 5 --cycles 100000");
  EXPECT_EQ(out,
            "round 1 Forager\nround 2 Forager\nround 3 Forager\nround 4 Forager\nround 5 Forager\n"
            "result Winner: Forager\n");
}

}  // namespace
