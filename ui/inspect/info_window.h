// The robot information window: one robot's values, and beside them on demand its DNA, its
// memory or its mutation log. It never refreshes itself: the main loop, the simulation cycle,
// the robot commands and the consoles call infoupdate. There is one; closing it hides it and
// keeps its state, which lives in its model (inspect::InfoModel).
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "inspect/info_format.h"
#include "model/fwd.h"
#include "ui/inspect/field_link.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ui {

class InfoWindow;

class datirob : public QWidget {
  Q_OBJECT
 public:
  datirob(InfoWindow& owner, QWidget* parent);

  // Shows the model as it stands.
  void Refresh();

  QLabel* valueLabel(inspect::InfoField f) const { return values_[static_cast<size_t>(f)]; }
  QLabel* descendantsLabel() const { return label2_; }
  QPlainTextEdit* dnatext() const { return dnatext_; }
  QCheckBox* memoryStateCheck() const { return memoryStateCheck_; }
  QGroupBox* frame2() const { return frame2_; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  InfoWindow& owner_;
  std::array<QLabel*, inspect::kInfoFieldCount> values_{};
  QLabel* label2_ = nullptr;
  QGroupBox* frame2_ = nullptr;
  QPlainTextEdit* dnatext_ = nullptr;
  QCheckBox* memoryStateCheck_ = nullptr;
  QPushButton* mutDetails_ = nullptr;
  std::string shownPane_;
  uint64_t shownRevision_ = ~uint64_t{0};
};

class InfoWindow {
 public:
  InfoWindow(model::World& w, FieldLink& link, QWidget* owner);
  ~InfoWindow();
  InfoWindow(const InfoWindow&) = delete;
  InfoWindow& operator=(const InfoWindow&) = delete;

  model::World& world() { return w_; }
  inspect::InfoModel& model() { return model_; }
  // The window, loaded hidden at its first use.
  datirob* Load();
  // The window when it is loaded, else null.
  datirob* widget() const { return form_; }
  bool Visible() const;

  // Fills the values from robot n and, with the memory pane open, its memory.
  void infoupdate(int16_t n);
  // The DNA pane in its narrow form for the selected robot.
  void ShowDna();
  // With a pane open, its text becomes the selected robot's DNA.
  void RefreshDna();
  // "Show robot info": shows the window, recounts the selected robot's genes, refreshes.
  void ShowRobotInfo();
  // A double click on the selected robot: shows the window with its DNA refreshed, brings it
  // to the front, recounts the genes, refreshes.
  void ShowOnDoubleClick();
  // The console's "showdna": the window shown and refreshed, then the narrow DNA pane.
  void ShowDnaFromConsole();
  // Closing: 0 (the close box, or a click on an empty spot of the field) hides the window and
  // keeps it; 1 (the program's exit) unloads it.
  void Form_Unload(int16_t cancel);

  // The buttons.
  void Command1_Click();      // "Descendants"
  void Command3_Click();      // "Open console"
  void Command2_Click();      // "Show activations"
  void Repro_Click();         // "Reproduce"
  void MemoryCommand_Click(); // "Memory ->"
  void dnashow_Click();       // "Dna ->"
  void MutDetails_Click();    // "Mutations detail"
  void ShrinkWin_Click();     // "Close details"
  void MemoryStateCheck_Click(bool checked);

  // Set by the program: what "Open console" and "Show activations" open.
  std::function<void()> openConsole;
  std::function<void()> showActivations;

 private:
  void RecountGenes();
  void Refresh();

  model::World& w_;
  FieldLink& link_;
  QWidget* owner_;
  inspect::InfoModel model_;
  QPointer<datirob> form_;
};

}  // namespace ui
