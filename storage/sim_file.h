// Simulation files: every live robot as a stored robot record, the live settings with the
// species and cost tables, the teleporters, the obstacles, the shot table and the robot-number
// counter. Fields after a fixed leading part are read only while the file has not ended, so
// older, shorter files load with defaults.
#pragma once

#include <cstdint>
#include <string>

#include "model/tables.h"
#include "storage/binio.h"
#include "storage/model_names.h"

namespace storage {

// Writes the simulation to the file at the stored path, in chunks, through a temporary file
// renamed over the old one. FileError when it cannot be written; the old file is then untouched.
void SaveSimulation(model::World& w, const std::string& path);
// The bytes SaveSimulation writes, held in memory.
std::string SimulationBytes(model::World& w);
// Writes those bytes into the writer.
void WriteSimulation(model::World& w, ByteWriter& out);

// Reads the simulation file at the stored path into the world, with the corrections and
// re-linking of a load, then TmpOtps = SimOpts. Nothing is started. FileError when the file
// cannot be read or taken; the world is then left exactly as it was.
void LoadSimulation(model::World& w, const std::string& path);
// The same from the bytes of a file, or from a reader of one.
void LoadSimulationBytes(model::World& w, std::string bytes);
void LoadSimulationFrom(model::World& w, ByteReader& in);

// One teleporter, obstacle or shot record.
void WriteTeleporter(ByteWriter& out, const model::Teleporter& t);
void ReadTeleporter(ByteReader& in, model::Teleporter& t);
void WriteObstacle(ByteWriter& out, const model::Obstacle& o);
void ReadObstacle(ByteReader& in, model::Obstacle& o);
void WriteShot(ByteWriter& out, const model::Shot& s);
void ReadShot(ByteReader& in, model::Shot& s);

// Tie partners of robots 1..n from the slot numbers they were saved with to the slots they
// were loaded into; a partner no robot matches keeps its number.
void RelinkSimTies(model::World& w, int16_t n);
// Stored virus shots 1..m back to their makers; a shot whose maker was not loaded is no longer
// stored.
void RelinkStoredShots(model::World& w, int32_t m);

// A species folder as read from a file, re-based onto the program folder: from "\Robots" on
// when it holds that folder, else its last seven characters, behind MainDir.
std::string RebaseSpeciesPath(const std::string& mainDir, const std::string& path);

// The folder a loaded species gets: the re-based folder when the species file `name` lies
// there; else the stored folder when it lies there (a species from outside the robots folder,
// loaded on the machine that saved it); else the program's robots folder when it lies there;
// else the re-based folder.
std::string LoadedSpeciesFolder(const model::World& w, const std::string& stored, const std::string& name);

}  // namespace storage
