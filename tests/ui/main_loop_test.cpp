// The field window's main loop on small worlds: pausing, restart requests, drawing cadence,
// graph feeding and commands queued during a cycle.
#include <QtTest>
#include <vector>

#include "model/world.h"
#include "ui/inspect/console_window.h"
#include "ui/inspect/robot_windows.h"
#include "ui/main/field_window.h"

using model::kFalse;
using model::kTrue;

namespace {

// A host that lets a test act inside the engine's yields.
class ObservedHost : public ui::Host {
 public:
  explicit ObservedHost(model::World& w) : ui::Host(w, nullptr) { w.hooks = this; }
  std::function<void()> inYield;
  void Yield() override {
    if (inYield) inYield();
    ui::Host::Yield();
  }
};

// A field window that records what the loop asks of the graph windows.
class ObservedForm : public ui::Form1 {
 public:
  ObservedForm(model::World& w, ObservedHost& host) : ui::Form1(w, nullptr, host) {}
  int16_t openGraph = 0;
  std::vector<int32_t> fedAt;
  void FeedGraphsAtInterval() override {
    if (openGraph != 0) fedAt.push_back(world().SimOpts.TotalCycles);
  }
};

struct LoopScene {
  model::World w;
  ObservedHost host{w};
  ObservedForm f{w, host};
  LoopScene() {
    w.SimOpts.FieldWidth = 1600;
    w.SimOpts.FieldHeight = 1200;
    w.SimOpts.ChartInterval = 200;
    w.SimOpts.MaxVel = 40;
    w.Active = kTrue;
    f.renderer.Resize(80, 60);
    w.ScaleWidth = 1600;
    w.ScaleHeight = 1200;
    w.visiblew = 1600;
    w.visibleh = 1200;
  }
  // Runs the loop until `cycles` cycles ran (or `passes` passes when paused).
  void RunCycles(long long cycles) {
    f.afterPass = [this, cycles] {
      if (f.cyclesRun() >= cycles) f.RequestQuit();
    };
    f.MainLoop();
  }
  void AddRobot(int16_t n, int32_t age) {
    model::Robot& r = w.RobotArray[n];
    r.exist = kTrue;
    r.age = age;
    r.body = 1000;
    r.nrg = 1000;
    r.radius = 60;
    r.pos = model::Vector{100.0f + n, 100.0f, 0};
    if (n > w.HighestRobotSlot) w.HighestRobotSlot = n;
  }
  int LiveRobots() {
    int n = 0;
    for (int i = 1; i <= w.HighestRobotSlot; ++i) n += w.RobotArray[i].exist != kFalse ? 1 : 0;
    return n;
  }
};

}  // namespace

class MainLoopTest : public QObject {
  Q_OBJECT
 private slots:
  void pausedLoopRunsNoCycles() {
    LoopScene s;
    s.w.Active = kFalse;
    int passes = 0;
    QTimer tick;
    tick.start(1);  // keeps the paused loop's wait short
    s.f.afterPass = [&] {
      if (++passes == 5) s.f.RequestQuit();
    };
    const int32_t before = s.w.SimOpts.TotalCycles;
    s.f.MainLoop();
    QCOMPARE(passes, 5);
    QCOMPARE(s.f.cyclesRun(), 0LL);
    QCOMPARE(s.w.SimOpts.TotalCycles, before);
    QCOMPARE(s.f.framesDrawn(), 0LL);
  }

  void restartRequestEndsTheLoopUndrawn() {
    LoopScene s;
    s.w.restarts.RestartWhenDead = kTrue;  // an empty field asks for a restart at once
    s.f.openGraph = 1;
    s.w.SimOpts.ChartInterval = 1;
    s.f.afterPass = [&] { s.f.RequestQuit(); };
    s.f.MainLoop();
    QCOMPARE(s.f.cyclesRun(), 1LL);
    QCOMPARE(s.w.restarts.RestartRequest, kTrue);
    QCOMPARE(s.f.framesDrawn(), 0LL);
    QVERIFY(s.f.fedAt.empty());
    QVERIFY(!s.f.loopRunning());
  }

  void drawingCadence() {
    struct Case {
      bool oneonten;
      bool visualize;
      long long frames;
    };
    const Case cases[] = {{false, true, 25}, {true, true, 2}, {false, false, 0}};
    for (const Case& c : cases) {
      LoopScene s;
      s.f.switches().oneonten = c.oneonten;
      s.w.visualize = model::ToBool16(c.visualize);
      s.RunCycles(25);
      QCOMPARE(s.f.cyclesRun(), 25LL);
      QCOMPARE(s.f.framesDrawn(), c.frames);
    }
  }

  void graphsFedAtTheChartInterval() {
    LoopScene s;
    s.f.openGraph = 3;
    s.w.SimOpts.ChartInterval = 5;
    s.RunCycles(12);
    QCOMPARE(s.f.fedAt, (std::vector<int32_t>{5, 10}));
    // A chart interval of 0 feeds nothing and does not fail.
    LoopScene z;
    z.f.openGraph = 3;
    z.w.SimOpts.ChartInterval = 0;
    z.RunCycles(3);
    QCOMPARE(z.f.cyclesRun(), 3LL);
    QVERIFY(z.f.fedAt.empty());
    // League mode starts the counter at -1: cycle 0 is fed too.
    LoopScene l;
    l.f.openGraph = 2;
    l.w.SimOpts.ChartInterval = 200;
    l.w.SimOpts.TotalCycles = -1;
    l.RunCycles(1);
    QCOMPARE(l.f.fedAt, (std::vector<int32_t>{0}));
  }

  void worldCommandsWaitForTheEndOfTheCycle() {
    LoopScene s;
    int32_t ranAt = -100;
    bool queued = false;
    s.host.inYield = [&] {
      if (!queued && s.w.SimOpts.TotalCycles == 2) {
        queued = true;
        s.f.RunBetweenCycles([&] { ranAt = s.w.SimOpts.TotalCycles; });
        QCOMPARE(ranAt, -100);  // not yet: the cycle is still running
      }
    };
    s.RunCycles(4);
    QVERIFY(queued);
    QCOMPARE(ranAt, 2);
    // Without a running loop a command runs at once.
    bool now = false;
    s.f.RunBetweenCycles([&] { now = true; });
    QVERIFY(now);
  }

  // A console's "cycle" typed while the main loop's cycle yields is neither refused nor run
  // inside that cycle: it runs between two cycles, right after the one under way.
  void consoleCyclesTypedInsideTheMainCycleRunAtItsEnd() {
    LoopScene s;
    s.AddRobot(1, 0);
    s.w.SelectedRobot = 1;
    ui::ConsoleWindows& consoles = s.host.robotWindows().consoles();
    consoles.openconsole();
    const model::ConsoleId id = s.w.RobotArray[1].console;
    QVERIFY(id != 0);
    bool typed = false;
    int32_t inside = -1;
    s.host.inYield = [&] {
      if (typed || s.w.SimOpts.TotalCycles != 2 || !s.f.cycleRunning()) return;
      typed = true;
      consoles.model().Find(id)->commandLine = "cycle 1";
      consoles.EnterLine(id);
      inside = s.w.SimOpts.TotalCycles;
    };
    std::vector<int32_t> afterPasses;
    s.f.afterPass = [&] {
      afterPasses.push_back(s.w.SimOpts.TotalCycles);
      if (s.f.cyclesRun() >= 4) s.f.RequestQuit();
    };
    s.f.MainLoop();
    QVERIFY(typed);
    QCOMPARE(inside, 2);  // nothing ran inside the main loop's cycle
    // The console's cycle ran before the main loop's third: 1, 2, (console) 3, then 4 and 5.
    QCOMPARE(afterPasses, (std::vector<int32_t>{1, 2, 4, 5}));
    QVERIFY(!QString::fromStdString(consoles.model().Find(id)->output).contains("already"));
    QCOMPARE(s.w.inspection.ConsoleTrace, kFalse);
  }

  void ignoredErrorsSkipTheFailingStep() {
    LoopScene s;
    s.f.switches().ignoreerror = true;
    s.f.switches().failAtCycle = 2;
    s.RunCycles(5);
    QCOMPARE(s.f.cyclesRun(), 5LL);
    QCOMPARE(s.f.exitCode(), 0);
    // The failing step was the cycle; the pass went on and drew.
    QCOMPARE(s.f.framesDrawn(), 5LL);
  }
};

QTEST_MAIN(MainLoopTest)
#include "main_loop_test.moc"
