// Everything the core asks of the windows and the outside world. The default does nothing, so
// a headless world runs as a windowed one; the GUI overrides what it shows, tests override
// what they observe.
#pragma once

#include <string>

namespace engine {

class EngineHooks {
 public:
  virtual ~EngineHooks() = default;

  // The points where the engine lets the user interface process pending events.
  virtual void Yield() {}
};

}  // namespace engine
