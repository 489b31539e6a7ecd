/*
 * Routes what the simulation core reports to the windows that show it, and opens the windows that
 * the menus and the toolbar ask for. The main and field windows register after construction and
 * may be absent, so routes to them test the pointer and otherwise do nothing or give a neutral
 * answer. The graph, contest and robot windows are members, while SetField makes the options
 * dialog and the log appears on first use. Robot windows talk back through the callbacks set in
 * LinkRobotWindows. Yield lets Qt events in halfway through a cycle, so commands that must not
 * interrupt one go through RunBetweenCycles.
 */
#include "ui/main/host.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "engine/robot_table.h"
#include "inspect/lineage.h"
#include "ui/inspect/family_window.h"
#include "ui/main/field_window.h"
#include "ui/main/main_window.h"
#include "ui/main/qt_prompt.h"
#include "ui/options/colour_picker.h"
#include "ui/options/options_dialog.h"
#include "ui/options/options_form.h"
#include "ui/options/options_host.h"
#include "ui/options/subdialogs.h"

namespace ui {

// These methods use host_.field_ without a test. FieldSurface hands the object out while a field
// window is registered, so a caller must ask for it again and not keep the pointer past
// SetField(nullptr).
class Host::FieldMarks : public model::FieldCanvas {
 public:
  explicit FieldMarks(Host& host) : host_(host) {}
  void FieldRectangle(float x1, float y1, float x2, float y2, int32_t color, bool filled) override {
    host_.field_->renderer.FieldRectangle(x1, y1, x2, y2, color, filled);
    host_.field_->update();
  }
  void FieldLine(float x1, float y1, float x2, float y2, int32_t color) override {
    host_.field_->renderer.FieldLine(x1, y1, x2, y2, color);
    host_.field_->update();
  }
  void FieldCircle(float cx, float cy, float r, int32_t color) override {
    host_.field_->renderer.FieldCircle(cx, cy, r, color);
    host_.field_->update();
  }
  void TeleporterFrame(float x, float y, float width, float height, int16_t frame) override {
    host_.field_->renderer.TeleporterFrame(x, y, width, height, frame);
    host_.field_->update();
  }

 private:
  Host& host_;
};

// FieldMarks just stores the reference to the unfinished Host. passwords_ is declared before ftp_
// in the class, so it exists when ftp_ takes its address and is destroyed after it; keep that
// order.
Host::Host(model::World& w, QWidget* windowOwner)
    : w_(w), windowOwner_(windowOwner), marks_(std::make_unique<FieldMarks>(*this)), graphs_(w, windowOwner),
      contests_(w, windowOwner),
      robots_(w, windowOwner),
      passwords_(windowOwner),
      ftp_(&passwords_) {
  w.ftp = &ftp_;
  LinkRobotWindows();
}

// The callbacks capture the Host and look at field_ and main_ when they run, not now. One call
// from the constructor is therefore enough, although both windows register later and the field
// window may go again.
void Host::LinkRobotWindows() {
  FieldLink& link = robots_.link;
  link.Redraw = [this] {
    if (field_ != nullptr) field_->Redraw();
  };
  // The marks show with the robots of a full redraw.
  link.RedrawMarked = link.Redraw;
  link.DrawOverlay = [this](const inspect::FamilyDrawing& d) {
    if (model::FieldCanvas* canvas = FieldSurface()) DrawFamilyLines(*canvas, d);
  };
  link.EnableRobotsMenu = [this] {
    if (main_ != nullptr) main_->EnableRobotsMenu();
  };
  link.MainCycleRunning = [this] { return field_ != nullptr && field_->cycleRunning(); };
  link.CountCycle = [this] {
    if (field_ != nullptr) ++field_->cyc;
  };
  link.ShowSpeed = [this] {
    if (field_ == nullptr) return;
    // The count is shown and then restarted: with cyc at 12 the caption call gets 12.0, and
    // CountCycle goes on from 0.
    field_->cyccaption(static_cast<float>(field_->cyc));
    field_->cyc = 0;
  };
  link.PopControl = [this] { engine::popcontrol(w_); };
  link.Yield = [this] { Yield(); };
  link.StopCycles = [this] { return field_ != nullptr && field_->quitRequested(); };
  link.ErrorPath = [this](const std::string& description) {
    if (field_ != nullptr && !field_->switches().ignoreerror) field_->ErrorPath(description);
  };
  link.RunBetweenCycles = [this](std::function<void()> command) {
    // Without a field window there is no main cycle to wait for, so the command runs at once.
    if (field_ != nullptr) field_->RunBetweenCycles(std::move(command));
    else command();
  };
}

Host::~Host() {
  // ftp_ dies with this object, so the world must not keep its address. The test leaves alone a
  // client that has replaced it since.
  if (w_.ftp == &ftp_) w_.ftp = nullptr;
}

void Host::SetField(Form1* field) {
  field_ = field;
  if (field == nullptr) {
    // The form was built on a reference to optionsHost_, and that on the field window, so they go
    // in reverse order: first the pointer the routes test, then the form, then its host.
    options_ = nullptr;
    ownOptions_.reset();
    optionsHost_.reset();
    return;
  }
  if (!ownOptions_) {
    // main_ is handed over as it stands now, so SetMainWindow has to come before SetField if the
    // dialog's host is to get the main window.
    optionsHost_ = std::make_unique<FieldOptionsHost>(*field, main_);
    ownOptions_ = std::make_unique<OptionsForm>(w_, *optionsHost_, windowOwner_);
    SetOptionsForm(ownOptions_.get());
  }
}

void Host::SetOptionsForm(OptionsForm* form) {
  // The pointer is borrowed; whoever passes the form keeps owning it. The contest callback reads
  // options_ when it runs, so it follows a later change of form and does nothing once
  // SetField(nullptr) has cleared it.
  options_ = form;
  // The league window's "Reset" starts everything again through the dialog's "Start new".
  contests_.SetStartNew([this] {
    if (options_ != nullptr) options_->StartNew_Click();
  });
}

// ---- the main loop ----

void Host::Yield() {
  // Commands that replace the world wait for the end of the cycle (Form1::RunBetweenCycles).
  // The world is half way through a cycle: a repaint meanwhile shows the last frame drawn.
  const bool held = field_ != nullptr && std::exchange(field_->renderer.holdDueFrame, true);
  // Handlers that run in here may unregister the field window, which is why field_ is tested again
  // afterwards.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // Putting back the former value, not false, keeps nested calls right: an inner Yield finds true
  // and leaves true, and the outermost one restores what it found.
  if (field_ != nullptr) field_->renderer.holdDueFrame = held;
}

// ---- the main window ----

void Host::EnableRobotsMenu() {
  if (main_ != nullptr) main_->EnableRobotsMenu();
}

void Host::DisableRobotsMenu() {
  if (main_ != nullptr) main_->DisableRobotsMenu();
}

void Host::PopupRobotsMenu(const QPoint& globalPos) {
  if (main_ != nullptr && main_->popup != nullptr) main_->popup->popup(globalPos);
}

void Host::EnableDeleteShapeMenu(bool enabled) {
  if (main_ != nullptr) main_->SetDeleteShapeEnabled(enabled);
}

bool Host::InsertionMode() { return main_ != nullptr && main_->insrob; }

std::string Host::InsertionSpecies() {
  if (main_ == nullptr) return std::string();
  return ToBytes(main_->Combo1->currentText());
}

void Host::DisableDeleteTeleporterMenu() {
  if (main_ != nullptr) main_->DisableDeleteTeleporterMenu();
}

void Host::ShowInternetPicture(model::InternetPicture picture) {
  internetPicture_ = picture;
  if (main_ != nullptr) main_->toolbar().SetInternetPicture(picture);
}

void Host::SetInternetMenuCheck(bool checked) {
  internetMenuChecked_ = checked;
  if (main_ == nullptr) return;
  main_->menus().SetChecked("F1Internet", checked);
  // The toolbar button shows the same state, also when the menu entry switched it; setting it
  // runs no command.
  QToolButton* button = main_->toolbar().F1InternetButton;
  if (button->isChecked() != checked) {
    const QSignalBlocker block(button);
    button->setChecked(checked);
  }
}

void Host::ShowInternetMarks(bool on) {
  static const QString kSuffix = QStringLiteral("    Internet Mode");
  if (main_ != nullptr) {
    // Switching off strips the suffix only where the caption still ends with it: "Sim    Internet
    // Mode" becomes "Sim", while a caption replaced meanwhile, as OpenSimulation does, stays
    // whole.
    const QString caption = main_->windowTitle();
    if (on) main_->setWindowTitle(caption + kSuffix);
    else if (caption.endsWith(kSuffix)) main_->setWindowTitle(caption.chopped(kSuffix.size()));
    main_->SetInternetGraphEntriesEnabled(on);
  }
  if (field_ == nullptr) return;
  // Made at the first call with a field window, whatever `on` is, and from then on just shown or
  // hidden.
  if (internetLabel_ == nullptr) {
    internetLabel_ = new QLabel(QStringLiteral("Internet Mode"), field_);
    internetLabel_->setObjectName(QStringLiteral("InternetMode"));
    QFont font = internetLabel_->font();
    font.setPointSize(24);
    font.setBold(true);
    internetLabel_->setFont(font);
    internetLabel_->setStyleSheet(QStringLiteral("color: blue; background: transparent;"));
    // Clicks on the label go through to the field beneath it.
    internetLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    internetLabel_->move(8, 8);
    internetLabel_->adjustSize();
  }
  internetLabel_->setVisible(on);
}

void Host::EGridMenuOff() {
  if (main_ != nullptr) main_->EGridMenuOff();
}

void Host::SetEgridMenu(int16_t size) {
  if (main_ != nullptr) main_->SetEgridMenu(size);
}

// Goes through ShowInternetPicture so that internetPicture() reports the new state too.
void Host::ShowInternetBackPressure() { ShowInternetPicture(model::InternetPicture::BackPressure); }

void Host::AddInsertableSpecies(const std::string& name) {
  if (main_ != nullptr) main_->AddInsertableSpecies(name);
}

void Host::SetContestIndicator(bool visible) {
  if (main_ != nullptr) main_->toolbar().SetContestPictureVisible(visible);
}

// ---- the field window ----

void Host::SetBusyPointer(bool busy) {
  // Nested file work keeps the hourglass until the outermost ends; then the field's own pointer
  // (the cross-hair of insertion mode, otherwise the arrow) comes back.
  busyDepth_ = std::max(0, busyDepth_ + (busy ? 1 : -1));
  // The depth is counted before this test, so begin and end calls still pair up while no field
  // window is registered. Two begins and one end leave depth 1 and the hourglass; an end without a
  // begin stays at 0.
  if (field_ == nullptr) return;
  if (busyDepth_ > 0) field_->setCursor(Qt::WaitCursor);
  else field_->setCursor(InsertionMode() ? Qt::CrossCursor : Qt::ArrowCursor);
}

model::FieldCanvas* Host::FieldSurface() { return field_ != nullptr ? marks_.get() : nullptr; }

void Host::StopSecTimer() {
  if (field_ != nullptr) field_->StopSecTimer();
}

// ---- robot consoles ----

void Host::ConsoleTextOut(model::ConsoleId console, const std::string& text) { robots_.ConsoleTextOut(console, text); }

// ---- the robot information window ----

bool Host::InfoWindowVisible() { return robots_.InfoWindowVisible(); }

void Host::InfoUpdate(int16_t robot) { robots_.InfoUpdate(robot); }

void Host::ShowRobotOnDoubleClick() { robots_.ShowRobotOnDoubleClick(); }

void Host::HideInfoWindow() { robots_.HideRobotInfo(); }

// ---- the gene activation window ----

bool Host::GeneActivationWindowVisible() { return robots_.GeneActivationWindowVisible(); }

void Host::DrawGeneActivations(const std::vector<int16_t>& activity) { robots_.DrawGeneActivations(activity); }

void Host::ClearGeneActivations() { robots_.NoFocus(); }

// ---- the graph windows ----

void Host::NewGraph(int16_t n, const std::string& caption) { graphs_.NewGraph(n, caption); }

void Host::CloseGraph(int16_t n) { graphs_.CloseGraph(n); }

// ---- the options dialog ----

void Host::DBOptsEnable(bool enab) {
  if (options_ != nullptr) options_->DBOptsEnable(enab);
}

void Host::FillScriptCombos() {
  if (options_ != nullptr) options_->FillScriptCombos();
}

void Host::HideOptionsDialog() {
  // The form can exist while it has no dialog, hence the second test.
  if (options_ != nullptr && options_->dialog() != nullptr) options_->dialog()->hide();
}

// ---- the shapes and teleporter dialogs ----

ObstacleForm* Host::ShowShapesDialog() { return ui::ShowShapesDialog(w_, windowOwner_); }

TeleportForm* Host::ShowTeleporterDialog(bool properties) {
  // The ui:: prefix is needed: inside the class the bare name finds this method, not the free
  // function.
  return ui::ShowTeleporterDialog(w_, properties, windowOwner_);
}

// ---- the internet log window ----

InternetLogWindows& Host::internetLogs() {
  if (!logs_) logs_ = std::make_unique<InternetLogWindows>(w_.Time());
  return *logs_;
}

void Host::AddLog(const std::string& text) { internetLogs().AddLog(text); }

void Host::SetLogCaption(const std::string& caption) {
  // Does not create the log: a caption that comes before the first use of internetLogs() is
  // dropped.
  if (logs_) logs_->SetLogCaption(caption);
}

void Host::ShowLogWindow() { internetLogs().ShowLogWindow(); }

void Host::UnloadLogWindow() {
  if (logs_) logs_->UnloadLogWindow();
}

}  // namespace ui

namespace ui {

// ---- what the main window's menus and toolbar open in other windows ----

bool Host::OpenOptionsDialog(int16_t tab, bool modal) {
  if (options_ == nullptr) return false;
  // Any negative tab takes this path, and `modal` plays no part in it.
  if (tab < 0) return options_->StartNewSimulationButton();
  options_->OpenOptionsDialog(tab, modal);
  // Canc is read as soon as the dialog call returns, so the answer reflects the user's choice only
  // when that call waited for it, as a modal one does.
  return w_.optionsform.Canc == model::kFalse;
}

void Host::NewSimulationDialog() {
  if (options_ != nullptr) options_->newsim_Click();
}

bool Host::OptionsDialogVisible() { return options_ != nullptr && options_->Visible(); }

void Host::UnloadOptionsDialog() {
  if (options_ != nullptr) options_->Unload();
}

void Host::ShowRobotInfo() { robots_.ShowRobotInfo(); }

void Host::ShowFamilyTies() { robots_.ShowFamilyTies(); }

void Host::ShowRobotMutationRates() { ShowRobotMutationRatesDialog(w_, windowOwner_); }

std::optional<int32_t> Host::PickColour(int32_t current) { return ui::PickColour(current, windowOwner_); }

void Host::OpenConsole() { robots_.OpenConsole(); }

void Host::ConsoleCycle() { robots_.SingleCycle(); }

void Host::ShowGeneActivations() { robots_.ShowGeneActivations(); }

int16_t Host::Fittest() { return inspect::fittest(w_); }

}  // namespace ui
