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

// The cosine and sine of a robot's heading, in double: the eyes turn their cached edges with
// them, and the ref velocity cells use them as floats (as the heading's own Cos and Sin).
struct HeadingTrig {
  double cos = 1.0;
  double sin = 0.0;
};
HeadingTrig HeadingTrigOf(float aim);

int16_t UpdateEyes(World& w, int16_t n);
// The same, with robot n's heading trigonometry at hand.
int16_t UpdateEyes(World& w, int16_t n, const HeadingTrig& heading);
// Works out, on the world's worker threads, the looks of the robots that will look in the pass
// about to run, from the world as it stands; UpdateEyes then takes a robot's look from there
// when nothing it depends on has changed in between, which the grid's setters watch until
// EndLookAhead. Does nothing with one thread, shapes or the plain algorithms; the cells are
// the same either way.
void LookAheadOfPass(World& w);
void EndLookAhead(World& w);
void LookAtBot(World& w, int16_t viewer, int16_t target, int16_t sight);
void LookAtObstacles(World& w, int16_t viewer, int16_t sight);
bool SightBlocked(const World& w, int16_t a, int16_t b);
bool SegmentCrossesObstacle(const World& w, int16_t a, int16_t b, int16_t o);
float RaySegmentHit(const Vector& P, const Vector& R, const Vector& Q, const Vector& S);
// A hint for a pass that runs the eyes of the robots in slot order, given at robot n's step:
// asks for the record lines the ref cells of robot n + 1 will likely copy (from the robot it
// saw last cycle) and for the cells of robot n + 2 that name that robot. Changes nothing.
void PrefetchAheadOfEyes(const World& w, int16_t n);
void WriteRefVars(World& w, int16_t viewer, int16_t seen);
// The same, with the viewer's heading trigonometry at hand.
void WriteRefVars(World& w, int16_t viewer, int16_t seen, const HeadingTrig& heading);
void WriteShapeRefVars(World& w, int16_t viewer, int16_t shape);
void WriteShapeRefVars(World& w, int16_t viewer, int16_t shape, const HeadingTrig& heading);

// ---- culling: which targets the eyes certainly cannot see ----

// Culling for the eyes: tells, with a margin, when a target is certainly outside every eye's
// arc, before any angle is computed. Passing a target decides nothing: the exact test follows.
// Float arithmetic with room for its own rounding, and no branches, so that the eyes run it
// on every robot near them in the same pass as the sight-range test.
struct EyeCull {
  static constexpr int kPieces = 16;
  // Centre direction (field coordinates), sine and squared cosine of the half width plus
  // margin of each merged arc. Culling nothing is one piece that lets everything through.
  std::array<float, kPieces> cx{}, cy{}, sinH{}, cosH2{};
  int count = 1;

  // Below this radius the target's two edge angles may round into the wrong order, which the
  // eyes read as a span around the whole circle: such targets are never culled.
  static constexpr float kMinRadius = 0.5f;

  bool MaySee(float dx, float dy, float targetRadius) const;
};

EyeCull MakeEyeCull(const std::array<EyeArc, 9>& arcs);

// The same culling as MakeEyeCull(EyeArcs(robot n)), from robot n's cached pieces turned by its
// heading (with a little more margin for the eyes' float rounding).
EyeCull TurnedEyeCull(World& w, int16_t n);
EyeCull TurnedEyeCull(World& w, int16_t n, const HeadingTrig& heading);

inline bool EyeCull::MaySee(float dx, float dy, float targetRadius) const {
  const float tr = targetRadius;
  const float d2 = dx * dx + dy * dy;
  // A tiny, negative or broken radius, or a target the viewer is inside or nearly touches
  // (it spans too much to reason about cheaply): never culled. NaN passes every test here.
  bool pass = !(tr >= kMinRadius) | !(d2 > tr * tr * 1.02f + 2.0f);
  // The target's disc subtends beta = asin(tr / len) on each side of its direction; an eye
  // of half width h may see it only when the angle to the eye's centre is at most h + beta.
  // With both below pi / 2 that is: dot >= len * cos(h + beta), written without beta and
  // squared to spare the root: dot + sin(h) tr >= cos(h) sqrt(d2 - tr^2), with cos(h) > 0.
  // The slack covers the float rounding of both sides many times over.
  const float t2 = d2 - tr * tr;
  const float slack = 1e-4f * (std::fabs(dx) + std::fabs(dy) + tr) + 1.0f;
  for (int k = 0; k < count; ++k) {
    const float lhs = dx * cx[static_cast<size_t>(k)] + dy * cy[static_cast<size_t>(k)] +
                      sinH[static_cast<size_t>(k)] * tr + slack;
    pass |= !((lhs < 0.0f) | (lhs * lhs < cosH2[static_cast<size_t>(k)] * t2));
  }
  return pass;
}

}  // namespace engine
