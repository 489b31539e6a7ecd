// System variables and robot memory: the table of words that name memory cells, the rule by
// which a DNA location selects a cell and the rule for values that DNA stores.
#pragma once

#include <cstdint>

#include "dna/model_names.h"
#include "model/world.h"

namespace dna {

constexpr int kSysVarEntries = 217;   // entries 1..217 of World::SysVars are used
constexpr int kSysVarTableSize = 1001;

// Fills entries 1..217 of w.SysVars (and leaves the others empty). Calling it again writes
// the same values.
void LoadSysVars(model::World& w);

// The cell a DNA location selects: |loc| mod MaxMem, a remainder of 0 selecting cell 1000.
int SelectCell(const model::World& w, int64_t loc);

// A value stored into a cell by DNA: the remainder of division by 32000, with the sign of the
// value (so only -31999..31999 are ever written).
inline int16_t StoredValue(int64_t value) { return static_cast<int16_t>(value % 32000); }

}  // namespace dna
