// The field window: shows the field and owns the life of a running simulation — its start,
// its resumption after a load, the main loop and the fatal-error path. What the core shows
// goes through the host (ui/main/host.h), not through this window.
#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "control/status_bar.h"
#include "model/world.h"
#include "ui/main/host.h"
#include "ui/main/renderer.h"
#include "ui/main/timers.h"

namespace ui {

class MDIForm1;

// The main window's switches that the main loop reads.
struct LoopSwitches {
  bool oneonten = false;       // draw every tenth cycle only
  bool limitgraphics = false;  // the speed limiter
  bool ignoreerror = false;    // keep running after errors
  // For tests of the program: the pass after this many cycles fails (0: never).
  long long failAtCycle = 0;
};

class Form1 : public QWidget {
  Q_OBJECT
 public:
  // Registers itself with the host, which the world's hooks should point to.
  Form1(model::World& w, MDIForm1* main, Host& host, QWidget* parent = nullptr);

  model::World& world() { return w_; }
  Host& host() { return host_; }
  FieldRenderer renderer;
  // SecTimer and Timer2.
  FieldTimers timers;

  void Form_Load();
  // A new simulation from the live settings, run by the main loop (with every restart it asks
  // for) unless a main loop runs already, which then goes on with the new world.
  void StartSimul();
  // The one restart loop: while RestartRequest is set, clears it and starts the simulation
  // again from the live settings. While a main loop runs, that loop ends at its next pass and
  // the driver that runs it restarts, so restarts follow one another and never nest.
  void RestartLoop();
  void startloaded();
  void MainLoop();
  void Redraw();
  void DrawAllRobs();

  // Runs a command that replaces the world between two cycles: at once when no cycle runs,
  // otherwise when the running cycle has ended. Commands queued meanwhile run in their order.
  void RunBetweenCycles(std::function<void()> command);
  // The status bar with the cycles per second `cyc` and the world's counters.
  void cyccaption(float cyc);
  void cyccaption(const control::StatusCounts& counts);
  // The status bar at once, with the speed last measured (a pause, a single cycle).
  void RefreshPanels() { cyccaption(w_.SimOpts.CyclesPerSec); }
  // Form1.cyc: the cycles a console ran since the status bar last showed their count.
  int32_t cyc = 0;
  // The status bar's note (failed autosaves) with its details as tooltip; "" removes it.
  void ReportInStatusBar(const QString& text, const QString& details);
  // The main loop returns at its next pass and no simulation runs any more.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  bool loopRunning() const { return loopRunning_; }
  // Whether a simulation was started or loaded in this run of the program (a simulation named
  // on the command line that cannot be opened leaves none).
  bool simulationStarted() const { return simulationStarted_; }
  // Whether the main loop's cycle is under way (events run in its yields).
  bool cycleRunning() const { return inCycle_; }
  // The exit status the program ends with (1 after the fatal-error path).
  int exitCode() const { return exitCode_; }
  // Cycles run by the main loop since the program started, and frames drawn by it.
  long long cyclesRun() const { return cyclesRun_; }
  long long framesDrawn() const { return framesDrawn_; }
  LoopSwitches& switches() { return *switches_; }
  // Stops the one-second timer (a finished league pauses the simulation).
  void StopSecTimer() { timers.SetSecTimerEnabled(false); }
  // The main loop's graph step: feeds every graph opened during the run.
  virtual void FeedGraphsAtInterval();

  // The main loop's error path: the message, the save of "error.sim" and the end of the
  // program (also taken by an error in cycles a console runs).
  void ErrorPath(const std::string& description);

  // A hook for tests of the program: called after every pass of the main loop.
  std::function<void()> afterPass;

  // ---- the view and the mouse (field_mouse.cpp) ----
  // Mouse events in field coordinates; button is 1 left, 2 right, 4 middle (for a move, the
  // buttons held). Qt's events arrive here through the widget's handlers, which also make the
  // click of a press and release on one spot and the double click.
  void Form_MouseDown(int button, int shift, float x, float y);
  void Form_MouseMove(int button, int shift, float x, float y);
  void Form_MouseUp();
  void Form_Click();
  void Form_DblClick();
  // The window's size changed: the view is drawn anew in the field's proportions.
  void Form_Resize();
  int16_t RobotAtPoint(float x, float y) const;
  void ClearHighlights();
  void unfocus();
  // The field point under a point of the window.
  QPointF FieldPoint(QPointF windowPos) const;
  // Whether a point of the window lies in the drawn field, not in the margins around it.
  bool InDrawnField(QPointF windowPos) const;
  // Where in the window the view is drawn: the largest rectangle of the view's proportions,
  // centred.
  QRect fieldArea() const { return area_; }
  // Gives the yield of a held zoom (the middle button, the toolbar's buttons): events are
  // handled for this many milliseconds between two steps, so a step is taken about as often
  // whatever the machine's speed; 0 handles the pending events only.
  void ZoomYield();
  int zoomPauseMs = 20;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  // StartSimul's set-up of the new simulation, without running it.
  void BeginSimul();
  void SetFieldScale();
  // The renderer's scale follows the world's view.
  void SyncView();
  void RunPass();
  void RunPendingCommand();
  // Fits the drawing area to the window and the view's proportions.
  void FitDrawingArea();
  // Asks for a repaint of the field after a frame was drawn, and of the margins when the area
  // changed since they were last asked for.
  void UpdateField();
  // Asks for a repaint that shows the prepared frame, at once or when the screen can next show
  // another picture.
  void ShowFrame();
  static constexpr qint64 kFrameInterval = 16;  // milliseconds between two frames shown
  // The selection is lost: the robot commands and the windows showing the robot follow.
  void Deselect();

  model::World& w_;
  Host& host_;
  MDIForm1* main_;
  bool inCycle_ = false;
  bool loopRunning_ = false;
  bool simulationStarted_ = false;
  bool restarting_ = false;  // the restart loop runs
  bool quitRequested_ = false;
  int exitCode_ = 0;
  long long cyclesRun_ = 0;
  long long framesDrawn_ = 0;
  LoopSwitches ownSwitches_;
  LoopSwitches* switches_;
  std::deque<std::function<void()>> pending_;
  QRect area_;
  bool marginsDue_ = false;   // the area changed since the margins were last painted
  QElapsedTimer frameShown_;  // since the last repaint a frame asked for
  QTimer showTimer_;          // the repaint of a frame that waits

  // The mouse.
  int32_t lastMouseX_ = 0;  // the field point of the last move with no button held
  int32_t lastMouseY_ = 0;
  bool panning_ = false;
  bool middleZoomHeld_ = false;
  bool draggingRobot_ = false;
  // A press that becomes a click when released on the same spot.
  bool clickArmed_ = false;
  // A press began in the margins: the mouse does nothing until its buttons are released.
  bool marginPress_ = false;
  int pressButton_ = 0;
  QPoint pressPos_;
  QPoint pressGlobal_;
  QPoint lastMovePos_;
  bool hadMove_ = false;
};

}  // namespace ui
