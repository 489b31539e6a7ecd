// A uniform grid over the robots' positions that answers "which robots may be near this box".
// It only narrows the candidates: callers still run their exact test on each candidate, in
// ascending slot order, so results are the same as scanning the whole table.
//
// The index is built at the start of each phase that queries it and dropped at its end.
// Within a phase every position change goes through SpatialMoved (the one setter), and a
// slot handed out goes through SpatialAdded. Outside a phase every query rebuilds it first,
// so direct calls (tests, tools, the user moving a robot) always see the current table.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace model {

struct World;
struct Robot;

// What the eyes of one robot need that depends only on its eye direction and width cells,
// worked out at heading 0 and kept while those cells stay; any heading turns it.
//  - the culling pieces: the eyes' arcs merged, as centre directions and half widths with a
//    margin;
//  - each eye's two edges as unit vectors (y upward), for looking without angles;
//  - per eye (bit k - 1 for eye k): whether it spans more than a half turn, and whether its
//    arc is so close to a full turn that only the angles can tell what it covers.
struct EyeCullCache {
  bool valid = false;
  bool all = false;
  int count = 0;
  std::array<int16_t, 18> cells{};  // the direction cells, then the width cells, of eyes 1..9
  std::array<double, 16> cosC{}, sinC{}, cosH{}, sinH{};
  std::array<double, 9> loC{}, loS{}, hiC{}, hiS{};
  uint16_t wide = 0;
  uint16_t unsure = 0;
};

// A robot in a cell: its slot with a copy of its position and radius as the last rebuild or
// setter saw them, so that far robots are rejected without touching their records. The copy
// is exact while every move goes through the setter, as the cells themselves are. Loose
// robots just added carry NaN coordinates, stale entries an infinite x.
struct SpatialEntry {
  float x = 0.0f;
  float y = 0.0f;
  float r = 0.0f;
  int16_t slot = 0;
  int16_t unused = 0;  // named, so that an entry is copied as its 16 bytes at once
};

// A robot's velocity as the last rebuild or setter saw it.
struct SpatialMotion {
  float vx = 0.0f;
  float vy = 0.0f;
};

// The buffers of the accelerated eyes of one viewer at a time; one per thread that runs them.
struct EyeScratch {
  std::vector<SpatialEntry> gathered;   // the candidates in sight range
  std::vector<SpatialEntry> lookOrder;  // those kept, in slot order
  std::vector<int16_t> slotKeys;        // their slots, for the sorting
  std::vector<float> sightings;         // what the looks work out of each
  int64_t copyMismatches = 0;           // as SpatialIndex::copyMismatches, until added there
};

// A look worked out ahead of its pass (engine/vision.cpp), with what it was worked out from.
struct LookAhead {
  uint32_t pass = 0;  // the LookWatch::pass it belongs to; any other is no look
  float x = 0.0f, y = 0.0f, r = 0.0f, aim = 0.0f;  // the viewer's position, radius and heading
  std::array<int16_t, 19> cells{};  // its eye directions, eye widths and focus eye cell
  int16_t high = 0;                 // the highest slot then
  // What the look registers: the eye cells, and the robot the focus eye took (0 none) with its
  // cell.
  std::array<int16_t, 9> eyes{};
  int16_t focusCell = 0;
  int32_t seen = 0;
};

// While the looks of a pass were worked out ahead of it, every change of a copy voids those of
// the viewers it may concern: the robots within sight of where it is, as far as sight reaches
// for its old or new radius. A change nobody can place (a move to another place, a robot added,
// a copy not finite, a rebuild) voids them all.
struct LookWatch {
  bool on = false;
  bool all = false;     // every look of the pass is void
  uint32_t pass = 0;    // counts the passes watched
  float sight = 0.0f;   // the eyes' range, without the target's radius
  std::vector<uint8_t> voided;  // per slot: its look is void
  // Counts for tests and benchmarks: looks worked out ahead, and those the eyes took.
  int64_t worked = 0;
  int64_t taken = 0;
};

// A robot a shot meets, and the share of the shot's move at which it does.
struct SpatialHit {
  int16_t slot = 0;
  float at = 0.0f;
};

struct SpatialIndex {
  bool enabled = true;   // false: the plain whole-table scans
  bool built = false;
  int depth = 0;         // nesting of SpatialPhase scopes
  float originX = 0.0f;
  float originY = 0.0f;
  float cell = 512.0f;   // side of a cell: 512 times a power of two
  float inverseCell = 1.0f / 512.0f;
  int cols = 0;
  int rows = 0;
  float maxAbsRadius = 0.0f;            // over the indexed robots; grows, never shrinks, in a phase
  // The cells in one array, row by row: cell c holds entries[cellStart[c] .. cellStart[c + 1]).
  std::vector<int32_t> cellStart;
  std::vector<SpatialEntry> entries;
  // Robots off the grid, moved to another cell or added during the phase: always visited.
  // Their old cell entries are marked stale (x = +infinity).
  std::vector<SpatialEntry> loose;
  // Per slot, the robot's velocity when the index was built or the setter last ran for it. Only
  // the shot phase may rely on it: velocities change nowhere there, but elsewhere (forces,
  // collisions, motion) they change without the setter.
  std::vector<SpatialMotion> motion;
  std::vector<int32_t> where;       // per slot: entry index, -3 - loose index, -2 not indexed
  std::vector<int32_t> cellOfSlot;  // per slot: the cell at the last rebuild, -1 off the grid
  std::vector<int32_t> fill;        // rebuild scratch
  std::vector<int16_t> picked;          // the callers' filtered candidates
  std::vector<EyeScratch> eyeScratch;   // per thread that runs the eyes
  std::vector<LookAhead> lookAhead;     // per slot
  std::vector<int16_t> lookViewers;     // the robots whose looks are worked out ahead
  LookWatch watch;
  std::vector<SpatialEntry> shotCandidates;  // the robots in a shot's box
  std::vector<SpatialHit> hits;         // the shots' targets hit, with where they are met
  std::vector<EyeCullCache> eyeCulls;   // per slot
  // Checking: when on, the eyes and the shots compare every copy they use with the record and
  // count the copies that differ (tests switch it on; a difference would mean a change missed
  // the setter).
  bool checkCopies = false;
  int64_t copyMismatches = 0;
};

// The side of a cell, unless the area to cover needs more cells than kMaxSpatialCells: the cells
// are then made larger (doubling), so the index's memory and rebuild cost stay bounded whatever
// the field's size.
constexpr float kSpatialCell = 512.0f;
constexpr size_t kMaxSpatialCells = size_t{1} << 16;

// Whether the accelerated algorithms are used (the run-time switch).
bool Accelerated(const World& w);
void SetAccelerated(World& w, bool on);

// Builds the index from the table as it stands.
void RebuildSpatialIndex(World& w);
// Drops the index; the next query rebuilds it.
void InvalidateSpatialIndex(World& w);

// Resets the sight buckets when a simulation starts or resumes: the index is rebuilt from the
// robot table at its next use.
void InitBuckets(World& w);

// The setter: robot n's position (or radius) has just changed.
void SpatialMoved(World& w, int16_t n);
// Slot n has just been handed out (its position is not known yet).
void SpatialAdded(World& w, int16_t n);
// Robot n has just left the table.
void SpatialRemoved(World& w, int16_t n);

// A phase of queries over a table whose positions change only through the setter.
class SpatialPhase {
 public:
  explicit SpatialPhase(World& w);
  ~SpatialPhase();
  SpatialPhase(const SpatialPhase&) = delete;
  SpatialPhase& operator=(const SpatialPhase&) = delete;

 private:
  World& w_;
};

// ForEachNear (engine/spatial_query.h) visits the robots near a box with their copies.

// The largest |radius| among the robots, for boxes that must reach every possible contact.
float SpatialMaxRadius(World& w);

}  // namespace model
