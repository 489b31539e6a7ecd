// Population summary files (".pop"): which species live in a simulation and how many robots
// each has, exchanged between simulations in the internet-sharing mode. Layout: the
// simulation's Nickname (i32 count, then its bytes), an i16 count K, then K entries of name
// (i32 count, bytes), population (i16), vegetable flag (i16), colour (i32) and the end marker
// 254 254 254.
#pragma once

#include <string>

#include "storage/binio.h"
#include "storage/model_names.h"

namespace storage {

// Writes the summary of the live species with a population above 0, in table order, to the
// file at the stored path (replacing any file there). FileError when it cannot be written.
void SavePopulationFile(model::World& w, const std::string& path);

// Reads one summary into the internet tables: the entry InternetSims(InternetSimCount), which
// the caller has already advanced to and names afterwards, gets the sum of the file's
// populations; the file's species are appended to InternetSpecies from InternetSpeciesCount
// on, which then grows by the number stored. Species beyond the table's last index are
// counted in the sum but not stored. FileError when the file cannot be read or ends early;
// what was read until then stays in the tables, the species count unchanged.
void LoadPopulationFile(model::World& w, const std::string& path);
// The same from a reader of the file's bytes.
void LoadPopulationFrom(model::World& w, ByteReader& in);

}  // namespace storage
