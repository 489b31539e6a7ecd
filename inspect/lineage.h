// Lineage read from the robot table alone: a robot's parent is the living robot whose unique id
// equals the robot's parent id (founders have parent id 0); dead robots are not followed.
// On it: the parent, the count of living descendants, the fitness score with its modes, the
// best robot, the family tree as lines on the field and the move of the selection to the
// parent.
//
// Parent ids can form loops (robots read from a file get new ids and keep their parents' old
// ones), so every walk enters each robot at most once: a robot already met in the same query
// is neither counted nor followed again. On a family without loops this changes nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "inspect/model_names.h"

namespace inspect {

// Score modes.
enum ScoreMode : int16_t {
  kScoreCount = 0,     // the count only
  kScoreMark = 1,      // marks every counted descendant (Robot.highlight)
  kScoreFullTree = 2,  // first draws the whole family tree from the oldest living ancestor
  kScoreLines = 3,     // draws a line from every counted descendant to its parent
};

// Colours of the family-tree lines (blue-green-red).
constexpr int32_t kTreeChildColor = 0xFFFFFF;
constexpr int32_t kTreeParentColor = 0x808080;

// One straight line on the field, in field units.
struct FieldLine {
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  int32_t color = 0;
};

// What a query leaves to be drawn on the field: lines drawn over the present picture (they
// stay until the field is next redrawn), and whether the robots must be drawn again so that
// new marks show.
struct FamilyDrawing {
  std::vector<FieldLine> lines;
  bool redrawRobots = false;
};

// The slot of robot r's parent: the last live slot whose unique id is r's parent id; 0 when
// there is none.
int16_t parent(const World& w, int16_t r);

// The count of living descendants of slot t. `disce` counts the descendants found by the
// whole recursion (callers start it at 0); once it reaches 1000 no call goes deeper, though a
// running call still counts the further children of its own scan.
int16_t discendenti(const World& w, int16_t t, int16_t& disce);

// The weight of one descendant in the score: 1 for every robot.
double InvestedEnergy(const World& w, int16_t robot);

// The score of robot r: the living descendants from generation reclev (callers pass 1) down
// to generation maxrec, each weighted by InvestedEnergy. Mode 1 marks them; modes 2 and 3 add
// lines to `drawing` (which may be null for modes 0 and 1).
double score(World& w, int16_t r, int16_t reclev, int16_t maxrec, int16_t tipo,
             FamilyDrawing* drawing = nullptr);
// The count alone (mode 0), which changes nothing.
double score(const World& w, int16_t r, int16_t reclev, int16_t maxrec);

// The lines of the family tree robot r belongs to, drawn from its oldest living ancestor.
void PlotFamilyTree(const World& w, int16_t r, FamilyDrawing& drawing);

// The best robot: the live non-vegetable robot with the highest count of children plus
// grandchildren, the later slot winning a tie; 0 when there is no live non-vegetable robot.
// Used by "Find best", the toolbar's "best" button and the best-robot autosave.
int16_t fittest(const World& w);

// Moves SelectedRobot to the selected robot's parent. The scan goes on with the new selection,
// so when the parent's own parent sits at a higher slot the selection moves on to it too.
void parentfocus(World& w);

// The generations the family-ties window counts for a spinner value: 0 or less means 1000.
int16_t GenerationsOf(int16_t spinner);

}  // namespace inspect
