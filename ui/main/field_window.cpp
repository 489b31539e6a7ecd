#include "ui/main/field_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <exception>
#include <filesystem>

#include "control/status_bar.h"
#include "engine/cycle.h"
#include "engine/obstacles.h"
#include "engine/robot_table.h"
#include "engine/sim_control.h"
#include "model/numeric.h"
#include "model/random.h"
#include "storage/paths.h"
#include "storage/sim_file.h"
#include "ui/main/main_window.h"
#include "ui/main/sprites.h"

namespace ui {

namespace {
// Default scale of a window: 15 field units (twips) to the pixel.
constexpr float kTwipsPerPixel = 15.0f;
// The window around the field's proportions.
const QColor kMarginColor(48, 48, 52);
}  // namespace

Form1::Form1(model::World& w, MDIForm1* main, Host& host, QWidget* parent)
    : QWidget(parent), renderer(w), timers(w, *this), w_(w), host_(host), main_(main),
      switches_(main != nullptr ? &main->switches : &ownSwitches_) {
  host_.SetField(this);
  setAttribute(Qt::WA_OpaquePaintEvent);
  showTimer_.setSingleShot(true);
  connect(&showTimer_, &QTimer::timeout, this, [this] { ShowFrame(); });
  // Moves with no button held give the point that clicks act on.
  setMouseTracking(true);
}

void Form1::Form_Load() {
  // The window's size gives the first field size; start-up then replaces the settings.
  const QSize inner = size();
  w_.SimOpts.FieldWidth = model::RoundToInt32(inner.width() * kTwipsPerPixel);
  w_.SimOpts.FieldHeight = model::RoundToInt32(inner.height() * kTwipsPerPixel);
  w_.visiblew = static_cast<float>(w_.SimOpts.FieldWidth);
  w_.visibleh = w_.SimOpts.FieldHeight;
  renderer.LoadBackPicture();
  renderer.sw.dispskin = true;
  engine::PrepareFieldWindow(w_);
  host_.FillScriptCombos();
  host_.DisableRobotsMenu();
}

void Form1::SetFieldScale() {
  // The scale's left and top keep their values.
  w_.ScaleWidth = static_cast<float>(w_.SimOpts.FieldWidth);
  w_.ScaleHeight = static_cast<float>(w_.SimOpts.FieldHeight);
  w_.visiblew = w_.ScaleWidth;
  w_.visibleh = w_.SimOpts.FieldHeight;
  SyncView();
}

void Form1::SyncView() {
  renderer.scale.left = w_.ScaleLeft;
  renderer.scale.top = w_.ScaleTop;
  renderer.scale.width = w_.ScaleWidth;
  renderer.scale.height = w_.ScaleHeight;
  renderer.visiblew = w_.visiblew;
  FitDrawingArea();
}

void Form1::StartSimul() {
  BeginSimul();
  if (loopRunning_) return;  // the running loop goes on with the new world
  MainLoop();
  RestartLoop();
}

void Form1::RestartLoop() {
  // A running loop sees the request at its next pass and returns to the loop below.
  if (loopRunning_ || restarting_) return;
  restarting_ = true;
  struct Done {
    bool& f;
    ~Done() { f = false; }
  } done{restarting_};
  while (w_.restarts.RestartRequest != model::kFalse && !quitRequested_) {
    w_.restarts.RestartRequest = model::kFalse;
    // The program stays responsive even when every new simulation asks for the next at once;
    // commands that replace the world wait for the next main loop (RunBetweenCycles).
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (quitRequested_) break;
    BeginSimul();
    MainLoop();
  }
}

void Form1::BeginSimul() {
  renderer.LoadBackPicture();
  show();
  SetFieldScale();
  if (main_ != nullptr) main_->SyncObjectsChecks();
  host_.DisableRobotsMenu();
  host_.FillScriptCombos();
  host_.ResetGraph();
  engine::StartSimulation(w_);
  simulationStarted_ = true;
  SyncView();
  if (w_.Active != model::kFalse) timers.EnableTimer2();
  if (w_.Active != model::kFalse) timers.SetSecTimerEnabled(true);
  w_.SimOpts.TimeRunning = 0;
  if (w_.visualize != model::kFalse) DrawAllRobs();
  if (main_ != nullptr) main_->enablesim();
  // Paused, no cycle would show the new world: it is drawn and counted once now.
  if (w_.Active == model::kFalse) {
    if (w_.visualize != model::kFalse) Redraw();
    cyccaption(control::CountsOfTheWorld(w_, w_.SimOpts.CyclesPerSec));
  }
  // The start's last question, with the new world on screen.
  engine::AskAboutVegEnergy(w_);
}

void Form1::startloaded() {
  renderer.LoadBackPicture();
  SetFieldScale();
  host_.DisableRobotsMenu();
  engine::ResumeLoadedSimulation(w_);
  simulationStarted_ = true;
  SetFieldScale();
  if (main_ != nullptr) main_->SyncObjectsChecks();
  timers.EnableTimer2();
  timers.SetSecTimerEnabled(true);
  if (w_.visualize != model::kFalse) DrawAllRobs();
  if (main_ != nullptr) main_->enablesim();
  show();
  if (loopRunning_) return;
  MainLoop();
  RestartLoop();
}

void Form1::RunBetweenCycles(std::function<void()> command) {
  if (loopRunning_ || restarting_) {
    // The running loop carries it out at its next pass and then goes on with the world it
    // leaves, so the earlier simulation never resumes and loops never nest.
    pending_.push_back(std::move(command));
    return;
  }
  command();
}

void Form1::RunPendingCommand() {
  // In the order they came; a command that fails leaves the later ones queued, and after the
  // shut-down none runs.
  while (!pending_.empty() && !quitRequested_) {
    std::function<void()> command = std::move(pending_.front());
    pending_.pop_front();
    command();
  }
}

void Form1::MainLoop() {
  if (loopRunning_) return;  // a start inside the loop: the running loop goes on
  loopRunning_ = true;
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{loopRunning_};
  bool ranLastPass = false;
  while (!quitRequested_) {
    try {
      RunPendingCommand();
    } catch (const std::exception& e) {
      w_.Ask().Message(std::string(kCannotContinue) + e.what() + ".");
    }
    if (quitRequested_) break;
    // A restart asked for between two cycles ("Start new") ends the loop at once.
    if (w_.restarts.RestartRequest != model::kFalse) return;
    if (w_.Active != model::kFalse) {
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
      if (w_.restarts.RestartRequest != model::kFalse) return;
      ranLastPass = true;
    } else if (ranLastPass) {
      ranLastPass = false;
      RefreshPanels();  // just paused: the panels show where it stopped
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
    if (w_.Active == model::kFalse && pending_.empty()) flags |= QEventLoop::WaitForMoreEvents;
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
  step([&] { timers.SetSecTimerEnabled(true); });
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
  if (w_.restarts.RestartRequest != model::kFalse) return;
  if (main_ != nullptr) main_->SyncSunButton();
  step([&] {
    if (w_.visualize == model::kFalse) return;
    if (main_ != nullptr) main_->HideVideoOffLabel();
    if (!switches_->oneonten || w_.SimOpts.TotalCycles % 10 == 0) Redraw();
  });
  step([&] {
    if (host_.InfoWindowVisible() && w_.inspection.datirob.ShowMemoryEarlyCycle == model::kFalse)
      host_.InfoUpdate(w_.SelectedRobot);
  });
  step([&] {
    // A chart interval of 0 feeds no graph (there is no multiple of 0 to wait for).
    const int32_t interval = w_.SimOpts.ChartInterval;
    if (interval != 0 && w_.SimOpts.TotalCycles % interval == 0) FeedGraphsAtInterval();
  });
}

void Form1::ErrorPath(const std::string& description) {
  model::World& w = w_;
  w.Ask().Message("Error. " + description + ".  Saving sim in saves directory as error.sim");
  // Without a saves folder the user may have one made, and the save is tried again.
  while (engine::SaveErrorSimulation(w) == engine::ErrorSave::NoSavesFolder) {
    const platform::Answer a = w.Ask().Question(
        "Cannot find the Saves Directory to save error.sim.  \nWould you like me to create one?   \n\n"
        "If this is a new install, choose OK.",
        platform::Buttons::OKCancel, "", platform::Icon::Question);
    if (a != platform::Answer::OK) {
      w.Ask().Message("Exiting without saving error.sim.");
      break;
    }
    if (!engine::CreateSavesFolder(w)) break;
  }
  engine::ReleaseSimulationTables(w);
  exitCode_ = 1;
  quitRequested_ = true;
  if (main_ != nullptr) main_->EndProgram(exitCode_);
}

void Form1::Redraw() {
  ++framesDrawn_;
  SyncView();
  // What the frame does to the world happens now; its pixels are drawn when the window is next
  // painted (or anything looks at the picture), from the world as it then is.
  renderer.PrepareFrame();
  ShowFrame();
}

void Form1::ShowFrame() {
  // A screen shows some sixty pictures a second: a frame that comes sooner after the last one
  // shown waits until then, and a later frame may take its place.
  const qint64 since = frameShown_.isValid() ? frameShown_.elapsed() : kFrameInterval;
  if (since < kFrameInterval) {
    if (!showTimer_.isActive()) showTimer_.start(static_cast<int>(kFrameInterval - since));
    return;
  }
  frameShown_.start();
  UpdateField();
}

void Form1::DrawAllRobs() {
  SyncView();
  renderer.DrawAllRobs();
  UpdateField();
}

void Form1::UpdateField() {
  // A new frame repaints the field alone; the margins around it change only with the area,
  // which every fit of the view (a load, a new start, a zoom) may have changed since.
  if (marginsDue_)
    update();
  else
    update(area_);
  marginsDue_ = false;
}

void Form1::FeedGraphsAtInterval() { host_.graphWindows().FeedFilledGraphs(); }

void Form1::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  // Around the view, where the window is wider or taller than the field's proportions, as far
  // as the repaint reaches.
  const QRegion margins = e->region().subtracted(QRegion(area_));
  for (const QRect& r : margins) p.fillRect(r, kMarginColor);
  p.drawImage(area_.topLeft(), renderer.image());
}

void Form1::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Form_Resize();
}

void Form1::FitDrawingArea() {
  const QSize window = size();
  QSize fit = window;
  const double vw = renderer.scale.width;
  const double vh = renderer.scale.height;
  if (vw > 0.0 && vh > 0.0 && window.width() > 0 && window.height() > 0) {
    // The view's proportions decide: robots are never drawn wider than tall.
    const double byWidth = window.width() * vh / vw;
    if (byWidth <= window.height())
      fit = QSize(window.width(), std::max(1, model::RoundToInt32(byWidth)));
    else
      fit = QSize(std::max(1, model::RoundToInt32(window.height() * vw / vh)), window.height());
  }
  const QRect area(QPoint((window.width() - fit.width()) / 2, (window.height() - fit.height()) / 2), fit);
  if (area.size() != renderer.imageSize()) renderer.Resize(area.width(), area.height());
  if (area != area_) marginsDue_ = true;
  area_ = area;
}

void Form1::closeEvent(QCloseEvent* e) {
  // The field window stays while the program runs.
  e->ignore();
}

}  // namespace ui
