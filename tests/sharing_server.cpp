/*
 * Runs a Python FTP script as a child process for tests, and hands out loopback ports that stay
 * silent or refuse connections. The server's constructor sends the script's output into a pipe and
 * blocks until the first line, which holds the port number; a port above 0 is what ok() tests.
 * Count() reads the event log back from the home folder, and the destructor ends the child.
 */
#include "sharing_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

extern char** environ;

namespace testing_support {

namespace {

int BoundSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  // Port 0 in the bind let the kernel choose, so the number has to be read back.
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

}  // namespace

SharingServer::SharingServer(const std::filesystem::path& home, const std::string& user,
                             const std::string& password)
    : home_(home) {
  std::filesystem::create_directories(riru());
  std::filesystem::create_directories(pop());
  int out[2];
  if (::pipe(out) != 0) {
    error_ = "no pipe";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string script = std::string(VZ_TEST_DATA) + "/ftp/sharing_server.py";
  const std::string homeText = home.string();
  const std::string eventsText = Events().string();
  std::string python = "/usr/bin/python3";
  char* argv[] = {python.data(),
                  const_cast<char*>(script.c_str()),
                  const_cast<char*>(homeText.c_str()),
                  const_cast<char*>(user.c_str()),
                  const_cast<char*>(password.c_str()),
                  const_cast<char*>(eventsText.c_str()),
                  nullptr};
  const int rc = posix_spawn(&pid_, python.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (rc != 0) {
    // The destructor signals any pid above 0, so a failed spawn must leave -1 here.
    pid_ = -1;
    ::close(out[0]);
    error_ = "cannot start /usr/bin/python3";
    return;
  }
  std::FILE* f = ::fdopen(out[0], "r");
  char line[64] = {0};
  // Blocks until a line or end of file. The parent has closed its own write end, so a script that
  // dies early ends the wait.
  if (f == nullptr || std::fgets(line, sizeof line, f) == nullptr) {
    error_ = "the server did not start: /usr/bin/python3 needs pyftpdlib (python3-pyftpdlib)";
  } else {
    port_ = std::atoi(line);
  }
  if (f != nullptr) std::fclose(f);
}

SharingServer::~SharingServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

int SharingServer::Count(const std::string& event) const {
  std::ifstream in(Events());
  int n = 0;
  // Whole lines must match. A log that does not exist yet gives 0.
  for (std::string line; std::getline(in, line);) n += line == event ? 1 : 0;
  return n;
}

SilentListener::SilentListener() {
  fd_ = BoundSocket(port_);
  if (fd_ < 0) return;
  ::listen(fd_, 16);
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);  // Connections() never waits
}

int SilentListener::Connections() {
  if (fd_ < 0) return connections_;
  for (;;) {
    const int c = ::accept(fd_, nullptr, nullptr);
    // On the non-blocking socket an empty queue makes accept fail, which ends the loop.
    if (c < 0) break;
    ::close(c);
    ++connections_;
  }
  return connections_;
}

SilentListener::~SilentListener() {
  if (fd_ >= 0) ::close(fd_);
}

// The port is bound but never put into listening, then released, so a connection to it finds no
// listener.
std::string ClosedPortHost() {
  int port = 0;
  const int fd = BoundSocket(port);
  if (fd >= 0) ::close(fd);
  return "127.0.0.1:" + std::to_string(port);
}

}  // namespace testing_support
