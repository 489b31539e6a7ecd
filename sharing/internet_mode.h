// The internet mode: the program-wide state in which the simulation shares organisms and
// population summaries with other simulations through the sharing server. Switching it on
// prepares the exchange folders, makes one internet teleporter, and marks the windows;
// switching off undoes that and removes this simulation's population file from the server.
// Also the internet settings file "intsett.ini" of the options dialog's internet page.
#pragma once

#include <string>

#include "sharing/model_names.h"

namespace sharing {

// ---- the switch ----
// The command "F1 Internet Mode" (menu item and toolbar button): reverses the menu's check
// mark, then switches on when it is set and off when it is not.
void F1Internet_Click(World& w);
// Switching on. An empty Nickname becomes "Newbie N" (N from 1..10000, drawn from the
// system's random source, not the simulation's generator); the log window
// and graph 12 open only when the nickname was not made here. False when a step failed (an
// exchange folder that cannot be made or emptied, no free teleporter slot): the reason is
// logged and the mode stays off.
bool InternetModeOn(World& w);
// Switching off; removing the population file from the server ignores every failure.
void InternetModeOff(World& w);

// The Quit command's part, once the user has confirmed: when the mode is on, it goes off and
// this simulation's population file is removed from the server (failures ignored).
void InternetModeQuit(World& w);

// Deletes every file of the stored folder (ending in "\"), in the order the folder lists
// them. False when one could not be deleted or the folder not listed.
bool ClearFolder(World& w, const std::string& folder);

// ---- "intsett.ini" ----
// MainDir + "\intsett.ini" in stored form.
std::string IntSettPath(const World& w);
// Writes the file from Nickname and FtpServer: the nickname, the server, an empty line (no
// password is ever written), "Proxybox", "proxyn" and five lines " 1 ", each ended by CR LF,
// replacing the earlier file whole. When it cannot be written the user is told and false
// returned. The options dialog calls it at "OK" and "Start new", after copying its boxes.
bool IntSettSave(World& w);
// Reads the file, when there is one, into Nickname, FtpServer and, from lines 11 and 12 when
// present, FtpFolder and FtpLogin. Line 3, a password in older files, is ignored.
// A missing line leaves its value as it was. The options dialog calls it when it loads and
// shows the values in its boxes.
void IntSettLoad(World& w);

}  // namespace sharing
