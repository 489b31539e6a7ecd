// The sharing server's settings: a text file of the program folder that the user edits,
// "sharingserver.ini", apart from "intsett.ini". Lines "key=value" (blanks around either are
// dropped; lines starting with ";" or "#" are comments):
//   host=name or address, with ":port" when it is not 21 (empty: no server)
//   user=the account's user name (default "Vozizidur")
//   tls=try (TLS when the server offers it) or require (no log-in without TLS); any other
//       value means require, the safer choice
// The password is never kept in it, nor anywhere else on disk: a "password" line is ignored.
#pragma once

#include <string>

#include "sharing/ftp_client.h"
#include "sharing/model_names.h"

namespace sharing {

// MainDir + "\sharingserver.ini" in stored form.
std::string ServerSettingsPath(const World& w);

// The account of the settings file; the defaults when the file is missing or a line is. A
// value not understood is described in `note` for the log ("" when all were understood).
FtpAccount ReadServerSettings(const World& w, std::string* note = nullptr);
// The account from the text of such a file.
FtpAccount ParseServerSettings(const std::string& text, std::string* note = nullptr);

// Writes the file with its defaults and explanations when it does not exist yet, so the user
// finds it. False when it had to be written and could not be.
bool EnsureServerSettingsFile(World& w);

}  // namespace sharing
