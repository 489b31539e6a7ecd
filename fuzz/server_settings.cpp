// Fuzzes the reader of "sharingserver.ini", a file the user edits: any text gives an account
// whose values are single lines without surrounding blanks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sharing/server_settings.h"

namespace {

bool OneTrimmedLine(const std::string& s) {
  if (s.find_first_of("\r\n") != std::string::npos) return false;
  return s.empty() || (s.front() != ' ' && s.front() != '\t' && s.back() != ' ' && s.back() != '\t');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const sharing::FtpAccount a = sharing::ParseServerSettings(std::string(reinterpret_cast<const char*>(data), size));
  if (!OneTrimmedLine(a.host) || !OneTrimmedLine(a.user)) std::abort();
  return 0;
}
