// The small routines that measure a DNA and find its genes (storage/dna_file.h creates a
// robot from a DNA file). Gene bodies are numbered by the "start" and "else" tokens that open them; genes are
// located by their "cond" tokens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dna/model_names.h"
#include "model/records.h"

namespace dna {

// Whether an array has been given bounds (a vector that holds at least one element).
template <class T>
bool ArrayHasElements(const std::vector<T>& a) {
  return !a.empty();
}

// The position of the first end token; 32001 when positions 1..32000 hold none, and the
// position after the last element when the array ends first.
int32_t DnaLength(const model::DNAArray& dna);

// The number of "start" and "else" tokens before the first end token (positions 1..32000).
int32_t GeneCount(const model::DNAArray& dna);

// From `pos` on, the first position holding "stop" or any type-10 token; 32001 when none
// comes before position 32001 (or before the array ends).
int32_t GeneEnd(const model::DNAArray& dna, int32_t pos);

// The position of the n-th "cond", or 0.
int32_t GenePosition(const model::DNAArray& dna, int32_t n);

// Hands the robot's gene marks to the gene activation window.
void ShowGeneActivations(model::World& w, int16_t slot);

}  // namespace dna
