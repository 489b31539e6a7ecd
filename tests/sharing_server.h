// Test fixtures for the sharing server: a real FTP server (pyftpdlib under /usr/bin/python3)
// on 127.0.0.1 on a free port with one account, a listener that accepts connections and never
// answers, and a port where nothing listens.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace testing_support {

class SharingServer {
 public:
  // Starts the server with `home` as the account's folder, made with "FTP/Internet/F1/riru"
  // and "FTP/Internet/F1/pop". ok() is false (and error() says why) when it did not start.
  SharingServer(const std::filesystem::path& home, const std::string& user, const std::string& password);
  ~SharingServer();
  SharingServer(const SharingServer&) = delete;
  SharingServer& operator=(const SharingServer&) = delete;

  bool ok() const { return port_ > 0; }
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::filesystem::path riru() const { return home_ / "FTP" / "Internet" / "F1" / "riru"; }
  std::filesystem::path pop() const { return home_ / "FTP" / "Internet" / "F1" / "pop"; }
  // How often the server saw an event so far: "connect" (a connection), "login" (the right
  // password sent) or "refused" (a wrong one sent). Each is recorded before the server answers.
  int Count(const std::string& event) const;

 private:
  std::filesystem::path Events() const { return home_ / "events.log"; }
  std::filesystem::path home_;
  pid_t pid_ = -1;
  int port_ = 0;
  std::string error_;
};

// Accepts connections (the kernel completes them) and never says a word.
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  // The connections made to it so far (those still waiting are taken in and closed).
  int Connections();

 private:
  int fd_ = -1;
  int port_ = 0;
  int connections_ = 0;
};

// A port of 127.0.0.1 on which nothing listens (connections are refused).
std::string ClosedPortHost();

}  // namespace testing_support
