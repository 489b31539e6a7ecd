/*
 * Empty bodies: both calls leave the world and disk untouched.
 */
#include "sharing/internet_settings_stub.h"

namespace sharing {

void IntSettLoad(model::World&) {}

void IntSettSave(model::World&) {}

}  // namespace sharing
