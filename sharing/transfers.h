// Transfers with the sharing server: log in to its one account, change to one of its two
// folders, list, download, upload or delete files there, and close. Every operation is a
// connection of its own and talks to the world's FTP client (World::ftp); each command
// is waited for with yields to the user interface, the wait bounded by the countdown FtpWait
// (lowered by the one-second timer, CountDownFtpWait), by the internet mode being switched
// off, and by the client's own request time-out. Results go to the internet log and to the
// picture of the internet toolbar button; no operation shows a message. The first failure of
// the server (no connection, no answer in time, the password refused or none given) is kept
// in InternetState::serverTrouble for the exchange, which then skips its remaining operations.
//
// Remote layout: "/FTP/Internet/F1/riru" holds organism files (".gnm"), "/FTP/Internet/F1/pop"
// population files (".pop"). Local exchange folders under the program folder:
// "\Transfers\F1\" (population files), "\Transfers\F1\in\" (organisms downloaded) and
// "\Transfers\F1\out\" (organisms waiting to be uploaded).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "sharing/ftp_client.h"
#include "sharing/model_names.h"

namespace sharing {

// ---- the log texts of the internet sharing ----
inline constexpr const char* kLogDirectoryTimeOut = "Time out getting FTP Directory of bots";
inline constexpr const char* kLogUploadTimeOut = "Time out uploading organism";
inline constexpr const char* kLogUploadFailed = "Unable to upload organism";
inline constexpr const char* kLogServerUnreachable = "Server unreachable.  Teleporting intrasim.";
inline constexpr const char* kLogLoginRefused = "Login refused by the sharing server.";
inline constexpr const char* kLogNoPassword = "No password for the sharing server: exchange skipped.";
inline constexpr const char* kLogPopUploadProblem = "Problem uploading population file.";
inline constexpr const char* kLogPopDownloadProblem = "Problem downloading population files.";
inline constexpr const char* kLogTeleportedIn = " teleported in from ";
inline constexpr const char* kLogDeletedPopFile = "Deleted population file ";

// ---- folders ----
inline constexpr const char* kRemoteRoot = "/FTP";
inline constexpr const char* kRemoteRiru = "/Internet/F1/riru";
inline constexpr const char* kRemotePop = "/Internet/F1/pop";
// Stored forms, each ending in "\".
std::string TransfersFolder(const World& w);  // MainDir + "\Transfers\F1\"
std::string InFolder(const World& w);         // ... "\Transfers\F1\in\"
std::string OutFolder(const World& w);        // ... "\Transfers\F1\out\"

// The name of this simulation's population file: its Nickname as a safe file name, then
// ".pop" (only ".pop" while it has no nickname).
std::string PopFileName(const World& w);

// The client of the world, or one without a server when the world has none.
FtpClient& Client(World& w);

// The one-second timer's step of the sharing server: while the internet mode is on and
// FtpWait is above 0, FtpWait drops by 1. The timer's owner calls it on every tick.
void CountDownFtpWait(World& w);

// ---- names ----
// Whether a name from a remote listing or an exchange folder may be used as a file name there:
// not "", ".", "..", no leading dot, no control byte, no quote, no separator.
bool SafeExchangeName(const std::string& name);
// The native path of `name` inside the stored folder (ending in "\"), when the name is safe and
// the joined path stays directly inside that folder.
std::optional<std::string> LocalFileIn(const World& w, const std::string& folder,
                                       const std::string& name);

// ---- listings ----
// Positions 1..150 hold names in listing order; position 0 the count as decimal text.
constexpr int kMaxListedNames = 150;
using FileNameList = std::array<std::string, kMaxListedNames + 1>;
// The count of a list (position 0), 0 when it is not a number in 0..150.
int ListedCount(const FileNameList& list);
// The organism (".gnm") or population (".pop") names of a listing of lines ended by CR LF. The
// scan stops at a line of 0 or 1 characters and at a last line without CR LF; a line is kept
// when it holds no "/", "\" or "..", is longer than the ending, ends exactly in it and is a
// safe exchange name. At most 150 names are kept.
void ParseOrganismFileList(const std::string& listing, FileNameList& list);
void ParsePopFileList(const std::string& listing, FileNameList& list);

// ---- the operations ----
// Sets the client's account from the sharing-server settings and its request time-out to 30 s,
// then closes any connection it still holds.
void InetSetup(World& w);
// Waits, yielding, until the client is idle (bounded by the client's time-out), then closes
// the connection.
void FtpClose(World& w);
// Downloads a file of the current remote folder into the stored local folder (ending in "\")
// as name + ".del", then copies it to the name itself; true when the file arrived. The ".del"
// copy stays; an earlier one is deleted first.
bool FtpGet(World& w, const std::string& remote, const std::string& localFolder);
// Deletes a file of the current remote folder; false only when the client raised an error.
bool FtpDelete(World& w, const std::string& remote);
// Uploads the local file (stored path) as `remote` into "/FTP" + subfolder and deletes the
// local file once the server really took it; true then.
bool UploadFile(World& w, const std::string& remote, const std::string& localPath,
                const std::string& subfolder);
// Downloads up to `count` organism files into "\Transfers\F1\in\", the listed names count, ...,
// 1 in that order, deleting each on the server right after it arrived. Clears the sending
// permission of teleporter t when the server cannot be reached (logged "Server unreachable",
// or "Login refused" when it refused the password; nothing when there was none to give).
// True when every planned download and delete succeeded; false also when the server lists no
// organism file.
bool DownloadRiru(World& w, int16_t count, int16_t t);
// FtpGet of the name into "\Transfers\F1\in\".
bool DownloadBotToIn(World& w, const std::string& remote);
// Downloads every population file of the server into "\Transfers\F1\"; true when all arrived.
bool DownloadPopFiles(World& w);
// Deletes one population file on the server; every failure is ignored. Its waits hold also
// while the internet mode is off (it runs when the mode is switched off and at quitting),
// each bounded by the client's time-out.
void DeleteRemotePopFile(World& w, const std::string& name);

// The name under which an organism leaves for the server: "dt" + yymmdd, "cn00", then "mf",
// "bm", "sf", "ac", "sc", "ce" with BangEfficiency, Brownian, SfSetting, AcSetting, StoresCost
// and ShotFormationCost as whole hundredths rounded down, "et" with ExchangeFraction likewise
// and "tt1" (proportional exchange) or ExchangeFixedNrg x 100 and "tt2", "rc" with a random
// number 0..99999, and ".gnm".
std::string MakeUploadName(World& w, int16_t robot);

}  // namespace sharing
