// The settings dialog without its widgets: how it loads a working copy of the live settings,
// and what "Change", "Start new", "Cancel" and "Pause" copy, keep, reset and start. The dialog's
// widgets reach it through OptionsView, the main and field windows through OptionsHost, the
// species tab through SpeciesPage, so all of it runs (and is tested) without a window. The
// contest indicator goes through the world's hooks; leagues start through sharing/league.h.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/settings.h"
#include "options/dialog_controls.h"
#include "options/model_names.h"

namespace options {

// ---- reading and showing the dialog's texts ----

// A single float as the shortest text that reads back to it ("0.5", "2", "-0.3").
std::string SingleText(float v);

// An autosave name as the program uses it: a file name without folder or extension.
std::string AutosaveFileName(std::string_view text);

// The mutation multiplier's slider position: log2 of the multiplier rounded half to even; a
// multiplier of 0 or less, or not a number, first becomes 1.
int MutSlidePosition(float& multiplier);
// The multiplier's caption as the fill writes it: above 1 the multiplier and " X" ("4 X"),
// otherwise "1/", 2^-position in number form and " X" ("1/ 4 X").
std::string MutLabFill(float multiplier, int position);
// The caption after the user moved the slider to `position` (the multiplier 2^position): above
// 1 in number form (" 4 X"), otherwise as the fill writes it.
std::string MutLabScroll(int position);

// The exchange percentage box: the fraction x 100 in single precision, in number form.
std::string PropText(float fraction);

// ---- the parts of the dialog the commits talk to ----

// The texts of the dialog that the commits read, taken at the moment they read them.
struct CommitTexts {
  // "Recording" tab, and the chart interval of the "General" tab
  std::string AutoSimTxt, AutoRobTxt, AutoSimPath, AutoRobPath, ChartInterval;
  // "Internet" tab; the password only when the user has typed one (the box is never filled
  // from the stored secret)
  std::string IntName, FtpSrv, IntFolder, Loginname;
  std::optional<std::string> password;
  // "Restart and League" tab
  std::string LeaguenameControl;
};

// What the dialog does with its species tab (tab 0).
class SpeciesPage {
 public:
  virtual ~SpeciesPage() = default;
  // The placement rectangle editor's start and end of dragging.
  virtual void DragInit() = 0;
  virtual void DragEnd() = 0;
  // Lists the working copy's species, slot 0 up to the first empty name, rereading comments.
  virtual void datatolist() = 0;
  // Refills the species list with the working copy's names of slots 0 to count - 1.
  virtual void FillSpecList(int count) = 0;
  // The entries of the species list, in list order.
  virtual const std::vector<std::string>& SpecList() const = 0;
  // The fill's last step on the tab: no species selected, the property boxes unticked.
  virtual void ClearSpeciesControls() = 0;
  virtual void RepaintSpecList() = 0;
};

// The dialog's widgets as the model sees them.
class OptionsView {
 public:
  virtual ~OptionsView() = default;
  virtual SpeciesPage& Species() = 0;
  // Replaces the designed texts by the string table's.
  virtual void LocaliseForm() = 0;
  // Fills every control from the working copy, each value passing through its handler.
  virtual void SettingsToControls() = 0;
  virtual CommitTexts Texts() = 0;
  // Hides the dialog and drops its widgets; the model forgets the view first.
  virtual void Close() = 0;
};

// What the dialog needs of the main window, the field window and the driver of the main loop.
class OptionsHost {
 public:
  virtual ~OptionsHost() = default;

  // The field window's timers: the one-second timer (speed meter, sharing-server countdown)
  // and the minute timer (autosaves).
  virtual void StopSecTimer() = 0;
  virtual void StartSecTimer() = 0;
  virtual void StartTimer2() = 0;
  virtual bool FieldWindowVisible() = 0;

  // The main window: the species chooser for robot insertion (cleared, "(none)", then the
  // entries) and the notice that drawing is off.
  virtual void FillSpeciesChooser(const std::vector<std::string>& entries) = 0;
  virtual void HideVideoOffLabel() = 0;

  // The driver: runs a command between two cycles (at once when no cycle runs), and the
  // restart loop — while RestartRequest is set, clears it and starts the simulation again from
  // the live settings. When a main loop runs, that loop ends at its next pass and its driver
  // restarts, so restarts follow one another and never nest.
  virtual void RunBetweenCycles(std::function<void()> command) = 0;
  virtual void RestartLoop() = 0;

  // The openers' first step: the internet notice window stops its timer and hides.
  virtual void HideNetEvent() {}
};

// The restart loop itself, for drivers: while RestartRequest is set, clears it and calls
// `startSimul`, which builds a new simulation from the live settings and runs it until its main
// loop returns.
void RunRestartLoop(model::World& w, const std::function<void()>& startSimul);

// "Start new"'s contest defaults, species reset and counts, applied to a working copy: the
// contest defaults when contest conditions are on, then every species slot below SpeciesCount
// gets its population from its quantity, no sub-species and the native mark.
void PrepareNewSimulation(model::SimOptions& o);

// "Change"'s carried run state: the cycle count, births, run time, day counter and robot
// numbering of the live record go into the working copy; so does the time of day, except that
// without day cycles it is day.
void CarryRunState(const model::SimOptions& live, model::SimOptions& working);

// The database-name box changed to `text`: the name goes into the working copy; with recording
// on and an existing file of that name, asks whether new records are appended. OK keeps the
// file's records at the next simulation start; Cancel empties the name and switches recording
// off in the working copy, and the answer is true: the dialog then shows the working copy again.
bool DBName_Change(model::World& w, const std::string& text);

// The options dialog: its loaded state, its load steps and its commits.
class OptionsModel {
 public:
  OptionsModel(model::World& w, OptionsHost& host) : w_(w), host_(host) {}

  bool Loaded() const { return view_ != nullptr; }
  OptionsView* View() const { return view_; }

  // The load: stops the one-second timer, takes a fresh working copy of the live settings,
  // selects no species, starts the rectangle editor, localises the dialog, sets the field
  // window's scale to the live field, gives a field of 0 its default size, lists the species,
  // reads the internet settings file and fills every control.
  void Load(OptionsView& view);
  // Every way out: starts the minute timer and closes the dialog; the working copy is dropped.
  void Unload();
  // Forgets a hidden dialog without the unload's effects, so that it can load afresh.
  void Drop() { view_ = nullptr; }

  // "Change": commits the working copy into the live record while the simulation goes on.
  // Refused under contest conditions (with its message; the contest counters and the species
  // chooser are reset all the same). Returns whether it committed.
  bool OKButton_Click();
  // "Start new": commits the working copy and starts a new simulation from it, again and again
  // while a restart is requested; with "Run League on Start" the league begins first. Returns
  // false when the user said No or no league name was given. The new simulation starts between
  // two cycles, after this returns.
  bool StartNew_Click();
  // "Cancel", Escape and the close button: nothing is committed.
  void Cancel_Click();
  // "Pause": pauses or resumes the running simulation; returns the button's new caption.
  std::string PauseButton_Click();
  // The "Restart Sim when all Robots are Dead" box acts at once.
  void RestartSimCheck_Click(bool checked);
  // "Stop Database Recording": closes the running recording and switches it off in the live
  // settings; the working copy keeps its switch.
  void StopDBRec_Click();
  // "Save settings" and "Load settings" (the load then lists the file's species and fills the
  // controls again).
  void SaveSettings_Click();
  void LoadSettings_Click();

  // The pause button's caption while the simulation runs or is paused.
  static std::string PauseCaption(const model::World& w);

 private:
  using CommitStep = void (*)(model::World& w, OptionsHost& host, model::SimOptions& committed);
  // Unloads the dialog and runs `commit` with the working copy between two cycles.
  void CloseAndCommit(CommitStep commit);
  void ReadRecordingTexts(const CommitTexts& t);
  void SetInternetGlobals(const CommitTexts& t, bool trimNickname);

  model::World& w_;
  OptionsHost& host_;
  OptionsView* view_ = nullptr;
};

}  // namespace options
