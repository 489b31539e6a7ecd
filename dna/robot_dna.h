// Creating a robot from a DNA file, and the small routines that measure a DNA and find its
// genes. Gene bodies are numbered by the "start" and "else" tokens that open them; genes are
// located by their "cond" tokens.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dna/model_names.h"
#include "model/records.h"

namespace dna {

// What LoadRobotFromDNA gives instead of a slot. Only an unreadable file says anything about
// the species; a full table says nothing about its file.
constexpr int16_t kDnaFileUnreadable = -1;
constexpr int16_t kRobotTableFull = -2;

// Takes a free slot, gives it its initial values and reads the DNA file into it. Returns the
// slot; kDnaFileUnreadable when the file cannot be read (the slot is then left free), or
// kRobotTableFull when no slot is free (nothing is drawn and the file is not opened).
// A file picked by the user after a missing-file prompt replaces `path`.
int16_t LoadRobotFromDNA(model::World& w, std::string& path);

// The initial values of a robot created from a DNA file, with its six draws in order: x, y,
// heading and the three colour components.
void InitLoadedRobot(model::World& w, int16_t slot, const std::string& path);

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
