// Runs the headless runner of this build as a separate process, for the tests that compare
// its output.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace simrun_output {

// What the runner printed on standard output for these arguments (standard error is
// dropped); "failed: " before it when the runner did not end with status 0.
inline std::string Run(const std::string& args) {
  const std::string cmd = std::string(VZ_SIMRUN) + " " + args + " 2>/dev/null";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return "failed: not started";
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  const int st = pclose(p);
  if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) return "failed: " + out;
  return out;
}

}  // namespace simrun_output
