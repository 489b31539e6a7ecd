#include "inspect/gene_levels.h"

#include <string>

#include "inspect/model_names.h"
#include "model/numeric.h"

namespace inspect {

int16_t NextLevel(int16_t level, bool ran) {
  const double l = level;
  double next = ran ? (100.0 - l) / 5.0 + l : l - l / 5.0;
  next = RoundHalfEven(next);
  if (next > 100.0) next = 100.0;
  if (next < 0.0) next = 0.0;
  return static_cast<int16_t>(next);
}

namespace {

int Digits(int32_t n) { return static_cast<int>(std::to_string(n).size()); }

}  // namespace

GeneNumberRow GeneNumbers(int16_t genes, double boxWidth) {
  GeneNumberRow row;
  const int a = genes > 0 ? genes : 1;
  const double cw = boxWidth / a;
  if (a <= 24) {
    // Each number centred over its gene's cell, 40 twips to the left per digit.
    for (int i = 0; i < a; ++i) row.labels.push_back({i + 1, i * cw + cw / 2.0 - 40.0 * Digits(i + 1)});
    return row;
  }
  // Every fifth number, centred over the cell after it; its tick marks the left edge of the
  // cell of gene k. The last number is never labelled.
  for (int k = 5; k <= a - 1; k += 5) {
    row.labels.push_back({k, boxWidth / a * k + boxWidth / a / 2.0 - 40.0 * Digits(k + 1)});
    row.ticks.push_back((k - 1) * cw);
  }
  return row;
}

void GeneActivity::DrawGrid(const std::vector<int16_t>& ga) {
  const int n = ga.empty() ? 0 : static_cast<int>(ga.size()) - 1;
  auto ran = [&ga](int g) { return static_cast<size_t>(g) < ga.size() && ga[static_cast<size_t>(g)] != 0; };

  if (n > 0) {
    activeState = StripState::Cells;
    activeCells.assign(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) activeCells[static_cast<size_t>(i)] = ran(i + 1);
  }

  if (n != static_cast<int>(levels.size()) - 1) {
    levels.assign(static_cast<size_t>(n) + 1, 0);
    numbersDrawn = true;
    numbersFor = static_cast<int16_t>(n > 0 ? n : 1);
  }

  if (n > 0) {
    levelState = StripState::Cells;
    levelCells.assign(static_cast<size_t>(n), 0);
    for (int g = 1; g <= n; ++g) {
      int16_t& l = levels[static_cast<size_t>(g)];
      l = NextLevel(l, ran(g));
      levelCells[static_cast<size_t>(g - 1)] = l;
    }
  }
  ++revision;
}

void GeneActivity::NoFocus() {
  activeState = StripState::Black;
  levelState = StripState::Black;
  ++revision;
}

}  // namespace inspect
