// State owned by the dialogs, inspection windows, contests, leagues and sharing that the
// engine reads.
#pragma once

namespace engine {

struct ServiceState {};

}  // namespace engine
