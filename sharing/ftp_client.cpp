/*
 * Renders FTP commands as text and plays a server from memory, with scripted replies and a map of
 * folders to files. Execute records each command with its time-out, takes the next scripted reply
 * and marks the command running. StillExecuting counts that reply's busy polls down, and Finish
 * then sets the outcome and applies the command to the map. Listing text gathered by a DIR is read
 * afterwards through GetChunk. Downloads and uploads use real local files.
 */
#include "sharing/ftp_client.h"

#include <fstream>
#include <iterator>

namespace sharing {

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

std::string FtpCommand::Text() const {
  switch (op) {
    case FtpOp::CD: return "CD " + remote;
    case FtpOp::DIR: return "DIR";
    case FtpOp::GET: return "GET " + Quoted(remote) + " " + Quoted(local);
    case FtpOp::PUT: return "PUT " + Quoted(local) + " " + Quoted(remote);
    case FtpOp::DELETE: return "DELETE " + Quoted(remote);
    case FtpOp::CLOSE: return "CLOSE";
  }
  return std::string();
}

bool ScriptedFtpClient::Execute(const FtpCommand& command) {
  sent.push_back(command.Text());
  timeouts.push_back(timeout_);
  // CLOSE takes no scripted reply and works while a command runs, so it is the way out of a
  // hanging one.
  if (command.op == FtpOp::CLOSE) {
    running_ = false;
    return true;
  }
  if (running_) {
    failure_ = FtpFailure::Local;  // the client carries out one command at a time
    return false;
  }
  // With no scripted reply left, a default Reply is used. A refused command still uses up its
  // reply.
  reply_ = Reply{};
  if (!replies.empty()) {
    reply_ = replies.front();
    replies.pop_front();
  }
  failure_ = FtpFailure::Local;
  if (reply_.refuse) return false;
  std::string ignored;
  // This read only checks that the file opens; Finish reads it again, so the bytes stored are
  // those present at completion.
  if (command.op == FtpOp::PUT && !ReadFile(command.local, ignored)) return false;
  failure_ = FtpFailure::None;
  current_ = command;
  running_ = true;
  listing_.clear();
  listed_ = 0;
  if (reply_.busyPolls <= 0 && !reply_.hang) Finish();
  return true;
}

bool ScriptedFtpClient::StillExecuting() {
  if (!running_) return false;
  if (reply_.hang) return true;
  // With busyPolls at 2, the first poll returns true and the second finishes the command and
  // returns false.
  if (reply_.busyPolls > 0) --reply_.busyPolls;
  if (reply_.busyPolls > 0) return true;
  Finish();
  return false;
}

void ScriptedFtpClient::Finish() {
  running_ = false;
  failed_ = reply_.connectionFailed || reply_.loginRefused;
  failure_ = reply_.loginRefused       ? FtpFailure::LoginRefused
             : reply_.connectionFailed ? FtpFailure::Unreachable
                                       : FtpFailure::None;
  // A refused log-in outranks a failed connection. A nonzero code, scripted or from a failure,
  // returns below before the folders are touched.
  code_ = reply_.loginRefused ? 530 : failed_ ? -1 : reply_.responseCode;
  if (failed_ || code_ != 0) return;
  auto dir = files.find(folder);
  switch (current_.op) {
    case FtpOp::CD:
      if (files.count(current_.remote) == 0) code_ = 550;
      else folder = current_.remote;
      break;
    case FtpOp::DIR:
      if (dir == files.end()) {
        code_ = 550;
        break;
      }
      for (const auto& [name, content] : dir->second) listing_ += name + "\r\n";
      break;
    case FtpOp::GET: {
      if (dir == files.end() || dir->second.count(current_.remote) == 0) {
        code_ = 550;
        break;
      }
      if (!WriteFile(current_.local, dir->second[current_.remote])) {
        failed_ = true;
        failure_ = FtpFailure::Local;
        code_ = -1;
      }
      break;
    }
    case FtpOp::PUT: {
      std::string bytes;
      if (dir == files.end()) code_ = 550;
      else if (!ReadFile(current_.local, bytes)) failed_ = true, failure_ = FtpFailure::Local, code_ = -1;
      else dir->second[current_.remote] = bytes;
      break;
    }
    case FtpOp::DELETE:
      if (dir == files.end() || dir->second.erase(current_.remote) == 0) code_ = 550;
      break;
    case FtpOp::CLOSE: break;
  }
}

std::string ScriptedFtpClient::GetChunk(std::size_t size) {
  // An empty piece means the listing is used up or a command is still running.
  if (running_ || listed_ >= listing_.size()) return std::string();
  std::string piece = listing_.substr(listed_, size);
  listed_ += piece.size();
  return piece;
}

std::string ScriptedFtpClient::Transcript() const {
  std::string out;
  for (const std::string& s : sent) out += s + "\n";
  return out;
}

}  // namespace sharing
