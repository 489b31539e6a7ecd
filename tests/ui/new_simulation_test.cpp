// The settings dialog as a user meets it in the running program: species added on the species
// tab from the sample robots and a new simulation started with "Start new"; a contest started
// the same way, played round after round through the field window's restart loop to its
// decision in the results window; a league started from the dialog, played to its end and its
// table saved, and started again from the league window's "Reset".
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dna/sysvars.h"
#include "model/settings.h"
#include "model/world.h"
#include "platform/prompt.h"
#include "storage/paths.h"
#include "ui/main/field_window.h"
#include "ui/main/host.h"
#include "ui/options/options_dialog.h"
#include "ui/options/options_form.h"
#include "ui/sharing/contest_windows.h"

using model::kFalse;
using model::kTrue;

namespace {

namespace fs = std::filesystem;

// Says Yes (or OK) to every question and notes all it was asked.
struct AgreeingPrompt : platform::ScriptedPrompt {
  platform::Answer Question(const std::string& text, platform::Buttons buttons, const std::string& title,
                            platform::Icon icon) override {
    ScriptedPrompt::Question(text, buttons, title, icon);
    using platform::Buttons;
    return buttons == Buttons::OK || buttons == Buttons::OKCancel ? platform::Answer::OK : platform::Answer::Yes;
  }
  int Asked(const std::string& title) const {
    int n = 0;
    for (const Shown& s : shown)
      if (s.kind == Shown::Question && s.title == title) ++n;
    return n;
  }
};

// The program around the dialog: a program folder holding the sample robots, the host and the
// field window, with a first simulation of no species running as after start-up.
struct Program {
  QTemporaryDir dir;
  model::World w;
  AgreeingPrompt prompt;
  ui::Host host{w, nullptr};
  ui::Form1 field{w, nullptr, host};
  // Steps of the user, one a pass of the main loop, while the simulation runs.
  std::vector<std::function<void()>> steps;
  // Checked after every pass once the steps are done; true ends the run.
  std::function<bool()> done;
  long long passLimit = 200000;

  Program() {
    fs::create_directories(Root() / "robots");
    for (const char* robot : {"Sunflower.txt", "Forager.txt", "Idle.txt"})
      fs::copy_file(fs::path(VZ_ASSETS) / "robots" / robot, Root() / "robots" / robot);
    w.MainDir = storage::StoredPath(Root().string());
    w.prompt = &prompt;
    w.hooks = &host;
    dna::LoadSysVars(w);
    model::SetStartupDefaults(w.SimOpts);
    w.SimOpts.FieldWidth = 1600;
    w.SimOpts.FieldHeight = 1200;
    w.Active = kTrue;
    field.renderer.Resize(80, 60);
    field.switches().oneonten = true;  // the field drawn every tenth cycle
  }
  ~Program() {
    delete host.contestWindows().contestForm();
    delete host.contestWindows().leagueForm();
  }
  fs::path Root() const { return fs::path(dir.path().toStdString()); }
  ui::OptionsForm& form() { return *host.optionsForm(); }
  template <typename T>
  T* c(const char* name) {
    ui::OptionsDialog* d = form().dialog();
    T* widget = d != nullptr ? d->findChild<T*>(name) : nullptr;
    if (widget == nullptr) qFatal("no control %s", name);
    return widget;
  }
  void click(const char* name) { c<QAbstractButton>(name)->click(); }

  // The species tab's "Add species" with a sample robot chosen in the file dialog.
  void AddSpecies(const char* robot) {
    prompt.files.push_back(storage::StoredPath((Root() / "robots" / robot).string()));
    click("AddSpec");
  }

  // Runs the program until `done` says so (or the pass limit), the steps first.
  void Run() {
    long long passes = 0;
    size_t step = 0;
    field.afterPass = [&] {
      ++passes;
      if (step < steps.size()) {
        steps[step++]();
      } else if ((done && done()) || passes >= passLimit) {
        field.RequestQuit();
      }
    };
    // A finished league pauses the simulation; the loop then waits for events.
    QTimer wake;
    QObject::connect(&wake, &QTimer::timeout, [&] {
      if (w.Active == kFalse && step >= steps.size() && done && done()) field.RequestQuit();
    });
    wake.start(20);
    field.StartSimul();
    field.afterPass = nullptr;
  }

  int Living(const std::string& fname) const {
    int n = 0;
    for (int t = 1; t <= w.HighestRobotSlot; ++t) {
      const model::Robot& r = w.RobotArray[static_cast<size_t>(t)];
      if (r.exist != kFalse && r.FName == fname) ++n;
    }
    return n;
  }
};

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

}  // namespace

class NewSimulationTest : public QObject {
  Q_OBJECT
 private slots:
  void speciesAddedOnTheSpeciesTabStartANewWorld() {
    Program p;
    bool started = false;
    long long cyclesSeen = 0;
    int idleAtStart = -1, foragersAtStart = -1;
    p.steps = {
        [&] { p.form().OpenOptionsDialog(ui::OptionsDialog::kSpeciesTab, false); },
        [&] {
          p.AddSpecies("Forager.txt");
          p.AddSpecies("Idle.txt");
          QListWidget* list = p.c<QListWidget>("SpecList");
          QCOMPARE(list->count(), 2);
          QCOMPARE(list->item(1)->text(), QString("Idle.txt"));
          // The second species: 3 robots.
          list->setCurrentRow(1);
          p.c<QLineEdit>("SpecQty")->setText("3");
          p.click("StartNew");
        },
    };
    p.done = [&] {
      if (!started && p.w.SimOpts.SpeciesCount == 2) {
        // Counted before the robots live long enough to shoot or starve one another.
        started = true;
        idleAtStart = p.Living("Idle.txt");
        foragersAtStart = p.Living("Forager.txt");
      }
      if (started) cyclesSeen = p.w.SimOpts.TotalCycles;
      return started && cyclesSeen >= 20;
    };
    p.Run();
    QVERIFY(!p.form().Visible());
    QCOMPARE(p.prompt.Asked("About to start a new simulation"), 1);
    const model::SimOptions& o = p.w.SimOpts;
    QCOMPARE(o.SpeciesCount, int16_t{2});
    QCOMPARE(o.Specie[0].Name, std::string("Forager.txt"));
    QCOMPARE(o.Specie[1].Name, std::string("Idle.txt"));
    // Stored relative to the program folder.
    QCOMPARE(o.Specie[0].Path, std::string("&#\\robots"));
    QCOMPARE(o.Specie[1].Qty, int16_t{3});
    // The new world runs with the species' robots.
    QVERIFY(cyclesSeen >= 20);
    QCOMPARE(p.w.Active, kTrue);
    QVERIFY(foragersAtStart >= 1);
    QCOMPARE(idleAtStart, 3);
  }

  void aContestStartedFromTheDialogPlaysItsRoundsToADecision() {
    Program p;
    std::set<int> roundsSeen;
    bool windowShown = false;
    p.steps = {
        [&] { p.form().OpenOptionsDialog(ui::OptionsDialog::kSpeciesTab, false); },
        [&] {
          // Under contest conditions the first species is the vegetable of the field.
          for (const char* robot : {"Sunflower.txt", "Forager.txt", "Idle.txt"}) p.AddSpecies(robot);
          p.form().dialog()->SSTab1()->setCurrentIndex(ui::OptionsDialog::kGeneralTab);
          p.c<QCheckBox>("UserSeed")->setChecked(true);
          p.c<QLineEdit>("UserSeedText")->setText("3");
          p.form().dialog()->SSTab1()->setCurrentIndex(ui::OptionsDialog::kRestartTab);
          p.c<QCheckBox>("F1Check")->setChecked(true);
          p.c<QLineEdit>("ContestsText")->setText("5");
          p.click("StartNew");
        },
    };
    p.done = [&] {
      if (p.w.contest.ContestMode != kFalse) roundsSeen.insert(p.w.contest.ContestNumber);
      const ui::Contest_Form* f = p.host.contestWindows().contestForm();
      windowShown = windowShown || (f != nullptr && f->isVisible());
      return p.w.contest.ContestDecided != kFalse;
    };
    p.Run();
    QCOMPARE(p.w.contest.ContestDecided, kTrue);
    QVERIFY(windowShown);
    // Each round a new start of the simulation, round numbers 0 up to the last.
    const int rounds = p.w.contest.ContestRounds;
    QVERIFY(rounds >= 5);
    QCOMPARE(static_cast<int>(roundsSeen.size()), rounds);
    QCOMPARE(*roundsSeen.rbegin(), rounds - 1);
    // The contest defaults were applied: the vegetables, 5 robots a contestant, the contest field.
    const model::SimOptions& o = p.w.SimOpts;
    QCOMPARE(o.Specie[0].Veg, kTrue);
    QCOMPARE(o.Specie[1].Qty, int16_t{5});
    QCOMPARE(o.FieldWidth, 9237);
    // The results window shows the winner with more wins than the rounds allow by chance.
    const ui::Contest_Form* f = p.host.contestWindows().contestForm();
    QVERIFY(f != nullptr && f->isVisible());
    QCOMPARE(f->Winner1()->text(), QString("Winner"));
    const QString winner = f->Winner()->text();
    QVERIFY(winner == "Forager" || winner == "Idle");
    int wins = -1;
    for (int k = 1; k <= 2; ++k)
      if (f->Robname(k)->text() == winner) wins = f->Wins(k)->text().toInt();
    QVERIFY(wins > std::sqrt(rounds) + rounds / 2.0);
    QCOMPARE(f->Contests()->text(), QString::number(rounds));
    // A decided contest runs on without further restarts.
    QCOMPARE(p.w.restarts.RestartRequest, kFalse);
  }

  void aLeagueStartedFromTheDialogPlaysToItsEndAndSavesItsTable() {
    Program p;
    bool leagueWindowShown = false;
    p.steps = {
        [&] { p.form().OpenOptionsDialog(ui::OptionsDialog::kRestartTab, false); },
        [&] {
          p.form().dialog()->SSTab1()->setCurrentIndex(ui::OptionsDialog::kSpeciesTab);
          for (const char* robot : {"Sunflower.txt", "Idle.txt", "Forager.txt"}) p.AddSpecies(robot);
          p.form().dialog()->SSTab1()->setCurrentIndex(ui::OptionsDialog::kGeneralTab);
          p.c<QCheckBox>("UserSeed")->setChecked(true);
          p.c<QLineEdit>("UserSeedText")->setText("3");
          p.form().dialog()->SSTab1()->setCurrentIndex(ui::OptionsDialog::kRestartTab);
          p.c<QLineEdit>("LeaguenameControl")->setText("cup");
          p.c<QCheckBox>("LeagueCheck")->setChecked(true);
          QVERIFY(p.c<QCheckBox>("F1Check")->isChecked());
          p.click("StartNew");
        },
    };
    p.done = [&] {
      const ui::LeagueForm* f = p.host.contestWindows().leagueForm();
      leagueWindowShown = leagueWindowShown || (f != nullptr && f->isVisible());
      return leagueWindowShown && p.w.league.LeagueMode == kFalse;
    };
    p.Run();
    QVERIFY(leagueWindowShown);
    QCOMPARE(p.w.league.LeagueName, std::string("cup"));
    QCOMPARE(p.w.league.LeagueMode, kFalse);
    QCOMPARE(p.prompt.Asked("League Undetected"), 1);
    QCOMPARE(p.prompt.Asked("League Finished."), 1);
    // Finished: paused, both windows hidden, the ladder saved with the two sample robots.
    QCOMPARE(p.w.Active, kFalse);
    QVERIFY(!p.host.contestWindows().leagueForm()->isVisible());
    const fs::path table = p.Root() / "Leagues" / "cupleaguetable.txt";
    const std::vector<std::string> lines = Lines(table);
    QCOMPARE(lines.size(), size_t{32});  // a comment, the contest mark and the thirty ranks
    QCOMPARE(lines[1], std::string("#F1"));
    const std::set<std::string> ranked = {lines[2], lines[3]};
    QVERIFY(ranked == (std::set<std::string>{"1 - Forager", "2 - Idle"}) ||
            ranked == (std::set<std::string>{"1 - Idle", "2 - Forager"}));
    QCOMPARE(lines[4], std::string("3 - EMPTY"));
    QVERIFY(fs::exists(p.Root() / "Leagues" / "cupleague" / "Forager.txt"));
  }

  void theLeagueWindowsResetStartsTheLeagueAgain() {
    Program p;
    int leagueStarts = 0;
    bool reset = false;
    int passesSinceReset = 0;
    p.steps = {
        [&] { p.form().OpenOptionsDialog(ui::OptionsDialog::kSpeciesTab, false); },
        [&] {
          for (const char* robot : {"Sunflower.txt", "Idle.txt", "Forager.txt"}) p.AddSpecies(robot);
          p.form().dialog()->SSTab1()->setCurrentIndex(ui::OptionsDialog::kRestartTab);
          p.click("LeagueF2Option");  // "F2" into the name box, the league on
          p.click("StartNew");
        },
    };
    p.done = [&] {
      leagueStarts = p.prompt.Asked("League Undetected");
      ui::LeagueForm* f = p.host.contestWindows().leagueForm();
      if (!reset && f != nullptr && f->isVisible() && p.w.SimOpts.TotalCycles >= 5) {
        reset = true;
        f->ResetAction()->trigger();
      }
      if (reset) ++passesSinceReset;
      return reset && ((leagueStarts == 2 && p.w.SimOpts.TotalCycles >= 5) || passesSinceReset > 500);
    };
    p.Run();
    QVERIFY(reset);
    QCOMPARE(p.prompt.Asked("Reset League"), 1);
    // The league began a second time, under its own name, without the dialog being shown.
    QCOMPARE(leagueStarts, 2);
    QVERIFY(!p.form().Visible());
    QCOMPARE(p.w.league.LeagueName, std::string("F2"));
    QCOMPARE(p.w.league.LeagueMode, kTrue);
    for (const std::string& m : p.prompt.Messages()) QVERIFY2(m.find("No league name") == std::string::npos, m.c_str());
  }
};

QTEST_MAIN(NewSimulationTest)
#include "new_simulation_test.moc"
