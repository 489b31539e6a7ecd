#include "ui/options/options_form.h"

#include "ui/main/qt_prompt.h"

namespace ui {

OptionsForm::OptionsForm(model::World& w, options::OptionsHost& host, QWidget* parent)
    : w_(w), host_(host), parent_(parent), model_(w, host) {}

OptionsForm::~OptionsForm() { delete dialog_.data(); }

OptionsDialog* OptionsForm::dialog() const { return model_.Loaded() ? dialog_.data() : nullptr; }

bool OptionsForm::Visible() const {
  const OptionsDialog* d = dialog();
  return d != nullptr && d->isVisible();
}

OptionsDialog* OptionsForm::Load() {
  auto* d = new OptionsDialog(w_, model_, parent_);
  dialog_ = d;
  // The database controls follow the recording as it is now.
  d->DBOptsEnable(!w_.Database.file);
  connect(d->SSTab1(), &QTabWidget::currentChanged, this, [this](int tab) { lastTab_ = tab; });
  model_.Load(*d);
  return dialog();
}

void OptionsForm::EnsureLoaded() {
  if (!model_.Loaded()) Load();
}

void OptionsForm::Unload() {
  if (model_.Loaded()) model_.Unload();
}

void OptionsForm::OpenOptionsDialog(int tab, bool modal) {
  host_.HideNetEvent();
  OptionsDialog* d = dialog();
  if (d != nullptr && !d->isVisible()) {
    // Loaded hidden at the last start: its working copy may be older than the live settings.
    model_.Drop();
    d->deleteLater();
    d = nullptr;
  }
  if (d == nullptr) d = Load();
  if (d == nullptr) return;
  d->SSTab1()->setCurrentIndex(tab);
  lastTab_ = d->SSTab1()->currentIndex();
  if (d->isVisible()) {
    d->raise();
    d->activateWindow();
    return;
  }
  // Opened modeless too, it shows above the windows that stay on top rather than under them.
  if (modal) {
    d->setWindowModality(Qt::ApplicationModal);
    ExecAboveEveryWindow(*d);
  } else {
    d->setWindowModality(Qt::NonModal);
    PlaceAboveEveryWindow(*d);
    d->show();
  }
}

void OptionsForm::newsim_Click() {
  model::CopyLiveToWorking(w_);
  OpenOptionsDialog(OptionsDialog::kSpeciesTab, false);
}

bool OptionsForm::StartNewSimulationButton() {
  OpenOptionsDialog(lastTab_, true);
  return w_.optionsform.Canc == model::kFalse;
}

void OptionsForm::StartNew_Click() {
  EnsureLoaded();
  // The league name box is not filled when the dialog loads: a league started again from its
  // window keeps its name instead of being refused for having none.
  if (OptionsDialog* d = dialog()) d->KeepLeagueName(w_.league.LeagueName);
  model_.StartNew_Click();
}

void OptionsForm::FillScriptCombos() {
  EnsureLoaded();
  if (OptionsDialog* d = dialog()) d->FillScriptCombos();
}

void OptionsForm::DBOptsEnable(bool enab) {
  if (OptionsDialog* d = dialog()) d->DBOptsEnable(enab);
}

}  // namespace ui
