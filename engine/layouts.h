// Ready-made obstacle layouts added to the obstacles already present: two mazes, a
// checkerboard, a spiral, polar ice floes and the trash compactor with its motion rule.
#pragma once

#include "engine/model_names.h"

namespace engine {

// Vertical walls across the width, each with one door.
void MakeHorizontalMaze(World& w);
// Horizontal walls down the height, each with one door.
void MakeVerticalMaze(World& w);
// A centred grid of square blocks.
void MakeCheckerMaze(World& w);
// A rectangular spiral of corridors.
void MakeSpiral(World& w);
// Nine stacked floes that drift apart (switches drift on in the live settings).
void MakePolarIce(World& w);
// Two walls outside the side edges that close in and part again. Both walls or neither:
// when the table cannot take the second, the first is removed again.
void MakeTrashCompactor(World& w);
// The compactor's turn-around rule; does nothing (and forgets the compactor) when its slots
// no longer name obstacles.
void MoveTrashCompactor(World& w);

}  // namespace engine
