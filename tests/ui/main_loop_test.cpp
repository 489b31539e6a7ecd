// The field window's main loop on small worlds: pausing, restart requests, drawing cadence,
// graph feeding and commands queued during a cycle.
#include <QtTest>
#include <algorithm>
#include <vector>

#include "engine/digest.h"
#include "model/world.h"
#include "ui/inspect/console_window.h"
#include "ui/inspect/robot_windows.h"
#include "tests/random_scene.h"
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
  // A random world of robots, ties and shots over the whole view.
  void Populate(uint64_t seed, int robots) {
    scene::Spec spec;
    spec.robots = robots;
    spec.width = 1600;
    spec.height = 1200;
    spec.ties = 40;
    spec.shots = 20;
    scene::Build(w, seed, spec);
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

  // What a frame does to the state later cycles read (one-shot tie flags cleared, last movement
  // commands clamped) happens after every cycle, though its pixels wait for the next repaint:
  // the world goes on exactly as with every frame drawn at once.
  void framesShownLaterChangeTheWorldAsFramesDrawnAtOnce() {
    LoopScene s;
    s.Populate(5, 150);
    model::World eager = s.w;
    ui::FieldRenderer now(eager);
    now.Resize(80, 60);
    now.scale = {0.0f, 0.0f, 1600.0f, 1200.0f};
    now.visiblew = 1600.0f;
    // Before every cycle: the scene's commands, long moves and flagged ties.
    const auto drive = [](model::World& w, scene::Rand& g) {
      scene::Drive(w, g);
      for (int n = 1; n <= w.HighestRobotSlot; n += 3) {
        model::Robot& r = w.RobotArray[n];
        if (r.exist == kFalse) continue;
        r.mem[1] = 1800;
        r.ties[1].memoryflag = kTrue;
        r.ties[1].shareflag = n % 2 == 0 ? kTrue : kFalse;
      }
    };
    scene::Rand lazyDraws(77), eagerDraws(77);
    drive(s.w, lazyDraws);
    s.f.afterPass = [&] {
      if (s.f.cyclesRun() >= 30) s.f.RequestQuit();
      else drive(s.w, lazyDraws);
    };
    s.f.MainLoop();
    for (int c = 0; c < 30; ++c) {
      drive(eager, eagerDraws);
      engine::SimCycle(eager);
      now.Redraw();
    }
    QCOMPARE(s.f.framesDrawn(), 30LL);
    QCOMPARE(engine::WorldDigest(s.w), engine::WorldDigest(eager));
    for (int n = 1; n <= s.w.HighestRobotSlot; ++n) QCOMPARE(s.w.RobotArray[n].lastUp, eager.RobotArray[n].lastUp);
    // And the picture, once looked at, is the last cycle's frame, skins included.
    now.Resize(s.f.renderer.imageSize().width(), s.f.renderer.imageSize().height());
    now.RasterFrame();
    QVERIFY(s.f.renderer.image() == now.image());
    for (int n = 1; n <= s.w.HighestRobotSlot; ++n)
      if (s.w.RobotArray[n].exist != kFalse) QCOMPARE(s.w.RobotArray[n].skinCache, eager.RobotArray[n].skinCache);
  }

  // While a cycle runs (in its yields) the world is half way through it: a repaint then shows
  // the last frame drawn, not one drawn from that world.
  void aRepaintDuringACycleShowsTheLastFrameDrawn() {
    for (const bool held : {true, false}) {
      LoopScene s;
      s.Populate(9, 300);  // more than 250 robots: the cycle yields
      QImage before;
      std::vector<QImage> during;
      s.f.afterPass = [&] {
        if (s.f.cyclesRun() == 3) {
          before = s.f.renderer.image().copy();
          s.f.Redraw();  // a frame due while the next cycle runs, as when it waits for the screen
        }
        if (s.f.cyclesRun() >= 4) s.f.RequestQuit();
      };
      int yields = 0;
      s.host.inYield = [&] {
        // From the third yield on, robots have moved since the last frame.
        if (s.f.cyclesRun() != 3 || ++yields < 3) return;
        QTimer::singleShot(0, [&] {
          if (!s.f.cycleRunning()) return;
          if (!held) {  // what it would show otherwise: a frame drawn from that world
            s.f.renderer.holdDueFrame = false;
            s.f.renderer.PrepareFrame();
          }
          during.push_back(s.f.renderer.image().copy());
        });
      };
      s.f.MainLoop();
      QVERIFY(!during.empty());
      if (held) {
        for (const QImage& shown : during) QVERIFY(shown == before);
      } else {
        QVERIFY(std::any_of(during.begin(), during.end(), [&](const QImage& i) { return i != before; }));
      }
    }
  }

  // A frame that waits for the screen is shown soon after, also when no cycle follows it.
  void aWaitingFrameIsShownWhenTheLoopStops() {
    LoopScene s;
    s.Populate(3, 80);
    s.f.resize(160, 120);
    s.f.show();
    s.RunCycles(20);
    QTRY_VERIFY_WITH_TIMEOUT(!s.f.renderer.frameDue(), 2000);
    model::World copy = s.w;
    ui::FieldRenderer now(copy);
    now.Resize(s.f.renderer.imageSize().width(), s.f.renderer.imageSize().height());
    now.scale = s.f.renderer.scale;
    now.visiblew = s.f.renderer.visiblew;
    now.RasterFrame();
    QVERIFY(s.f.renderer.shownImage() == now.image());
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
