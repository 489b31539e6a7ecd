// The sharing server's client over libcurl's multi interface. It runs on the thread that polls
// it (no worker thread): every StillExecuting lets the transfer progress and waits a few
// milliseconds for the network. Connections are kept between commands until CLOSE, so the
// commands of one operation share one log-in.
//
// Safety: the password reaches libcurl only through its user-name and password options (never
// a URL, a file or a log); no connection is made without a password, nor again with one the
// server refused until the caller allows it; names are checked and escaped before they become
// part of a URL or of a command; TLS is used whenever the server offers it, or required;
// downloads and listings are size-capped; only FTP is spoken.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "sharing/ftp_client.h"

namespace sharing {

class CurlFtpClient : public FtpClient {
 public:
  struct Options {
    // When above 0, replaces every request time-out the caller asks for (seconds): tests
    // of a silent server need not wait the 30 s of the sharing operations.
    int timeoutSeconds = 0;
    // A download or listing longer than this ends as a connection failure.
    std::int64_t maxDownloadBytes = 16 * 1024 * 1024;
    std::int64_t maxListingBytes = 1024 * 1024;
    // How long one poll waits for the network at most.
    int pollMilliseconds = 10;
  };

  // `passwords` may be null (an empty password is sent) and must outlive the client. The
  // password is asked for at the first command that needs the server, reported Accepted at the
  // first log-in that succeeds with it and Refused when the server refuses it.
  explicit CurlFtpClient(PasswordSource* passwords);
  CurlFtpClient(PasswordSource* passwords, Options options);
  ~CurlFtpClient() override;
  CurlFtpClient(const CurlFtpClient&) = delete;
  CurlFtpClient& operator=(const CurlFtpClient&) = delete;

  void SetAccount(const FtpAccount& account) override;
  void SetRequestTimeout(int seconds) override;
  bool Execute(const FtpCommand& command) override;
  bool StillExecuting() override;
  int ResponseCode() const override;
  bool ConnectionFailed() const override;
  FtpFailure Failure() const override;
  void AllowPasswordRetry(PasswordRetry which) override;
  std::string GetChunk(std::size_t size) override;

  // Whether `name` may be sent as a file name: not empty, no separator, no control byte, not
  // "." or "..".
  static bool NameAllowed(const std::string& name);
  // Whether `host` is a plain host name or address with an optional port.
  static bool HostAllowed(const std::string& host);

 private:
  struct Transfer;
  bool Start(const FtpCommand& command);
  void Collect();
  void Finish(int result);
  void Abort();
  void CloseConnections();
  std::string FolderUrl() const;
  int Timeout() const;
  bool HavePassword();
  void ForgetPassword();

  // The password of the account: not asked for yet, held, none given by the user, or
  // refused by the server.
  enum class PasswordState { Unasked, Held, NoneGiven, Refused };

  PasswordSource* passwords_;
  Options options_;
  FtpAccount account_;
  PasswordState passwordState_ = PasswordState::Unasked;
  std::string password_;
  bool passwordAccepted_ = false;  // reported Accepted once
  int timeout_ = 30;
  std::string folder_ = "/";  // the current remote folder, absolute
  void* multi_ = nullptr;     // CURLM*
  Transfer* transfer_ = nullptr;
  int code_ = 0;
  bool failed_ = false;
  FtpFailure failure_ = FtpFailure::None;
  std::string listing_;
  std::size_t listed_ = 0;
};

}  // namespace sharing
