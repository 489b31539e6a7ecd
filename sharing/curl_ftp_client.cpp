/*
 * Carries out FTP commands one at a time through libcurl's multi interface, without blocking for a
 * whole transfer. Execute checks the command and the password and Start sets up one Transfer;
 * after that the transfer advances only while the caller keeps calling StillExecuting. When
 * libcurl reports the end, Collect passes it to Finish, which sets the code and failure the caller
 * reads. The folder is remembered here and built into each URL, and the multi handle lives on
 * between commands so that connections can be reused. A password is asked for when first needed
 * and dropped once refused.
 */
#include "sharing/curl_ftp_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace sharing {

namespace {

void GlobalInit() {
  // libcurl's global set-up is to run once per process, however many clients are made or threads
  // make them.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

std::string Escape(CURL* easy, const std::string& s) {
  char* e = curl_easy_escape(easy, s.data(), static_cast<int>(s.size()));
  std::string out = e != nullptr ? e : "";
  curl_free(e);
  return out;
}

// Results that mean the server answered and said no, as against not being reachable.
bool ServerRefused(CURLcode c) {
  switch (c) {
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_QUOTE_ERROR:
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_EXISTS:
    case CURLE_FTP_COULDNT_SET_TYPE:
      return true;
    default:
      return false;
  }
}

// Results that end a command on this side: a local file, or a download over its limit.
bool LocalFailure(CURLcode c) {
  return c == CURLE_WRITE_ERROR || c == CURLE_READ_ERROR || c == CURLE_FILESIZE_EXCEEDED;
}

// A listing arrives with the line ends of this system (libcurl turns the CR LF of text
// transfers into LF); the lines are handed on ended by CR LF, as the server sent them.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (size_t i = 0; i < text.size(); ++i) {
    // A line end that already has its CR is left alone: "a\nb\r\n" becomes "a\r\nb\r\n".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// The name a file is uploaded under until it is complete: its ending is not an exchanged
// kind, so no other simulation's listing picks up half a file.
std::string PartName(const std::string& name) { return name + ".part"; }

}  // namespace

// Owns what one command needs, so deleting it closes the file and frees the handle. The easy
// handle goes before the quote list because libcurl does not copy that list, and it must already
// be out of the multi handle.
struct CurlFtpClient::Transfer {
  CURL* easy = nullptr;
  FtpCommand command;
  std::FILE* file = nullptr;
  std::string* body = nullptr;  // where a listing goes
  std::int64_t received = 0;
  std::int64_t limit = 0;
  curl_slist* quote = nullptr;

  ~Transfer() {
    if (file != nullptr) std::fclose(file);
    if (easy != nullptr) curl_easy_cleanup(easy);
    curl_slist_free_all(quote);
  }

  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // A return other than n makes libcurl stop with a write error, which Finish files under local
    // failures. With a limit of 1000 and 900 received, a block of 200 is refused whole.
    if (t->received + static_cast<std::int64_t>(n) > t->limit) return 0;  // ends the transfer
    t->received += static_cast<std::int64_t>(n);
    if (t->body != nullptr) {
      t->body->append(data, n);
      return n;
    }
    return t->file != nullptr ? std::fwrite(data, 1, n, t->file) : 0;
  }
};

CurlFtpClient::CurlFtpClient(PasswordSource* passwords) : CurlFtpClient(passwords, Options{}) {}

CurlFtpClient::CurlFtpClient(PasswordSource* passwords, Options options)
    : passwords_(passwords), options_(options) {
  GlobalInit();
}

CurlFtpClient::~CurlFtpClient() {
  Abort();
  if (multi_ != nullptr) curl_multi_cleanup(Multi(multi_));
  ForgetPassword();
}

// Names go straight into DELE, RNFR and RNTO lines, where a CR or LF would begin another command
// and a slash would lead out of the current folder. Bytes above 127 pass, so UTF-8 names get
// through.
bool CurlFtpClient::NameAllowed(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == '/' || c == '\\') return false;
  }
  return true;
}

// The host enters the URL unescaped, so characters such as '/' or '@' that would change how it is
// parsed are turned down. Colon and brackets stay allowed for a port or an IPv6 address.
bool CurlFtpClient::HostAllowed(const std::string& host) {
  if (host.empty() || host.size() > 255) return false;
  for (char c : host) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    if (!ok) return false;
  }
  return true;
}

void CurlFtpClient::SetAccount(const FtpAccount& account) {
  const bool same = account.host == account_.host && account.user == account_.user;
  account_ = account;
  if (same) return;
  ForgetPassword();
  passwordState_ = PasswordState::Unasked;
}

void CurlFtpClient::ForgetPassword() {
  // Calling clear() alone would leave the characters in the buffer. passwordState_ is left to the
  // caller, which must set it to match.
  std::fill(password_.begin(), password_.end(), '\0');
  password_.clear();
  passwordAccepted_ = false;
}

bool CurlFtpClient::HavePassword() {
  if (passwordState_ == PasswordState::Unasked) {
    std::optional<std::string> given = std::string();
    if (passwords_ != nullptr) given = passwords_->Password(account_.host, account_.user);
    // Either result is remembered, so the source is not asked again until the state returns to
    // Unasked.
    passwordState_ = given ? PasswordState::Held : PasswordState::NoneGiven;
    if (given) {
      password_ = *given;
      std::fill(given->begin(), given->end(), '\0');
    }
  }
  return passwordState_ == PasswordState::Held;
}

void CurlFtpClient::AllowPasswordRetry(PasswordRetry which) {
  if (passwordState_ == PasswordState::Refused ||
      (which == PasswordRetry::RefusedOrNone && passwordState_ == PasswordState::NoneGiven)) {
    passwordState_ = PasswordState::Unasked;
  }
}

void CurlFtpClient::SetRequestTimeout(int seconds) { timeout_ = seconds; }

int CurlFtpClient::Timeout() const {
  const int t = options_.timeoutSeconds > 0 ? options_.timeoutSeconds : timeout_;
  // At least one second, since libcurl takes 0 as its own default or as no limit.
  return std::max(t, 1);
}

std::string CurlFtpClient::FolderUrl() const {
  // "%2F" makes the first change of folder absolute; each part of the path is escaped.
  std::string url = "ftp://" + account_.host + "/%2F";
  CURL* tmp = curl_easy_init();
  size_t start = 0;
  bool first = true;
  // Empty parts are skipped, so doubled or outer slashes vanish: "/bots/my dir" gives
  // "/%2Fbots/my%20dir/" after the host.
  while (start <= folder_.size()) {
    size_t end = folder_.find('/', start);
    if (end == std::string::npos) end = folder_.size();
    const std::string part = folder_.substr(start, end - start);
    if (!part.empty()) {
      if (!first) url += "/";
      url += Escape(tmp, part);
      first = false;
    }
    start = end + 1;
  }
  curl_easy_cleanup(tmp);
  return url + "/";
}

bool CurlFtpClient::Execute(const FtpCommand& command) {
  if (command.op == FtpOp::CLOSE) {
    CloseConnections();
    return true;
  }
  if (transfer_ != nullptr) {  // one command at a time
    failure_ = FtpFailure::Local;
    return false;
  }
  listing_.clear();
  listed_ = 0;
  // A failed result is set up in advance, so the checks below only choose its reason and return
  // false.
  code_ = -1;
  failed_ = true;
  failure_ = FtpFailure::Unreachable;
  if (!HostAllowed(account_.host)) return false;
  failure_ = FtpFailure::Local;
  if (command.op != FtpOp::CD && command.op != FtpOp::DIR && !NameAllowed(command.remote)) return false;
  if (command.op == FtpOp::CD) {
    for (char c : command.remote) {
      if (static_cast<unsigned char>(c) < 32 || c == '\\') return false;
    }
  }
  // No log-in without a password, nor again with one the server refused.
  if (!HavePassword()) {
    failure_ = passwordState_ == PasswordState::Refused ? FtpFailure::LoginRefused : FtpFailure::NoPassword;
    return false;
  }
  return Start(command);
}

// Until the handle has joined the multi handle, the unique_ptr frees file, handle and list on each
// early return, and failure_ stays Local as Execute left it.
bool CurlFtpClient::Start(const FtpCommand& command) {
  auto t = std::make_unique<Transfer>();
  t->command = command;
  t->easy = curl_easy_init();
  if (t->easy == nullptr) return false;
  CURL* e = t->easy;
  if (multi_ == nullptr) multi_ = curl_multi_init();
  if (multi_ == nullptr) return false;

  // A change of folder takes effect for the following commands whether the server has the
  // folder or not; a missing one makes them fail in turn.
  if (command.op == FtpOp::CD) folder_ = command.remote;
  std::string url = FolderUrl();
  switch (command.op) {
    case FtpOp::CD:
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
      break;
    case FtpOp::DIR:
      curl_easy_setopt(e, CURLOPT_DIRLISTONLY, 1L);
      t->body = &listing_;
      t->limit = options_.maxListingBytes;
      break;
    case FtpOp::GET:
      url += Escape(e, command.remote);
      t->file = std::fopen(command.local.c_str(), "wb");
      if (t->file == nullptr) return false;
      t->limit = options_.maxDownloadBytes;
      // Turns down a file whose announced size is too large; Write counts the bytes where no size
      // is announced.
      curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxDownloadBytes));
      break;
    case FtpOp::PUT: {
      std::error_code ec;
      const auto size = std::filesystem::file_size(command.local, ec);
      if (ec) return false;
      t->file = std::fopen(command.local.c_str(), "rb");
      if (t->file == nullptr) return false;
      url += Escape(e, PartName(command.remote));
      curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
      curl_easy_setopt(e, CURLOPT_READDATA, t->file);
      curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
      // Complete: it replaces the file of that name. A server that cannot replace on renaming
      // gets the old file removed first; a failure of that removal is no failure.
      t->quote = curl_slist_append(t->quote, ("*DELE " + command.remote).c_str());
      // These commands run after the upload has succeeded, in list order: for "x.txt" the data
      // goes to "x.txt.part", "x.txt" is deleted, and the part file takes its name.
      t->quote = curl_slist_append(t->quote, ("RNFR " + PartName(command.remote)).c_str());
      t->quote = curl_slist_append(t->quote, ("RNTO " + command.remote).c_str());
      curl_easy_setopt(e, CURLOPT_POSTQUOTE, t->quote);
      break;
    }
    case FtpOp::DELETE:
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
      // No leading asterisk here, so a refusal by the server reaches the caller as its reply code.
      t->quote = curl_slist_append(t->quote, ("DELE " + command.remote).c_str());
      curl_easy_setopt(e, CURLOPT_POSTQUOTE, t->quote);
      break;
    case FtpOp::CLOSE:
      return false;
  }
  if (t->body != nullptr || t->command.op == FtpOp::GET) {
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  }
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(e, CURLOPT_USERNAME, account_.user.c_str());
  curl_easy_setopt(e, CURLOPT_PASSWORD, password_.c_str());
  curl_easy_setopt(e, CURLOPT_USE_SSL,
                   account_.tls == TlsMode::Require ? static_cast<long>(CURLUSESSL_ALL)
                                                    : static_cast<long>(CURLUSESSL_TRY));
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // The same span bounds each wait: connecting, a server reply, a stall below 1 byte per second
  // and the server's own connection back. None of them bounds the whole transfer, so a long one
  // may run on while data moves.
  const long seconds = Timeout();
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, seconds);
  curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, seconds);
  curl_easy_setopt(e, CURLOPT_ACCEPTTIMEOUT_MS, seconds * 1000L);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (curl_multi_add_handle(Multi(multi_), e) != CURLM_OK) return false;
  // Ownership passes to transfer_; Finish or Abort deletes it.
  transfer_ = t.release();
  failure_ = FtpFailure::None;
  int running = 0;
  // Starts the work at once and may even end it; true means started, not succeeded.
  curl_multi_perform(Multi(multi_), &running);
  Collect();
  return true;
}

void CurlFtpClient::Collect() {
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
    if (msg->msg == CURLMSG_DONE && transfer_ != nullptr && msg->easy_handle == transfer_->easy) {
      // The result is passed by value and the loop left at once, because Finish removes the handle
      // and the message is not valid after that.
      Finish(static_cast<int>(msg->data.result));
      return;
    }
  }
}

void CurlFtpClient::Finish(int result) {
  Transfer* t = transfer_;
  transfer_ = nullptr;
  const auto c = static_cast<CURLcode>(result);
  long reply = 0;
  curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &reply);
  if (c == CURLE_OK) {
    code_ = 0;
    failed_ = false;
    failure_ = FtpFailure::None;
  } else if (ServerRefused(c)) {
    code_ = reply > 0 ? static_cast<int>(reply) : -1;
    // A refusal is not a failed connection: a missing file may give code 550 with failure None,
    // and the caller tells it by the code.
    failed_ = false;
    failure_ = FtpFailure::None;
  } else if (c == CURLE_LOGIN_DENIED) {
    code_ = reply > 0 ? static_cast<int>(reply) : -1;
    failed_ = true;
    failure_ = FtpFailure::LoginRefused;
  } else {
    code_ = -1;
    failed_ = true;
    failure_ = LocalFailure(c) ? FtpFailure::Local : FtpFailure::Unreachable;
  }
  // Both the server's answers and its refusals of a file come after the log-in.
  if (failure_ == FtpFailure::None && !passwordAccepted_) {
    passwordAccepted_ = true;
    if (passwords_ != nullptr) passwords_->Accepted(account_.host, account_.user);
  } else if (failure_ == FtpFailure::LoginRefused) {
    // Never tried again unasked: no log-in until the caller lets the client ask anew.
    ForgetPassword();
    passwordState_ = PasswordState::Refused;
    if (passwords_ != nullptr) passwords_->Refused(account_.host, account_.user);
  }
  // Must come before the delete, whose destructor cleans up the easy handle.
  curl_multi_remove_handle(Multi(multi_), t->easy);
  const bool removePartial = t->command.op == FtpOp::GET && c != CURLE_OK;
  // Copied because t is gone, and its file closed, before the partial download is removed.
  const std::string local = t->command.local;
  const FtpOp op = t->command.op;
  delete t;
  if (removePartial) {
    std::error_code ec;
    std::filesystem::remove(local, ec);
  }
  if (c != CURLE_OK) listing_.clear();
  else if (op == FtpOp::DIR) listing_ = WithCrLf(listing_);
}

// Gives libcurl a turn, then waits up to pollMilliseconds for network activity and gives it
// another. A transfer that ends in either turn is finished here, so false means the result can be
// read.
bool CurlFtpClient::StillExecuting() {
  if (transfer_ == nullptr) return false;
  int running = 0;
  curl_multi_perform(Multi(multi_), &running);
  Collect();
  if (transfer_ == nullptr) return false;
  curl_multi_poll(Multi(multi_), nullptr, 0, options_.pollMilliseconds, nullptr);
  curl_multi_perform(Multi(multi_), &running);
  Collect();
  return transfer_ != nullptr;
}

int CurlFtpClient::ResponseCode() const { return transfer_ != nullptr ? -1 : code_; }

bool CurlFtpClient::ConnectionFailed() const { return transfer_ == nullptr && failed_; }

FtpFailure CurlFtpClient::Failure() const { return transfer_ != nullptr ? FtpFailure::None : failure_; }

std::string CurlFtpClient::GetChunk(std::size_t size) {
  if (transfer_ != nullptr || listed_ >= listing_.size()) return std::string();
  // A listing of 10 characters read with size 4 comes as 4, 4 and 2, then an empty text that marks
  // the end.
  std::string piece = listing_.substr(listed_, size);
  listed_ += piece.size();
  return piece;
}

void CurlFtpClient::Abort() {
  if (transfer_ == nullptr) return;
  Transfer* t = transfer_;
  transfer_ = nullptr;
  curl_multi_remove_handle(Multi(multi_), t->easy);
  const bool partial = t->command.op == FtpOp::GET;
  const std::string local = t->command.local;
  delete t;
  if (partial) {
    std::error_code ec;
    std::filesystem::remove(local, ec);
  }
  code_ = -1;
  failed_ = true;
  failure_ = FtpFailure::Unreachable;  // ended before the server answered
}

void CurlFtpClient::CloseConnections() {
  Abort();
  if (multi_ != nullptr) {
    // Cleaning up the multi handle closes its kept connections; Start makes a new one when needed.
    curl_multi_cleanup(Multi(multi_));
    multi_ = nullptr;
  }
  folder_ = "/";
}

}  // namespace sharing
