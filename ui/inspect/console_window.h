// Robot console windows and their dispatcher. Each console window shows one console of
// inspect::Consoles (its output, its command line, a bar of picture buttons); the dispatcher
// finds the windows by console id, interprets their lines and runs cycles for them and for the
// toolbar's single-cycle button.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <map>
#include <string>

#include "inspect/console.h"
#include "model/fwd.h"
#include "ui/inspect/field_link.h"

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace ui {

class ConsoleWindows;
class InfoWindow;

class Consoleform : public QWidget {
  Q_OBJECT
 public:
  Consoleform(ConsoleWindows& dispatcher, model::ConsoleId id, QWidget* parent);

  model::ConsoleId id() const { return id_; }
  // Shows the console's data as it stands.
  void Refresh();

  QPlainTextEdit* Text1() const { return text1_; }
  QLineEdit* Text2() const { return text2_; }
  // The bar's buttons by name: playbut, pausebut, cyclebut, eyebut, Command3 (taste),
  // Command2 (touch), ClearButton, Command1 (DNA).
  QToolButton* button(const char* name) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  ConsoleWindows& d_;
  model::ConsoleId id_;
  QWidget* picture1_;
  QPlainTextEdit* text1_;
  QLineEdit* text2_;
  uint64_t shownRevision_ = ~uint64_t{0};
};

class ConsoleWindows : public inspect::ConsoleHost {
 public:
  ConsoleWindows(model::World& w, FieldLink& link, InfoWindow& info, QWidget* owner);
  ~ConsoleWindows() override;
  ConsoleWindows(const ConsoleWindows&) = delete;
  ConsoleWindows& operator=(const ConsoleWindows&) = delete;

  model::World& world() { return w_; }
  inspect::Consoles& model() { return consoles_; }
  // The window of a console, or null.
  Consoleform* Window(model::ConsoleId id) const;

  // "Open console": a console for the selected robot, shown modeless; nothing when it has one.
  void openconsole();
  // Runs num cycles; false when refused because a cycle is running.
  bool cycle(int16_t num);
  // A line from the engine (the gene trace, "Robot has died.").
  void TextOut(model::ConsoleId id, const std::string& bytes) { consoles_.CoreTextOut(id, bytes); }

  // What the console windows do.
  void EnterLine(model::ConsoleId id);
  void Button(model::ConsoleId id, const char* word1, const char* word2 = "");
  void DnaButton(model::ConsoleId id);
  void Closed(model::ConsoleId id);

  // ---- inspect::ConsoleHost ----
  bool MainCycleRunning() override { return link_.Ask(link_.MainCycleRunning); }
  void CountCycle() override { link_.Call(link_.CountCycle); }
  void ShowSpeed() override { link_.Call(link_.ShowSpeed); }
  void Redraw() override { link_.Call(link_.Redraw); }
  bool InfoWindowVisible() override;
  void InfoUpdate(int16_t slot) override;
  void ShowDna() override;
  void EnableRobotsMenu() override { link_.Call(link_.EnableRobotsMenu); }
  void PopControl() override { link_.Call(link_.PopControl); }
  void Yield() override { link_.Call(link_.Yield); }
  bool StopCycles() override { return link_.Ask(link_.StopCycles); }
  void AfterMainCycle(std::function<void()> command) override;

 private:
  // Runs a step that may run cycles; an error goes to the main loop's error path.
  template <class F>
  void Guarded(F&& step);
  void Changed(model::ConsoleId id);

  model::World& w_;
  FieldLink& link_;
  InfoWindow& info_;
  QWidget* owner_;
  inspect::Consoles consoles_;
  std::map<model::ConsoleId, QPointer<Consoleform>> windows_;
};

}  // namespace ui
