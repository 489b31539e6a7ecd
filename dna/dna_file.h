// DNA text files: the reader with its info lines, directives and checksum, and the writer of
// the text (storage/dna_file.h reads and writes the files themselves).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dna/model_names.h"
#include "model/world.h"

namespace dna {

// What the info lines of one load remembered.
struct DnaFileInfo {
  std::string name;
  int32_t generation = 0;
  int32_t mutations = 0;
};

// The robot fields a DNA file sets. A load starts from the robot's values and gives them back
// changed; the reader itself touches no robot, so it can run on any text.
struct DnaFileContents {
  model::DNAArray dna;                        // element 0 unused; ends with the end token
  std::array<model::Variable, 101> defs{};    // definitions from entry 1
  int16_t nextDef = 1;                         // next free definition entry
  int16_t shape = 0;
  model::Bool16 NewMove = model::kFalse;
  std::string FName;
  int16_t gennum = 0;
  int16_t mut = 0;
  DnaFileInfo info;  // this load's info lines
};

// The width of the checksum on the hash line.
constexpr int kDnaHashWidth = 20;

// Keyless checksum of a text: width printable characters without blanks or apostrophes.
// Cleans the text in place first (leading and trailing blanks, then trailing CR LF pairs) and
// checksums the cleaned text.
std::string DnaHash(std::string& text, int width);

// Starts a load for a robot: its current fields, an empty DNA and an info record holding its
// name and zero counts.
DnaFileContents StartDnaLoad(const model::Robot& robot);
// Writes the fields a load set back into the robot.
void ApplyDnaLoad(const DnaFileContents& contents, model::Robot& robot);

// Reads the text of a DNA file into contents (which StartDnaLoad prepared). On an error that
// refuses the file, returns false with its description; the DNA is then partly filled. A
// checksum mismatch is no error: the warning goes through w's prompt.
bool ReadDnaText(model::World& w, std::string_view text, DnaFileContents& contents, std::string& error);

// The directive and info-line handlers of the reader; each returns false with a description
// on an error that refuses the file.
bool DefineVar(DnaFileContents& contents, std::string_view line, std::string& error);
bool UseDirective(DnaFileContents& contents, std::string_view line, std::string& error);
bool ReadDnaInfoComment(model::World& w, DnaFileContents& contents, std::string_view line,
                        std::string& checksumText, std::string& error);

// The two header lines of a written file.
std::string DnaInfoHeader(const model::Robot& robot);
std::string DnaInfoHeader(const model::World& w, int slot);

// The complete text SaveDNA writes for a robot.
std::string DnaFileText(const model::World& w, int slot);

}  // namespace dna
