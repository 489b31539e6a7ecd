// The sharing server's password, kept out of every file: read from the desktop's credential
// store where one runs, otherwise asked once per run and held in memory for the rest of it. A
// password typed in is put into the store when there is one.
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

 private:
  QWidget* parent_;
  // Per account ("user@host"): the password of this run, or nothing when the user gave none.
  std::map<std::string, std::optional<std::string>> known_;
};

inline constexpr const char* kKeychainService = "VozizIdur sharing server";

}  // namespace ui
