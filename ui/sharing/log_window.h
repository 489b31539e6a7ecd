// The internet log window and its owner. The log itself (sharing::InternetLog) lives for the
// whole run of the program; the window shows it as plain text, gets each new entry appended
// (never the whole log put in again), and when it is closed or unloaded only hides, so that
// opening it again shows everything so far, scrolled to the end.
#pragma once

#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "sharing/internet_log.h"

namespace ui {

class LogForm : public QWidget {
  Q_OBJECT
 public:
  // A top-level window, topmost, showing `log` (which outlives it).
  explicit LogForm(const sharing::InternetLog& log, QWidget* parent = nullptr);

  // An entry just added to the log: appended to the box, scrolled into view.
  void AppendEntry(const std::string& entry);
  // Back to the designed caption (what a fresh load shows).
  void ResetCaption();

  QPlainTextEdit* TextBox() const { return textBox_; }

 protected:
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void ScrollToEnd();

  const sharing::InternetLog& log_;
  QPlainTextEdit* textBox_;
};

// The notice window: hidden, owning a timer; the commands that open the options dialog stop
// the timer and hide it.
class NetEvent : public QWidget {
  Q_OBJECT
 public:
  explicit NetEvent(QWidget* parent = nullptr);
  QTimer Timer1;
  // Stops Timer1 and hides the window.
  void Dismiss();
};

// The log of the run with its windows, as the host routes the core's requests to them.
class InternetLogWindows {
 public:
  explicit InternetLogWindows(platform::Clock& clock) : clock_(clock) {}

  // Appends an entry with the date and time of now (the user's short date and long time);
  // the log window is made, hidden, when it does not exist yet.
  void AddLog(const std::string& text);
  // Shows the log window (modeless), or brings it to the front.
  void ShowLogWindow();
  // Closes the log window; the log stays.
  void UnloadLogWindow();
  // The caption the exchange writes while the window is visible.
  void SetLogCaption(const std::string& caption);

  const sharing::InternetLog& log() const { return log_; }
  // The log window, made when it does not exist yet.
  LogForm& logForm();
  // The notice window, made hidden when it does not exist yet.
  NetEvent& netEvent();

 private:
  platform::Clock& clock_;
  sharing::InternetLog log_;
  std::unique_ptr<LogForm> form_;
  std::unique_ptr<NetEvent> netEvent_;
};

// The date and time of an entry: the user's short date, and the long time (with seconds, no
// time zone).
std::string LogDateText(const platform::DateTime& t);
std::string LogTimeText(const platform::DateTime& t);

inline constexpr const char* kLogCaption = "Internet Log window";

}  // namespace ui
