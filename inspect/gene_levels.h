// The gene activations window's data: which genes ran in the selected robot's last DNA run,
// an activity level per gene that rises while the gene keeps running and sinks while it does
// not, and the gene-number labels. The picture persists between updates, so the model keeps
// what each strip shows as well as the levels.
#pragma once

#include <cstdint>
#include <vector>

namespace inspect {

// A level after one more run: a gene that ran closes a fifth of the gap to 100, one that did
// not loses a fifth of its level, rounded half to even and kept within 0..100. The roundings
// stop the climb at 98 and the fall at 2.
int16_t NextLevel(int16_t level, bool ran);

// The gene-number row for `genes` genes over a box of the given width (twips): the numbers and
// the x of their left ends, and the x of the tick marks drawn with them.
struct GeneNumberRow {
  struct Label {
    int32_t number = 0;
    double x = 0.0;
  };
  std::vector<Label> labels;
  std::vector<double> ticks;  // a tick goes straight down from the top, half the box high
};
GeneNumberRow GeneNumbers(int16_t genes, double boxWidth);

// What a strip shows: nothing drawn yet, one black box (after the selection was cleared), or
// one box per gene.
enum class StripState { Empty, Black, Cells };

struct GeneActivity {
  // The levels, index = gene number (index 0 unused); at load they stand for one gene.
  std::vector<int16_t> levels = std::vector<int16_t>(2, 0);

  StripState activeState = StripState::Empty;
  std::vector<bool> activeCells;  // cell i: whether gene i + 1 ran
  StripState levelState = StripState::Empty;
  std::vector<int16_t> levelCells;  // cell i: the level of gene i + 1
  bool numbersDrawn = false;
  int16_t numbersFor = 0;  // the gene count whose numbers are shown (1 for a robot with none)
  // Grows by one whenever anything above changes, so a view knows when to repaint.
  uint64_t revision = 0;

  // One update from a robot's gene flags (indices 0..n, index g for gene g, 16-bit booleans):
  // the active-gene strip, the levels (reset to 0 when the gene count changed, with new gene
  // numbers) and the level strip.
  void DrawGrid(const std::vector<int16_t>& ga);
  // The selection was cleared: both strips become one black box; levels and numbers stay.
  void NoFocus();
};

}  // namespace inspect
