// A league of sample robots with one challenger, for looking at the league table window beside
// the contest results window (see contest_look.h). The table holds Forager and Linker, so the
// challenger Idle plays Linker for ever; with VZ_LOOK_FINISH set it holds Forager only, who
// beats Idle, and the league finishes.
#include "contest_look.h"

int main(int argc, char** argv) {
  const bool finish = qEnvironmentVariableIsSet("VZ_LOOK_FINISH");
  const contest_look::Ladder ladder{"Look", finish ? std::vector<const char*>{"Forager"}
                                                   : std::vector<const char*>{"Forager", "Linker"}};
  return contest_look::Run(argc, argv, {{"Sunflower.txt", 6, 3000, true, 0x00A000}, {"Idle.txt", 3, 100, false, 0xD06000}},
                           &ladder);
}
