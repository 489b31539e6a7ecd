// Fuzzes the reader of "intsett.ini" as the internet mode reads it from the program folder:
// any file leaves the internet settings holding single lines of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/program_folder.h"
#include "model/world.h"
#include "sharing/internet_mode.h"
#include "storage/paths.h"

namespace {

bool OneLine(const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  model::World* w = &fuzzing::TheWorld();
  fuzzing::WriteFile(fuzzing::ProgramFolder() / "intsett.ini", reinterpret_cast<const char*>(data), size);
  for (std::string* s : {&w->internet.Nickname, &w->internet.FtpServer, &w->internet.FtpPassword,
                         &w->internet.FtpFolder, &w->internet.FtpLogin})
    s->clear();
  sharing::IntSettLoad(*w);
  const model::InternetState& i = w->internet;
  for (const std::string* s : {&i.Nickname, &i.FtpServer, &i.FtpPassword, &i.FtpFolder, &i.FtpLogin}) {
    if (!OneLine(*s) || s->size() > size) std::abort();
  }
  return 0;
}
