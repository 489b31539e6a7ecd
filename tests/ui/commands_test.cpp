// The main window's menu and toolbar commands on a small running world: the switches and the
// pressed state of their buttons, play, stop and pause, the robot and object commands, the
// E-grid entries, the sun button, the graph menu, the internet switch, the busy pointer, the
// status bar and the timers, stealth mode and the background picture.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <sys/stat.h>
#include <memory>
#include <set>

#include "engine/obstacles.h"
#include "model/numeric.h"
#include "model/settings.h"
#include "model/world.h"
#include "platform/prompt.h"
#include "storage/sim_file.h"
#include "tests/ui/program_fixture.h"
#include "ui/inspect/getting_started_window.h"
#include "ui/main/main_window.h"

using model::kFalse;
using model::kTrue;
using vztest::Stored;

namespace {

// The program in a temporary program folder, started on a small simulation (or, with no file,
// on a first start's empty field) and stopped after one cycle; commands then run at once.
struct Program {
  QTemporaryDir dir;
  platform::ScriptedPrompt prompt;
  std::unique_ptr<ui::MDIForm1> w;

  // `keepRunning` decides after each pass whether the loop goes on (default: one cycle).
  explicit Program(bool withSimulation = true, std::function<bool(Program&)> keepRunning = nullptr) {
    QDir(dir.path()).mkpath("settings");
    QDir(dir.path()).mkpath("saves");
    if (withSimulation) vztest::WriteSimulation(dir.filePath("saves/start.sim"));
    w = std::make_unique<ui::MDIForm1>();
    w->SetProgramFolder(Stored(dir.path()));
    w->world().prompt = &prompt;
    field().afterPass = [this, keepRunning] {
      const bool more = keepRunning ? keepRunning(*this) : field().cyclesRun() < 1;
      if (!more) field().RequestQuit();
    };
    w->MDIForm_Load(withSimulation ? "start.sim" : "");
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<ui::InfoForm*>(top) != nullptr) top->close();
    // What the start-up of a one-cycle run showed (the missing "lastexit.set") is not looked at.
    if (!keepRunning) prompt.shown.clear();
  }
  QString Path(const QString& rel) const { return dir.filePath(rel); }
  model::World& world() { return w->world(); }
  ui::Form1& field() { return *w->form1(); }
  ui::MainToolbar& toolbar() { return w->toolbar(); }
  ui::MainMenus& menus() { return w->menus(); }
  void Press(const QString& key) { toolbar().button(key)->trigger(); }
  void Choose(const QString& control) { menus().action(control)->trigger(); }
  int16_t FirstRobot() {
    for (int16_t n = 1; n <= world().HighestRobotSlot; ++n)
      if (world().RobotArray[n].exist != kFalse) return n;
    return 0;
  }
};

QImage Picture(QColor colour) {
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

}  // namespace

class CommandsTest : public QObject {
  Q_OBJECT
 private slots:
  void switchesAndTheirButtons() {
    Program p;
    ui::MDIForm1& w = *p.w;
    ui::RenderSwitches& sw = p.field().renderer.sw;
    struct Case {
      const char* key;
      std::function<bool()> on;  // the switch the button shows
    };
    const Case cases[] = {
        {"limit", [&] { return w.switches.limitgraphics; }},
        {"Ignore", [&] { return w.switches.ignoreerror; }},
        {"Flickermode", [&] { return sw.Flickermode; }},
        {"fast", [&] { return w.switches.oneonten; }},
        {"nopoff", [&] { return p.world().nopoff != kFalse; }},
        {"insert", [&] { return w.insrob; }},
        {"noskin", [&] { return !sw.dispskin; }},
        {"Novideo", [&] { return p.world().visualize == kFalse; }},
    };
    for (const Case& c : cases) {
      QVERIFY2(!c.on() && !p.toolbar().Pressed(c.key), c.key);
      p.Press(c.key);
      QVERIFY2(c.on() && p.toolbar().Pressed(c.key), c.key);
      p.Press(c.key);
      QVERIFY2(!c.on() && !p.toolbar().Pressed(c.key), c.key);
    }
    // Side effects: the cross-hair of insertion mode, the notice of drawing switched off.
    p.Press("insert");
    QCOMPARE(p.field().cursor().shape(), Qt::CrossCursor);
    p.Press("insert");
    QCOMPARE(p.field().cursor().shape(), Qt::ArrowCursor);
    QLabel* notice = p.field().findChild<QLabel*>("Label1");
    QVERIFY(notice != nullptr);
    p.Press("Novideo");
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QString("Video output disabled. Click on the toggle video button to restore."));
    p.Press("Novideo");
    QVERIFY(!notice->isVisible());
    // SmileyMode has no pressed state.
    p.Press("smileymode");
    QVERIFY(sw.Smileys);
    QVERIFY(!p.toolbar().Pressed("smileymode"));
  }

  void playStopAndPause() {
    Program p;
    ui::FieldTimers& timers = p.field().timers;
    const int16_t n = p.FirstRobot();
    p.world().RobotArray[n].highlight = kTrue;
    p.world().inspection.ConsoleTrace = kTrue;
    p.Press("stop");
    QCOMPARE(p.world().Active, kFalse);
    QVERIFY(!timers.SecTimerEnabled());
    QVERIFY(timers.Timer2Enabled());  // the autosaves go on while paused
    QCOMPARE(p.world().inspection.ConsoleTrace, kFalse);
    p.world().inspection.ConsoleTrace = kTrue;
    p.Press("play");
    QCOMPARE(p.world().Active, kTrue);
    QVERIFY(timers.SecTimerEnabled());
    QCOMPARE(p.world().inspection.ConsoleTrace, kFalse);
    QCOMPARE(p.world().RobotArray[n].highlight, kFalse);
    // "Pause simulation" inverts each of the two on its own.
    timers.SetSecTimerEnabled(false);
    p.Choose("pause");
    QCOMPARE(p.world().Active, kFalse);
    QVERIFY(timers.SecTimerEnabled());
    p.Choose("pause");
    QCOMPARE(p.world().Active, kTrue);
    QVERIFY(!timers.SecTimerEnabled());
    // The single cycle runs one cycle with the console trace off.
    const int32_t cycles = p.world().SimOpts.TotalCycles;
    p.world().inspection.ConsoleTrace = kTrue;
    p.Press("cycle");
    QCOMPARE(p.world().SimOpts.TotalCycles, cycles + 1);
    QCOMPARE(p.world().inspection.ConsoleTrace, kFalse);
  }

  void viewEntriesShowTheirSwitches() {
    Program p;
    ui::RenderSwitches& sw = p.field().renderer.sw;
    const std::pair<const char*, bool ui::RenderSwitches::*> entries[] = {
        {"ShowVisionGrid", &ui::RenderSwitches::showVisionGridToggle},
        {"DisplayShotImpacts", &ui::RenderSwitches::displayShotImpactsToggle},
        {"DisplayMovementVectors", &ui::RenderSwitches::displayMovementVectorsToggle},
        {"DisplayResourceGuages", &ui::RenderSwitches::displayResourceGuagesToggle}};
    for (const auto& [control, toggle] : entries) {
      QVERIFY(p.menus().Checked(control));
      QVERIFY(sw.*toggle);
      p.Choose(control);
      QVERIFY(!p.menus().Checked(control));
      QVERIFY(!(sw.*toggle));
      p.Choose(control);
      QVERIFY(sw.*toggle);
    }
  }

  void robotCommands() {
    Program p;
    // A start clears the selection and disables the robot commands.
    for (const QString& c : ui::MainMenus::RobotCommands()) QVERIFY2(!p.menus().action(c)->isEnabled(), qPrintable(c));
    p.w->EnableRobotsMenu();
    for (const QString& c : ui::MainMenus::RobotCommands()) QVERIFY2(p.menus().action(c)->isEnabled(), qPrintable(c));
    // "Change color" closed without "Use This Color" leaves the colour.
    const int16_t n = p.FirstRobot();
    p.world().SelectedRobot = n;
    const int32_t colour = p.world().RobotArray[n].color;
    QTimer::singleShot(0, [] {
      if (QWidget* picker = QApplication::activeModalWidget()) picker->close();
    });
    p.w->changerobcol();
    QCOMPARE(p.world().RobotArray[n].color, colour);
    // "Find best" selects the lineage's best robot without enabling the robot commands.
    p.w->DisableRobotsMenu();
    p.world().SelectedRobot = 0;
    p.Choose("fittest");
    QVERIFY(p.world().SelectedRobot > 0);
    QVERIFY(!p.menus().action("ucci")->isEnabled());
    p.world().SelectedRobot = n;
    p.w->EnableRobotsMenu();
    // Killing the selected robot loses the selection, so the commands are disabled again.
    p.Choose("ucci");
    QCOMPARE(p.world().RobotArray[n].exist, kFalse);
    QVERIFY(!p.menus().action("ucci")->isEnabled());
    // With no robot selected a robot command does nothing.
    p.world().SelectedRobot = 0;
    const int16_t highest = p.world().HighestRobotSlot;
    const int16_t alive = p.FirstRobot();
    p.w->MenuCommand("killorg");
    QCOMPARE(p.world().HighestRobotSlot, highest);
    QCOMPARE(p.world().RobotArray[alive].exist, kTrue);
  }

  void everyEntryIsThereToChoose() {
    Program p;
    // After a start no robot and no shape is picked; "Ad Hoc Mode" offers no command.
    QStringList off = ui::MainMenus::RobotCommands();
    off << "DeleteShape" << "AdHocInternet";
    int entries = 0;
    for (QAction* a : p.w->menuBar()->findChildren<QAction*>()) {
      if (a->objectName().isEmpty() || !a->isVisible()) continue;
      ++entries;
      QVERIFY2(a->isEnabled() != off.contains(a->objectName()), qPrintable(a->objectName()));
    }
    QCOMPARE(entries, 59);
    for (const QString& key : ui::MainToolbar::Positions())
      if (QAction* a = p.toolbar().button(key)) QVERIFY2(a->isEnabled(), qPrintable(key));
    for (QWidget* control : std::initializer_list<QWidget*>{p.toolbar().SunButton, p.toolbar().F1InternetButton,
                                                            p.toolbar().ZoomLock, p.toolbar().czin, p.toolbar().czo})
      QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
  }

  void internetModeFromTheToolbarAndTheMenu() {
    Program p;
    model::World& w = p.world();
    const QString caption = p.w->windowTitle();
    p.toolbar().F1InternetButton->click();
    QCOMPARE(w.internet.InternetMode, kTrue);
    QVERIFY(p.menus().Checked("F1Internet"));
    QVERIFY(p.w->windowTitle().endsWith("    Internet Mode"));
    for (const char* k : {"internetpopulation", "internetsimpopulations"}) QVERIFY(p.toolbar().graphEntry(k)->isEnabled());
    QCOMPARE(w.TeleporterCount, int16_t{1});
    // The menu entry switches it off again: its check mark decides the direction.
    p.Choose("F1Internet");
    QCOMPARE(w.internet.InternetMode, kFalse);
    QVERIFY(!p.menus().Checked("F1Internet"));
    QCOMPARE(p.w->windowTitle(), caption);
    for (const char* k : {"internetpopulation", "internetsimpopulations"}) QVERIFY(!p.toolbar().graphEntry(k)->isEnabled());
    QCOMPARE(w.TeleporterCount, int16_t{0});
    // The button shows the state the menu entry left, so its next click switches the mode on.
    QVERIFY(!p.toolbar().F1InternetButton->isChecked());
    p.toolbar().F1InternetButton->click();
    QCOMPARE(w.internet.InternetMode, kTrue);
    p.Choose("F1Internet");
    p.Choose("F1Internet");
    QCOMPARE(w.internet.InternetMode, kTrue);
    QVERIFY(p.toolbar().F1InternetButton->isChecked());
  }

  void hourglassWhileFilesAreWorkedOn() {
    Program p;
    ui::Host& host = p.w->host();
    host.SetBusyPointer(true);
    host.SetBusyPointer(true);  // a file read inside another file's work
    host.SetBusyPointer(false);
    QCOMPARE(p.field().cursor().shape(), Qt::WaitCursor);
    host.SetBusyPointer(false);
    QCOMPARE(p.field().cursor().shape(), Qt::ArrowCursor);
    // Insertion mode gets its cross-hair back.
    p.Press("insert");
    host.SetBusyPointer(true);
    host.SetBusyPointer(false);
    QCOMPARE(p.field().cursor().shape(), Qt::CrossCursor);
  }

  void shortcutsAreUniqueAndButtonsReadable() {
    Program p;
    std::set<QString> seen;
    for (QAction* a : p.w->menuBar()->findChildren<QAction*>()) {
      if (a->shortcut().isEmpty()) continue;
      const QString key = a->shortcut().toString();
      QVERIFY2(seen.insert(key).second, qPrintable(key + " twice"));
    }
    QCOMPARE(seen.size(), size_t{30});
    // Every button has a picture at the toolbar's size and a tooltip.
    const QSize size = p.toolbar().bar().iconSize();
    for (const QString& key : ui::MainToolbar::Positions()) {
      QAction* a = p.toolbar().button(key);
      if (key.isEmpty() || key == "Combo1") continue;
      QVERIFY2(a != nullptr, qPrintable(key));
      QVERIFY2(!a->icon().pixmap(size).isNull(), qPrintable(key));
      QVERIFY2(!a->toolTip().isEmpty(), qPrintable(key));
    }
    QCOMPARE(ui::MainToolbar::Positions().size(), 25);
  }

  void objectsAndShapes() {
    Program p;
    model::World& w = p.world();
    engine::DeleteAllObstacles(w);
    p.Choose("AddTenObstacles");
    QCOMPARE(w.ObstacleCount, 10);
    // "Delete Shape" starts disabled; with no shape selected it does nothing.
    QVERIFY(!p.menus().action("DeleteShape")->isEnabled());
    p.w->MenuCommand("DeleteShape");
    QCOMPARE(w.ObstacleCount, 10);
    w.SelectedObstacle = 3;
    p.w->SetDeleteShapeEnabled(true);
    p.Choose("DeleteShape");
    QCOMPARE(w.ObstacleCount, 9);
    QCOMPARE(w.SelectedObstacle, 0);
    QVERIFY(!p.menus().action("DeleteShape")->isEnabled());
    p.Choose("DeleteAllShapes");
    QCOMPARE(w.ObstacleCount, 0);
    // Object switches go into both settings records.
    p.Choose("DisableTies");
    QCOMPARE(w.SimOpts.DisableTies, kTrue);
    QCOMPARE(w.TmpOtps.DisableTies, kTrue);
    // Teleporter highlighting: checked at start.
    QVERIFY(p.menus().Checked("HighLightTeleportersMenu"));
    p.Choose("HighLightTeleportersMenu");
    QCOMPARE(w.TeleporterArray[4].highlight, kFalse);
  }

  void pausedFieldShowsWhatCommandsChange() {
    Program p;
    model::World& w = p.world();
    engine::DeleteAllObstacles(w);
    p.Press("stop");
    p.field().Redraw();
    const QImage empty = p.field().renderer.image();
    p.Choose("AddTenObstacles");
    const QImage shapes = p.field().renderer.image();
    QVERIFY(shapes != empty);
    p.Choose("DeleteAllShapes");
    QVERIFY(p.field().renderer.image() != shapes);
  }

  void environmentGridEntries() {
    Program p;
    model::World& w = p.world();
    QVERIFY(!p.menus().Checked("EGridEnabled"));
    QVERIFY(!p.menus().menu("GridSize")->isEnabled());
    // Enabling with a stored size of 7000 checks Medium and makes it 5000.
    w.SimOpts.EGridSize = 7000;
    p.Choose("EGridEnabled");
    QCOMPARE(w.SimOpts.EGridEnabled, kTrue);
    QVERIFY(p.menus().menu("GridSize")->isEnabled());
    QVERIFY(p.menus().Checked("EGridMedium"));
    QCOMPARE(w.SimOpts.EGridSize, int16_t{5000});
    p.Choose("EGridSmall");
    QCOMPARE(w.SimOpts.EGridSize, int16_t{2500});
    QVERIFY(p.menus().Checked("EGridSmall"));
    QVERIFY(!p.menus().Checked("EGridMedium"));
    QVERIFY(!p.menus().Checked("EGridLarge"));
    p.Choose("EGridEnabled");
    QCOMPARE(w.SimOpts.EGridEnabled, kFalse);
    QVERIFY(!p.menus().menu("GridSize")->isEnabled());
  }

  void sunButton() {
    Program p;
    model::World& w = p.world();
    QToolButton* sun = p.toolbar().SunButton;
    w.SunButtonPressed = kFalse;
    p.w->SyncSunButton();
    w.SimOpts.Daytime = kTrue;
    sun->click();  // pressed: night
    QCOMPARE(w.SimOpts.Daytime, kFalse);
    QCOMPARE(w.SunButtonPressed, kTrue);
    // The vegetable feeding sets the button's state; the button follows it.
    w.SunButtonPressed = kFalse;
    p.w->SyncSunButton();
    QVERIFY(!sun->isChecked());
  }

  void graphMenu() {
    Program p;
    for (const char* k : {"internetpopulation", "internetsimpopulations"})
      QVERIFY(!p.toolbar().graphEntry(k)->isEnabled());
    p.toolbar().graphEntry("avgmutlen")->trigger();
    QVERIFY(p.w->host().graphWindows().GraphFilled(8));
    p.prompt.answers = {platform::Answer::Cancel};
    p.toolbar().graphEntry("resgraph")->trigger();
    QCOMPARE(p.prompt.shown.size(), size_t{1});
    QCOMPARE(p.prompt.shown[0].text, std::string("Are you sure you want to reset graphs?"));
  }

  void statusBarAndTheOneSecondTick() {
    Program p;
    model::World& w = p.world();
    const int32_t ran = w.SimOpts.TimeRunning;
    w.LastTotalRobots = 12;  // the count of the robot update before the last
    p.field().timers.SecTimer_Timer();
    QCOMPARE(w.SimOpts.TimeRunning, ran + 1);
    QLabel* first = p.w->statusPanels().panel(0);
    QVERIFY2(first->text().startsWith("Cycles/sec."), qPrintable(first->text()));
    QCOMPARE(p.w->statusPanels().panel(1)->text(), QString("Tot  12 "));
    // With no robot counted the panels keep their texts.
    const QString cycles = p.w->statusPanels().panel(5)->text();
    w.LastTotalRobots = 0;
    w.SimOpts.TotalCycles += 100;
    p.field().timers.SecTimer_Timer();
    QCOMPARE(p.w->statusPanels().panel(5)->text(), cycles);
    QCOMPARE(p.w->statusPanels().panel(9)->toolTip(), QString("The number of shots in the sim this cycle"));
  }

  void panelsShowWhereAPauseStoppedAndEachSingleCycle() {
    // The one-second tick would show them up to a second late; a pause and a single cycle
    // show them at once.
    Program p(true, [](Program& q) {
      if (q.world().Active == kFalse) return false;  // paused: the test looks
      if (q.field().cyclesRun() == 5) q.Press("stop");  // runs at the next pass
      return true;
    });
    QCOMPARE(p.world().Active, kFalse);
    auto cycles = [&p] { return p.w->statusPanels().panel(5)->text(); };
    auto expected = [&p] {
      return QString::fromStdString("Cycles" + model::NumberForm(p.world().SimOpts.TotalCycles) + " ");
    };
    QCOMPARE(cycles(), expected());
    p.Press("cycle");
    QCOMPARE(cycles(), expected());
    p.Press("cycle");
    QCOMPARE(cycles(), expected());
  }

  void startNewWhilePausedShowsTheNewWorldAtOnce() {
    Program p;
    model::World& w = p.world();
    p.Press("stop");
    for (int n = 1; n <= w.HighestRobotSlot; ++n) w.RobotArray[n].exist = kFalse;  // the old world: none
    p.field().Redraw();
    const QImage old = p.field().renderer.image();
    const long long frames = p.field().framesDrawn();
    w.SimOpts.TotalCycles = -1;  // as "Start new" sets it
    p.field().StartSimul();
    QCOMPARE(w.Active, kFalse);
    QVERIFY(p.field().framesDrawn() > frames);
    QVERIFY(p.field().renderer.image() != old);
    int placed = 0, vegs = 0;
    for (int n = 1; n <= w.HighestRobotSlot; ++n) {
      placed += w.RobotArray[n].exist != kFalse ? 1 : 0;
      vegs += w.RobotArray[n].exist != kFalse && w.RobotArray[n].veg != kFalse ? 1 : 0;
    }
    QVERIFY(placed > 0 && vegs > 0);
    // The counters are those of the new world, not of the last cycle of the old one.
    QCOMPARE(p.w->statusPanels().panel(1)->text(), QString::fromStdString("Tot " + model::NumberForm(placed) + " "));
    QCOMPARE(p.w->statusPanels().panel(3)->text(), QString::fromStdString("Vegs " + model::NumberForm(vegs) + " "));
    QCOMPARE(p.w->statusPanels().panel(5)->text(), QString("Cycles-1 "));
  }

  void shotsAndTiesEntriesFollowTheSettingsAtStartAndLoad() {
    struct Case {
      bool dontDecay, disableTies;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}, Case{false, false}}) {
      Program p;
      model::World& w = p.world();
      // A new start from the live settings.
      p.menus().SetChecked("DontDecayNrgShots", !c.dontDecay);
      p.menus().SetChecked("DisableTies", !c.disableTies);
      w.SimOpts.DontDecayNrgShots = model::ToBool16(c.dontDecay);
      w.SimOpts.DisableTies = model::ToBool16(c.disableTies);
      p.field().StartSimul();
      QCOMPARE(p.menus().Checked("DontDecayNrgShots"), c.dontDecay);
      QCOMPARE(p.menus().Checked("DisableTies"), c.disableTies);
      // A load of a simulation saved with them.
      storage::SaveSimulation(w, Stored(p.Path("saves/marks.sim")));
      p.menus().SetChecked("DontDecayNrgShots", !c.dontDecay);
      p.menus().SetChecked("DisableTies", !c.disableTies);
      QVERIFY(p.w->OpenSimulation(Stored(p.Path("saves/marks.sim"))));
      QCOMPARE(p.menus().Checked("DontDecayNrgShots"), c.dontDecay);
      QCOMPARE(p.menus().Checked("DisableTies"), c.disableTies);
    }
  }

  void energyAllotmentQuestionComesLastInTheStart() {
    // Asked after the timers, the first drawing and the menus, with the new world on screen.
    struct Watching : platform::ScriptedPrompt {
      std::function<void()> onQuestion;
      platform::Answer Question(const std::string& text, platform::Buttons buttons, const std::string& title,
                                platform::Icon icon) override {
        if (onQuestion) onQuestion();
        return ScriptedPrompt::Question(text, buttons, title, icon);
      }
    };
    Program p;
    Watching watching;
    p.world().prompt = &watching;
    model::World& w = p.world();
    w.SimOpts.VegNrg = 6000;
    for (bool paused : {false, true}) {
      w.Active = model::ToBool16(!paused);
      p.field().timers.SetSecTimerEnabled(false);
      const long long frames = p.field().framesDrawn();
      bool secTimer = false;
      long long framesAtQuestion = -1;
      watching.onQuestion = [&] {
        secTimer = p.field().timers.SecTimerEnabled();
        framesAtQuestion = p.field().framesDrawn();
      };
      watching.answers = {platform::Answer::No};
      p.field().StartSimul();
      QCOMPARE(watching.shown.back().title, std::string("Energy allotment suspicously high."));
      QCOMPARE(secTimer, !paused);
      if (paused) QVERIFY(framesAtQuestion > frames);  // drawn whole while paused
    }
  }

  void failedAutosaveIsShownAndTheNextOneWritten() {
    Program p;
    model::World& w = p.world();
    w.SimOpts.AutoSimMinutes = 1;
    w.SimOpts.AutoSimPath = "run";
    w.SimOpts.AutoRobMinutes = 1;
    w.SimOpts.AutoRobPath = "best";
    QLabel* note = p.w->statusPanels().note();
    // No "autosave" folder: both fail in the same minute, and both are told, with their reasons,
    // in one message; the note beside the panels keeps them, and the panels stay in view.
    p.field().timers.Timer2_Timer();
    QCOMPARE(p.prompt.Messages().size(), size_t{1});
    const QString message = QString::fromStdString(p.prompt.Messages()[0]);
    QVERIFY2(message.startsWith("Autosave failed: run1.sim: Path not found: ") &&
                 message.contains("\r\nAutosave failed: best1.gnm: Path not found: "),
             qPrintable(message));
    QCOMPARE(p.prompt.shown.back().title, std::string("Autosave failed"));
    QVERIFY(!note->isHidden());
    QCOMPARE(note->text(), QString("Autosave failed: run1.sim, best1.gnm"));
    QVERIFY2(note->toolTip().startsWith("Autosave failed: run1.sim: Path not found: ") &&
                 note->toolTip().contains("\nAutosave failed: best1.gnm: Path not found: "),
             qPrintable(note->toolTip()));
    QVERIFY(p.w->statusBar()->currentMessage().isEmpty());
    QVERIFY(!p.w->statusPanels().panel(0)->isHidden());
    // The same failures again: no second message, the note stays.
    p.field().timers.Timer2_Timer();
    QCOMPARE(p.prompt.Messages().size(), size_t{1});
    QCOMPARE(note->text(), QString("Autosave failed: run2.sim, best2.gnm"));
    // Written again: the note goes.
    QDir(p.dir.path()).mkpath("autosave");
    p.field().timers.Timer2_Timer();
    QVERIFY(QFile::exists(p.Path("autosave/run3.sim")));
    QVERIFY(note->isHidden());
    QCOMPARE(p.prompt.Messages().size(), size_t{1});
  }

  void autosaveInsideACycleWaitsForItsEnd() {
    model::World w;
    struct YieldHost : ui::Host {
      using ui::Host::Host;
      std::function<void()> inYield;
      void Yield() override {
        if (inYield) inYield();
        ui::Host::Yield();
      }
    } host(w, nullptr);
    ui::Form1 f(w, nullptr, host);
    w.hooks = &host;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("autosave");
    w.MainDir = Stored(dir.path());
    f.Form_Load();
    QVERIFY(vztest::WriteSimulation(dir.filePath("start.sim")) >= 0);
    storage::LoadSimulation(w, Stored(dir.filePath("start.sim")));
    w.SimOpts.AutoSimMinutes = 1;
    int32_t tickedIn = 0;
    host.inYield = [&] {
      if (tickedIn == 0 && f.cyclesRun() == 1) {
        tickedIn = w.SimOpts.TotalCycles;
        f.timers.Timer2_Timer();
        QVERIFY(!QFile::exists(dir.filePath("autosave/1.sim")));
      }
    };
    f.afterPass = [&] {
      if (f.cyclesRun() >= 3) f.RequestQuit();
    };
    f.startloaded();
    model::World saved;
    storage::LoadSimulation(saved, Stored(dir.filePath("autosave/1.sim")));
    QCOMPARE(saved.SimOpts.TotalCycles, tickedIn);
  }

  void stealthModeNeedsANotificationArea() {
    Program p;
    QVERIFY(!ui::TrayIcon::Available());  // offscreen has none
    p.Press("Stealth");
    QCOMPARE(p.prompt.Messages().size(), size_t{1});
    QVERIFY(p.w->isVisible());
    QVERIFY(!p.w->stealthmode);
    QVERIFY(!p.w->t().added());
    // A press on the icon outside stealth mode changes nothing.
    p.w->t_MouseDown(1);
    QVERIFY(p.w->isVisible());
    QCOMPARE(p.w->t().Tooltip, QString("Vozizidur"));
  }

  void backgroundPictureBehindTheField() {
    Program p(false);  // an empty field
    ui::FieldRenderer& r = p.field().renderer;
    const QString red = p.Path("red.bmp");
    QVERIFY(Picture(Qt::red).save(red));
    p.prompt.files = {Stored(red)};
    p.w->LoadPiccy_Click();
    QCOMPARE(p.prompt.shown[0].title, std::string("Load a Background picture file"));
    QVERIFY(r.sw.PiccyMode && r.sw.Newpic);
    p.field().Redraw();
    QCOMPARE(r.image().pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(r.image().pixelColor(60, 50), ui::BgrColor(ui::kBackColor));  // unscaled: 40 x 30
    // A cancelled dialog reads the same picture again.
    p.prompt.files = {std::nullopt};
    p.w->LoadPiccy_Click();
    p.field().Redraw();
    QCOMPARE(r.image().pixelColor(5, 5), QColor(Qt::red));
    // Removed from a paused field, it goes at once.
    p.world().Active = kFalse;
    p.w->removepiccy_Click();
    QCOMPARE(r.image().pixelColor(5, 5), ui::BgrColor(ui::kBackColor));
    QVERIFY(p.prompt.Messages().empty());
  }

  void unreadablePictureLeavesTheLoopRunning() {
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.bmp");
    {
      QFile f(bad);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("not a picture");
    }
    // A pipe would hold a reader that opens it waiting for a writer, for good.
    const QString pipe = dir.filePath("pipe.bmp");
    QCOMPARE(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    const QString folder = dir.filePath("folder.bmp");
    QVERIFY(QDir(dir.path()).mkpath("folder.bmp"));
    for (const QString& file : {bad, pipe, folder}) {
      // The picture is chosen after the first cycle; the next redraw inside the loop reads it.
      bool chosen = false;
      Program p(true, [&](Program& q) {
        if (!chosen) {
          chosen = true;
          q.prompt.files = {Stored(file)};
          q.w->LoadPiccy_Click();
        }
        return q.field().cyclesRun() < 6;
      });
      QCOMPARE(p.field().cyclesRun(), 6LL);
      QCOMPARE(p.field().exitCode(), 0);
      int faults = 0;
      const std::string named = "The background picture " + file.toStdString() +
                                " cannot be read as a picture. The field is shown without it.";
      for (const std::string& m : p.prompt.Messages()) {
        QVERIFY2(m.rfind("Error.", 0) != 0, m.c_str());
        faults += m == named ? 1 : 0;
      }
      QVERIFY2(faults == 1, qPrintable(file));
      QVERIFY(!p.field().renderer.sw.PiccyMode);
      QVERIFY(p.field().renderer.sw.BackPic.isEmpty());
    }
  }
};

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
