#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/settings.h"
#include "engine/sim_control.h"
#include "model/world.h"
#include "platform/prompt.h"
#include "sharing/contest.h"
#include "engine/robot_table.h"
#include "model/hooks.h"
#include "sharing/league.h"
#include "simrun_output.h"
#include "storage/binio.h"
#include "storage/paths.h"

namespace {

namespace fs = std::filesystem;
using model::kFalse;
using model::kTrue;
using model::World;
using platform::Answer;

struct WindowHooks : model::EngineHooks {
  int secTimerStops = 0;
  void StopSecTimer() override { ++secTimerStops; }
};

// A program folder with robot files that do nothing, so that every round is decided by the
// instant-win button; the species of the settings are a vegetable and the given challengers.
struct League : ::testing::Test {
  World w;
  platform::ScriptedPrompt prompt;
  WindowHooks hooks;
  fs::path dir;
  int roundsPlayed = 0;

  void SetUp() override {
    w.SimOpts = model::SimOptions{};
    w.contest = model::ContestState{};
    w.league = model::LeagueState{};
    w.restarts = model::RestartState{};
    prompt = platform::ScriptedPrompt{};
    hooks.secTimerStops = 0;
    roundsPlayed = 0;
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vz_ladder_" + std::to_string(rd()));
    fs::create_directories(dir / "robots");
    w.MainDir = storage::StoredPath(dir.string());
    w.prompt = &prompt;
    w.hooks = &hooks;
    engine::PrepareFieldWindow(w);
    model::SetStartupDefaults(w.SimOpts);
    w.SimOpts.FieldWidth = 4000;
    w.SimOpts.FieldHeight = 3000;
    w.SimOpts.UseUserSeed = kTrue;
    w.SimOpts.UserSeedValue = 2;
    w.league.LeagueName = "cup";
    AddSpecies("sun", true);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void AddSpecies(const std::string& name, bool veg = false) {
    std::ofstream(dir / "robots" / (name + ".txt")) << "' " << name << ": does nothing\n";
    model::SimOptions& o = w.SimOpts;
    model::SpeciesRecord& s = o.Specie[static_cast<size_t>(o.SpeciesCount++)];
    s = model::SpeciesRecord{};
    s.Name = name + ".txt";
    s.Path = "&#\\robots";
    s.Qty = 1;
    s.StartNrg = 3000;
    s.Veg = model::ToBool16(veg);
    s.PosBottom = 1.0f;
    s.PosRight = 1.0f;
    s.Mutables.MutEnabled = kTrue;
  }
  // "Start new" with "Run League on Start": a contest from round 0 and the league begun.
  void StartNew() {
    w.contest.ContestNumber = 0;
    w.restarts.RestartCount = 0;
    w.SimOpts.F1Conditions = kTrue;
    w.SimOpts.LeagueOnStart = kTrue;
    w.contest.ContestMode = kTrue;
    model::CopyLiveToWorking(w);
    sharing::BeginLeague(w);
    w.restarts.RestartRequest = kTrue;
  }
  std::string Species(int k) const {
    const std::string& n = w.SimOpts.Specie[static_cast<size_t>(k)].Name;
    return n.size() >= 4 ? n.substr(0, n.size() - 4) : n;
  }
  std::vector<std::string> Ladder() const {
    std::vector<std::string> names;
    for (int k = 0; k < 30; ++k) {
      const std::string& n = w.league.League[static_cast<size_t>(k)].Name;
      if (!n.empty() && n != "EMPTY.TXT") names.push_back(n);
    }
    return names;
  }
  // The restart loop of "Start new": while a restart is requested the simulation starts
  // again, and each round goes at once to the species `winner` names, given the challenger
  // (species 1) and the defender (species 2). Ends after the match in progress is decided,
  // or when no restart follows.
  void PlayMatch(const std::function<std::string(const std::string&, const std::string&)>& winner) {
    for (int guard = 0; guard < 100 && w.restarts.RestartRequest != kFalse; ++guard) {
      w.restarts.RestartRequest = kFalse;
      engine::StartSimulation(w);
      if (w.Active == kFalse || w.contest.ContestMode == kFalse) return;
      const std::string name = winner(Species(1), Species(2));
      int row = 0;
      for (int k = 1; k <= 5; ++k)
        if (w.contest.ContestTally[static_cast<size_t>(k)].name == name) row = k;
      ASSERT_GT(row, 0) << name;
      w.contest.Contest_Form.selected = static_cast<int16_t>(row);
      sharing::Option1_Click(w, static_cast<int16_t>(row), engine::KillRobot);
      ++roundsPlayed;
      if (w.contest.ContestNumber == 0) return;  // the match is over
    }
  }
  static std::string Defender(const std::string&, const std::string& d) { return d; }
  // A running league whose next match is about to be set up: these ranks from the top, these
  // challengers from the head of the list, the challenger at the list's head and the
  // defender's search from the bottom rank.
  void SetLeague(const std::vector<std::string>& ranks, const std::vector<std::string>& challengers) {
    w.league.League = {};
    for (size_t k = 0; k < ranks.size(); ++k) w.league.League[k].Name = ranks[k];
    w.league.Challengers = {};
    for (size_t k = 0; k < challengers.size(); ++k) w.league.Challengers[k].Name = challengers[k];
    w.league.LeagueMode = kTrue;
    w.league.ChallengerPos = -1;
    w.league.DefenderRank = 29;
  }
  std::string Table() { return storage::ReadWholeFile((dir / "Leagues" / "cupleaguetable.txt").string(), storage::kNoSizeLimit); }
};

// A table's lines: the two header lines and the given entry lines, then free ranks up to 30.
std::string Lines(std::vector<std::string> lines) {
  const int first = static_cast<int>(lines.size()) - 1;
  for (int rank = first; rank <= 30; ++rank) lines.push_back(std::to_string(rank) + (rank <= 9 ? " - " : "- ") + "EMPTY");
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// A new league with the challengers A, B and C: A takes the empty top without a match, B
// moves into rank 1 and plays A; then C moves into rank 2 and plays whoever holds rank 1, and
// climbs on while it wins.
TEST_F(League, NewLeagueOfThreeChallengers) {
  using Rule = std::function<std::string(const std::string&, const std::string&)>;
  struct Case {
    const char* name;
    Rule winner;
    const char* secondDefender;
    int matches;
    std::vector<std::string> ladder;
  };
  const Rule defender = Defender;
  const Case cases[] = {
      {"B beats A", [](const std::string& c, const std::string& d) { return c == "B" ? c : d; }, "A", 2,
       {"B.txt", "A.txt", "C.txt"}},
      {"A holds", defender, "B", 2, {"A.txt", "B.txt", "C.txt"}},
      {"C climbs", [](const std::string& c, const std::string& d) { return c == "C" ? c : d; }, "B", 3,
       {"C.txt", "A.txt", "B.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    AddSpecies("A");
    AddSpecies("B");
    AddSpecies("C");
    prompt.answers = {Answer::Yes, Answer::Yes};  // make a new league; save it at the end
    StartNew();
    EXPECT_EQ(Ladder(), (std::vector<std::string>{"A.txt", "B.txt"}));
    EXPECT_EQ(Species(1), "B");
    EXPECT_EQ(Species(2), "A");
    EXPECT_EQ(w.league.ChallengerPos, 1);
    EXPECT_EQ(w.league.DefenderRank, 0);
    EXPECT_EQ(w.SimOpts.SpeciesCount, 3);
    for (const model::SimOptions* o : {&w.SimOpts, &w.TmpOtps}) {
      EXPECT_EQ(o->Specie[0].Color, 65280);
      EXPECT_EQ(o->Specie[1].Color, 255);
      EXPECT_EQ(o->Specie[2].Color, 16711680);
    }
    EXPECT_EQ(w.SimOpts.Specie[1].Mutables.MutEnabled, kFalse);  // challengers play unmutated
    EXPECT_EQ(w.league.LeagueForm.F1ChallengeOption, "cup Challenge League");

    PlayMatch(c.winner);
    EXPECT_EQ(roundsPlayed, 5);
    EXPECT_EQ(w.contest.ContestRounds, 5);
    EXPECT_EQ(Species(1), "C");
    EXPECT_EQ(Species(2), c.secondDefender);
    EXPECT_EQ(w.league.ChallengerPos, 2);
    EXPECT_EQ(w.restarts.RestartRequest, kTrue);

    int matches = 1;
    while (w.league.LeagueMode != kFalse && matches < 10) {
      PlayMatch(c.winner);
      ++matches;
    }
    EXPECT_EQ(matches, c.matches);
    EXPECT_EQ(roundsPlayed, 5 * c.matches);
    EXPECT_EQ(Ladder(), c.ladder);
    EXPECT_EQ(w.league.LeagueMode, kFalse);
    EXPECT_EQ(w.contest.ContestMode, kFalse);
    EXPECT_EQ(w.Active, kFalse);
    EXPECT_EQ(w.restarts.RestartRequest, kFalse);
    EXPECT_EQ(hooks.secTimerStops, 1);
    EXPECT_FALSE(w.league.LeagueForm.visible);
    EXPECT_FALSE(w.contest.Contest_Form.visible);
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.back().text, "The league has finished running.  Simulation paused.  Save league file?");
    EXPECT_EQ(prompt.shown.back().title, "League Finished.");
    std::vector<std::string> table = {"'New league created by program.", "#F1"};
    for (size_t k = 0; k < c.ladder.size(); ++k)
      table.push_back(std::to_string(k + 1) + " - " + c.ladder[k].substr(0, 1));
    EXPECT_EQ(Table(), Lines(table));
    for (const char* f : {"A.txt", "B.txt", "C.txt"}) EXPECT_TRUE(fs::exists(dir / "Leagues" / "cupleague" / f)) << f;
  }
}

TEST_F(League, FinishedLeagueLeavesTheFileAloneWhenNotSaved) {
  AddSpecies("A");
  AddSpecies("B");
  prompt.answers = {Answer::Yes, Answer::No};
  StartNew();
  PlayMatch(Defender);
  EXPECT_EQ(w.league.LeagueMode, kFalse);
  EXPECT_EQ(prompt.shown.back().title, "League Finished.");
  EXPECT_FALSE(fs::exists(dir / "Leagues" / "cupleaguetable.txt"));
}

// The maximum-rounds rule of a league match: a drawn match goes to the defender once the
// rounds reach max(MaxRoundsToDraw + 1, 10).
TEST_F(League, DrawnMatchGoesToTheDefenderAtTheRoundLimit) {
  struct Case {
    int16_t maxRoundsToDraw;
    int roundsPlayed;
  };
  for (const Case& c : {Case{3, 9}, Case{15, 15}}) {
    SCOPED_TRACE(c.maxRoundsToDraw);
    TearDown();
    SetUp();
    AddSpecies("A");
    AddSpecies("B");
    AddSpecies("C");
    w.contest.MaxRoundsToDraw = c.maxRoundsToDraw;
    prompt.answers = {Answer::Yes};
    StartNew();
    bool challengerTurn = true;  // the two share the rounds, so nobody can win
    PlayMatch([&](const std::string& ch, const std::string& def) {
      challengerTurn = !challengerTurn;
      return challengerTurn ? ch : def;
    });
    EXPECT_EQ(roundsPlayed, c.roundsPlayed);
    EXPECT_EQ(Ladder(), (std::vector<std::string>{"A.txt", "B.txt", "C.txt"}));  // B keeps rank 1
    EXPECT_EQ(Species(1), "C");
    EXPECT_EQ(Species(2), "B");
    EXPECT_EQ(w.contest.ContestRounds, 5);
    EXPECT_EQ(w.restarts.RestartRequest, kTrue);
  }
}

// A full ladder: the challenger from the list plays rank 30 (29 counted from 0); winning, it
// takes that rank and the beaten entry waits in the list's head slot; losing, it never enters.
TEST_F(League, ChallengerFromTheListAgainstAFullLadder) {
  for (bool wins : {true, false}) {
    SCOPED_TRACE(wins);
    std::vector<std::string> full;
    for (int k = 0; k < 30; ++k) full.push_back("R" + std::to_string(k) + ".txt");
    SetLeague(full, {"X.txt", "Y.txt"});
    sharing::SetupLeagueMatch(w);
    EXPECT_EQ(Species(1), "X");
    EXPECT_EQ(Species(2), "R29");
    sharing::ApplyLeagueOutcome(w, wins ? "X" : "R29");
    if (wins) {
      EXPECT_EQ(w.league.League[29].Name, "X.txt");
      EXPECT_EQ(w.league.Challengers[0].Name, "R29.txt");
      EXPECT_EQ(w.league.ChallengerPos, 29);
      EXPECT_EQ(w.league.DefenderRank, 28);
    } else {
      EXPECT_EQ(w.league.League[29].Name, "R29.txt");
      EXPECT_EQ(w.league.Challengers[0].Name, "Y.txt");  // the next one
      EXPECT_EQ(w.league.ChallengerPos, -1);
      EXPECT_EQ(w.league.DefenderRank, 29);
    }
    sharing::SetupLeagueMatch(w);
    EXPECT_EQ(Species(1), wins ? "X" : "Y");
    EXPECT_EQ(Species(2), wins ? "R28" : "R29");
  }
}

TEST_F(League, NoUsableChallengerEndsTheLeague) {
  AddSpecies("moss", true);  // only vegetables: the challengers list stays empty
  prompt.answers = {Answer::Yes, Answer::Yes};
  StartNew();
  EXPECT_EQ(w.league.LeagueMode, kFalse);
  EXPECT_EQ(w.contest.ContestMode, kFalse);
  EXPECT_EQ(w.Active, kFalse);
  std::vector<std::string> titles;
  for (const auto& s : prompt.shown) titles.push_back(s.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"League File Not Found", "League Undetected", "League Finished."}));
  EXPECT_TRUE(Ladder().empty());
  EXPECT_EQ(Table(), Lines({"'New league created by program.", "#F1"}));
  // The restart loop then starts the simulation once, paused, and nothing restarts it.
  PlayMatch(Defender);
  EXPECT_EQ(roundsPlayed, 0);
  EXPECT_EQ(w.restarts.RestartRequest, kFalse);
}

TEST_F(League, SameBotOnBothSidesAsksWhetherToGoOn) {
  for (Answer a : {Answer::Yes, Answer::No}) {
    SCOPED_TRACE(a == Answer::Yes);
    SetLeague({"A.txt"}, {"A.txt", "B.txt"});
    prompt.shown.clear();
    prompt.answers = {a};
    sharing::SetupLeagueMatch(w);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].title, "Identical Riru");
    EXPECT_EQ(prompt.shown[0].text, "Challenger and Defender are the same bot.  Continue with this Challenger?");
    // No: that challenger is done and the next one plays.
    EXPECT_EQ(Species(1), a == Answer::Yes ? "A" : "B");
    EXPECT_EQ(Species(2), "A");
    EXPECT_EQ(w.league.ChallengerPos, 1);
  }
}

TEST_F(League, RerunTurnsTheEntrantsIntoChallengers) {
  fs::create_directories(dir / "Leagues");
  for (bool enough : {false, true}) {
    SCOPED_TRACE(enough);
    std::ofstream(dir / "Leagues" / "cupleaguetable.txt", std::ios::binary)
        << "1 - P\r\n" << (enough ? "2 - Q\r\n" : "2 - EMPTY\r\n");
    w.league.Challengers = {};
    w.league.Challengers[0].Name = "new.txt";
    w.league.RerunLeague = kTrue;
    w.league.LeagueMode = kTrue;
    prompt.shown.clear();
    sharing::StartLeague(w);
    if (enough) {
      EXPECT_TRUE(prompt.shown.empty());
      EXPECT_EQ(w.league.RerunLeague, kTrue);
      // P took the empty top, Q moved in below it to play P.
      EXPECT_EQ(Ladder(), (std::vector<std::string>{"P.txt", "Q.txt"}));
      EXPECT_EQ(Species(1), "Q");
      EXPECT_EQ(Species(2), "P");
    } else {
      EXPECT_EQ(prompt.Messages(), std::vector<std::string>{"Can't rerun league.  Not enough league entrants."});
      EXPECT_EQ(w.league.RerunLeague, kFalse);
      EXPECT_EQ(Species(1), "new");  // a normal league
      EXPECT_EQ(Species(2), "P");
    }
  }
}

TEST_F(League, ThirtyOneChallengersAreTooMany) {
  for (int k = 1; k <= 31; ++k) AddSpecies("c" + std::to_string(k));
  sharing::LoadChallengers(w);
  EXPECT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].title, "Too Many Challengers");
  EXPECT_EQ(prompt.shown[0].text, "Not enough challenger slots to accomodate so many.  Only running the first 30 bots.");
  EXPECT_EQ(w.SimOpts.Specie[2].Name, "c2.txt");  // species 0 to 2 stay
  EXPECT_EQ(w.SimOpts.Specie[3].Name, "");
  EXPECT_EQ(w.league.Challengers[30].Name, "c31.txt");
  // The list moves up one slot per challenger called; the 31st never reaches the head.
  std::vector<std::string> heads = {w.league.Challengers[0].Name};
  w.league.LeagueMode = kTrue;
  w.league.ChallengerPos = -1;
  while (w.league.LeagueMode != kFalse && heads.size() < 40) {
    sharing::NextChallenger(w);
    if (w.league.LeagueMode != kFalse) heads.push_back(w.league.Challengers[0].Name);
  }
  EXPECT_EQ(heads.size(), 30u);
  EXPECT_EQ(heads.back(), "c30.txt");
}

TEST_F(League, WindowRowsShowTheLadderOrTheChallengers) {
  w.league.League[0].Name = "Top.txt";
  w.league.League[1].Name = "EMPTY.TXT";
  w.league.League[2].Name = "Third.txt";
  w.league.League[3].Name = "Fourth.txt";
  w.league.Challengers[0].Name = "Next.txt";
  w.league.DefenderRank = 2;
  w.league.ChallengerPos = 3;
  const model::LeagueFormModel& f = w.league.LeagueForm;
  sharing::F1ChallengeOption_Click(w);
  EXPECT_EQ(f.rows[0].name, "Top");
  EXPECT_TRUE(f.rows[0].visible);
  EXPECT_FALSE(f.rows[1].visible);
  EXPECT_FALSE(f.rows[29].visible);
  EXPECT_TRUE(f.rows[2].highlighted);  // the defender
  EXPECT_TRUE(f.rows[3].highlighted);  // the challenger in the ladder
  EXPECT_FALSE(f.rows[0].highlighted);
  EXPECT_EQ(f.CurrentChallenger, "Fourth");

  w.league.ChallengerPos = -1;
  sharing::ChallengersOption_Click(w);
  EXPECT_EQ(f.rows[0].name, "Next");
  EXPECT_TRUE(f.rows[0].highlighted);
  EXPECT_FALSE(f.rows[2].highlighted);
  EXPECT_FALSE(f.rows[1].visible);
  EXPECT_EQ(f.CurrentChallenger, "Next");
}

TEST_F(League, MenuSaveAndReset) {
  w.league.League[0].Name = "A.txt";
  w.league.League[0].Path = "&#\\robots";
  AddSpecies("A");
  sharing::LeagueSave_Click(w);
  EXPECT_EQ(prompt.Messages(), std::vector<std::string>{"League file saved successfully."});
  EXPECT_TRUE(fs::exists(dir / "Leagues" / "cupleague" / "A.txt"));

  // A failed save reports itself, and no success follows.
  fs::remove_all(dir / "Leagues");
  std::ofstream(dir / "Leagues") << "not a folder";
  prompt.shown.clear();
  sharing::LeagueSave_Click(w);
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].title, "Save file error");

  prompt.shown.clear();
  prompt.answers = {Answer::No, Answer::Yes};
  EXPECT_FALSE(sharing::LeagueReset_Click(w));
  EXPECT_TRUE(sharing::LeagueReset_Click(w));
  EXPECT_EQ(prompt.shown[0].title, "Reset League");
  EXPECT_EQ(prompt.shown[0].text, "This will reload all league settings, losing current results.  Are you sure?");
}

TEST_F(League, MatchDecidedWhilePausedSetsUpNothing) {
  AddSpecies("A");
  AddSpecies("B");
  AddSpecies("C");
  prompt.answers = {Answer::Yes};
  StartNew();
  w.Active = kFalse;
  sharing::ApplyLeagueOutcome(w, "B");
  sharing::FinishLeagueMatch(w);
  EXPECT_EQ(w.restarts.RestartRequest, kFalse);
  EXPECT_EQ(Species(1), "B");  // no next match
  EXPECT_EQ(Species(2), "A");
  EXPECT_EQ(Ladder(), (std::vector<std::string>{"B.txt", "A.txt"}));
}

// A whole league headless with sample robots: the first challenger takes the empty top, the
// second plays it for five rounds; the league finishes and its table is saved.
TEST(LeagueRun, SampleRobotsPlayAndTheTableIsSaved) {
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("vz_league_run_" + std::to_string(rd()));
  fs::create_directories(dir);
  const std::string robots = std::string(VZ_ASSETS) + "/robots/";
  const std::string common = "--main-dir " + dir.string() + " --species " + robots +
                             "Sunflower.txt:0:3000:veg --field 4000 3000 --seed 4 --cycles 200000 --yes --league cup";
  EXPECT_EQ(simrun_output::Run(common + " --species " + robots + "Idle.txt:2:100 --species " + robots + "Forager.txt:2"),
            "match Forager Idle\n"
            "round 1 Forager\nround 2 Forager\nround 3 Forager\nround 4 Forager\nround 5 Forager\n"
            "won Forager\n"
            "rank 1 Forager\nrank 2 Idle\nleague finished\n");
  const fs::path leagues = dir / "Leagues";
  EXPECT_EQ(storage::ReadWholeFile((leagues / "cupleaguetable.txt").string(), storage::kNoSizeLimit),
            Lines({"'New league created by program.", "#F1", "1 - Forager", "2 - Idle"}));
  EXPECT_TRUE(fs::exists(leagues / "cupleague" / "Forager.txt"));
  EXPECT_TRUE(fs::exists(leagues / "cupleague" / "Idle.txt"));

  std::error_code ec;
  fs::remove_all(dir, ec);
}

TEST(LeagueRun, OnlyVegetablesEndAtOnce) {
  const std::string robots = std::string(VZ_ASSETS) + "/robots/";
  EXPECT_EQ(simrun_output::Run("--species " + robots + "Sunflower.txt:3:3000:veg --league cup --yes --cycles 1000"),
            "league finished\n");
}

}  // namespace
