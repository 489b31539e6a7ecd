#include "sharing/internet_settings_stub.h"

namespace sharing {

void IntSettLoad(engine::World&) {}

void IntSettSave(engine::World&) {}

}  // namespace sharing
