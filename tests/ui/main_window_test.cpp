// The main window's start-up and shut-down in this process, in a temporary program folder: the
// last exit's settings and simulation, the command line, the first start, the close question,
// "Quit" asked twice, and a shut-down that comes inside a cycle.
#include <QtTest>
#include <memory>
#include <set>
#include <string>

#include "control/startup.h"
#include "engine/digest.h"
#include "model/settings.h"
#include "model/world.h"
#include "platform/prompt.h"
#include "sharing/transfers.h"
#include "storage/settings_file.h"
#include "storage/sim_file.h"
#include "tests/ui/program_fixture.h"
#include "ui/inspect/getting_started_window.h"
#include "ui/main/main_window.h"

using model::kFalse;
using model::kTrue;
using platform::Answer;
using vztest::Stored;

namespace {

constexpr const char* kNoLastExit =
    "Cannot find the settings file from your last exit.  \r\nUsing the internal default settings. \r\n\r\n"
    "If this is a new install, this is normal.";
constexpr const char* kNoSettingsFolder =
    "Cannot find the Settings Directory.  \r\nWould you like me to create one?   \r\n\r\n"
    "If this is a new install, choose OK.";

// The program in a temporary program folder, its questions answered from a script.
struct Program {
  QTemporaryDir dir;
  platform::ScriptedPrompt prompt;
  std::unique_ptr<ui::MDIForm1> w;

  explicit Program(bool settingsFolder = true) {
    if (settingsFolder) QDir(dir.path()).mkpath("settings");
    QDir(dir.path()).mkpath("saves");
    w = std::make_unique<ui::MDIForm1>();
    w->SetProgramFolder(Stored(dir.path()));
    w->world().prompt = &prompt;
  }
  QString Path(const QString& rel) const { return dir.filePath(rel); }
  model::World& world() { return w->world(); }
  ui::Form1& field() { return *w->form1(); }
  // Start-up with the command line `args`; the main loop stops after `cycles` cycles.
  void Start(const QString& args = QString(), long long cycles = 1) {
    field().afterPass = [this, cycles] {
      if (field().cyclesRun() >= cycles) field().RequestQuit();
    };
    w->MDIForm_Load(args);
  }
  int Count(platform::ScriptedPrompt::Shown::Kind kind, const std::string& text) const {
    int n = 0;
    for (const auto& s : prompt.shown) n += s.kind == kind && s.text == text ? 1 : 0;
    return n;
  }
  bool GettingStartedShown() const {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<ui::InfoForm*>(top) != nullptr && top->isVisible()) return true;
    return false;
  }
};

model::SimOptions Defaults() {
  model::SimOptions o;
  model::SetStartupDefaults(o);
  return o;
}

void CloseGettingStarted() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (qobject_cast<ui::InfoForm*>(top) != nullptr) top->close();
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using Kind = platform::ScriptedPrompt::Shown::Kind;

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void cleanup() { CloseGettingStarted(); }

  void firstStartInAFreshFolder() {
    // With the settings folder there, its missing "lastexit.set" is reported once; without it,
    // the folder is made on OK and nothing further is said (the reader reads nothing then).
    for (bool folder : {true, false}) {
      Program p(folder);
      if (!folder) p.prompt.answers = {Answer::OK};
      p.Start();
      QCOMPARE(p.w->exitZB, false);
      QCOMPARE(p.Count(Kind::Message, kNoLastExit), folder ? 1 : 0);
      QCOMPARE(p.Count(Kind::Question, kNoSettingsFolder), folder ? 0 : 1);
      QVERIFY(QDir(p.Path("settings")).exists());
      // The working settings hold the built-in defaults. (Fields the defaults do not set keep
      // what the options dialog's load took from the live settings, which the field window's
      // load had prepared: the mutation multiplier 1, for one.)
      model::SimOptions expected = p.world().TmpOtps;
      model::SetStartupDefaults(expected);
      QCOMPARE(storage::SettingsText(p.world().TmpOtps, {}), storage::SettingsText(expected, {}));
      QCOMPARE(p.world().TmpOtps.FieldWidth, Defaults().FieldWidth);
      QCOMPARE(p.world().TmpOtps.MaxPop, Defaults().MaxPop);
      // A new simulation started in internet mode, and the getting-started window shows.
      QVERIFY(p.GettingStartedShown());
      QCOMPARE(p.field().cyclesRun(), 1LL);
      QCOMPARE(p.world().internet.InternetMode, kTrue);
      QCOMPARE(p.w->windowTitle(), QString("VozizIdur 2.43r    Internet Mode"));
      CloseGettingStarted();
    }
  }

  void freshFoldersNameThemselvesApart() {
    // The default nickname names the population file on the sharing server: programs started
    // fresh must not share one. (Three starts: two alike by chance is 1 in 10000.)
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
      Program p;
      p.Start();
      const std::string& nick = p.world().internet.Nickname;
      QVERIFY2(nick.rfind("Newbie ", 0) == 0, nick.c_str());
      const int n = std::stoi(nick.substr(7));
      QVERIFY(n >= 1 && n <= 10000);
      names.insert(sharing::PopFileName(p.world()));
      CloseGettingStarted();
    }
    QVERIFY(names.size() > 1);
  }

  void settingsFolderRefusedEndsAndWritesNothing() {
    Program p(false);
    p.prompt.answers = {Answer::Cancel};
    p.Start();
    QVERIFY(p.w->exitZB);
    QCOMPARE(p.w->exitCode(), 1);
    QCOMPARE(p.prompt.Messages(), std::vector<std::string>{"Vozizidur cannot continue.  Program will exit."});
    QCOMPARE(p.field().cyclesRun(), 0LL);
    QVERIFY(!QDir(p.Path("settings")).exists());
    QVERIFY(!QFile::exists(p.Path("saves/lastexit.sim")));
    QVERIFY(!p.GettingStartedShown());
  }

  void whatStartUpOpens() {
    struct Case {
      const char* file;       // written under the program folder ("" none)
      bool empty;             // written with no bytes
      const char* args;       // the command line
      const char* titleEnd;   // what the caption ends with
      bool firstStart;
    };
    const Case cases[] = {
        {"saves/lastexit.sim", false, "", "/saves/lastexit.sim", false},
        {"saves/lastexit.sim", true, "", "VozizIdur 2.43r    Internet Mode", true},
        {"saves/start.sim", false, "start.sim", "/saves/start.sim", false},
        {"saves/start.sim", false, "\"start.sim\"", "/saves/start.sim", false},
    };
    for (const Case& c : cases) {
      Program p;
      if (c.empty) {
        QFile f(p.Path(c.file));
        QVERIFY(f.open(QIODevice::WriteOnly));
      } else {
        vztest::WriteSimulation(p.Path(c.file));
      }
      p.Start(c.args);
      QVERIFY2(p.w->windowTitle().endsWith(c.titleEnd), qPrintable(p.w->windowTitle()));
      QCOMPARE(p.GettingStartedShown(), c.firstStart);
      QCOMPARE(p.world().internet.InternetMode != kFalse, c.firstStart);
      QCOMPARE(p.field().cyclesRun(), 1LL);
      QCOMPARE(p.world().HighestRobotSlot > 0, !c.firstStart);
      CloseGettingStarted();
    }
  }

  void nextStartResumesTheWorldOfTheLastExit() {
    Program p;
    vztest::WriteSimulation(p.Path("saves/start.sim"));
    p.Start("start.sim", 3);
    p.prompt.answers = {Answer::Yes};
    p.w->close();
    QVERIFY(p.field().quitRequested());
    QVERIFY(QFile::exists(p.Path("settings/lastexit.set")));
    QCOMPARE(Bytes(p.Path("saves/lastexit.sim")), QByteArray::fromStdString(storage::SimulationBytes(p.world())));
    QVERIFY(QFile::copy(p.Path("saves/lastexit.sim"), p.Path("saves/copy.sim")));

    // The next start resumes it exactly as opening that file does.
    auto resumed = std::make_unique<ui::MDIForm1>();
    resumed->SetProgramFolder(Stored(p.dir.path()));
    platform::ScriptedPrompt quiet;
    resumed->world().prompt = &quiet;
    resumed->form1()->afterPass = [&] { resumed->form1()->RequestQuit(); };
    resumed->MDIForm_Load("");
    QVERIFY(resumed->windowTitle().endsWith("lastexit.sim"));
    QVERIFY(quiet.shown.empty());

    auto opened = std::make_unique<ui::MDIForm1>();
    opened->SetProgramFolder(Stored(p.dir.path()));
    opened->world().prompt = &quiet;
    opened->form1()->afterPass = [&] { opened->form1()->RequestQuit(); };
    opened->MDIForm_Load("copy.sim");
    QCOMPARE(engine::WorldDigest(resumed->world()), engine::WorldDigest(opened->world()));
    QCOMPARE(resumed->world().SimOpts.TotalCycles, p.world().SimOpts.TotalCycles + 1);
  }

  void closeQuestion() {
    Program p;
    vztest::WriteSimulation(p.Path("saves/start.sim"));
    p.Start("start.sim");
    p.prompt.answers = {Answer::No};
    QVERIFY(!p.w->close());
    QCOMPARE(p.prompt.shown.back().text, std::string("Are you sure you want to quit?"));
    QCOMPARE(p.prompt.shown.back().title, std::string("Warning!"));
    QCOMPARE(p.prompt.shown.back().icon, platform::Icon::Exclamation);
    QVERIFY(!QFile::exists(p.Path("saves/lastexit.sim")));
    QCOMPARE(p.w->exitCode(), 0);
    p.prompt.answers = {Answer::Yes};
    p.w->close();
    QVERIFY(QFile::exists(p.Path("saves/lastexit.sim")));
    QVERIFY(QFile::exists(p.Path("settings/lastexit.set")));
    QVERIFY(p.field().quitRequested());
  }

  void aCommandLineFileThatCannotBeOpenedLeavesTheLastExitsWorld() {
    // Nothing starts: the world of the last exit is not replaced by this run's empty one at
    // its end, through either way out; the settings are written all the same.
    for (bool quit : {false, true}) {
      Program p;
      vztest::WriteSimulation(p.Path("saves/lastexit.sim"));
      const QByteArray before = Bytes(p.Path("saves/lastexit.sim"));
      p.Start("mistyped.sim");
      QCOMPARE(p.field().cyclesRun(), 0LL);
      QVERIFY(!p.field().simulationStarted());
      QVERIFY(p.prompt.Messages().back().rfind("The simulation could not be loaded.  File not found: ", 0) == 0);
      p.prompt.answers = {Answer::Yes};
      if (quit) {
        p.w->quit_Click();
      } else {
        p.w->close();
      }
      QVERIFY(p.field().quitRequested());
      QCOMPARE(Bytes(p.Path("saves/lastexit.sim")), before);
      QVERIFY(QFile::exists(p.Path("settings/lastexit.set")));
    }
    // Once a simulation runs, the exit writes it.
    Program p;
    vztest::WriteSimulation(p.Path("saves/lastexit.sim"));
    const QByteArray before = Bytes(p.Path("saves/lastexit.sim"));
    p.Start("", 2);
    QVERIFY(p.field().simulationStarted());
    p.prompt.answers = {Answer::Yes};
    p.w->close();
    QVERIFY(Bytes(p.Path("saves/lastexit.sim")) != before);
  }

  void quitAsksTwice() {
    struct Case {
      std::deque<Answer> answers;
      int questions;
      bool saved;
      bool internetModeAfter;  // in internet mode before
    };
    // Yes at once ends without the internet clean-up; No then Yes cleans up first.
    const Case cases[] = {{{Answer::Yes}, 1, true, true},
                          {{Answer::No, Answer::No}, 2, false, true},
                          {{Answer::No, Answer::Yes}, 2, true, false}};
    for (const Case& c : cases) {
      Program p;
      vztest::WriteSimulation(p.Path("saves/start.sim"));
      p.Start("start.sim");
      p.world().internet.InternetMode = kTrue;
      p.prompt.shown.clear();
      p.prompt.answers = c.answers;
      p.w->quit_Click();
      QCOMPARE(static_cast<int>(p.prompt.shown.size()), c.questions);
      for (const auto& s : p.prompt.shown) {
        QCOMPARE(s.text, std::string("Are you sure you want to quit?"));
        QCOMPARE(s.icon, platform::Icon::Exclamation);
      }
      QCOMPARE(QFile::exists(p.Path("saves/lastexit.sim")), c.saved);
      QCOMPARE(p.world().internet.InternetMode != kFalse, c.internetModeAfter);
    }
  }

  void shutDownInsideACycleWaitsForItsEnd() {
    Program p;
    vztest::WriteSimulation(p.Path("saves/start.sim"));
    // A host that closes the window at the first yield of the third cycle.
    struct Probe : ui::Host {
      Probe(ui::MDIForm1& w) : ui::Host(w.world(), nullptr) {
        SetMainWindow(&w);
        SetField(w.form1());
      }
      std::function<void()> inYield;
      void Yield() override {
        if (inYield) inYield();
        ui::Host::Yield();
      }
    } probe(*p.w);
    int32_t closedIn = 0;
    p.field().afterPass = nullptr;
    p.world().internet.FtpWait = 30;
    probe.inYield = [&] {
      const int32_t cycle = p.world().SimOpts.TotalCycles;
      if (closedIn == 0 && p.field().cyclesRun() == 2) {
        closedIn = cycle;
        p.prompt.answers = {Answer::Yes};
        p.w->close();
        QCOMPARE(p.world().internet.FtpWait, int16_t{0});  // the cycle's waits end
        QVERIFY(!QFile::exists(p.Path("saves/lastexit.sim")));
      }
    };
    // The window's load points the world at its own host; the probe takes over afterwards.
    QTimer::singleShot(0, [&] { p.world().hooks = &probe; });
    p.field().afterPass = [&] {
      if (p.field().cyclesRun() >= 50) p.field().RequestQuit();
    };
    p.w->MDIForm_Load("start.sim");
    p.world().hooks = &p.w->host();
    QVERIFY(closedIn != 0);
    QCOMPARE(p.field().cyclesRun(), 3LL);
    model::World saved;
    storage::LoadSimulation(saved, Stored(p.Path("saves/lastexit.sim")));
    QCOMPARE(saved.SimOpts.TotalCycles, closedIn);
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
