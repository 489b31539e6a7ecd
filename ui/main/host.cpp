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

void Host::DisableDeleteTeleporterMenu() {}

void Host::EGridMenuOff() {}

void Host::SetEgridMenu(int16_t /*size*/) {}

void Host::ShowInternetBackPressure() {}

void Host::AddInsertableSpecies(const std::string& /*name*/) {}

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
