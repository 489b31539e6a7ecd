// The client of the sharing server: one FTP account, one command at a time. A command starts
// and returns at once; the caller polls StillExecuting from the user-interface thread (each
// poll lets the transfer progress) until it ends, then reads the outcome. Shaped like
// platform/prompt.h: an interface, a null client for a program without a server, and a
// scripted double for tests.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sharing {

enum class FtpOp { CD, DIR, GET, PUT, DELETE, CLOSE };

// One command. Names are plain data, never spliced into a command line by the caller: the
// client escapes them for its protocol.
struct FtpCommand {
  FtpOp op = FtpOp::CLOSE;
  std::string remote;  // CD: an absolute folder ("/FTP/Internet/F1/riru"); GET, PUT, DELETE:
                       // a file name in the current folder
  std::string local;   // GET: the native path written; PUT: the native path read

  static FtpCommand Cd(const std::string& folder) { return {FtpOp::CD, folder, {}}; }
  static FtpCommand Dir() { return {FtpOp::DIR, {}, {}}; }
  static FtpCommand Get(const std::string& remote, const std::string& local) {
    return {FtpOp::GET, remote, local};
  }
  static FtpCommand Put(const std::string& local, const std::string& remote) {
    return {FtpOp::PUT, remote, local};
  }
  static FtpCommand Delete(const std::string& remote) { return {FtpOp::DELETE, remote, {}}; }
  static FtpCommand Close() { return {FtpOp::CLOSE, {}, {}}; }

  // The command as text, names in double quotes: "CD /FTP/x", "DIR", "GET "a" "b"",
  // "PUT "local" "remote"", "DELETE "a"", "CLOSE".
  std::string Text() const;
};

enum class TlsMode {
  Try,      // TLS when the server offers it, otherwise in clear
  Require,  // no log-in without TLS
};

// The account of the sharing server. The password is not part of it: the client asks a
// PasswordSource for it and hands it to the protocol only.
struct FtpAccount {
  std::string host;  // "name" or "name:port" (port 21 when none); empty: no server configured
  std::string user = "Vozizidur";
  TlsMode tls = TlsMode::Try;
};

// Why the last command raised an error (Execute answered false, or ConnectionFailed).
enum class FtpFailure {
  None,          // no error raised
  Unreachable,   // no server configured, no connection, TLS refused, no answer in time
  LoginRefused,  // the server refused the log-in with the password given
  NoPassword,    // nothing sent: the user gave no password
  Local,         // a local file, a name that may not be sent, a size limit, a command still running
};

// When the client may ask its PasswordSource again after a log-in it could not make.
enum class PasswordRetry {
  Refused,        // a password the server refused (at every exchange)
  RefusedOrNone,  // that, or the user gave none (at switching on)
};

class FtpClient {
 public:
  virtual ~FtpClient() = default;

  // The account every following command talks to.
  virtual void SetAccount(const FtpAccount& account) = 0;
  // Seconds the client itself waits for the server during the next commands: to connect, for
  // each reply, and while a transfer stalls. It ends every command that the server leaves
  // unanswered.
  virtual void SetRequestTimeout(int seconds) = 0;
  // Starts one command and returns at once. False when the client refuses it at once (no server
  // configured, a command still running, a local file that cannot be opened): an error raised.
  // CLOSE never fails: it ends any command still running and the connection.
  virtual bool Execute(const FtpCommand& command) = 0;
  // True while the command runs. Each call lets the transfer progress and may wait a few
  // milliseconds for the network.
  virtual bool StillExecuting() = 0;
  // 0 when the last command ended without an error; otherwise the server's reply code, or -1.
  // Not 0 while a command runs.
  virtual int ResponseCode() const = 0;
  // Whether the last command ended because the server could not be talked to: no connection,
  // log-in refused, TLS refused, no answer in time, a download over its size limit, a local
  // file error. Such an end counts as an error raised, unlike a refusal by the server.
  virtual bool ConnectionFailed() const = 0;
  // The cause of the last error raised; None while a command runs and after one that ended
  // without an error.
  virtual FtpFailure Failure() const = 0;
  // The password: asked for at the first log-in and kept. After the server refused it, or the
  // user gave none, the client makes no connection (Execute answers false) until this lets it
  // ask again.
  virtual void AllowPasswordRetry(PasswordRetry which) = 0;
  // The next piece of the last listing, at most `size` bytes; "" once it is exhausted, and
  // while the listing still runs.
  virtual std::string GetChunk(std::size_t size) = 0;
};

// The password of the sharing server's account, kept outside every file (the desktop's
// credential store, or asked for and held in memory).
class PasswordSource {
 public:
  virtual ~PasswordSource() = default;
  // Nothing when the user gave none; the client then makes no connection.
  virtual std::optional<std::string> Password(const std::string& host, const std::string& user) = 0;
  // A log-in with the password last given for the account succeeded: now it may be kept.
  virtual void Accepted(const std::string& host, const std::string& user) = 0;
  // The server refused the log-in with it: it is forgotten (also where it was kept), so that
  // the next Password asks the user.
  virtual void Refused(const std::string& host, const std::string& user) = 0;
};

// No sharing server: every command but CLOSE is refused at once.
class NullFtpClient : public FtpClient {
 public:
  void SetAccount(const FtpAccount&) override {}
  void SetRequestTimeout(int) override {}
  bool Execute(const FtpCommand& command) override { return command.op == FtpOp::CLOSE; }
  bool StillExecuting() override { return false; }
  int ResponseCode() const override { return -1; }
  bool ConnectionFailed() const override { return true; }
  FtpFailure Failure() const override { return FtpFailure::Unreachable; }
  void AllowPasswordRetry(PasswordRetry) override {}
  std::string GetChunk(std::size_t) override { return std::string(); }
};

// A server in memory with scripted outcomes, recording every command it receives.
class ScriptedFtpClient : public FtpClient {
 public:
  struct Reply {
    bool refuse = false;            // Execute answers false
    int busyPolls = 0;              // StillExecuting answers true this many times first
    bool hang = false;              // the command runs until the next CLOSE
    bool connectionFailed = false;  // it ends as if the server could not be reached
    bool loginRefused = false;      // it ends as if the server refused the log-in
    int responseCode = 0;           // it ends with this reply code (0: done as asked)
  };
  // Outcomes of the next commands but CLOSE, in order; with none left a command succeeds at
  // once.
  std::deque<Reply> replies;
  // The server's files: folder -> name -> content. A CD into a folder not listed here is
  // refused with 550.
  std::map<std::string, std::map<std::string, std::string>> files;
  // Text() of every command received, CLOSE included, and the request time-out in force at
  // each.
  std::vector<std::string> sent;
  std::vector<int> timeouts;
  FtpAccount account;
  std::string folder;  // the current folder

  void SetAccount(const FtpAccount& a) override { account = a; }
  void SetRequestTimeout(int seconds) override { timeout_ = seconds; }
  bool Execute(const FtpCommand& command) override;
  bool StillExecuting() override;
  int ResponseCode() const override { return running_ ? -1 : code_; }
  bool ConnectionFailed() const override { return !running_ && failed_; }
  FtpFailure Failure() const override { return running_ ? FtpFailure::None : failure_; }
  void AllowPasswordRetry(PasswordRetry) override {}
  std::string GetChunk(std::size_t size) override;

  // The commands received, as one text per line (for comparing with an expected sequence).
  std::string Transcript() const;

 private:
  void Finish();
  FtpCommand current_;
  Reply reply_;
  bool running_ = false;
  int code_ = 0;
  bool failed_ = false;
  FtpFailure failure_ = FtpFailure::None;
  int timeout_ = 0;
  std::string listing_;
  std::size_t listed_ = 0;
};

}  // namespace sharing
