// The view of the field window and what the mouse picks in it, as plain functions of the world:
// the part of the field shown (the world's ScaleLeft, ScaleTop, ScaleWidth and ScaleHeight,
// with visiblew and visibleh), the zoom steps with their limits, panning with the field's
// edges, the robot under a point, dragging, and the species a click inserts. The windows call
// these and redraw; nothing here draws or waits.
#pragma once

#include <cstdint>
#include <string>

#include "model/world.h"

namespace ui {

// Zooming in stops once the visible width is down to this.
inline constexpr float kMinZoomWidth = 480.0f;
// Zooming out stops once either visible size has reached this.
inline constexpr float kMaxZoomSize = 10000000.0f;

// The centre of the last toolbar zoom step (the main window's xc and yc).
struct ZoomCentre {
  int32_t xc = 0;
  int32_t yc = 0;
};

// One step in: 1/1.05 of the size, centred on the selected robot or else on the view's centre.
// Not bounded by the field. False, and nothing changed, once the visible width is 480 or less.
bool ZoomInStep(model::World& w, ZoomCentre& c);

// One step out about the view's centre: the size divided by 0.95. Without the zoom lock the
// view never grows beyond the field and is moved back inside it. False, and nothing changed,
// once either visible size has reached 10,000,000.
bool ZoomOutStep(model::World& w, bool zoomLock, ZoomCentre& c);

// One step of the held middle button: in by 1/1.05 about the pressed point, not bounded by
// the field. False, and nothing changed, once the visible width is 480 or less, so the view
// never shrinks to nothing however long the button is held.
bool MiddleZoomStep(model::World& w, float x, float y);

// The zoom lock changed: the visible width is made to follow the visible height in the field's
// proportions, so that the next zoom step never distorts the view. Nothing else changes.
void FitVisibleWidth(model::World& w);

// Moves the view so that the field point grabbed at (lastX, lastY) comes under the pointer at
// (x, y), a point in the view before this move. Without the zoom lock the view stops at the
// field's edges; at the top and left edges the grab point then moves with the pointer.
void PanView(model::World& w, bool zoomLock, int32_t& lastX, int32_t& lastY, float x, float y);

// The live robot under a point: among robots whose square of half-side radius around their
// centre holds it, the nearest, if nearer than 100 units; ties go to the lowest slot; 0 when
// there is none.
int16_t RobotAtPoint(const model::World& w, float x, float y);

// Clears the highlight ring of robots 1..HighestRobotSlot.
void ClearHighlights(model::World& w);
// Clears the highlight ring of every slot of the robot table.
void unfocus(model::World& w);

// A drag moves robot n to (x, y) and stops it, through the spatial index's setter so that a
// drag during a cycle's yield leaves the index exact. The field does not bound it.
void DragRobotTo(model::World& w, int16_t n, float x, float y);
// A drag moves obstacle or teleporter n so that its centre is at (x, y).
void DragObstacleTo(model::World& w, int16_t n, float x, float y);
void DragTeleporterTo(model::World& w, int16_t n, float x, float y);

// The species slot a click in insertion mode uses: the first of the 77 whose name is empty or
// equals the species box's text; -1 when none does.
int FindInsertionSpecies(const model::World& w, const std::string& speciesBoxText);

// What a species path holds when its files could not be found.
inline constexpr const char* kInvalidPath = "Invalid Path";

}  // namespace ui
