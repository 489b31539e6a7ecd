/*
 * Keeps the field's rectangular obstacles in one gapless table and works out how they meet robots
 * and shots. An insertion appends and a removal shifts later slots down, so the two compactor wall
 * numbers must follow that shift. In a cycle MoveObstacles first changes velocities through drift
 * and the compactor and then applies them to positions; the robot and shot routines read the
 * rectangles and change the robot or the shot, not the obstacle.
 */
#include "engine/obstacles.h"

#include <cmath>

#include "engine/layouts.h"
#include "engine/senses.h"
#include "model/colors.h"
#include "model/numeric.h"
#include "model/random.h"
#include "model/world.h"

namespace engine {

namespace {

using namespace model::colors;


bool Contains(const Obstacle& o, float x, float y) {
  return x >= o.position.x && x <= o.position.x + o.width && y >= o.position.y &&
         y <= o.position.y + o.height;
}

float Sign(int32_t v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// A wall number of 0 stands for no wall; callers pass slots from 1 up, so it matches nothing.
bool IsCompactorWall(const World& w, int i) { return i == w.CompactorLeft || i == w.CompactorRight; }

}  // namespace

int32_t RandomObstacleColor(World& w) {
  // Separate statements fix the order of the draws, which a single expression would leave to the
  // compiler. Three draws of 0.5 give 32768 + 127.5 + 0.5 = 32896.
  const float u1 = NextUniform(w);
  const float u2 = NextUniform(w);
  const float u3 = NextUniform(w);
  return RoundToInt32(u1 * 65536.0f + u2 * 255.0f + u3);
}

int16_t AddObstacle(World& w, float x, float y, float width, float height) {
  if (w.ObstacleCount + 1 > kMaxObstacles) return -1;
  w.ObstacleCount = static_cast<int16_t>(w.ObstacleCount + 1);
  Obstacle& o = w.ObstacleArray[w.ObstacleCount];
  o.exists = kTrue;
  o.position = VectorSet(x, y);
  o.width = width;
  o.height = height;
  o.velocity = VectorSet(0.0f, 0.0f);
  o.color = w.SimOpts.ShapesBlack != kFalse ? 0 : RandomObstacleColor(w);
  return w.ObstacleCount;
}

int16_t AddRandomObstacles(World& w, int16_t& n) {
  if (n < 1) return -1;
  const float W = static_cast<float>(w.SimOpts.FieldWidth);
  const float H = static_cast<float>(w.SimOpts.FieldHeight);
  const float sw = w.shapeDialogs.NewShapeWidth;
  const float sh = w.shapeDialogs.NewShapeHeight;
  bool failed = false;
  while (n > 0 && !failed) {
    float x = NextUniform(w) * W;
    float y = NextUniform(w) * H;
    float wd = NextUniform(w) * W * sw;
    float ht = NextUniform(w) * H * sh;
    // Shifts the corner back by half the largest size, then clips to the field. With W = 10000 and
    // sw = 0.2, a draw of 0.05 gives 500 - 1000, raised to 0; a draw of 0.95 gives 8500, where a
    // width of 2000 is cut to 1500.
    x -= sw / 2.0f * W;
    y -= sh / 2.0f * H;
    if (x < 0.0f) x = 0.0f;
    if (y < 0.0f) y = 0.0f;
    if (x + wd > W) wd = W - x;
    if (y + ht > H) ht = H - y;
    failed = AddObstacle(w, x, y, wd, ht) == -1;
    // The failed attempt is counted too, so n can reach 0 with the table full; the return value
    // therefore tests both.
    n = static_cast<int16_t>(n - 1);
  }
  return (n == 0 && !failed) ? 0 : -1;
}

void InitObstacles(World& w) {
  for (Obstacle& o : w.ObstacleArray) o = Obstacle{};
  w.ObstacleCount = 0;
  w.CompactorLeft = 0;
  w.CompactorRight = 0;
}

void DeleteAllObstacles(World& w) {
  for (int i = 1; i <= w.ObstacleCount && i < kObstacleSlots; ++i) w.ObstacleArray[i] = Obstacle{};
  w.ObstacleCount = 0;
  w.CompactorLeft = 0;
  w.CompactorRight = 0;
}

void DeleteObstacle(World& w, int16_t slot) {
  if (slot < 1 || slot > w.ObstacleCount) return;
  // With four obstacles and slot 2 removed, 3 moves to 2 and 4 to 3, then the old slot 4 is marked
  // empty and falls outside the count.
  for (int i = slot; i < w.ObstacleCount; ++i) w.ObstacleArray[i] = w.ObstacleArray[i + 1];
  w.ObstacleArray[w.ObstacleCount].exists = kFalse;
  w.ObstacleCount = static_cast<int16_t>(w.ObstacleCount - 1);

  // The compactor goes with either of its walls; otherwise its slots follow the shift.
  if (IsCompactorWall(w, slot)) {
    w.CompactorLeft = 0;
    w.CompactorRight = 0;
  } else {
    if (w.CompactorLeft > slot) w.CompactorLeft = static_cast<int16_t>(w.CompactorLeft - 1);
    if (w.CompactorRight > slot) w.CompactorRight = static_cast<int16_t>(w.CompactorRight - 1);
  }
}

void DeleteTenObstacles(World& w) {
  if (w.ObstacleCount <= 0) return;
  for (int k = 0; k < 10; ++k) {
    // The upper bound is read afresh because a deletion lowers the count. Once the count is 0,
    // DeleteObstacle rejects whatever slot comes.
    DeleteObstacle(w, static_cast<int16_t>(Random(w, 1, w.ObstacleCount)));
  }
}

void SetObstacleColors(World& w, int32_t color) {
  for (int i = 1; i <= w.ObstacleCount; ++i) {
    w.ObstacleArray[i].color = color >= 0 ? color : RandomObstacleColor(w);
  }
}

void StopVerticalDrift(World& w) {
  for (int i = 1; i <= w.ObstacleCount; ++i) w.ObstacleArray[i].velocity.y = 0.0f;
}

void StopHorizontalDrift(World& w) {
  for (int i = 1; i <= w.ObstacleCount; ++i) w.ObstacleArray[i].velocity.x = 0.0f;
}

void MoveObstacles(World& w) {
  if (w.SimOpts.HorizontalDrift != kFalse || w.SimOpts.VerticalDrift != kFalse) DriftObstacles(w);
  if (w.CompactorLeft > 0 || w.CompactorRight > 0) MoveTrashCompactor(w);

  const float W = static_cast<float>(w.SimOpts.FieldWidth);
  const float H = static_cast<float>(w.SimOpts.FieldHeight);
  // Speed on turning back: a DriftRate of 50 gives 0.5 units a cycle, whatever the speed at which
  // the obstacle left.
  const float d = static_cast<float>(w.SimOpts.DriftRate) * 0.01f;
  for (int i = 1; i <= w.ObstacleCount; ++i) {
    Obstacle& o = w.ObstacleArray[i];
    if (o.exists == kFalse) continue;
    o.position.x += o.velocity.x;
    o.position.y += o.velocity.y;
    // Turns back only once it has left the field completely.
    if (o.position.x < -o.width) {
      o.position.x = -o.width;
      o.velocity.x = d;
    }
    if (o.position.y < -o.height) {
      o.position.y = -o.height;
      o.velocity.y = d;
    }
    if (o.position.x > W) {
      o.position.x = W;
      o.velocity.x = -d;
    }
    if (o.position.y > H) {
      o.position.y = H;
      o.velocity.y = -d;
    }
  }
}

void DriftObstacles(World& w) {
  const int16_t rate = w.SimOpts.DriftRate;
  const float maxVel = w.SimOpts.MaxVel;
  for (int i = 1; i <= w.ObstacleCount; ++i) {
    Obstacle& o = w.ObstacleArray[i];
    if (o.exists == kFalse || IsCompactorWall(w, i)) continue;
    if (w.SimOpts.HorizontalDrift != kFalse) {
      // Drawn in its own statement so that it comes before the Random call. With u = 0.5 and a
      // Random result of -10 the velocity changes by -0.05.
      const float u = NextUniform(w);
      o.velocity.x += u * static_cast<float>(Random(w, -rate, rate)) * 0.01f;
    }
    if (w.SimOpts.VerticalDrift != kFalse) {
      const float u = NextUniform(w);
      o.velocity.y += u * static_cast<float>(Random(w, -rate, rate)) * 0.01f;
    }
    // Both parts are scaled alike, so the direction stays: (3, 4) has speed 5 and with maxVel 2.5
    // becomes (1.5, 2).
    const float speed = std::sqrt(o.velocity.x * o.velocity.x + o.velocity.y * o.velocity.y);
    if (speed > maxVel) {
      o.velocity.x = o.velocity.x * maxVel / speed;
      o.velocity.y = o.velocity.y * maxVel / speed;
    }
  }
}

// Checks the slot ranges but leaves the exists test to the caller. A robot flush against a face
// does not touch, while Contains counts the edges as inside.
bool BotTouchesObstacle(World& w, int16_t robot, int16_t obstacle) {
  if (robot < 1 || robot >= kRobotSlots || obstacle < 1 || obstacle >= kObstacleSlots) return false;
  const Robot& r = w.RobotArray[robot];
  const Obstacle& o = w.ObstacleArray[obstacle];
  const float x = r.pos.x, y = r.pos.y, rad = r.radius;
  return x + rad > o.position.x && o.position.x + o.width > x - rad && y + rad > o.position.y &&
         o.position.y + o.height > y - rad;
}

void PushBotOutOfObstacles(World& w, int16_t robot) {
  if (robot < 1 || robot >= kRobotSlots) return;
  Robot& r = w.RobotArray[robot];
  const float W = static_cast<float>(w.SimOpts.FieldWidth);
  const float H = static_cast<float>(w.SimOpts.FieldHeight);
  enum class Axis { None, X, Y };
  Axis last = Axis::None;
  int met = 0;
  for (int i = 1; i <= w.ObstacleCount; ++i) {
    const Obstacle& o = w.ObstacleArray[i];
    if (o.exists == kFalse || !BotTouchesObstacle(w, robot, static_cast<int16_t>(i))) continue;
    if (++met == 3) {
      // Stuck between obstacles: a jolt that changes with the cycle count.
      const int32_t c = w.SimOpts.TotalCycles;
      // At cycle 65, 65 % 40 = 25 gives +200 in x and 65 % 50 = 15 gives -200 in y; a remainder of
      // exactly 20 or 25 leaves that axis still.
      r.pos.x += 200.0f * Sign(c % 40 - 20);
      r.pos.y += 200.0f * Sign(c % 50 - 25);
      SpatialMoved(w, robot);
      return;
    }
    const float rad = r.radius;
    const float ox = o.position.x, oy = o.position.y, ow = o.width, oh = o.height;
    // How far the robot would have to move to leave by the upper (a), lower (b), left (l) and
    // right (q) face.
    const float a = r.pos.y + rad - oy;
    const float b = oy + oh - (r.pos.y - rad);
    const float l = r.pos.x + rad - ox;
    const float q = ox + ow - (r.pos.x - rad);

    Axis axis;
    // The axis alternates after the first push, so two obstacles in a row do not push the robot to
    // and fro along one line. The first push takes the axis with the shorter way out.
    if (last == Axis::X) {
      axis = Axis::Y;
    } else if (last == Axis::Y) {
      axis = Axis::X;
    } else {
      axis = std::fmin(l, q) < std::fmin(a, b) ? Axis::X : Axis::Y;
    }
    last = axis;

    if (axis == Axis::X) {
      // Goes right when that way is shorter and the right face lies inside the field, or when the
      // left face is at or beyond the field edge. With ox = 100, ow = 200, rad = 60 and the robot
      // at 110, l is 70 and q is 250, so it leaves left, to x = 40.
      const bool toRight = (l > q && ox + ow < W) || !(ox > 0.0f);
      if (!toRight) {
        // A robot still straddling the face adds half its velocity to resImpulse and feels the
        // contact; one wholly past the face gets half the depth instead, signed against the push,
        // and no touch.
        if (r.pos.x - rad < ox) {
          r.pos.x = ox - rad;
          r.resImpulse.x += 0.5f * r.vel.x;
          SetTouchSenses(w, robot, RoundToInt32(r.pos.x + rad), RoundToInt32(r.pos.y));
        } else {
          r.resImpulse.x += 0.5f * l;
          r.pos.x = ox - rad;
        }
      } else {
        if (r.pos.x + rad > ox + ow) {
          r.pos.x = ox + ow + rad;
          r.resImpulse.x += 0.5f * r.vel.x;
          SetTouchSenses(w, robot, RoundToInt32(r.pos.x - rad), RoundToInt32(r.pos.y));
        } else {
          r.resImpulse.x -= 0.5f * q;
          r.pos.x = ox + ow + rad;
        }
      }
    } else {
      const bool down = (a > b && oy + oh < H) || !(oy > 0.0f);
      if (!down) {
        if (r.pos.y - rad < oy) {
          r.pos.y = oy - rad;
          r.resImpulse.y += 0.5f * r.vel.y;
          SetTouchSenses(w, robot, RoundToInt32(r.pos.x), RoundToInt32(r.pos.y + rad));
        } else {
          r.resImpulse.y += 0.5f * a;
          r.pos.y = oy - rad;
        }
      } else {
        if (r.pos.y + rad > oy + oh) {
          r.pos.y = oy + oh + rad;
          r.resImpulse.y += 0.5f * r.vel.y;
          SetTouchSenses(w, robot, RoundToInt32(r.pos.x), RoundToInt32(r.pos.y - rad));
        } else {
          r.resImpulse.y -= 0.5f * b;
          r.pos.y = oy + oh + rad;
        }
      }
    }
    SpatialMoved(w, robot);
  }
}

void ShotHitsObstacles(World& w, int32_t shot) {
  if (shot < 1 || shot >= static_cast<int64_t>(w.ShotArray.size())) return;
  Shot& s = w.ShotArray[shot];
  for (int i = 1; i <= w.ObstacleCount; ++i) {
    const Obstacle& o = w.ObstacleArray[i];
    if (o.exists == kFalse || !Contains(o, s.position.x, s.position.y)) continue;
    if (w.SimOpts.ShapesAbsorbShots != kFalse) s.exists = kFalse;
    const float px = s.prevposition.x, py = s.prevposition.y;
    // The previous position tells which face was crossed. For an obstacle over x 100 to 300 and y
    // 100 to 200, a shot going from (90, 150) to (105, 152) turns back in x and keeps y; one
    // arriving past a corner turns in both.
    if (px < o.position.x || px > o.position.x + o.width) s.velocity.x = -s.velocity.x;
    if (py < o.position.y || py > o.position.y + o.height) s.velocity.y = -s.velocity.y;
  }
}

int16_t ObstacleAt(World& w, float x, float y) {
  // Searches downwards because DrawObstacles paints higher slots later, so the one seen on top is
  // found.
  for (int i = w.ObstacleCount; i >= 1; --i) {
    const Obstacle& o = w.ObstacleArray[i];
    if (o.exists != kFalse && Contains(o, x, y)) return static_cast<int16_t>(i);
  }
  return 0;
}

void DrawObstacles(World& w, FieldCanvas& canvas) {
  const bool filled = w.SimOpts.ShapesTransparent == kFalse;
  for (int i = 1; i <= w.ObstacleCount; ++i) {
    const Obstacle& o = w.ObstacleArray[i];
    if (o.exists == kFalse) continue;
    const float x = o.position.x, y = o.position.y;
    canvas.FieldRectangle(x, y, x + o.width, y + o.height, o.color, filled);
    if (i == w.SelectedObstacle) {
      canvas.FieldRectangle(x - 2.0f, y - 2.0f, x + o.width + 2.0f, y + o.height + 2.0f,
                                   kWhite, false);
    }
  }
}

}  // namespace engine
