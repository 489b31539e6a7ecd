#include "ui/main/host.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "ui/main/field_window.h"
#include "ui/main/main_window.h"

namespace ui {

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

Host::Host(model::World& w, QWidget* windowOwner)
    : marks_(std::make_unique<FieldMarks>(*this)), graphs_(w, windowOwner) {}

Host::~Host() = default;

// ---- the main loop ----

void Host::Yield() {
  // Commands that replace the world wait for the end of the cycle (Form1::RunBetweenCycles).
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// ---- the main window ----

void Host::DisableRobotsMenu() {
  if (main_ != nullptr) main_->DisableRobotsMenu();
}

void Host::DisableDeleteTeleporterMenu() {
  if (main_ != nullptr) main_->DisableDeleteTeleporterMenu();
}

void Host::EGridMenuOff() {
  if (main_ != nullptr) main_->EGridMenuOff();
}

void Host::SetEgridMenu(int16_t size) {
  if (main_ != nullptr) main_->SetEgridMenu(size);
}

void Host::ShowInternetBackPressure() {
  if (main_ != nullptr) main_->ShowInternetPicture(InternetPicture::BackPressure);
}

void Host::AddInsertableSpecies(const std::string& name) {
  if (main_ != nullptr) main_->AddInsertableSpecies(name);
}

// ---- the field window ----

void Host::SetBusyPointer(bool /*busy*/) {}

model::FieldCanvas* Host::FieldSurface() { return field_ != nullptr ? marks_.get() : nullptr; }

// ---- robot consoles ----

void Host::ConsoleTextOut(model::ConsoleId /*console*/, const std::string& /*text*/) {}

// ---- the robot information window ----

bool Host::InfoWindowVisible() { return false; }

void Host::InfoUpdate(int16_t /*robot*/) {}

// ---- the gene activation window ----

bool Host::GeneActivationWindowVisible() { return false; }

void Host::DrawGeneActivations(const std::vector<int16_t>& /*activity*/) {}

// ---- the options dialog ----

void Host::DBOptsEnable(bool /*enab*/) {}

void Host::FillScriptCombos() {}

// ---- contests, leagues and internet sharing ----

void Host::AddLog(const std::string& /*text*/) {}

}  // namespace ui

namespace ui {

// ---- windows the main window's menus and toolbar open ----

bool Host::Built(Route route) const {
  switch (route) {
    case Route::OptionsDialog:
    case Route::RobotInfo:
    case Route::FamilyTies:
    case Route::MutationRates:
    case Route::ColourPicker:
    case Route::Console:
    case Route::GeneActivations:
    case Route::Fittest:
    case Route::TeleporterDialog:
    case Route::ShapesDialog:
    case Route::InternetMode:
    case Route::InternetLog:
      return false;  // not built yet
  }
  return false;
}

void Host::OpenOptionsDialog(int16_t /*tab*/, bool /*modal*/) {}

bool Host::OptionsDialogVisible() { return false; }

void Host::HideOptionsDialog() {}

void Host::UnloadOptionsDialog() {}

void Host::HideNetEvent() {}

void Host::ShowRobotInfo(int16_t /*robot*/) {}

void Host::ShowFamilyTies() {}

void Host::ShowMutationRatesDialog(int16_t /*speciesSlot*/) {}

std::optional<int32_t> Host::PickColour(int32_t /*current*/) { return std::nullopt; }

void Host::OpenConsole(int16_t /*robot*/) {}

void Host::ConsoleCycle(int16_t /*cycles*/) {}

void Host::ShowGeneActivations() {}

int16_t Host::Fittest() { return 0; }

void Host::ShowNewTeleporterDialog() {}

void Host::ShowShapesDialog() {}

void Host::SwitchInternetMode(bool /*on*/) {}

void Host::ShowInternetLog() {}

}  // namespace ui
