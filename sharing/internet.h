// Internet sharing with the sharing server: the names of uploaded organisms and the server
// commands the program gives outside the per-cycle exchange. Its state is World::internet
// (model/internet_state.h); the FTP client will sit behind an interface of its own here.
#pragma once

#include <cstdint>
#include <string>

#include "sharing/model_names.h"

namespace sharing {

// The file name (ending ".gnm") under which robot's organism is placed in "\Transfers\F1\out\"
// for upload, made from the date and settings; empty while internet sharing is not built, and
// then the internet teleporter sends nothing.
std::string MakeUploadName(World& w, int16_t robot);

// Deletes this simulation's population summary `name` on the sharing server (connect, change
// to the population folder, delete, close); errors are ignored.
void DeleteRemotePopFile(World& w, const std::string& name);

// Waits, yielding, until the FTP client has finished its current command, then closes the
// connection.
void FtpClose(World& w);

}  // namespace sharing
