// The sprite pictures of the field window: the robot sheet (eight 48 x 48 frames in one
// column), the plant, the teleporter animation strip, and their masks.
#pragma once

#include <QImage>

namespace ui {

struct Sprites {
  QImage robot, robotMask, plant, plantMask;
  QImage teleporter, teleporterMask;  // sixteen frames side by side
  // Loaded once from the program's resources.
  static const Sprites& Get();
};

}  // namespace ui
