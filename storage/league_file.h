// League table files: the ladder of a league as a text file a user can also edit by hand, and
// beside it a folder with copies of the ranked robots' DNA files. For a league named N, under
// MainDir + "\Leagues\": the table "Nleaguetable.txt" (with "Nleaguetable.tmp" while it is saved
// and the backup "Nleaguetable.bak") and the robot folder "Nleague\". Lines end in CR LF.
//
// The table: header lines first ("'" a comment, "#" a directive of which "#F1" applies the
// contest conditions; other lines are skipped), then from the first line beginning "1 -" one
// entry line per rank: "1 - name" .. "9 - name", "10- name" .. "30- name", the name being the
// DNA file's name without ".txt" ("EMPTY" for a free rank), optionally followed by a blank and
// a comment from the first "'" on.
//
// League names and entry names are reduced to safe base names before they become paths, so
// every file read or written lies in the league folder.
#pragma once

#include <string>

#include "storage/model_names.h"

namespace storage {

// Reads the table of league `name` into the ladder League (entries 0 to 30, one per entry
// line in order; entries after the last line read are cleared). A "#F1" header line applies
// the contest conditions to the live settings. Returns 0 when read; -1 when the table cannot
// be read (after "League File Not Found"; the ladder is untouched); -5 when the table ends
// inside its header or holds an entry line shorter than four characters (after "File
// Reading Error"; the entries read until then stay filled).
int LoadLeague(model::World& w, const std::string& name);

// LoadLeague on the text of a table already read (an empty text counts as no table).
int LoadLeagueFromText(model::World& w, const std::string& name, const std::string& text);

// Writes ranks 1 to 30 (entries 0 to 29; an empty name becomes "EMPTY.TXT" in the ladder) to
// the table of league `name`, keeping the old table's header lines ("'New league created by
// program." and "#F1" for a new league), and copies the DNA files of ranks 1 to 9 into the
// league's robot folder when it does not hold them yet (a missing file is reported with "Copy
// File Error" and skipped). The lines go to the ".tmp" file, the old table is copied to the
// ".bak" file, and the ".tmp" file is renamed over the table, so the table is never half
// written. Returns 0 when saved; -1 after "Save file error", the old table untouched.
int SaveLeague(model::World& w, const std::string& name);

// Fills ladder entry i (0 to 30) for the DNA file at the stored path: name and folder from the
// path, the comment as description, not a vegetable, not fixed, blue, 5 robots of energy
// 3000, mutations off, placement over the whole field, and a skin of eight draws in element
// order: Random(0, 60) for elements 0, 2, 4, 6 and Random(0, 628) for 1, 3, 5, 7. The entry's
// other fields keep what they held.
void SetLeagueEntry(model::World& w, const std::string& path, int i, const std::string& description);

// Makes ladder entry i (0 to 30) an empty record.
void ClearLeagueEntry(model::World& w, int i);

}  // namespace storage
