/*
 * Moves teleporters over the field and passes on the robots they catch. CheckTeleport compares a
 * robot with each catch circle and picks one of three ways: SendOut and SendToInternet save the
 * organism to a file and remove it only when the save succeeded, while ThrowWithin moves it inside
 * the field. PlaceCatchCircle derives the circle from the rectangle after a resize and after a
 * drift step, and catching looks at the circle alone. Drawing and picking by a point read the
 * rectangle instead. The slots in w.TeleporterArray are the shared state, and UsedSlots bounds the
 * walks that depend on the count.
 */
#include "engine/teleporters.h"

#include <cmath>
#include <cstdio>

#include "engine/organisms.h"
#include "model/colors.h"
#include "model/numeric.h"
#include "model/random.h"
#include "model/world.h"
#include "sharing/exchange.h"
#include "sharing/transfers.h"
#include "storage/organism_file.h"
#include "storage/paths.h"

namespace engine {

namespace {

using namespace model::colors;

// Slots the operations may walk: 1..TeleporterCount, never beyond the table.
int16_t UsedSlots(const World& w) {
  if (w.TeleporterCount < 0) return 0;
  return w.TeleporterCount > kMaxTeleporters ? static_cast<int16_t>(kMaxTeleporters)
                                             : w.TeleporterCount;
}

// A corpse has to pass two flags: teleportcorpses, and also teleportvegs or teleportheterotrophs
// according to its veg flag.
bool Takes(const Teleporter& t, const Robot& r) {
  if (r.veg != kFalse && t.teleportvegs == kFalse) return false;
  if (r.corpse != kFalse && t.teleportcorpses == kFalse) return false;
  if (r.veg == kFalse && t.teleportheterotrophs == kFalse) return false;
  return true;
}

std::string TwoDigits(int v) {
  char buf[8];
  // The double remainder brings a negative number into 0..99 as well: 2024 gives 24 and -5 gives
  // 95. The text therefore has exactly two digits.
  std::snprintf(buf, sizeof buf, "%02d", ((v % 100) + 100) % 100);
  return buf;
}

// "yymmddhhmmss" of the current date and time.
std::string Stamp(World& w) {
  // The clock is read once, so the parts cannot come from two different seconds.
  platform::DateTime t = w.Time().Now();
  return TwoDigits(t.year) + TwoDigits(t.month) + TwoDigits(t.day) + TwoDigits(t.hour) +
         TwoDigits(t.minute) + TwoDigits(t.second);
}

// The centre of the circle that catches robots, from the rectangle as it stands.
void PlaceCatchCircle(Teleporter& t) {
  t.center.x = t.position.x + 0.5f * t.width;
  // The circle sits in the upper part of the rectangle, three tenths down, and not at its middle.
  t.center.y = t.position.y + 0.3f * t.height;
  t.center.mag = 0.0f;
}

void SendOut(World& w, Teleporter& t, int16_t k, int16_t r) {
  if (t.path.empty()) return;  // no folder chosen: the file would land in the root folder
  // Counted before the name is built, so two organisms with the same FName leaving through this
  // teleporter in one second get different names. The sum is made in 64 bits to avoid overflow at
  // the counter's limit, and a failed save still counts.
  t.teleportedout = static_cast<int32_t>(static_cast<int64_t>(t.teleportedout) + 1);
  const std::string file = t.path + "\\" + Stamp(w) + storage::SafeFileBaseName(w.RobotArray[r].FName) +
                           std::to_string(k) + std::to_string(t.teleportedout) + ".gnm";
  // The organism leaves only once its file is written.
  if (storage::SaveOrganism(w, file, r)) KillOrganism(w, r);
}

void ThrowWithin(World& w, Teleporter& t, int16_t r) {
  // An internet teleporter that may not send ends up here too, and those moves are not counted.
  if (t.intrasim != kFalse) {
    t.teleportedout = static_cast<int32_t>(static_cast<int64_t>(t.teleportedout) + 1);
  }
  // x is drawn before y; the order decides which place a given random sequence leads to.
  const double x = static_cast<double>(NextUniform(w)) * w.SimOpts.FieldWidth;
  const double y = static_cast<double>(NextUniform(w)) * w.SimOpts.FieldHeight;
  Robot& bot = w.RobotArray[r];
  if (w.visualize != kFalse) {
    // The line starts at the robot's old position, so it has to be drawn before MoveOrganism.
    // Without a canvas there is no line, but the move still happens.
    if (FieldCanvas* field = w.Hooks().FieldSurface())
      field->FieldLine(bot.pos.x, bot.pos.y, static_cast<float>(x), static_cast<float>(y), kWhite);
  }
  MoveOrganism(w, r, RoundToInt32(x), RoundToInt32(y));
  w.Hooks().AddLog(w.RobotArray[r].FName + " teleported within sim.");
}

}  // namespace

void SendToInternet(World& w, Teleporter& t, int16_t r, const std::string& upload) {
  t.teleportedout = static_cast<int32_t>(static_cast<int64_t>(t.teleportedout) + 1);
  if (upload.empty()) return;
  // Copied now because the log line needs the name after KillOrganism has run.
  const std::string name = w.RobotArray[r].FName;
  const std::string file = w.MainDir + "\\Transfers\\F1\\out\\" + storage::SafeFileBaseName(upload);
  if (!storage::SaveOrganism(w, file, r)) return;
  KillOrganism(w, r);
  w.Hooks().AddLog(name + " sent to internet.");
  // When the last unit is used the teleporter stops sending, and from then on CheckTeleport hands
  // its robots to ThrowWithin.
  t.sendquota = ClampToInt16(static_cast<int32_t>(t.sendquota) - 1);
  if (t.sendquota <= 0) {
    t.sendallowed = kFalse;
    w.Hooks().ShowInternetBackPressure();
  }
}

void SetTeleporterSize(World& w, int16_t k, float size) {
  if (k < 1 || k > UsedSlots(w)) return;
  Teleporter& t = w.TeleporterArray[k];
  const float fw = static_cast<float>(w.SimOpts.FieldWidth);
  const float fh = static_cast<float>(w.SimOpts.FieldHeight);
  t.height = size;
  // A size of 600 on a field of 16000 by 12000 gives a width of 450. A field width of 0 would
  // divide by zero, so the teleporter becomes square instead.
  t.width = fw != 0.0f ? size * fh / fw : size;
  PlaceCatchCircle(t);
}

bool BotInTeleporter(World& w, int16_t robot, int16_t teleporter) {
  if (robot < 1 || robot >= kRobotSlots || teleporter < 1 || teleporter > kMaxTeleporters) {
    return false;
  }
  const Robot& r = w.RobotArray[robot];
  const Teleporter& t = w.TeleporterArray[teleporter];
  const float dx = r.pos.x - t.center.x;
  const float dy = r.pos.y - t.center.y;
  // Strictly less: with a width of 400 and a radius of 60 the distance must be below 260. The slot
  // check allows any slot of the table, so callers keep to the used ones.
  return std::sqrt(dx * dx + dy * dy) < t.width / 2.0f + r.radius;
}

void CheckTeleport(World& w, int16_t robot) {
  if (robot < 1 || robot >= kRobotSlots) return;
  const int16_t count = UsedSlots(w);
  for (int16_t k = 1; k <= count; ++k) {
    // Tested on each round, because the previous teleporter may have removed the robot.
    if (w.RobotArray[robot].exist == kFalse) return;
    Teleporter& t = w.TeleporterArray[k];
    // A teleporter that only receives catches nothing.
    if (t.outbound == kFalse && t.intrasim == kFalse && t.internet == kFalse) continue;
    if (!BotInTeleporter(w, robot, k)) continue;
    // The flags have an order: outbound wins over intrasim, and intrasim over internet.
    if (t.outbound != kFalse) {
      if (Takes(t, w.RobotArray[robot])) SendOut(w, t, k, robot);
    } else if (t.intrasim != kFalse || t.sendallowed == kFalse) {
      if (Takes(t, w.RobotArray[robot])) ThrowWithin(w, t, robot);
    } else {
      // The upload name decides here: an empty one leaves the robot where it is.
      SendToInternet(w, t, robot, sharing::MakeUploadName(w, robot));
    }
  }
}

void UpdateTeleporters(World& w) {
  for (int16_t k = 1; k <= UsedSlots(w); ++k) {
    DriftTeleporter(w, k);
    MoveTeleporter(w, k);
  }
  sharing::TeleporterTransfers(w);
}

void DriftTeleporter(World& w, int16_t k) {
  if (k < 1 || k > kMaxTeleporters) return;
  Teleporter& t = w.TeleporterArray[k];
  const float s = w.SimOpts.MaxVel / 4.0f;
  if (t.driftx != kFalse) t.velocity.x += NextUniform(w) - 0.5f;
  if (t.drifty != kFalse) t.velocity.y += NextUniform(w) - 0.5f;
  Vector v = t.velocity;
  // Limits the speed but keeps the direction: with a MaxVel of 60 the limit is 15, so a velocity
  // of (12, 16), of length 20, becomes (9, 12).
  if (VectorMagnitude(v) > s) t.velocity = VectorScalar(VectorUnit(t.velocity), s);
}

void MoveTeleporter(World& w, int16_t k) {
  if (k < 1 || k > kMaxTeleporters) return;
  Teleporter& t = w.TeleporterArray[k];
  const float W = static_cast<float>(w.SimOpts.FieldWidth);
  const float H = static_cast<float>(w.SimOpts.FieldHeight);
  const float kick = 0.1f * w.SimOpts.MaxVel;
  // The position changes only when both drift flags are set.
  if (t.driftx != kFalse && t.drifty != kFalse) {
    t.position.x += t.velocity.x;
    t.position.y += t.velocity.y;
  }
  PlaceCatchCircle(t);

  if (t.position.x < 0.0f) {
    // A teleporter wholly outside is first brought to the edge, so the wrap below starts from a
    // position near the field.
    if (t.position.x + t.width < 0.0f) t.position.x = 0.0f;
    // The shift is the field width less the teleporter's own, so it arrives just inside the far
    // edge: with W 16000 and width 450, x = -10 becomes 15540. Without wrapping, the velocity is
    // set inward to a tenth of MaxVel, whatever it was before.
    if (w.SimOpts.RightLeft != kFalse) t.position.x += W - t.width;
    else t.velocity.x = kick;
  }
  if (t.position.y < 0.0f) {
    if (t.position.y + t.height < 0.0f) t.position.y = 0.0f;
    if (w.SimOpts.TopDown != kFalse) t.position.y += H - t.height;
    else t.velocity.y = kick;
  }
  // The mirror case: x = 15560 with width 450 reaches past 16000 and becomes 10.
  if (t.position.x + t.width > W) {
    if (t.position.x > W) t.position.x = W - t.width;
    if (w.SimOpts.RightLeft != kFalse) t.position.x -= W - t.width;
    else t.velocity.x = -kick;
  }
  if (t.position.y + t.height > H) {
    if (t.position.y > H) t.position.y = H - t.height;
    if (w.SimOpts.TopDown != kFalse) t.position.y -= H - t.height;
    else t.velocity.y = -kick;
  }
}

void HighlightTeleporters(World& w) {
  for (int k = 1; k <= kMaxTeleporters; ++k) w.TeleporterArray[k].highlight = kTrue;
}

void UnhighlightTeleporters(World& w) {
  for (int k = 1; k <= kMaxTeleporters; ++k) w.TeleporterArray[k].highlight = kFalse;
}

void DrawTeleporters(World& w, FieldCanvas& canvas) {
  // Sixteen frames, 0..15; the second remainder keeps the number in range for a negative cycle
  // count.
  const int16_t frame = static_cast<int16_t>(((w.SimOpts.TotalCycles % 16) + 16) % 16);
  for (int16_t k = 1; k <= UsedSlots(w); ++k) {
    const Teleporter& t = w.TeleporterArray[k];
    canvas.TeleporterFrame(t.position.x, t.position.y, t.width, t.height, frame);
    const float cx = t.position.x + t.width / 2.0f;
    const float cy = t.position.y + t.height / 3.0f;
    if (t.highlight != kFalse) {
      // Later tests overwrite earlier ones, so a teleporter with several flags shows the last that
      // applies, with internet strongest.
      int32_t color = 0;
      if (t.inbound != kFalse) color = kGreen;
      if (t.outbound != kFalse) color = kRed;
      if (t.intrasim != kFalse) color = kYellow;
      if (t.internet != kFalse) color = kBlue;
      canvas.FieldCircle(cx, cy, 0.6f * t.width, color);
    }
    // Wider than the kind circle's 0.6, so both stay visible on a highlighted, selected
    // teleporter.
    if (k == w.SelectedTeleporter) canvas.FieldCircle(cx, cy, 0.7f * t.width, kWhite);
  }
}

int16_t TeleporterAt(World& w, float x, float y) {
  for (int16_t k = 1; k <= UsedSlots(w); ++k) {
    const Teleporter& t = w.TeleporterArray[k];
    if (x >= t.position.x && x <= t.position.x + t.width && y >= t.position.y &&
        y <= t.position.y + t.height) {
      return k;
    }
  }
  return 0;
}

}  // namespace engine
