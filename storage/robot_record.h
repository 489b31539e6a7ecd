// The stored robot record: the form in which one robot is written to a simulation or organism
// file and read back. A fixed part, optional trailing fields each read only while more data
// follows, and the end marker 254 254 254, up to which a reader skips what it does not know.
#pragma once

#include <cstdint>
#include <string>

#include "model/robot.h"
#include "storage/binio.h"
#include "storage/model_names.h"

namespace storage {

// Text written into a robot's log while mutation logs are left out of saves.
inline constexpr const char* kMutationsRemovedText = "Mutation Details removed in last save.";
// Log of a record whose mutation-log length was damaged.
inline constexpr const char* kMutationsDamagedText =
    "Problem reading mutation details.  May be a very old sim.  Please tell the developers.  "
    "Mutation Details deleted.";

// Bytes of the fixed part without the definition names and the DNA tokens.
constexpr size_t kRobotFixedBytes = 2802;

// Writes the record of the robot in `slot` (its slot number stored as well), end marker last.
void WriteRobotRecord(model::World& w, ByteWriter& out, int16_t slot);

// Reads one record over the fields of `r` and leaves the reader just after its end marker.
// `r` should be a freshly reset robot: fields the record does not hold keep their values.
// FileError when the record cannot be taken (it ends inside the fixed part, or a count, length
// or index does not fit the table it fills or the bytes left).
void ReadRobotRecord(model::World& w, ByteReader& in, model::Robot& r);
// The same into a slot of the robot table.
void ReadRobotRecord(model::World& w, ByteReader& in, int16_t slot);

// What reading leaves to be rebuilt for a live robot: a new number, the DNA counts and the DNA
// length. Nothing for a record whose robot does not exist.
void RebuildLoadedRobot(model::World& w, int16_t slot);

// ReadRobotRecord into the slot, then RebuildLoadedRobot.
void LoadRobot(model::World& w, ByteReader& in, int16_t slot);

}  // namespace storage
