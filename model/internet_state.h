// The internet-sharing state that the engine reads (sharing/internet_mode, sharing/transfers and
// sharing/exchange own its behaviour). The values are those the program starts with.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/records.h"
#include "model/settings.h"

namespace model {

// A simulation seen in the internet-sharing mode.
struct InternetSim {
  std::string name;
  int32_t population = 0;
};

constexpr int kInternetEntries = 101;  // InternetSpecies and InternetSims 0..100

// How the sharing server failed the exchange under way; after any of these the exchange skips
// its remaining operations.
enum class ServerTrouble : int16_t {
  None,
  Unreachable,   // no connection, or no answer in time
  LoginRefused,  // the server refused the password
  NoPassword,    // the user gave none: no connection made
};

struct InternetState {
  Bool16 InternetMode = kFalse;
  std::string Nickname;
  // The sharing server's texts of the options dialog, kept and shown only.
  std::string FtpServer;
  std::string FtpFolder;
  std::string FtpLogin;
  std::string FtpPassword;  // never written into a file
  int16_t FtpWait = 0;  // seconds left for the sharing server's pending command
  ServerTrouble serverTrouble = ServerTrouble::None;  // set by the transfers, cleared by each exchange
  Bool16 F1InternetChecked = kFalse;  // the check mark of "F1 Internet Mode": decides the switch
  std::array<SpeciesRecord, kInternetEntries> InternetSpecies{};
  int16_t InternetSpeciesCount = 0;
  std::array<InternetSim, kInternetEntries> InternetSims{};
  int16_t InternetSimCount = 0;
};

}  // namespace model
