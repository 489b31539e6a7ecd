/*
 * Loads the sprite pictures and their masks from the program's built-in resources on first use and
 * hands out that one shared set afterwards.
 */
#include "ui/main/sprites.h"

// Kept outside the namespace: Q_INIT_RESOURCE declares an external function, which inside ui would
// get the wrong name and fail to link.
static void InitSpriteResources() { Q_INIT_RESOURCE(sprites); }

namespace ui {

const Sprites& Sprites::Get() {
  static const Sprites sprites = [] {
    InitSpriteResources();
    Sprites s;
    s.robot = QImage(":/sprites/robot.xpm").convertToFormat(QImage::Format_RGB32);
    s.robotMask = QImage(":/sprites/robot_mask.xpm").convertToFormat(QImage::Format_RGB32);
    s.plant = QImage(":/sprites/plant.xpm").convertToFormat(QImage::Format_RGB32);
    s.plantMask = QImage(":/sprites/plant_mask.xpm").convertToFormat(QImage::Format_RGB32);
    s.teleporter = QImage(":/sprites/teleporter.xpm").convertToFormat(QImage::Format_RGB32);
    s.teleporterMask = QImage(":/sprites/teleporter_mask.xpm").convertToFormat(QImage::Format_RGB32);
    return s;
  }();
  return sprites;
}

}  // namespace ui
