// A fresh, uniquely named folder under the system's temporary folder, so tests of several
// builds or checkouts running at once on one machine never share files.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace vztest {

inline std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::string templ = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("cannot create " + templ);
  return templ;
}

}  // namespace vztest
