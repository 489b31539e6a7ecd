// Obstacles: axis-aligned rectangles that robots cannot enter and shots bounce off. The table
// lives in the world (ObstacleArray, slots 1..ObstacleCount without gaps).
#pragma once

#include <cstdint>

#include "engine/model_names.h"
#include "model/field_canvas.h"

namespace engine {

// Appends an obstacle; returns its slot, or -1 when the table is full.
int16_t AddObstacle(World& w, float x, float y, float width, float height);
// Adds n random obstacles, counting n down; 0 when all were added, -1 when n was below 1 or
// the table filled up.
int16_t AddRandomObstacles(World& w, int16_t& n);
// Clears all slots and the count.
void InitObstacles(World& w);
// Clears the slots in use and the count.
void DeleteAllObstacles(World& w);
// Removes one obstacle; later ones move down a slot. Slots outside 1..ObstacleCount are ignored.
void DeleteObstacle(World& w, int16_t slot);
// Removes ten obstacles chosen at random.
void DeleteTenObstacles(World& w);
// Recolours every obstacle; a negative colour gives each a random colour.
void SetObstacleColors(World& w, int32_t color);
void StopVerticalDrift(World& w);
void StopHorizontalDrift(World& w);

// The obstacles' step of the cycle: drift, the compactor, motion and turning back.
void MoveObstacles(World& w);
// Random drift of the velocities (not of the compactor's walls).
void DriftObstacles(World& w);

// Whether the robot's bounding square overlaps the obstacle (strictly).
bool BotTouchesObstacle(World& w, int16_t robot, int16_t obstacle);
// Pushes the robot out of every obstacle it overlaps, in slot order.
void PushBotOutOfObstacles(World& w, int16_t robot);
// Absorbs or bounces a shot that lies inside obstacles.
void ShotHitsObstacles(World& w, int32_t shot);
// The obstacle under a point (the highest slot wins), 0 for none.
int16_t ObstacleAt(World& w, float x, float y);
// Draws every obstacle on the canvas.
void DrawObstacles(World& w, FieldCanvas& canvas);

// A random colour: round(u1 * 65536 + u2 * 255 + u3).
int32_t RandomObstacleColor(World& w);

}  // namespace engine
