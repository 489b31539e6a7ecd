// Switches of the shipping program that only its tests use, all read from the environment here:
//   VZ_TEST_STOP_AFTER=N   after N cycles of the main loop, run the shut-down (no close
//                          question), first
//     VZ_TEST_SAVE=FILE    saving the world to FILE (a native path) and
//     VZ_TEST_GRAB=FILE    grabbing the main window to the picture FILE;
//   VZ_TEST_CLOSE_AFTER=N  after N cycles, close the main window as its close box does (the
//                          close question is answered from VZ_TEST_ANSWERS);
//   VZ_TEST_FAIL_AT=N      make the pass after cycle N fail (the fatal-error path runs);
//   VZ_TEST_ANSWERS=A,B,.. answer the program's questions in turn (OK, Yes, No, else Cancel; the
//                          negative answer once the list is used up) and
//     VZ_TEST_PROMPT_LOG=FILE  append every message and question shown to FILE.
// Without these variables the program runs as it ships.
#pragma once

#include <memory>

#include "platform/prompt.h"

namespace ui {

class MDIForm1;

// What the switches installed; it must outlive the program's run.
struct TestSwitches {
  std::unique_ptr<platform::Prompt> prompt;  // the answering prompt, when VZ_TEST_ANSWERS is set
};

// Reads the switches and installs them in the main window and its world.
TestSwitches InstallTestSwitches(MDIForm1& w);

}  // namespace ui
