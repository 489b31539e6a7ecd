// Tab 0 of the options dialog until the species tab is built: the list of the working copy's
// species, nothing to edit.
#pragma once

#include <QListWidget>
#include <QWidget>

#include "model/world.h"
#include "options/options_model.h"

namespace ui {

class SpeciesPlaceholder : public QWidget, public options::SpeciesPage {
  Q_OBJECT
 public:
  SpeciesPlaceholder(model::World& w, QWidget* parent = nullptr);

  void DragInit() override {}
  void DragEnd() override {}
  void datatolist() override;
  void ListSpeciesNames() override;
  std::vector<std::string> SpecListEntries() override { return names_; }
  void ClearSpeciesSelection() override;
  void RepaintSpecList() override { SpecList->update(); }

 private:
  void Show(std::vector<std::string> names);

  model::World& w_;
  QListWidget* SpecList;
  std::vector<std::string> names_;  // the listed names as bytes, in list order
};

}  // namespace ui
