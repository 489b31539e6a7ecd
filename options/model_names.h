// Code of options/ names the records and base helpers of the model floor (model/) without
// qualification: World, Robot, Bool16, Random, RoundToInt32 and the rest.
//
// options/ holds the Qt-free models of the settings dialogs: the options dialog's working copy
// and its commit, the species tab, the sub-dialogs. Their windows are in ui/options/.
#pragma once

#include "model/fwd.h"

namespace options {
using namespace model;
}  // namespace options
