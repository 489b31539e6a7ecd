// Everything the core asks of the windows and the outside world. The default does nothing, so
// a headless world runs as a windowed one; the GUI overrides what it shows, tests override
// what they observe.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct ConsoleWindow;  // a robot's console; defined and owned by the front end

class EngineHooks {
 public:
  virtual ~EngineHooks() = default;

  // The points where the engine lets the user interface process pending events.
  virtual void Yield() {}

  // ---- robot table ----
  // Appends a line to a robot's open console.
  virtual void ConsoleTextOut(ConsoleWindow* /*console*/, const std::string& /*text*/) {}
  // Disables the robot commands of the main menu (no robot is selected any more).
  virtual void DisableRobotsMenu() {}
  // Appends the row of a dying robot to the open robot database (when recording is on).
  virtual void AddDatabaseRecord(int16_t /*robot*/) {}
};

}  // namespace engine
