#include "ui/main/timers.h"

#include <exception>

#include "control/status_bar.h"
#include "ui/main/field_window.h"
#include "ui/main/main_window.h"

namespace ui {

FieldTimers::FieldTimers(model::World& w, Form1& field) : w_(w), field_(field) {
  sec_.setInterval(kSecTimerInterval);
  minute_.setInterval(kTimer2Interval);
  connect(&sec_, &QTimer::timeout, this, &FieldTimers::SecTimer_Timer);
  connect(&minute_, &QTimer::timeout, this, &FieldTimers::Timer2_Timer);
}

void FieldTimers::SetSecTimerEnabled(bool enabled) {
  if (!enabled) sec_.stop();
  else if (!sec_.isActive()) sec_.start();
}

void FieldTimers::EnableTimer2() {
  if (!minute_.isActive()) minute_.start();
}

// Nothing thrown by a tick may leave into Qt's event dispatch: the toolkit would go on taking
// the timer's handler for running and never run it again, and the status bar would stand still
// for good while the cycles go on.
void FieldTimers::SecTimer_Timer() {
  try {
    control::SecTimer_Timer(w_, speed, [this](float cyc) { field_.cyccaption(cyc); });
  } catch (const std::exception& e) {
    field_.ReportInStatusBar(QString("Error. ") + FromBytes(e.what()), QString());
  }
}

void FieldTimers::Timer2_Timer() {
  field_.RunBetweenCycles([this] {
    try {
      const control::AutosaveTick tick =
          control::Timer2_Timer(w_, autosaves, [this](model::World&) { return field_.host().Fittest(); });
      const std::string message = autosaveFailures.Take(tick);
      field_.ReportInStatusBar(FromBytes(autosaveFailures.Brief()), FromBytes(autosaveFailures.Note()));
      if (!message.empty()) w_.Ask().Message(message, "Autosave failed");
    } catch (const std::exception& e) {
      field_.ReportInStatusBar(QString("Autosave failed: ") + FromBytes(e.what()), QString());
    }
  });
}

// ---- what the field window shows through the main window ----

void Form1::cyccaption(float cyc) { cyccaption(control::CycCaptionCounts(w_, cyc)); }

void Form1::cyccaption(const control::StatusCounts& counts) {
  if (main_ != nullptr) main_->infos(counts);
}

void Form1::ReportInStatusBar(const QString& text, const QString& details) {
  if (main_ != nullptr) main_->ReportInStatusBar(text, details);
}

}  // namespace ui
