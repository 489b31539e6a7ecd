// DNA files on disk: reading one into a robot, writing a robot's DNA to one, and creating a
// robot from one. The text itself is read and written by dna/dna_file.h.
#pragma once

#include <cstdint>
#include <string>

#include "storage/model_names.h"

namespace storage {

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

// Reads the DNA file at path (stored form) into the robot in slot. A missing file or folder
// asks for another file; when the user picks one, path becomes it, the robot's species takes
// its folder and the load starts again. Other errors show a message. True on success.
bool LoadDNA(model::World& w, std::string& path, int slot);

// Writes the robot's DNA file at path (stored form), replacing an existing file only once the
// new one is complete. Unless noPrompt, then offers to rename the robot after the file. False
// when the file could not be written (the caller reports it).
bool SaveDNA(model::World& w, int slot, const std::string& path, bool noPrompt);

}  // namespace storage
