// The shapes dialog's rules. Unlike the settings dialogs it edits the running simulation: every
// change goes straight into the settings in force (SimOpts), into the shape globals (new shape
// size, maze measures) or into the shapes themselves, through the engine's obstacle operations,
// and acts from the next cycle on. The dialog is modeless and keeps no state of its own beyond
// its controls.
#pragma once

#include <cstdint>

#include "options/dialog_controls.h"
#include "options/model_names.h"

namespace options {

class ShapesModel {
 public:
  explicit ShapesModel(World& w);

  // Fills every control from the current values; changes no setting, colour or velocity.
  void InitShapesDialog();

  // The user's actions.
  void HeightChanged(int value);
  void WidthChanged(int value);
  void DriftRateChanged(int value);
  void VerticalDriftClicked(bool checked);
  void HorizontalDriftClicked(bool checked);
  void MazeWidthChanged(int value);
  // A mouse click on the wall thickness slider (moving it with the keyboard stores nothing).
  void WallThicknessClicked(int value);
  void RandomColorClicked();
  void BlackColorClicked();
  void TransparentClicked();
  void OpaqueClicked();
  void ShapesVisibleClicked(bool checked);
  void ShapesSeeThroughClicked(bool checked);
  void ShapesAbsorbShotsClicked(bool checked);
  // "Add Shape": one shape of the chosen size centred on a random point of the field; its slot,
  // or -1 when the table is full.
  int16_t AddShape();

  Slider height{1, 1000, 1, true};
  Slider width{1, 1000, 1, true};
  Slider driftRate{1, 1000, 1, true};
  Slider mazeWidth{300, 5000, 300, true};
  Slider wallThickness{1, 500, 1, true};
  CheckBox verticalDrift, horizontalDrift;
  CheckBox shapesVisible, shapesSeeThrough, shapesAbsorbShots;
  bool randomColor = true;  // the "Color" options: Random or Black
  bool transparent = false;  // the "Appearance" options: Transparent or Opaque

 private:
  World& w_;
};

}  // namespace options
