// The sharing server's password, kept out of every file: read from the desktop's credential
// store where one runs, otherwise asked for and held in memory for the rest of the run. A
// password typed in goes into the store only once a log-in with it succeeded; one the server
// refused is forgotten, in the store too, so the next request asks the user again.
#pragma once

#include <QWidget>
#include <map>
#include <optional>
#include <string>

#include "sharing/ftp_client.h"

namespace ui {

class KeychainPasswordSource : public sharing::PasswordSource {
 public:
  explicit KeychainPasswordSource(QWidget* parent) : parent_(parent) {}
  std::optional<std::string> Password(const std::string& host, const std::string& user) override;
  void Accepted(const std::string& host, const std::string& user) override;
  void Refused(const std::string& host, const std::string& user) override;

 private:
  // The password of one account ("user@host") in this run.
  struct Known {
    std::string password;
    bool inStore = false;    // read from the store, or saved there
    bool storeRuns = false;  // the store answered (it only lacked the entry)
  };
  QWidget* parent_;
  std::map<std::string, Known> known_;
};

inline constexpr const char* kKeychainService = "VozizIdur sharing server";

}  // namespace ui
