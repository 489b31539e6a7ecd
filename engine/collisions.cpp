/*
 * Applies the forces and contacts that act on one robot in a cycle. The two tie routines add to
 * impulses (and set the spin), HandleFieldEdges corrects or wraps positions, and
 * CheckBotCollisions finds overlapping pairs and hands each to CollideRiru, which changes
 * velocities. Wherever a position is written directly here, SpatialMoved follows, so that the
 * spatial index used to find contacts stays in step.
 */
#include "engine/collisions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/organisms.h"
#include "engine/senses.h"
#include "engine/ties.h"
#include "model/memory_map.h"
#include "model/numeric.h"
#include "model/random.h"
#include "model/spatial_query.h"
#include "model/world.h"

namespace engine {

namespace {

constexpr float kAngleTolerance = 0.0872665f;  // 5 degrees
constexpr float kMaxTieSpin = 0.7853982f;      // pi / 4
// Used as the mass of a fixed robot, so that a much lighter partner rebounds from it almost as
// from a wall.
constexpr float kFixedMass = 32000.0f;

bool ValidSlot(int32_t n) { return n >= 1 && n < kRobotSlots; }

float Sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

float Limit(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

void ApplyTieSprings(World& w, int16_t robot) {
  if (!ValidSlot(robot)) return;
  Robot& a = w.RobotArray[robot];
  for (int i = 1; i <= 10; ++i) {
    const int16_t partner = a.ties[i].partner;
    // Used ties stand first in the table, so the first empty entry ends the scan.
    if (partner <= 0) break;
    if (!ValidSlot(partner)) continue;
    const Robot& b = w.RobotArray[partner];

    const Vector v = VectorSub(a.pos, b.pos);
    const float c = std::sqrt(v.x * v.x + v.y * v.y);
    // Measures the gap between the rims, not the centres: with two radii of 60 the tie breaks once
    // the centres are more than 1120 apart.
    if (c - a.radius - b.radius > 1000.0f) {
      DeleteTie(w, robot, partner);
      continue;  // the tie moved into this slot waits for the next cycle
    }

    Tie& t = a.ties[i];
    // Both signs count towards zero, but a positive countdown ends at 1, where the tie is deleted:
    // 3 becomes 2, then 1 and is gone in that same call. A negative one reaches -1, binds the tie
    // once, and becomes 0 on the next call. At 0 nothing changes.
    if (t.countdown > 1) {
      t.countdown = static_cast<int16_t>(t.countdown - 1);
    } else if (t.countdown < 0) {
      t.countdown = static_cast<int16_t>(t.countdown + 1);
    }
    if (t.countdown == 1) {  // a birth tie has run out
      DeleteTie(w, robot, partner);
      continue;
    }
    if (t.countdown == -1) BindTie(w, robot, static_cast<int16_t>(i));

    if (c != 0.0f) {
      const Tie& s = a.ties[i];
      const Vector u = VectorSet(v.x / c, v.y / c);
      const float d = s.length - c;
      // Within 20 units of its rest length the tie exerts neither spring force nor damping. With
      // length 100 and distance 150, d is -50 and the excess 30, so the robot is pulled towards
      // its partner by 30 times springk.
      if (std::fabs(d) > 20.0f) {
        const float sd = Sign(d);
        const float excess = std::fabs(d) - 20.0f;
        // u points from the partner to this robot, so a positive value means they are moving
        // apart; subtracting it below damps the motion. Only this robot's impulse changes in this
        // call.
        const float closing = Dot(VectorSub(a.vel, b.vel), u);
        a.impulse.x += u.x * sd * excess * s.springk - u.x * closing * s.damping;
        a.impulse.y += u.y * sd * excess * s.springk - u.y * closing * s.damping;
      }
    }
  }
}

void ApplyTieAngleTorque(World& w, int16_t robot) {
  if (!ValidSlot(robot)) return;
  Robot& a = w.RobotArray[robot];
  if (a.ties[1].partner <= 0) return;
  float s = 0.0f;
  for (int i = 1; i <= 10; ++i) {
    Tie& t = a.ties[i];
    if (t.partner <= 0) break;
    if (t.anglefixed == kFalse || !ValidSlot(t.partner)) continue;
    Robot& b = w.RobotArray[t.partner];

    const float A = AngleTo(a.pos.x, a.pos.y, b.pos.x, b.pos.y);
    const float R = AngleDiff(A, a.aim);
    const float target = t.angle + t.bend;
    const float err = AngleDiff(R, target);
    t.bend = 0.0f;  // a bend lasts one cycle

    if (std::fabs(err) > kAngleTolerance) {
      // Subtracting the tolerance lets the push grow from zero at the 5 degree limit instead of
      // jumping. An excess of 0.1 gives k = 0.01, and at a distance of 200 at most 0.2 on each
      // axis.
      const float x = Sign(err) * (std::fabs(err) - kAngleTolerance);
      const float k = 0.1f * x;
      const float dx = a.pos.x - b.pos.x;
      const float dy = a.pos.y - b.pos.y;
      const float D = std::sqrt(dx * dx + dy * dy);
      const float fx = Limit(D * -std::sin(A) * k / 10.0f, -100.0f, 100.0f);
      const float fy = Limit(D * -std::cos(A) * k / 10.0f, -100.0f, 100.0f);
      // Both robots get the same push in opposite directions, so the pair as a whole gains no
      // momentum.
      b.impulse.x -= fx;
      b.impulse.y -= fy;
      a.impulse.x += fx;
      a.impulse.y += fy;
      // The sum over the ties replaces the old spin after the loop, limited to a quarter pi. A sum
      // of zero leaves the spin alone.
      s += x;
    }
  }
  // Beyond a full turn the sum means nothing useful; the spin is left as it is.
  if (s != 0.0f && std::fabs(s) <= kTwoPi) a.spin = Limit(s, -kMaxTieSpin, kMaxTieSpin);
}

void HandleFieldEdges(World& w, int16_t robot) {
  if (!ValidSlot(robot)) return;
  Robot& a = w.RobotArray[robot];
  const float W = static_cast<float>(w.SimOpts.FieldWidth);
  const float H = static_cast<float>(w.SimOpts.FieldHeight);
  const float r = a.radius;
  const float x = a.pos.x;
  const float y = a.pos.y;
  if (r < x && x < W - r && r < y && y < H - r) return;

  a.mem[cells::kEdge] = 0;
  // The margin is wider than the contact test above. A wrapped robot is placed at this margin, so
  // its rim is 50 units clear of the far edge and it does not wrap straight back.
  const float m = r + 50.0f;
  const float tx = x < m ? m : (x > W - m ? W - m : x);
  const float ty = y < m ? m : (y > H - m ? H - m : y);
  const float dX = tx - x;
  const float dY = ty - y;

  if (dX != 0.0f) {
    if (w.SimOpts.RightLeft != kFalse) {
      // dX is positive at the left edge, so the destination is on the right, and the other way
      // round.
      const float to = dX > 0.0f ? W - m : m;
      MoveOrganism(w, robot, RoundToInt32(to), RoundToInt32(a.pos.y));
    } else {
      a.mem[cells::kEdge] = 1;
      if (a.pos.x - r < 0.0f) a.pos.x = r;
      if (a.pos.x + r > W) a.pos.x = W - r;
      SpatialMoved(w, robot);
      a.resImpulse.x += 0.05f * a.vel.x;
    }
  }

  if (dY != 0.0f) {
    if (w.SimOpts.TopDown != kFalse) {
      const float to = dY > 0.0f ? H - m : m;
      // Uses the current a.pos.x rather than the saved x, because the step above may already have
      // moved the robot sideways.
      MoveOrganism(w, robot, RoundToInt32(a.pos.x), RoundToInt32(to));
    } else {
      a.mem[cells::kEdge] = 1;
      if (a.pos.y - r < 0.0f) a.pos.y = r;
      if (a.pos.y + r > H) a.pos.y = H - r;
      SpatialMoved(w, robot);
      a.resImpulse.y += 0.05f * a.vel.y;
    }
  }
}

void CheckBotCollisions(World& w, int16_t robot) {
  if (!ValidSlot(robot)) return;
  // A robot that is not fixed never moves while it collides, nor do its partners, so the
  // contacts can be found first and then handled in slot order.
  if (Accelerated(w) && w.RobotArray[robot].fixed == kFalse) {
    const Robot& a = w.RobotArray[robot];
    // Wide enough for the largest partner: with a radius of 60 and a maximum of 100 the box
    // reaches 161 each way, so no overlapping robot is missed.
    const float box = std::fabs(a.radius) + SpatialMaxRadius(w) + 1.0f;
    // This list belongs to the world and is reused between calls; nothing may refill it while the
    // collisions below are being handled.
    std::vector<int16_t>& hits = w.Spatial.picked;
    hits.clear();
    ForEachNear(w, a.pos.x - box, a.pos.y - box, a.pos.x + box, a.pos.y + box,
                [&](int16_t j, float x, float y, float) {
                  if (std::fabs(x - a.pos.x) > box || std::fabs(y - a.pos.y) > box) return;  // never NaN
                  // Lower slots are skipped, so each pair is handled once, from its lower slot.
                  if (j <= robot || j > w.HighestRobotSlot) return;
                  const Robot& b = w.RobotArray[j];
                  if (b.exist == kFalse) return;
                  const float dx = a.pos.x - b.pos.x;
                  const float dy = a.pos.y - b.pos.y;
                  const float reach = a.radius + b.radius;
                  if (dx * dx + dy * dy < reach * reach) hits.push_back(j);
                });
    // Each collision changes velocities that the next one reads, so the order affects the result.
    // Sorting gives the same order as the plain loop below.
    std::sort(hits.begin(), hits.end());
    for (const int16_t j : hits) CollideRiru(w, robot, j);
    return;
  }
  // Two fixed robots are pushed apart on contact, so for a fixed robot each test must use the
  // positions left by the collisions before it.
  for (int j = robot + 1; j <= w.HighestRobotSlot; ++j) {
    // Looked up afresh each time: a collision changes velocities, never the table.
    const Robot& a = w.RobotArray[robot];
    const Robot& b = w.RobotArray[j];
    if (b.exist == kFalse) continue;
    const float dx = a.pos.x - b.pos.x;
    const float dy = a.pos.y - b.pos.y;
    const float reach = a.radius + b.radius;
    if (dx * dx + dy * dy < reach * reach) CollideRiru(w, robot, static_cast<int16_t>(j));
  }
}

void CollideRiru(World& w, int16_t ia, int16_t ib) {
  if (!ValidSlot(ia) || !ValidSlot(ib)) return;
  Robot& a = w.RobotArray[ia];
  Robot& b = w.RobotArray[ib];
  const Vector v = VectorSub(b.pos, a.pos);
  const float d = std::sqrt(v.x * v.x + v.y * v.y);
  const bool aFixed = a.fixed != kFalse;
  const bool bFixed = b.fixed != kFalse;

  // Each of two fixed robots gives way by half the overlap: radii of 60 and 60 at distance 100
  // move each by 10.
  if (aFixed && bFixed && d != 0.0f) {
    const float o = (a.radius + b.radius - d) / 2.0f;
    const Vector n = VectorSet(v.x / d, v.y / d);
    a.pos.x -= n.x * o;
    a.pos.y -= n.y * o;
    b.pos.x += n.x * o;
    b.pos.y += n.y * o;
    SpatialMoved(w, ia);
    SpatialMoved(w, ib);
  }
  // Robots with the same centre have no line to push along, so they also get no touch senses.
  if (d == 0.0f) return;

  const float ma = aFixed ? kFixedMass : a.mass;
  const float mb = bFixed ? kFixedMass : b.mass;
  const Vector n = VectorSet(v.x / d, v.y / d);

  // Two massless bodies have nothing to exchange (and would divide by zero).
  if (ma + mb != 0.0f) {
    float ua = Dot(a.vel, n) * 0.99f;
    if (!(ua > 0.0f)) ua = 1e-6f;  // moving away still counts as approaching, minimally
    float ub = Dot(b.vel, n) * 0.99f;
    if (!(ub < 0.0f)) ub = -1e-6f;
    const float e = w.SimOpts.Elasticity;
    // With equal masses, ua = 2 and ub = -1, an elasticity of 1 swaps the speeds (-1 and 2), and 0
    // leaves both at 0.5.
    const float newA = (ub * (e + 1.0f) * mb + ua * (ma - e * mb)) / (ma + mb);
    const float newB = (ua * (e + 1.0f) * ma + ub * (mb - e * ma)) / (ma + mb);
    if (!aFixed) {
      // Only the part of the velocity along the line of centres is replaced; motion across it is
      // kept.
      a.vel.x = a.vel.x - n.x * ua + n.x * newA;
      a.vel.y = a.vel.y - n.y * ua + n.y * newA;
    }
    if (!bFixed) {
      b.vel.x = b.vel.x - n.x * ub + n.x * newB;
      b.vel.y = b.vel.y - n.y * ub + n.y * newB;
    }
  }

  SetTouchSenses(w, ia, RoundToInt32(b.pos.x), RoundToInt32(b.pos.y));
  SetTouchSenses(w, ib, RoundToInt32(a.pos.x), RoundToInt32(a.pos.y));
}

}  // namespace engine
