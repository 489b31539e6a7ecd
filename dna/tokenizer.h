// Conversion between DNA words and tokens, names of memory cells and definitions, and the
// listing of a whole DNA as text.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dna/model_names.h"
#include "model/world.h"

namespace dna {

// A robot's definition table (entries 1..100 are consulted; entry 0 is never used). An empty
// table stands for "no robot".
struct Definitions {
  const model::Variable* entries = nullptr;
  size_t count = 0;  // number of elements, entry 0 included

  Definitions() = default;
  template <size_t N>
  Definitions(const std::array<model::Variable, N>& a) : entries(a.data()), count(N) {}
  Definitions(const std::vector<model::Variable>& v) : entries(v.data()), count(v.size()) {}

  bool empty() const { return count <= 1; }
  // The highest entry consulted.
  size_t last() const { return count == 0 ? 0 : (count - 1 < 100 ? count - 1 : 100); }
};

// A number word outside -32768..32767; the DNA loader refuses the file with this description.
struct OverflowError : std::runtime_error {
  OverflowError() : std::runtime_error("Overflow") {}
};

// The value of a number word, or of a name word ("." and a system variable or definition).
// Throws OverflowError for a number outside 16 bits.
int16_t TextToNumber(const model::World& w, std::string_view word, Definitions defs);

// The word for a value: "." and the name of the cell (or definition) it selects, else the
// decimal number.
std::string NumberToText(const model::World& w, int16_t value, Definitions defs);

// With an empty text: sets text to the word of the token (names for numbers only when names
// is true). Otherwise sets the token from the word in text.
void ConvertToken(const model::World& w, std::string& text, model::DNAToken& token, Definitions defs,
                  bool names);

// The listing of a DNA up to its end token (or its last element). The file form lists no
// gene separators; the display form adds one after each stop that ends a line.
std::string DetokenizeDNA(const model::World& w, const model::DNAArray& dna, Definitions defs,
                          bool fileForm);

// The same routines for the robot in a slot; a slot of 0 or less (or outside the table)
// means no robot, so no definitions are consulted.
int16_t TextToNumber(const model::World& w, std::string_view word, int slot);
std::string NumberToText(const model::World& w, int16_t value, int slot);
void ConvertToken(const model::World& w, std::string& text, model::DNAToken& token, int slot, bool names);
// The robot's listing. The file form never uses the robot's own definition names, so that a
// saved robot reads back the same numbers (the file carries no "def" lines).
std::string DetokenizeDNA(const model::World& w, int slot, bool fileForm);

// The definitions of the robot in a slot, or none.
Definitions DefinitionsOf(const model::World& w, int slot);

}  // namespace dna
