/*
 * Measures a DNA and finds its genes by scanning the token array from position 1, leaving position
 * 0 unread. Each scan stops at the array's last element or at position 32000, so an array that is
 * empty or has no end token is not read past its bounds. No result is kept, so each call walks the
 * DNA again.
 */
#include "dna/robot_dna.h"

#include <cmath>

#include "dna/tokens.h"
#include "model/random.h"
#include "model/world.h"

namespace dna {

namespace {

constexpr int32_t kScanLimit = 32000;

// The flow values used below are 1 for cond, 2 for start, 3 for else and 4 for stop.
inline bool IsFlow(const DNAToken& t, int16_t v) { return t.type == 9 && t.value == v; }
// Signed, so that an empty array gives -1, where size() - 1 alone would wrap to a huge index.
inline int64_t LastIndex(const DNAArray& dna) { return static_cast<int64_t>(dna.size()) - 1; }

}  // namespace

int32_t DnaLength(const DNAArray& dna) {
  const int64_t last = LastIndex(dna);
  for (int64_t p = 1; p <= kScanLimit; ++p) {
    if (p > last) return static_cast<int32_t>(p);
    if (IsEndToken(dna[static_cast<size_t>(p)])) return static_cast<int32_t>(p);
  }
  return kScanLimit + 1;
}

int32_t GeneCount(const DNAArray& dna) {
  const int64_t last = LastIndex(dna);
  int32_t n = 0;
  for (int64_t p = 1; p <= kScanLimit && p <= last; ++p) {
    const DNAToken& t = dna[static_cast<size_t>(p)];
    if (IsEndToken(t)) break;
    if (IsFlow(t, 2) || IsFlow(t, 3)) ++n;
  }
  return n;
}

int32_t GeneEnd(const DNAArray& dna, int32_t pos) {
  const int64_t last = LastIndex(dna);
  for (int64_t p = pos < 1 ? 1 : pos; p <= kScanLimit && p <= last; ++p) {
    const DNAToken& t = dna[static_cast<size_t>(p)];
    if (IsFlow(t, 4) || t.type == 10) return static_cast<int32_t>(p);
  }
  // Lies past the last usable position, so DeleteDnaRange refuses a run built from it.
  return kScanLimit + 1;
}

int32_t GenePosition(const DNAArray& dna, int32_t n) {
  if (n <= 0) return 0;
  const int64_t last = LastIndex(dna);
  int32_t count = 0;
  for (int64_t p = 1; p <= kScanLimit && p <= last; ++p) {
    if (IsFlow(dna[static_cast<size_t>(p)], 1) && ++count == n) return static_cast<int32_t>(p);
    if (p + 1 > last || IsEndToken(dna[static_cast<size_t>(p + 1)])) break;
  }
  return 0;
}

void ShowGeneActivations(model::World& w, int16_t slot) {
  model::Robot& r = w.RobotArray[static_cast<size_t>(slot)];
  if (r.geneActive.empty()) r.geneActive.resize(1);  // the window needs an array with bounds
  w.Hooks().DrawGeneActivations(r.geneActive);
}

}  // namespace dna
