// A contest of two sample species, played round after round to its decision, for looking at
// the contest results window (see contest_look.h).
#include "contest_look.h"

int main(int argc, char** argv) {
  return contest_look::Run(argc, argv,
                           {{"Sunflower.txt", 6, 3000, true, 0x00A000},
                            {"Forager.txt", 3, 3000, false, 0x0000D0},
                            {"Idle.txt", 3, 100, false, 0xD06000}},
                           nullptr);
}
