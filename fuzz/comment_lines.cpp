// Fuzzes the species list's reader of a DNA file's leading comment lines against a plain
// line-by-line reading of the same file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "fuzz/program_folder.h"
#include "model/world.h"
#include "options/species.h"
#include "storage/paths.h"

namespace {

// Every line from the first on that starts with "'" or "/", up to the first that does not,
// without that character, each followed by CR LF.
std::string PlainComment(const std::string& text) {
  std::istringstream in(text);
  std::string comment;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || (line[0] != '\'' && line[0] != '/')) break;
    comment.append(line, 1, std::string::npos);
    comment += "\r\n";
  }
  return comment;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  model::World* w = &fuzzing::TheWorld();
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzzing::WriteFile(fuzzing::ProgramFolder() / "robots" / "Fuzzed.txt", text.data(), text.size());
  const std::optional<std::string> comment = options::ReadCommentLines(*w, w->MainDir + "\\robots\\Fuzzed.txt");
  if (!comment || *comment != PlainComment(text)) std::abort();
  return 0;
}
