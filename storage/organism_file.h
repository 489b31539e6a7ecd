// Organism files (".gnm"): one robot and every robot tied to it, so a tied group can be saved,
// inserted into a running simulation or sent through a teleporter. The file is an i16 member
// count followed by that many stored robot records, the robot it was taken from first.
#pragma once

#include <cstdint>
#include <string>

#include "model/organism_list.h"
#include "storage/model_names.h"


namespace storage {

// Writes the organism of robot n to the file at the stored path. Every member's lastown is set
// to this simulation's Nickname first. The file is written whole through a temporary file, so
// no reader ever sees half of it. Returns false, silently, when n is no live robot or the file
// cannot be written; `error`, when given, then receives what was wrong, naming the file.
bool SaveOrganism(model::World& w, const std::string& path, int16_t n, std::string* error = nullptr);

// Reads the organism file at the stored path into new robots, registers species the settings
// do not hold, moves the organism so its first member stands at (x, y) when both are above -1,
// and re-links its ties among the new slots. Returns the slot of the last member placed, or 0
// when the file is missing, holds no member, more than 50 members or a damaged record, or the
// robot table has no room for all members; nothing is placed then, and `error`, when given,
// receives what was wrong, naming the file.
int16_t LoadOrganism(model::World& w, const std::string& path, float x, float y,
                     std::string* error = nullptr);

// LoadOrganism on the bytes of a file already read.
int16_t LoadOrganismFromBytes(model::World& w, std::string bytes, float x, float y,
                              std::string* error = nullptr);

// LoadOrganism at a random point: x drawn from xLow..xHigh, then y from yLow..yHigh (Random,
// both ends included). The menu command gives the part of the view that lies inside the field.
int16_t LoadOrganismAtRandom(model::World& w, const std::string& path, float xLow, float xHigh,
                             float yLow, float yHigh, std::string* error = nullptr);

// Registers the species of the robot in `slot` in the live settings and the working copy;
// returns the species index it used.
int16_t AddSpecieFromRobot(model::World& w, int16_t slot);

// Moves the listed members so that the first one stands at (x, y).
void TranslateOrganism(model::World& w, const model::ClusterList& list, float x, float y);

// Turns the tie partners of the n listed members from the slot numbers they had when saved
// into their new slots; a tie to a robot outside the organism is cut.
void RelinkOrganismTies(model::World& w, const model::ClusterList& list, int n);

}  // namespace storage
