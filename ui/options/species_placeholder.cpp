/*
 * Shows the species names of the working settings in a labelled list. Two fillers collect the
 * names, each with its own rule for where to stop, and hand them to Show, which replaces the
 * earlier content.
 */
#include "ui/options/species_placeholder.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/main/localise.h"
#include "ui/main/qt_prompt.h"

namespace ui {

SpeciesPlaceholder::SpeciesPlaceholder(model::World& w, QWidget* parent)
    : QWidget(parent), w_(w), SpecList(new QListWidget(this)) {
  auto* box = new QVBoxLayout(this);
  auto* label = new QLabel("Loaded species", this);
  SetTag(*label, 2002);
  box->addWidget(label);
  SpecList->setObjectName("SpecList");
  box->addWidget(SpecList);
}

void SpeciesPlaceholder::Show(std::vector<std::string> names) {
  // The names are kept as raw bytes, in the same order as the converted rows.
  names_ = std::move(names);
  SpecList->clear();
  for (const std::string& n : names_) SpecList->addItem(FromBytes(n));
}

void SpeciesPlaceholder::datatolist() {
  std::vector<std::string> names;
  for (const model::SpeciesRecord& s : w_.TmpOtps.Specie) {
    // The first empty name ends the list: A, B, empty, D shows A and B.
    if (s.Name.empty()) break;
    names.push_back(s.Name);
  }
  Show(std::move(names));
}

void SpeciesPlaceholder::ListSpeciesNames() {
  std::vector<std::string> names;
  // Here the count decides, so an empty name within it still gets a row.
  const int count = std::min<int>(w_.TmpOtps.SpeciesCount, model::kSpeciesSlots);
  for (int k = 0; k < count; ++k) names.push_back(w_.TmpOtps.Specie[static_cast<size_t>(k)].Name);
  Show(std::move(names));
}

void SpeciesPlaceholder::ClearSpeciesSelection() { SpecList->clearSelection(); }

}  // namespace ui
