// The teleporters' file exchange and the population files of the other simulations. Once per
// cycle, after the teleporters moved, every inbound teleporter polls its folder for organism
// files and every internet teleporter, about every hundred seconds, swaps files with the
// sharing server and loads the organisms that arrived. The population scan fills the internet
// tables (InternetSpecies, InternetSims) that graphs 12 and 13 show.
#pragma once

#include <cstdint>
#include <string>

#include "model/tables.h"
#include "sharing/model_names.h"

namespace sharing {

// The exchange step of the cycle: for each teleporter, in slot order, the inbound poll when it
// is inbound, then the internet exchange when it is an internet teleporter. An error in one
// teleporter's turn ends that turn only.
void TeleporterTransfers(World& w);

// The inbound poll of teleporter t: every (pollperiod + 1)-th cycle it loads up to botsperpoll
// organism files of its folder at its upper middle and deletes them; a file of another kind
// deletes the teleporter after a message. Returns false when the teleporter was deleted.
bool InboundPoll(World& w, int16_t t);

// The internet exchange of teleporter t, counted down in cycles: download organisms, load
// them at random places, publish this simulation's population file, collect the others', send
// the organisms waiting in "\Transfers\F1\out\", close. A file of another kind in "out" is
// moved to "\Transfers\F1\unsent\" and logged, so that it never blocks the sending. Once the
// server failed one operation (no connection, no answer in time, the password refused or none
// given) the remaining ones are skipped; a missing password is logged once per exchange. A
// tls value of "sharingserver.ini" that is not understood is logged at each exchange.
void InternetExchange(World& w, int16_t t);

// The log window's caption while an internet teleporter runs: "Internet Log  -  " countdown,
// "      Out: " sent, "     In: " received, "    Sims: " simulations seen.
std::string LogCaption(const Teleporter& t, int16_t sims);

// Rereads the population files of "\Transfers\F1\": a file modified in the current hour or one
// next to it (23 and 0 being neighbours) is fresh; a stale one is deleted here and, when it is
// a population file, on the server. Each fresh population file adds one simulation to
// InternetSims (named after the file without ".pop") and its species to InternetSpecies. A
// file that cannot be read adds nothing; tables stop at their last entries.
void ScanPopulationFiles(World& w);

// Whether a file modified in hour `fileHour` is fresh at hour `nowHour` (both 0..23).
bool FreshByHour(int fileHour, int nowHour);

}  // namespace sharing
