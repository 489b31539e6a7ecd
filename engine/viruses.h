// Viruses: a gene of a robot copied into a virus shot that its maker holds, fires in any
// direction, and that writes the gene into the DNA of the robot it hits.
#pragma once

#include <cstdint>
#include <string>

#include "engine/model_names.h"

namespace engine {

// Makes the robot's stored virus shot carrying gene `gene`; Robot.virusShot takes its slot
// (-1 when the gene could not be copied). True when the shot was made.
bool StartVirus(World& w, int16_t robot, int16_t gene);

// Copies gene `gene` of the shot's maker into the shot, closed by an end token. False when the
// gene does not exist or has no end.
bool CopyGeneToVirus(World& w, int32_t shot, int16_t gene);

// Releases the robot's stored virus shot with the strength of its vShoot cell, in a random
// direction. Does nothing unless the shot exists, is stored and was made by this robot.
void FireVirus(World& w, int16_t robot, int32_t shot);

// The impact of a virus shot: the gene is inserted after the target's last gene and the
// infection is logged as a mutation.
void VirusShotHit(World& w, int16_t target, int32_t shot);

// The log line put in front of a robot's mutation log by an infection.
std::string InfectionLogLine(int32_t length, int32_t cycle);

}  // namespace engine
