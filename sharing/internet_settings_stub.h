// Stand-ins for the internet settings file's reader and writer until the internet-sharing code
// provides them; they do nothing.
#pragma once

#include "sharing/model_names.h"

namespace sharing {

// Reads "intsett.ini" into Nickname and the sharing server's texts.
void IntSettLoad(model::World& w);
// Writes "intsett.ini" from Nickname and the sharing server's texts.
void IntSettSave(model::World& w);

}  // namespace sharing
