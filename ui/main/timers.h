// The field window's two timers: the one-second timer SecTimer (speed meter, status bar,
// mutation-rate oscillation, the sharing server's countdown) and the one-minute timer Timer2
// (autosaves). Their work is control/timers.h; this keeps the Qt timers, when they run, and
// what they keep between ticks for the whole run of the program.
#pragma once

#include <QObject>
#include <QTimer>

#include "control/timers.h"
#include "model/world.h"

namespace ui {

class Form1;

class FieldTimers : public QObject {
  Q_OBJECT
 public:
  FieldTimers(model::World& w, Form1& field);

  static constexpr int kSecTimerInterval = 1000;
  static constexpr int kTimer2Interval = 60001;

  // Enabling a timer that runs leaves its interval going; disabling stops it.
  void SetSecTimerEnabled(bool enabled);
  bool SecTimerEnabled() const { return sec_.isActive(); }
  // Timer2 is started when a simulation starts or resumes and when the options dialog
  // closes; nothing stops it, so it runs on while the simulation is paused.
  void EnableTimer2();
  bool Timer2Enabled() const { return minute_.isActive(); }

  // The ticks. The one-second tick runs at once, also inside a cycle (it yields nowhere and
  // must count the sharing server's waits down); the one-minute tick writes files, so it runs
  // between two cycles.
  void SecTimer_Timer();
  void Timer2_Timer();

  control::SpeedMeter speed;
  control::AutosaveCounters autosaves;
  // A failed autosave is told once in a message and then noted in the status bar until it is
  // written again.
  control::AutosaveFailures autosaveFailures;

 private:
  model::World& w_;
  Form1& field_;
  QTimer sec_;
  QTimer minute_;
};

}  // namespace ui
