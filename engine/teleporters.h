// Teleporters: drifting areas of the field that move the robots entering them elsewhere, out to
// a folder as organism files, to a random place of the same field, or to the sharing server.
// Teleporters occupy slots 1..TeleporterCount of TeleporterArray without gaps.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct World;

// Appends a teleporter at a random place of the field (the room left for it is taken from the
// dialog's NewTeleporterSize); returns its slot, or -1 when there are already 10. The caller
// sets the path, the intra-simulation flag, drift flags, what it takes and the polling. The
// slot's highlight (set on all slots by "Hilight Teleporters") is kept.
int16_t AddTeleporter(World& w, int16_t inbound, int16_t outbound, float size, int16_t internet);

// Gives teleporter k (1..TeleporterCount; others are ignored) the size `size`: its height, and
// a width of size x FieldHeight / FieldWidth in single precision. Its catch circle is moved onto
// the new rectangle at once, so robots are caught where the teleporter now is, not where the
// previous size (or, for a new one, the field's corner) put the circle. Every change of a
// teleporter's size from outside the cycle goes through here.
void SetTeleporterSize(World& w, int16_t k, float size);

// Removes teleporter i (1..TeleporterCount): the later ones move down by one, the freed last
// slot is marked free. When i is the selected teleporter the "Delete Teleporter" menu entry is
// disabled (the caller clears the selection). Other slots are left alone.
void DeleteTeleporter(World& w, int16_t i);

// Removes every teleporter and disables the "Delete Teleporter" menu entry.
void DeleteAllTeleporters(World& w);

// Whether the robot touches the teleporter's circle (centre distance below half its width plus
// the robot's radius).
bool BotInTeleporter(World& w, int16_t robot, int16_t teleporter);

// Sends the robot, with its organism, through every teleporter it stands in.
void CheckTeleport(World& w, int16_t robot);

// The teleporters' step of the cycle: each drifts and moves, then the file exchange runs once.
void UpdateTeleporters(World& w);
void DriftTeleporter(World& w, int16_t k);
void MoveTeleporter(World& w, int16_t k);

// Set or clear the highlight of all ten slots.
void HighlightTeleporters(World& w);
void UnhighlightTeleporters(World& w);

// Draws every teleporter on the field surface: its animation frame, the kind circle when
// highlighted and the selection circle.
void DrawTeleporters(World& w);

// The first teleporter whose closed rectangle holds the point; 0 when none does.
int16_t TeleporterAt(World& w, float x, float y);

// A name from a robot record or the network reduced to a plain file name: the part after the
// last separator, characters a file name cannot hold replaced by "_", never "", "." or "..".
std::string SafeFileBaseName(const std::string& name);

}  // namespace engine
