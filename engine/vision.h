// The nine eyes of a robot: each reports how close the nearest robot or shape in its arc is, and
// the focus eye picks the object whose values fill the robot's ref variables. Shapes block the
// line of sight between robots and can be seen themselves.
//
// Angles here are radians counter-clockwise with y upward; pi is the float 3.1415927.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/model_names.h"
#include "model/records.h"

namespace engine {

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

// ---- culling: which targets the eyes certainly cannot see ----

// Culling for the eyes: tells, with a margin, when a target is certainly outside every eye's
// arc, before any angle is computed. Passing a target decides nothing: the exact test follows.
struct EyeCull {
  // Centre direction (field coordinates) and half width plus margin of each merged arc.
  std::array<double, 16> cx{}, cy{};
  std::array<double, 16> cosH{}, sinH{};
  int count = 0;
  bool all = false;  // the arcs cover too much to cull against

  // Below this radius the target's two edge angles may round into the wrong order, which the
  // eyes read as a span around the whole circle: such targets are never culled.
  static constexpr float kMinRadius = 0.5f;

  bool MaySee(float dx, float dy, float targetRadius) const;
};

EyeCull MakeEyeCull(const std::array<EyeArc, 9>& arcs);

// The same culling as MakeEyeCull(arcs) for robot n's own arcs, from its cached pieces turned
// by its heading (with a little more margin for the eyes' float rounding).
EyeCull TurnedEyeCull(World& w, int16_t n, const std::array<EyeArc, 9>& arcs);

inline bool EyeCull::MaySee(float dx, float dy, float targetRadius) const {
  if (all) return true;
  const double tr = targetRadius;
  if (!(targetRadius >= EyeCull::kMinRadius) || !std::isfinite(tr)) return true;
  const double x = dx;
  const double y = dy;
  const double d2 = x * x + y * y;
  // Inside or nearly touching the target: it spans too much to reason about cheaply.
  if (!(d2 > tr * tr * 1.01 + 1.0)) return true;
  // The target's disc subtends beta = asin(tr / len) on each side of its direction; an eye
  // of half width h may see it only when the angle to the eye's centre is at most h + beta.
  // With both below pi / 2 that is: dot >= len * cos(h + beta), written without beta.
  // Squared to spare the root: dot + sin(h) tr >= cos(h) sqrt(d2 - tr^2), with cos(h) > 0.
  const double t2 = d2 - tr * tr;
  for (int k = 0; k < count; ++k) {
    const double lhs = x * cx[k] + y * cy[k] + sinH[k] * tr;
    if (lhs >= 0.0 && lhs * lhs >= cosH[k] * cosH[k] * t2) return true;
  }
  return false;
}

}  // namespace engine
