// The widgets of the settings dialog "Simulation Settings": seven tabs of controls that show
// and edit the working settings, and the buttons at its foot. What loading and the buttons do is
// the model's (options/options_model.h); each control here writes its field of the working copy
// when its value changes, by the user or by the fill.
//
// Every control carries its name as its object name, so tests and tools find it by that name.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <array>

#include "model/world.h"
#include "options/light_preview.h"
#include "options/options_model.h"
#include "ui/options/preset_box.h"
#include "ui/options/up_down.h"

namespace ui {

// The light-strata preview: sixteen lines over a cyan rectangle, the surface line on top.
class LightStrataView : public QWidget {
  Q_OBJECT
 public:
  explicit LightStrataView(QWidget* parent = nullptr);
  void setLevels(const std::array<int16_t, options::kStrataLines>& levels);
  const std::array<int16_t, options::kStrataLines>& levels() const { return levels_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::array<int16_t, options::kStrataLines> levels_{};
};

class OptionsDialog : public QDialog, public options::OptionsView {
  Q_OBJECT
 public:
  // The tabs, by number.
  enum Tab { kSpeciesTab = 0, kGeneralTab, kPhysicsTab, kMutationsTab, kRestartTab, kInternetTab, kRecordingTab };

  OptionsDialog(model::World& w, options::OptionsModel& model, QWidget* parent = nullptr);

  QTabWidget* SSTab1() const { return tabs_; }

  // ---- options::OptionsView ----
  options::SpeciesPage& Species() override;
  void LocaliseForm() override;
  void SettingsToControls() override;
  options::CommitTexts Texts() override;
  void Close() override;

  // An empty league name box takes `name`.
  void KeepLeagueName(const std::string& name);
  // Enables the database controls and disables "Stop Database Recording", or the reverse.
  void DBOptsEnable(bool enab);
  // Refills the three script boxes ("None" first in each, the texts cleared).
  void FillScriptCombos();
  // Lists the event scripts.
  void ListScripts();
  // Colours the light-strata preview from the working copy and the scaling factor.
  void DrawLightStrata();

 protected:
  void reject() override;
  // At the first show the dialog is fitted to the screen, its foot buttons in view.
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Building the tabs.
  QWidget* BuildGeneralTab();
  QWidget* BuildPhysicsTab();
  QWidget* BuildMutationsTab();
  QWidget* BuildRestartTab();
  QWidget* BuildInternetTab();
  QWidget* BuildRecordingTab();
  QWidget* BuildFoot();
  void Connect();

  // Small builders; each control gets its name as object name.
  QLineEdit* Text(const char* name, const QString& design = QString(), int width = 70);
  QCheckBox* Check(const char* name, const QString& caption);
  QLabel* Label(const QString& caption, int tag = 0, const char* name = nullptr);
  QSlider* Slider(const char* name, int min, int max, int single, int page, int value);
  UpDown* Spinner(const char* name, int min, int max, int step, int value, QLineEdit* buddy);
  QComboBox* Combo(const char* name, const QString& design, const QStringList& entries);
  // A preset box: only a choice from its list applies the entry's preset.
  PresetBox* Presets(const char* name, const QString& design, const QStringList& entries);

  // Option buttons: a selection from code always runs the click handler, as a click does.
  void SelectOption(QButtonGroup* group, int index);
  void DeselectAll(QButtonGroup* group);
  void OnFluidSolid(int index);
  void OnCostPreset(int index);
  void OnDecayOption(int index);
  void OnVegNrgType(int index);
  void OnExchange(int id);

  // Lost-focus handlers.
  void LightClamp();
  void SedimentClamp();
  void PropLostFocus();
  void Fixed_Lostfocus();

  model::SimOptions& o() { return w_.TmpOtps; }

  model::World& w_;
  options::OptionsModel& model_;
  bool closing_ = false;
  bool fitted_ = false;
  QTabWidget* tabs_;
  options::SpeciesPage* species_ = nullptr;

  // Tab 1 "General"
  QSlider* FieldSizeSlide = nullptr;
  QLabel* FWidthLab = nullptr;
  QLabel* FHeightLab = nullptr;
  QCheckBox* UserSeed = nullptr;
  QLineEdit* UserSeedText = nullptr;
  QCheckBox* ToroidCheck = nullptr;
  QCheckBox* TopDownCheck = nullptr;
  QCheckBox* RightLeftCheck = nullptr;
  QLineEdit* CustomWaste = nullptr;
  UpDown* WasteThresholdUpDown = nullptr;
  QCheckBox* FixBotRadius = nullptr;
  QCheckBox* CorpseCheck = nullptr;
  QButtonGroup* DecayOption = nullptr;
  QLineEdit* DecayText = nullptr;
  QLineEdit* FrequencyText = nullptr;
  std::array<UpDown*, 2> DecayUpDn{};
  QLineEdit* ChartInterval = nullptr;
  QCheckBox* Pondcheck = nullptr;
  QLabel* LightLabel = nullptr;
  QLabel* GradientLabel = nullptr;
  QLineEdit* LightText = nullptr;
  UpDown* LightUpDn = nullptr;
  QLineEdit* Gradient = nullptr;
  UpDown* GradientUpDn = nullptr;
  QGroupBox* LightFrame = nullptr;
  LightStrataView* LightStrata = nullptr;
  QLineEdit* EnergyScalingFactor = nullptr;
  UpDown* EnergyScalingFactorUpDown = nullptr;
  QLineEdit* MaxPopText = nullptr;
  QLineEdit* MinVegText = nullptr;
  QLineEdit* RepopAmountText = nullptr;
  QLineEdit* RepopCooldownText = nullptr;
  QCheckBox* KillDistVegsCheck = nullptr;
  QLineEdit* MaxNRGText = nullptr;
  QButtonGroup* VEGNrgType = nullptr;
  QPlainTextEdit* VegNRGTypeText = nullptr;
  QPushButton* Energy = nullptr;
  QSlider* BodyNrgDist = nullptr;

  // Tab 2 "Physics and Costs"
  QButtonGroup* FluidSolidRadio = nullptr;
  PresetBox* DragCombo = nullptr;
  PresetBox* FrictionCombo = nullptr;
  QPushButton* ToPhysics = nullptr;
  PresetBox* EfficiencyCombo = nullptr;
  PresetBox* BrownianCombo = nullptr;
  PresetBox* GravityCombo = nullptr;
  QSlider* MaxVelSlider = nullptr;
  QSlider* Elasticity = nullptr;
  QButtonGroup* CostRadio = nullptr;
  QPushButton* ToCosts = nullptr;
  QButtonGroup* ExchangeGroup = nullptr;  // 0 ExchangeFix, 1 ExchangeProp
  QRadioButton* ExchangeFix = nullptr;
  QRadioButton* ExchangeProp = nullptr;
  QLineEdit* Fixed = nullptr;
  UpDown* FixUpDn = nullptr;
  QLineEdit* Prop = nullptr;

  // Tab 3 "Mutations"
  QSlider* MutSlide = nullptr;
  QLabel* MutLab = nullptr;
  QCheckBox* MutOscill = nullptr;
  QLineEdit* CyclesHi = nullptr;
  QLineEdit* CyclesLo = nullptr;
  QListWidget* Scripts = nullptr;
  QComboBox* Condition = nullptr;
  QComboBox* Item = nullptr;
  QComboBox* Action = nullptr;
  QPushButton* AddScript = nullptr;
  QPushButton* DelScript = nullptr;

  // Tab 4 "Restart and League"
  QCheckBox* F1Check = nullptr;
  QLineEdit* ContestsText = nullptr;
  UpDown* ContestsUpDn = nullptr;
  QLineEdit* MaxRoundsToDrawText = nullptr;
  QLineEdit* MaxCyclesText = nullptr;
  QCheckBox* RestartSimCheck = nullptr;
  QCheckBox* LeagueCheck = nullptr;
  QLineEdit* LeaguenameControl = nullptr;
  QButtonGroup* LeaguePresets = nullptr;
  QCheckBox* RerunCheck = nullptr;
  QButtonGroup* Leaguetype = nullptr;

  // Tab 5 "Internet"
  QLineEdit* IntName = nullptr;
  QLineEdit* FtpSrv = nullptr;
  QLineEdit* Loginname = nullptr;
  QLineEdit* password = nullptr;
  QLineEdit* IntFolder = nullptr;

  // Tab 6 "Recording"
  QLineEdit* AutoSimTxt = nullptr;
  UpDown* AutoSimUpDn = nullptr;
  QLineEdit* AutoSimPath = nullptr;
  QCheckBox* DeleteOldFiles = nullptr;
  QCheckBox* StripMutationsCheck = nullptr;
  QLineEdit* AutoRobTxt = nullptr;
  UpDown* AutoRobUpDn = nullptr;
  QLineEdit* AutoRobPath = nullptr;
  QCheckBox* DeleteOldBotFilesCheck = nullptr;
  QCheckBox* DBEnable = nullptr;
  QLabel* Label50 = nullptr;
  QLineEdit* DBName = nullptr;
  QPushButton* DBBrowse = nullptr;
  QCheckBox* DBExcludeVegs = nullptr;
  QPushButton* StopDBRec = nullptr;

  // The foot
  QPushButton* OKButton = nullptr;
  QPushButton* StartNew = nullptr;
  QPushButton* Cancel = nullptr;
  QPushButton* PauseButton = nullptr;
  QPushButton* LoadSettings = nullptr;
  QPushButton* SaveSettings = nullptr;
};

}  // namespace ui
