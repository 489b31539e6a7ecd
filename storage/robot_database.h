// The robot database and snapshots: comma-separated text written for other tools, never read
// back. Both files start with the same header line; a row holds fourteen numbers and texts of
// one robot, each followed by ",", then the robot's DNA listing in its display form (several
// lines). A database row ends with CR LF after the listing, a snapshot row with "," and CR LF.
//
// The database records every robot that dies while recording is on: the file is open for
// appending from the start of recording until it ends, and every row is flushed as soon as it
// is written. A snapshot holds one row for every live robot and is written whole.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "storage/model_names.h"

namespace storage {

class FileError;

// A number as the files show it: its decimal digits, a minus sign before a negative one.
std::string NumText(int64_t value);

// Nothing for an empty path; otherwise replaces the file at the stored path by one that holds
// the header line only. FileError when it cannot be written.
void CreateDatabaseFile(model::World& w, const std::string& path);

// Nothing for an empty path; otherwise opens the file at the stored path for appending (closing
// a database file still open) and disables the options dialog's database controls. FileError
// when it cannot be opened; the controls are then left as they were.
void OpenDatabaseAppend(model::World& w, const std::string& path);

// Closes the database file if one is open and enables the options dialog's database controls.
void CloseDatabase(model::World& w);

// Appends the row of robot n to the open database file and flushes it; nothing when no file is
// open. A row that cannot be written is dropped and recording goes on; only the first failure
// of a run of failed rows shows a message.
void AddDatabaseRecord(model::World& w, int16_t n);

// Shows the message for a database file that cannot be written: "The Database file is already
// open in another program" when access was denied, else "File error " with the error number
// in number form and the error's description.
void ReportDatabaseError(model::World& w, const FileError& error);

// The save-file dialog for a snapshot: the chosen stored path, or nothing when it was cancelled.
std::optional<std::string> ChooseSnapshotFile(model::World& w);

// Asks for a snapshot file and writes the header and one row for every live robot in slot
// order (vegetables left out while they are excluded from recording), then shows "Saved
// snapshot successfully.". A cancelled dialog does nothing; a file that cannot be written
// shows a message and leaves any earlier file of that name as it was.
void TakeSnapshot(model::World& w);

}  // namespace storage
