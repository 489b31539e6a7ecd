/*
 * Moves settings between the dialog's widgets, the working copy TmpOtps and the live record
 * SimOpts. Load fills the working copy from the live record, then the controls from the working
 * copy. Both commits read the remaining texts, snapshot the working copy, close the dialog and let
 * the host apply the snapshot between two cycles; "Change" carries the run state over, while
 * "Start new" requests a restart. view_ leads to the widgets and also marks the dialog as open, so
 * the commits do nothing while it is null.
 */
#include "options/options_model.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "model/numeric.h"
#include "model/world.h"
#include "options/presets.h"
#include "platform/prompt.h"
#include "sharing/internet_mode.h"
#include "sharing/league.h"
#include "storage/paths.h"
#include "storage/robot_database.h"
#include "storage/settings_file.h"

namespace options {

using model::kFalse;
using model::kTrue;

// ---- texts ----

std::string SingleText(float v) {
  // Without a precision, to_chars writes the shortest form that reads back exactly; no float needs
  // 32 characters, so the error code is not looked at.
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string AutosaveFileName(std::string_view text) {
  std::string name(text);
  const size_t cut = name.find_last_of("\\/");
  if (cut != std::string::npos) name.erase(0, cut + 1);
  // A dot in first place is kept, or ".sim" would become an empty name; "saves/run.old.sim" ends
  // as "run.old".
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  if (name.empty()) return name;
  return storage::SafeFileBaseName(name);
}

int MutSlidePosition(float& multiplier) {
  // The negated test also catches NaN, and the correction reaches the caller's value through the
  // reference. log2 then never sees 0: a multiplier of 3 gives 1.58 and so 2, 0.25 gives -2.
  if (!(multiplier > 0.0f)) multiplier = 1.0f;
  double p = model::RoundHalfEven(std::log2(static_cast<double>(multiplier)));
  // An infinite multiplier from a file still gives a position (the slider shows its end).
  if (p > 1000.0) p = 1000.0;
  return static_cast<int>(p);
}

std::string MutLabFill(float multiplier, int position) {
  // `position` must come from MutSlidePosition for the same multiplier. Up to 1 the caption shows
  // the rounded power of two, not the multiplier: 0.3 has position -2 and reads "1/ 4 X".
  if (multiplier > 1.0f) return SingleText(multiplier) + " X";
  return "1/" + model::NumberFormReal(std::ldexp(1.0, -position)) + " X";
}

std::string MutLabScroll(int position) {
  const double m = std::ldexp(1.0, position);
  // Position 0 gives exactly 1 and takes the fraction form, "1/ 1 X", as in MutLabFill.
  if (m > 1.0) return model::NumberFormReal(m) + " X";
  return "1/" + model::NumberFormReal(std::ldexp(1.0, -position)) + " X";
}

std::string PropText(float fraction) { return model::NumberFormSingle(fraction * 100.0f); }

// ---- commits ----

void RunRestartLoop(model::World& w, const std::function<void()>& startSimul) {
  while (w.restarts.RestartRequest != kFalse) {
    // Cleared before the call, so that a request made while the simulation runs survives and
    // brings another pass.
    w.restarts.RestartRequest = kFalse;
    startSimul();
  }
}

void PrepareNewSimulation(model::SimOptions& o) {
  if (o.F1Conditions != kFalse) ApplyContestDefaults(o);
  // The cap keeps a larger count from indexing past the slots; zero or less skips the loop.
  const int count = o.SpeciesCount < model::kSpeciesSlots ? o.SpeciesCount : model::kSpeciesSlots;
  for (int k = 0; k < count; ++k) {
    model::SpeciesRecord& s = o.Specie[static_cast<size_t>(k)];
    s.Population = s.Qty;
    s.SubSpeciesCounter = 0;
    s.Native = kTrue;
  }
}

void CarryRunState(const model::SimOptions& live, model::SimOptions& working) {
  // The working copy dates from the load, so without these lines a commit would set the counters
  // back to that moment.
  working.TotalCycles = live.TotalCycles;
  working.TotalBorn = live.TotalBorn;
  working.TimeRunning = live.TimeRunning;
  working.DayCounter = live.DayCounter;
  // Without this, robots born after a commit would repeat the numbers of robots already born.
  working.RobotNumberCounter = live.RobotNumberCounter;
  // The newly chosen DayCycles decides, not the live one: switching day cycles off at night
  // commits day.
  working.Daytime = working.DayCycles != kFalse ? live.Daytime : kTrue;
}

bool DBName_Change(model::World& w, const std::string& text) {
  model::SimOptions& o = w.TmpOtps;
  o.DBName = text;
  if (text.empty() || o.DBEnable == kFalse) return false;
  // With an error code, a path that cannot be examined counts as no existing file instead of
  // throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(storage::NativePath(w, text), ec)) return false;
  const platform::Answer a = w.Ask().Question("Existing database: append new records?",
                                              platform::Buttons::OKCancel, "", platform::Icon::Question);
  if (a == platform::Answer::OK) {
    w.Database.keepRecordsOf = text;
    return false;
  }
  o.DBName.clear();
  o.DBEnable = kFalse;
  return true;
}

void OptionsModel::Load(OptionsView& view) {
  view_ = &view;
  host_.StopSecTimer();
  // Comes before the steps that read or correct TmpOtps, and replaces whatever an abandoned dialog
  // left there.
  model::CopyLiveToWorking(w_);
  w_.optionsform.CurrSpec = -1;
  view.Species().DragInit();
  view.LocaliseForm();
  w_.ScaleWidth = static_cast<float>(w_.SimOpts.FieldWidth);
  w_.ScaleHeight = static_cast<float>(w_.SimOpts.FieldHeight);
  // Only the working copy gets these defaults; the scale set above follows the live field.
  if (w_.TmpOtps.FieldWidth == 0) w_.TmpOtps.FieldWidth = 16000;
  if (w_.TmpOtps.FieldHeight == 0) w_.TmpOtps.FieldHeight = 12000;
  view.Species().datatolist();
  sharing::IntSettLoad(w_);
  view.SettingsToControls();
}

void OptionsModel::Unload() {
  OptionsView* view = view_;
  // Forgotten before Close, so that a call coming back from the closing dialog finds no view and
  // cannot close it twice.
  view_ = nullptr;
  host_.StartTimer2();
  if (view != nullptr) view->Close();
}

// Must run before CloseAndCommit, which snapshots TmpOtps.
void OptionsModel::ReadRecordingTexts(const CommitTexts& t) {
  model::SimOptions& o = w_.TmpOtps;
  o.AutoSimMinutes = TypedInt16(t.AutoSimTxt);
  o.AutoRobMinutes = TypedInt16(t.AutoRobTxt);
  o.AutoSimPath = AutosaveFileName(t.AutoSimPath);
  o.AutoRobPath = AutosaveFileName(t.AutoRobPath);
  o.ChartInterval = TypedInt16(t.ChartInterval);
}

void OptionsModel::SetInternetGlobals(const CommitTexts& t, bool trimNickname) {
  std::string nick = t.IntName;
  if (trimNickname) {
    // Strips spaces only. "  red fox " has first 2 and last 8, so 7 characters are kept; a text of
    // spaces alone finds nothing and becomes empty.
    const size_t first = nick.find_first_not_of(' ');
    const size_t last = nick.find_last_not_of(' ');
    nick = first == std::string::npos ? std::string() : nick.substr(first, last - first + 1);
  }
  w_.internet.Nickname = nick;
  w_.internet.FtpServer = t.FtpSrv;
  w_.internet.FtpFolder = t.IntFolder;
  // The box never shows the stored password, so an untouched box leaves it as it is.
  if (t.password) w_.internet.FtpPassword = *t.password;
  w_.internet.FtpLogin = t.Loginname;
}

void OptionsModel::CloseAndCommit(CommitStep commit) {
  // The live record changes only between two cycles; the working copy goes with the command.
  model::SimOptions committed = w_.TmpOtps;
  // The host may run the command at once, so the dialog is closed before it is handed over.
  Unload();
  model::World& w = w_;
  OptionsHost& host = host_;
  // The command captures the world and the host, not this model, so these two must outlive it. It
  // is mutable because the commit moves the snapshot out.
  host_.RunBetweenCycles(
      [&w, &host, commit, committed = std::move(committed)]() mutable { commit(w, host, committed); });
}

bool OptionsModel::OKButton_Click() {
  if (view_ == nullptr) return false;
  SpeciesPage& species = view_->Species();
  species.DragEnd();
  w_.contest.ContestNumber = 0;
  w_.restarts.RestartCount = 0;
  host_.FillSpeciesChooser(species.SpecList());
  // The working copy's flag is tested, so unticking contest conditions in the dialog lifts the
  // refusal.
  if (w_.TmpOtps.F1Conditions != kFalse) {
    w_.Ask().Message(
        "You cannot change settings in the middle of a contest. Please restart the SIM or disable F1 mode if you "
        "wish to continue.");
    return false;
  }
  w_.optionsform.Canc = kFalse;
  const CommitTexts t = view_->Texts();
  ReadRecordingTexts(t);
  // The restart box has already written RestartWhenDead through RestartSimCheck_Click; here it
  // enters the record.
  w_.TmpOtps.RestartSim = w_.restarts.RestartWhenDead;
  SetInternetGlobals(t, true);
  sharing::IntSettSave(w_);
  CloseAndCommit([](model::World& w, OptionsHost& host, model::SimOptions& committed) {
    // Must read the live counters before CopyWorkingToLive overwrites them, and does so here
    // rather than at the click, so that they are current.
    CarryRunState(w.SimOpts, committed);
    w.TmpOtps = std::move(committed);
    model::CopyWorkingToLive(w);
    // The whole field in view.
    w.ScaleWidth = static_cast<float>(w.SimOpts.FieldWidth);
    w.ScaleHeight = static_cast<float>(w.SimOpts.FieldHeight);
    w.visiblew = w.ScaleWidth;
    w.visibleh = w.SimOpts.FieldHeight;
    host.StartSecTimer();
    // Committing also ends a pause.
    w.Active = kTrue;
  });
  return true;
}

bool OptionsModel::StartNew_Click() {
  if (view_ == nullptr) return false;
  SpeciesPage& species = view_->Species();
  species.DragEnd();
  if (host_.FieldWindowVisible() &&
      w_.Ask().Question("Are you sure?", platform::Buttons::YesNo, "About to start a new simulation") !=
          platform::Answer::Yes)
    return false;
  w_.contest.ContestNumber = 0;
  w_.restarts.RestartCount = 0;
  w_.TmpOtps.TotalCycles = -1;  // the first cycle of the new simulation counts 0
  w_.visualize = kTrue;
  host_.HideVideoOffLabel();
  const CommitTexts t = view_->Texts();
  // The dialog stays open after this refusal. If "Change" follows, CarryRunState replaces the -1
  // put into TotalCycles above.
  if (w_.league.LeagueMode != kFalse && t.LeaguenameControl.empty()) {
    w_.Ask().Message("No league name.  League must have a name.", "League Name Needed");
    return false;
  }
  w_.league.LeagueName = t.LeaguenameControl;
  storage::CloseDatabase(w_);
  const std::vector<std::string> entries = species.SpecList();
  host_.FillSpeciesChooser(entries);
  PrepareNewSimulation(w_.TmpOtps);
  w_.contest.ContestMode = w_.TmpOtps.F1Conditions;
  w_.Hooks().SetContestIndicator(w_.contest.ContestMode != kFalse);
  w_.TmpOtps.RestartSim = w_.restarts.RestartWhenDead;
  ReadRecordingTexts(t);
  w_.TmpOtps.SpeciesCount = static_cast<int16_t>(entries.size() < model::kSpeciesSlots ? entries.size()
                                                                                       : model::kSpeciesSlots);
  w_.optionsform.Canc = kFalse;
  SetInternetGlobals(t, false);
  sharing::IntSettSave(w_);
  // The old simulation ends between two cycles and never runs another one.
  CloseAndCommit([](model::World& w, OptionsHost& host, model::SimOptions& committed) {
    if (w.league.LeagueMode != kFalse) sharing::ShowLeagueForm(w);
    w.TmpOtps = std::move(committed);
    model::CopyWorkingToLive(w);
    // League mode on, the challengers from the species, the ladder loaded and its first match.
    if (w.SimOpts.LeagueOnStart != kFalse) sharing::BeginLeague(w);
    if (w.Active != kFalse) host.StartSecTimer();
    // Set before RestartLoop, which starts nothing unless a request is pending.
    w.restarts.RestartRequest = kTrue;
    host.RestartLoop();
  });
  return true;
}

void OptionsModel::Cancel_Click() {
  w_.optionsform.Canc = kTrue;
  // Load stopped this timer. The abandoned edits need no undoing, since the next Load takes a
  // fresh working copy.
  if (host_.FieldWindowVisible()) host_.StartSecTimer();
  Unload();
}

// The caption names the present state, not what a click would do.
std::string OptionsModel::PauseCaption(const model::World& w) { return w.Active != kFalse ? "Unpaused" : "Paused"; }

std::string OptionsModel::PauseButton_Click() {
  w_.Active = w_.Active != kFalse ? kFalse : kTrue;
  return PauseCaption(w_);
}

void OptionsModel::RestartSimCheck_Click(bool checked) { w_.restarts.RestartWhenDead = model::ToBool16(checked); }

void OptionsModel::StopDBRec_Click() {
  storage::CloseDatabase(w_);
  w_.SimOpts.DBEnable = kFalse;
}

void OptionsModel::SaveSettings_Click() { storage::SaveSettings_Click(w_); }

void OptionsModel::LoadSettings_Click() {
  if (!storage::LoadSettings_Click(w_)) return;
  // With no dialog open there are no controls to refill.
  if (view_ == nullptr) return;
  view_->Species().datatolist();
  view_->Species().FillSpecList(w_.TmpOtps.SpeciesCount);
  view_->SettingsToControls();
}

}  // namespace options
