#include "ui/main/field_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QResizeEvent>
#include <exception>
#include <filesystem>

#include "engine/cycle.h"
#include "engine/numeric.h"
#include "engine/obstacles.h"
#include "engine/random.h"
#include "engine/robot_table.h"
#include "engine/sim_control.h"
#include "sharing/contest.h"
#include "sharing/league.h"
#include "storage/sim_file.h"
#include "storage/paths.h"
#include "ui/main/main_window.h"
#include "ui/main/sprites.h"

namespace ui {

namespace {
// Default scale of a window: 15 field units (twips) to the pixel.
constexpr float kTwipsPerPixel = 15.0f;
}  // namespace

Form1::Form1(engine::World& w, MDIForm1* main, QWidget* parent)
    : QWidget(parent), renderer(w), w_(w), main_(main),
      switches_(main != nullptr ? &main->switches : &ownSwitches_), graphs_(w, this),
      contests_(w, main != nullptr ? static_cast<QWidget*>(main) : this) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  SecTimer.setInterval(1000);
  Timer2.setInterval(60000);
}

void Form1::Form_Load() {
  // The window's size gives the first field size; start-up then replaces the settings.
  const QSize inner = size();
  w_.SimOpts.FieldWidth = engine::RoundToInt32(inner.width() * kTwipsPerPixel);
  w_.SimOpts.FieldHeight = engine::RoundToInt32(inner.height() * kTwipsPerPixel);
  w_.visiblew = static_cast<float>(w_.SimOpts.FieldWidth);
  w_.visibleh = static_cast<float>(w_.SimOpts.FieldHeight);
  renderer.LoadBackPicture();
  renderer.sw.dispskin = true;
  engine::PrepareFieldWindow(w_);
  FillScriptCombos();
  DisableRobotsMenu();
}

void Form1::InitContest() { sharing::InitContest(w_); }
void Form1::CheckContestRound() { sharing::CheckContestRound(w_); }
void Form1::ShowLeagueForm() { sharing::ShowLeagueForm(w_); }

void Form1::SetFieldScale() {
  // The scale's left and top keep their values.
  w_.ScaleWidth = static_cast<float>(w_.SimOpts.FieldWidth);
  w_.ScaleHeight = static_cast<float>(w_.SimOpts.FieldHeight);
  w_.visiblew = w_.ScaleWidth;
  w_.visibleh = w_.ScaleHeight;
  SyncView();
}

void Form1::SyncView() {
  renderer.scale.width = w_.ScaleWidth;
  renderer.scale.height = w_.ScaleHeight;
  renderer.visiblew = w_.visiblew;
}

void Form1::StartSimul() {
  renderer.LoadBackPicture();
  show();
  SetFieldScale();
  DisableRobotsMenu();
  FillScriptCombos();
  ResetGraph();
  engine::StartSimulation(w_);
  SyncView();
  if (w_.Active != engine::kFalse) {
    Timer2.start();
    SecTimer.start();
  }
  w_.SimOpts.TimeRunning = 0;
  if (w_.visualize != engine::kFalse) DrawAllRobs();
  if (main_ != nullptr) main_->enablesim();
  MainLoop();
}

void Form1::startloaded() {
  renderer.LoadBackPicture();
  SetFieldScale();
  DisableRobotsMenu();
  engine::ResumeLoadedSimulation(w_);
  SetFieldScale();
  Timer2.start();
  SecTimer.start();
  if (w_.visualize != engine::kFalse) DrawAllRobs();
  if (main_ != nullptr) main_->enablesim();
  show();
  MainLoop();
}

void Form1::RunBetweenCycles(std::function<void()> command) {
  if (loopRunning_) {
    // The running loop carries it out at its next pass and then goes on with the world it
    // leaves, so the earlier simulation never resumes and loops never nest.
    pending_ = std::move(command);
    return;
  }
  command();
}

void Form1::RunPendingCommand() {
  if (!pending_) return;
  std::function<void()> command = std::move(pending_);
  pending_ = nullptr;
  command();
}

void Form1::MainLoop() {
  if (loopRunning_) return;  // a start inside the loop: the running loop goes on
  loopRunning_ = true;
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{loopRunning_};
  while (!quitRequested_) {
    try {
      RunPendingCommand();
    } catch (const std::exception& e) {
      w_.Ask().Message(std::string("An Error Occurred.  Vozizidur cannot continue.  Sorry.  ") + e.what() + ".");
    }
    if (quitRequested_) break;
    if (w_.Active != engine::kFalse) {
      const bool ignore = switches_->ignoreerror;
      try {
        RunPass();
      } catch (const std::exception& e) {
        if (!ignore) {
          ErrorPath(e.what());
          return;
        }
      } catch (...) {
        if (!ignore) {
          ErrorPath("Unknown error");
          return;
        }
      }
      if (w_.svc.RestartRequest != engine::kFalse) return;
    }
    if (afterPass) {
      try {
        afterPass();
      } catch (const std::exception&) {
      }
    }
    if (quitRequested_) break;
    // Paused, the loop sleeps until an event arrives (the one-second timer keeps it awake).
    QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents;
    if (w_.Active == engine::kFalse && !pending_) flags |= QEventLoop::WaitForMoreEvents;
    QCoreApplication::processEvents(flags);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (switches_->limitgraphics) {
      const long long start = w_.Time().TickCount();
      while (w_.Time().TickCount() - start < 67) {
      }
    }
  }
}

void Form1::RunPass() {
  const bool ignore = switches_->ignoreerror;
  // With errors ignored a failing step is skipped and the pass goes on.
  auto step = [&](auto&& fn) {
    if (!ignore) {
      fn();
      return;
    }
    try {
      fn();
    } catch (...) {
    }
  };
  step([&] {
    if (!SecTimer.isActive()) SecTimer.start();
  });
  step([&] {
    inCycle_ = true;
    struct Done {
      bool& f;
      ~Done() { f = false; }
    } done{inCycle_};
    engine::SimCycle(w_);
    ++cyclesRun_;
    if (switches_->failAtCycle > 0 && cyclesRun_ == switches_->failAtCycle)
      throw std::runtime_error("Test failure at cycle " + std::to_string(cyclesRun_));
  });
  if (w_.svc.RestartRequest != engine::kFalse) return;
  step([&] {
    if (w_.visualize == engine::kFalse) return;
    if (main_ != nullptr) main_->HideVideoOffLabel();
    if (!switches_->oneonten || w_.SimOpts.TotalCycles % 10 == 0) Redraw();
  });
  step([&] {
    if (InfoWindowVisible() && w_.svc.datirob.ShowMemoryEarlyCycle == engine::kFalse)
      InfoUpdate(w_.SelectedRobot);
  });
  step([&] {
    // A chart interval of 0 feeds no graph (there is no multiple of 0 to wait for).
    const int32_t interval = w_.SimOpts.ChartInterval;
    if (interval != 0 && w_.SimOpts.TotalCycles % interval == 0) FeedGraphsAtInterval();
  });
}

void Form1::ErrorPath(const std::string& description) {
  engine::World& w = w_;
  w.Ask().Message("Error. " + description + ".  Saving sim in saves directory as error.sim");
  const std::string savesDir = w.MainDir + "\\saves";
  const std::string path = savesDir + "\\error.sim";
  for (;;) {
    try {
      storage::SaveSimulation(w, path);
      break;
    } catch (const std::exception&) {
      std::error_code ec;
      const bool missing = !std::filesystem::is_directory(storage::NativePath(w, savesDir), ec);
      if (!missing) break;
      const platform::Answer a = w.Ask().Question(
          "Cannot find the Saves Directory to save error.sim.  \nWould you like me to create one?   \n\n"
          "If this is a new install, choose OK.",
          platform::Buttons::OKCancel);
      if (a != platform::Answer::OK) {
        w.Ask().Message("Exiting without saving error.sim.");
        break;
      }
      std::filesystem::create_directories(storage::NativePath(w, w.MainDir) + "/saves", ec);
      if (ec) break;
    }
  }
  // Release the robot and shot tables and end the program.
  w.RobotArray.clear();
  w.RobotArray.shrink_to_fit();
  w.HighestRobotSlot = 0;
  w.ShotArray.clear();
  w.ShotArray.shrink_to_fit();
  w.ShotArrayBound = 0;
  exitCode_ = 1;
  quitRequested_ = true;
  if (main_ != nullptr) main_->EndProgram(exitCode_);
}

void Form1::popcontrol() {
  int32_t count = w_.TotalRobots;
  while (count > w_.SimOpts.MaxPop) {
    int16_t victim = 0;
    if (w_.SimOpts.PopLimitMode == 1) victim = PickRandomRobot();
    if (w_.SimOpts.PopLimitMode == 2) victim = PickOldestRobot();
    if (victim > 0) engine::KillRobot(w_, victim);
    // Without a victim nothing more can be killed.
    if (victim <= 0) break;
    --count;
  }
}

int16_t Form1::PickRandomRobot() {
  // Draws until a live robot is found; with none left, 0 (the draws would never end).
  bool any = false;
  for (int n = 1; n <= w_.HighestRobotSlot; ++n) {
    if (w_.RobotArray[n].exist != engine::kFalse) {
      any = true;
      break;
    }
  }
  if (!any) return 0;
  for (;;) {
    const int32_t n = engine::Random(w_, 1, w_.HighestRobotSlot);
    if (n >= 1 && n <= w_.HighestRobotSlot && w_.RobotArray[n].exist != engine::kFalse)
      return static_cast<int16_t>(n);
  }
}

int16_t Form1::PickOldestRobot() {
  int16_t best = 0;
  int32_t bestAge = 0;
  for (int n = 1; n <= w_.HighestRobotSlot; ++n) {
    const engine::Robot& r = w_.RobotArray[n];
    if (r.exist != engine::kFalse && r.age > bestAge) {
      best = static_cast<int16_t>(n);
      bestAge = r.age;
    }
  }
  return best;
}

void Form1::Redraw() {
  ++framesDrawn_;
  SyncView();
  renderer.Redraw();
  update();
}

void Form1::DrawAllRobs() {
  SyncView();
  renderer.DrawAllRobs();
  update();
}

void Form1::Yield() {
  // Commands that replace the world wait for the end of the cycle (RunBetweenCycles).
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void Form1::DisableRobotsMenu() {
  if (main_ != nullptr) main_->DisableRobotsMenu();
}

void Form1::DrawFieldRectangle(float x1, float y1, float x2, float y2, int32_t color, bool filled) {
  renderer.FieldRectangle(x1, y1, x2, y2, color, filled);
}

void Form1::DrawFieldLine(float x1, float y1, float x2, float y2, int32_t color) {
  renderer.FieldLine(x1, y1, x2, y2, color);
  update();
}

void Form1::DrawFieldCircle(float cx, float cy, float r, int32_t color) {
  renderer.FieldCircle(cx, cy, r, color);
}

void Form1::DrawTeleporterFrame(float x, float y, float width, float height, int16_t frame) {
  renderer.TeleporterFrame(x, y, width, height, frame);
}

void Form1::FeedGraphsAtInterval() { graphs_.FeedFilledGraphs(); }

bool Form1::GraphWindowOpen(int16_t n) { return graphs_.GraphFilled(n); }

void Form1::FeedGraph(int16_t n) { graphs_.FeedGraph(n); }

void Form1::NewGraph(int16_t n, const std::string& YLab) { graphs_.NewGraph(n, YLab); }

void Form1::ResetGraphs() { graphs_.ResetGraphs(); }

void Form1::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(QPoint(0, 0), renderer.image());
}

void Form1::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  renderer.Resize(e->size().width(), e->size().height());
  if (w_.visualize != engine::kFalse && !inCycle_) renderer.Redraw();
}

void Form1::closeEvent(QCloseEvent* e) {
  // The field window stays while the program runs.
  e->ignore();
}

}  // namespace ui
