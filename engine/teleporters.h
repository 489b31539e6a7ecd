// Teleporters: drifting areas of the field that move the robots entering them elsewhere, out to
// a folder as organism files, to a random place of the same field, or to the sharing server.
// Teleporters occupy slots 1..TeleporterCount of TeleporterArray without gaps.
#pragma once

#include <cstdint>
#include <string>

#include "engine/model_names.h"
#include "model/field_canvas.h"
#include "model/tables.h"
#include "model/teleporter_slots.h"

namespace engine {

// Gives teleporter k (1..TeleporterCount; others are ignored) the size `size`: its height, and
// a width of size x FieldHeight / FieldWidth in single precision. Its catch circle is moved onto
// the new rectangle at once, so robots are caught where the teleporter now is, not where the
// previous size (or, for a new one, the field's corner) put the circle. Every change of a
// teleporter's size from outside the cycle goes through here.
void SetTeleporterSize(World& w, int16_t k, float size);

// Whether the robot touches the teleporter's circle (centre distance below half its width plus
// the robot's radius).
bool BotInTeleporter(World& w, int16_t robot, int16_t teleporter);

// Sends the robot, with its organism, through every teleporter it stands in.
void CheckTeleport(World& w, int16_t robot);
// CheckTeleport's step for an internet teleporter that may send: counts the robot out and, when
// there is an upload name (sharing::MakeUploadName), writes its organism to "\Transfers\F1\out\"
// under that name, removes it, logs it and uses up one of the send quota.
void SendToInternet(World& w, Teleporter& t, int16_t robot, const std::string& upload);

// The teleporters' step of the cycle: each drifts and moves, then the file exchange runs once.
void UpdateTeleporters(World& w);
void DriftTeleporter(World& w, int16_t k);
void MoveTeleporter(World& w, int16_t k);

// Set or clear the highlight of all ten slots.
void HighlightTeleporters(World& w);
void UnhighlightTeleporters(World& w);

// Draws every teleporter on the canvas: its animation frame, the kind circle when highlighted
// and the selection circle.
void DrawTeleporters(World& w, FieldCanvas& canvas);

// The first teleporter whose closed rectangle holds the point; 0 when none does.
int16_t TeleporterAt(World& w, float x, float y);

}  // namespace engine
