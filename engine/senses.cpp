#include "engine/senses.h"

#include <cmath>

#include "dna/dna_counts.h"
#include "engine/vision.h"
#include "model/memory_map.h"
#include "model/numeric.h"
#include "model/world.h"

namespace engine {

namespace {

using namespace cells;  // the memory map (model/memory_map.h)

// Touch and taste cells by sector (front, right, back, left).
constexpr int kTouchCell[4] = {kHitUp, kHitDx, kHitDn, kHitSx};
constexpr int kTasteCell[4] = {kShUp, kShDx, kShDn, kShSx};

}  // namespace

float RelativeBearing(const Robot& r, int32_t x, int32_t y) {
  const float t = 6.28f - r.aim;
  const float dx = static_cast<float>(x) - r.pos.x;
  const float dy = static_cast<float>(y) - r.pos.y;
  float a;
  if (dx != 0.0f) {
    // The arc tangent is taken in double and brought back, so the result does not depend on
    // the accuracy of the single-precision library routine.
    a = static_cast<float>(std::atan(static_cast<double>(dy / dx)));
    if (dx < 0.0f) a -= 3.14f;
  } else {
    a = dy > 0.0f ? 1.57f : (dy < 0.0f ? -1.57f : 0.0f);
  }
  float b = a - t;
  if (!std::isfinite(b)) return 0.0f;  // a heading that is not a number gives no direction
  // Headings kept by the motion code give |b| < 12; a wild heading from a file is brought
  // near the range first, so the steps below cannot run for ever.
  if (b < -64.0f || b > 64.0f) b = static_cast<float>(std::fmod(static_cast<double>(b), 6.28));
  while (b < 0.0f) b += 6.28f;
  while (b > 6.28f) b -= 6.28f;
  return b;
}

int BearingSector(float r) {
  if (r > 5.49f || r < 0.78f) return 0;
  if (r > 0.78f && r < 2.36f) return 1;
  if (r > 2.36f && r < 3.92f) return 2;
  if (r > 3.92f && r < 5.49f) return 3;
  return -1;
}

void SetSunSense(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  r.mem[kSun] = 0;
  if (r.aim > 1.39f && r.aim < 1.75f) r.mem[kSun] = 1;
}

void SetTouchSenses(World& w, int16_t n, int32_t x, int32_t y) {
  Robot& r = w.RobotArray[n];
  const int sector = BearingSector(RelativeBearing(r, x, y));
  if (sector >= 0) r.mem[kTouchCell[sector]] = 1;
  r.mem[kHit] = 1;
}

void SetTasteSenses(World& w, int16_t n, int32_t x, int32_t y, int16_t flavour) {
  Robot& r = w.RobotArray[n];
  const float bearing = RelativeBearing(r, x, y);
  const int sector = BearingSector(bearing);
  if (sector >= 0) r.mem[kTasteCell[sector]] = flavour;
  r.mem[kShAng] = RoundToInt16(bearing * 200.0f);
  r.mem[kShFlav] = flavour;
}

void EraseSenses(World& w, int16_t n) {
  Robot& r = w.RobotArray[n];
  for (int cell : {kHitUp, kHitDn, kHitDx, kHitSx, kShUp, kShDn, kShDx, kShSx, kEdge}) r.mem[cell] = 0;
}

void UpdateSenses(World& w, int16_t n) {
  SetSunSense(w, n);
  {
    Robot& r = w.RobotArray[n];
    r.mem[kTotalBots] = ClampToInt16(w.TotalRobots);
    // A robot of no species has its count in the spare slot after the last species; when the
    // table has no spare slot left the count is 0 (never read beyond the table).
    const int16_t species = dna::SpeciesIndex(w, n);
    const auto& table = w.SimOpts.Specie;
    r.mem[kTotalMySpecies] =
        (species >= 0 && static_cast<size_t>(species) < table.size()) ? table[species].Population : 0;
  }

  {
    Robot& r = w.RobotArray[n];
    if (r.DisableVision == kFalse && r.corpse == kFalse) {
      // The heading does not change here: its cosine and sine serve the eyes and the ref cells.
      const HeadingTrig heading = HeadingTrigOf(r.aim);
      const int16_t seen = UpdateEyes(w, n, heading);
      if (seen > 0) {
        if (w.RobotArray[n].lastSeenKind == 0)
          WriteRefVars(w, n, seen, heading);
        else if (w.RobotArray[n].lastSeenKind == 1)
          WriteShapeRefVars(w, n, seen, heading);
      }
    }
  }

  Robot& r = w.RobotArray[n];
  if (r.nrg > 32000.0f) r.nrg = 32000.0f;
  if (r.prevNrg < 0.0f) r.prevNrg = 0.0f;
  if (r.prevBody < 0.0f) r.prevBody = 0.0f;
  if (r.nrg < 0.0f) r.nrg = 0.0f;

  // Differences outside the cell's range saturate instead of overflowing.
  r.mem[kPain] = RoundToInt16(r.prevNrg - r.nrg);
  r.mem[kPleas] = RoundToInt16(r.nrg - r.prevNrg);
  r.mem[kBodLoss] = RoundToInt16(r.prevBody - r.body);
  r.mem[kBodGain] = RoundToInt16(r.body - r.prevBody);

  r.prevNrg = r.nrg;
  r.prevBody = r.body;

  r.mem[kNrg] = RoundToInt16(r.nrg);
  if (r.mem[kBody] == 0 && r.age == 0) r.mem[kBody] = RoundToInt16(r.body);

  r.mem[kFixed] = r.fixed != kFalse ? 1 : 0;

  if (r.pos.y >= 0.0f && r.pos.y <= 32000.0f) r.mem[kYPos] = RoundToInt16(r.pos.y);
  if (r.pos.x >= 0.0f && r.pos.x <= 32000.0f) r.mem[kXPos] = RoundToInt16(r.pos.x);

  r.mem[kDaytime] = w.SimOpts.Daytime != kFalse ? 1 : 0;
}

}  // namespace engine
