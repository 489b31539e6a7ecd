// The settings dialog as the rest of the program meets it: one object, owned by the main window,
// that keeps the dialog's model across openings and creates the widgets whenever the dialog
// loads. Its public functions are the dialog's entry points: the openers of the menus and the
// toolbar, the league window's "Start new", and the field window's calls at its load and at
// every simulation start.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "model/world.h"
#include "options/options_model.h"
#include "ui/options/options_dialog.h"

namespace ui {

class OptionsForm : public QObject {
  Q_OBJECT
 public:
  // `parent` owns the dialog's window (the main window).
  OptionsForm(model::World& w, options::OptionsHost& host, QWidget* parent);
  ~OptionsForm() override;

  // The menu and toolbar openers: stop and hide the internet notice window, select tab `tab`
  // (0 "Species" ... 6 "Recording") and show the dialog, modal (returns when it has closed) or
  // modeless. A dialog loaded but hidden (by the last simulation start) loads afresh first, so
  // it never shows settings older than the live ones.
  void OpenOptionsDialog(int tab, bool modal);
  // The menu "New Simulation": the live settings into the working copy, tab 0, modeless.
  void newsim_Click();
  // The toolbar's "Start a new simulation": modal, on the tab last shown. Returns whether the
  // dialog was left with a commit (Canc False); the caller then shows the field window.
  bool StartNewSimulationButton();
  // "Start new" without the dialog being shown (the league window's "Reset"): loads the dialog
  // hidden when needed, then runs the command with the running league's name in an empty
  // league name box.
  void StartNew_Click();

  // Loads the dialog hidden when it is not loaded, then refills the script boxes: the field
  // window calls this when it loads (at start-up, which so reads the internet settings file) and
  // at every simulation start.
  void FillScriptCombos();
  // Loads the dialog hidden when it is not loaded.
  void EnsureLoaded();
  // The unload, when loaded (start-up after reading the settings file).
  void Unload();
  // The database controls' state, while the dialog is loaded.
  void DBOptsEnable(bool enab);

  bool Loaded() const { return model_.Loaded(); }
  bool Visible() const;
  // The loaded dialog's widgets; nullptr when not loaded.
  OptionsDialog* dialog() const;
  options::OptionsModel& model() { return model_; }

 private:
  OptionsDialog* Load();

  model::World& w_;
  options::OptionsHost& host_;
  QWidget* parent_;
  options::OptionsModel model_;
  QPointer<OptionsDialog> dialog_;
  int lastTab_ = 0;
};

}  // namespace ui
