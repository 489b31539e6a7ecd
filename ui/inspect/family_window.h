// The family-ties window: for the selected robot, the count of its living descendants down to a
// number of generations, the marking of those descendants and the drawing of its whole family
// tree on the field. Modal: while it is open no cycle runs. Closing it unloads it; the next
// opening starts again with one generation.
#pragma once

#include <QDialog>
#include <QPointer>

#include "inspect/lineage.h"
#include "model/field_canvas.h"
#include "model/fwd.h"
#include "ui/inspect/field_link.h"

class QLabel;
class QSpinBox;

namespace ui {

class parentele : public QDialog {
  Q_OBJECT
 public:
  parentele(model::World& w, FieldLink& link, QWidget* parent);

  // The count for the selected robot with the generations of the spinner (Label3).
  void CountDescendants();
  // The buttons.
  void Command4_Click();  // "Calculate"
  void Command1_Click();  // "Mark offspring"
  void Command2_Click();  // "Show all family tree"

  QLabel* Label3() const { return label3_; }
  QSpinBox* UpDown1() const { return upDown1_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int16_t Generations() const;

  model::World& w_;
  FieldLink& link_;
  QLabel* label3_;
  QSpinBox* upDown1_;
};

class FamilyWindow {
 public:
  FamilyWindow(model::World& w, FieldLink& link, QWidget* owner) : w_(w), link_(link), owner_(owner) {}
  FamilyWindow(const FamilyWindow&) = delete;
  FamilyWindow& operator=(const FamilyWindow&) = delete;

  // "Show family ties": loads the window (which counts once), counts again and shows it modal
  // until the user closes it.
  void mostra();
  // The window while it is open, else null.
  parentele* widget() const { return form_; }

 private:
  model::World& w_;
  FieldLink& link_;
  QWidget* owner_;
  QPointer<parentele> form_;
};

// Draws the lines of a family drawing on the field's canvas, in field units.
void DrawFamilyLines(model::FieldCanvas& field, const inspect::FamilyDrawing& drawing);

}  // namespace ui
