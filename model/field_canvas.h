// What the engine draws on: the field surface of a frame, in field units with 24-bit
// blue-green-red colours. The renderer implements it and hands itself to the engine's
// obstacle and teleporter drawing; tests implement it to record what is drawn.
#pragma once

#include <cstdint>

namespace model {

class FieldCanvas {
 public:
  virtual ~FieldCanvas() = default;

  // A rectangle from (x1, y1) to (x2, y2), filled or as an outline.
  virtual void FieldRectangle(float x1, float y1, float x2, float y2, int32_t color, bool filled) = 0;
  // A line from (x1, y1) to (x2, y2).
  virtual void FieldLine(float x1, float y1, float x2, float y2, int32_t color) = 0;
  // A circle outline around (cx, cy).
  virtual void FieldCircle(float cx, float cy, float r, int32_t color) = 0;
  // Frame 0..15 of the teleporter animation stretched onto the rectangle with top-left corner
  // (x, y): its mask merged into the surface first, then the picture ANDed on.
  virtual void TeleporterFrame(float x, float y, float width, float height, int16_t frame) = 0;
};

}  // namespace model
