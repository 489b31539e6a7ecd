#include "sharing/internet.h"

#include "model/world.h"

namespace sharing {

// Internet sharing is not built yet: nothing is named, sent or deleted.
std::string MakeUploadName(World& /*w*/, int16_t /*robot*/) { return std::string(); }

void DeleteRemotePopFile(World& /*w*/, const std::string& /*name*/) {}

void FtpClose(World& /*w*/) {}

}  // namespace sharing
