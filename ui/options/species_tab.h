// Tab 0 of the options dialog: the list of species a new simulation starts with, the comment
// of the selected one's file, and its starting properties (quantity, energy, switches, colour,
// outline, mutation rates and the placement rectangle). Everything edits the working settings
// through options::SpeciesTabModel; the widgets only show it.
//
// The options dialog reaches it as its options::SpeciesPage: DragInit when it loads,
// datatolist to list the working copy's species, FillSpecList after "Load settings",
// ClearSpeciesControls and RepaintSpecList when it fills its controls, DragEnd before "Change"
// and "Start new", and SpecList for the list's names (the species chooser, the species count
// of "Start new").
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "options/options_model.h"
#include "options/species.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace model {
struct World;
}

namespace ui {

class PlacementEditor;
class SkinPreview;
class UpDown;

class SpeciesTab : public QWidget, public options::SpeciesPage {
  Q_OBJECT
 public:
  SpeciesTab(model::World& w, QWidget* parent = nullptr);

  // ---- routines of the options dialog ----

  // Lists the working copy's species and re-reads their comments.
  void datatolist() override;
  // Lists the names of working slots 0 .. count - 1, records untouched.
  void FillSpecList(int count) override;
  // Appends a species for the robot file at a stored path; false when nothing was added (77
  // species listed, or the file cannot be read). The species count is the caller's.
  bool additem(const std::string& path);
  // Copies the starting properties of one slot to another.
  void duplitem(int16_t from, int16_t to);
  // What filling the dialog's controls does on this tab: no species selected, the property
  // boxes unticked ("Disable Mutations" keeps its tick), the properties naming no species and
  // disabled until one is selected.
  void ClearSpeciesControls() override;
  void RepaintSpecList() override;
  // The placement editor: prepared when the dialog loads; its drag forgotten and grips hidden.
  void DragInit() override;
  void DragEnd() override;
  void EnableSpeciesFrame();
  void DisableSpeciesFrame();
  // The names listed, entry i for slot i (bytes of the table).
  const std::vector<std::string>& SpecList() const override { return model_.SpecList(); }

  options::SpeciesTabModel& Model() { return model_; }

 private:
  QVBoxLayout* BuildList();
  void BuildProperties();
  QCheckBox* AddSwitch(const char* name, const QString& text);
  void ShowList();
  void SelectEntry(int row);
  // The selection the user emptied is put back on the species the properties show.
  void KeepSelection();
  void DrawSkinPreview(int slot);
  void ShowColour(int32_t colour);
  void AfterAdding(size_t listedBefore);

  model::World& w_;
  options::SpeciesTabModel model_;

  QListWidget* specList_ = nullptr;
  QPlainTextEdit* commentBox_ = nullptr;
  QGroupBox* frame1_ = nullptr;
  QLineEdit* specQty_ = nullptr;
  QLineEdit* specNrg_ = nullptr;
  std::array<QCheckBox*, 7> switches_{};  // in the order of SpeciesTabModel::Switch
  QCheckBox* mutEnabledCheck_ = nullptr;
  QPushButton* mutRatesBut_ = nullptr;
  QComboBox* specCol_ = nullptr;
  SkinPreview* cerchio_ = nullptr;
  PlacementEditor* ipb_ = nullptr;
};

}  // namespace ui
