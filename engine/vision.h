// The nine eyes of a robot: each reports how close the nearest robot or shape in its arc is, and
// the focus eye picks the object whose values fill the robot's ref variables. Shapes block the
// line of sight between robots and can be seen themselves.
//
// Angles here are radians counter-clockwise with y upward; pi is the float 3.1415927.
#pragma once

#include <array>
#include <cstdint>

#include "engine/records.h"

namespace engine {

struct World;
struct Robot;

constexpr float kVisionPi = 3.1415927f;
constexpr float kVisionTwoPi = 6.2831855f;

// The arc of one eye, counter-clockwise from lo to hi; it wraps through 0 when hi < lo.
struct EyeArc {
  float lo = 0.0f;
  float hi = 0.0f;
};

// Arc of eye k (1..9) from the robot's heading and its direction and width cells.
EyeArc EyeArcOf(const Robot& r, int k);
// The arcs of all nine eyes; element k - 1 holds eye k.
std::array<EyeArc, 9> EyeArcs(const Robot& r);
// Whether angle a lies within the arc.
bool AngleInArc(float a, const EyeArc& arc);
// Angle of the field vector (x, y), y growing downward, in 0..2pi.
float FieldVectorAngle(float x, float y);
// The focus eye's number (1..9) from the robot's focuseye cell.
int FocusEye(const Robot& r);

int16_t UpdateEyes(World& w, int16_t n);
void LookAtBot(World& w, int16_t viewer, int16_t target, int16_t sight);
void LookAtObstacles(World& w, int16_t viewer, int16_t sight);
bool SightBlocked(const World& w, int16_t a, int16_t b);
bool SegmentCrossesObstacle(const World& w, int16_t a, int16_t b, int16_t o);
float RaySegmentHit(const Vector& P, const Vector& R, const Vector& Q, const Vector& S);
void WriteRefVars(World& w, int16_t viewer, int16_t seen);
void WriteShapeRefVars(World& w, int16_t viewer, int16_t shape);

}  // namespace engine
