// Building the decoded form of a DNA (model/decoded_dna.h) and keeping it current.
//
// A decoded program keeps the stamp of the DNA it was built from and is rebuilt whenever the
// DNA's stamp differs, which every writer of a DNA (loader, reproduction, mutations, viruses,
// gene deletion, the record reader, the league tokens) causes just by writing through the
// DNA's type (model/dna_array.h).
#pragma once

#include <cstdint>
#include <vector>

#include "dna/model_names.h"
#include "model/decoded_dna.h"

namespace dna {

// The decoded form of robot `robot`'s DNA, rebuilt first if the DNA changed since it was built
// (which gives the DNA a stamp if it has none). With the world's DecodedDnaCounts.compareTokens
// on, and always in builds with assertions, it also compares the DNA with the tokens the
// decoded form was built from and counts where that and the stamp disagree. The interpreter
// threads the form it returns.
DecodedDna& CurrentDecoded(World& w, int16_t robot);

// Whether `d` was built from exactly the tokens that `dna` now holds (for the part a run
// reads); false when `d` kept no tokens.
bool DecodedTokensMatch(const DecodedDna& d, const model::DNAArray& dna);

// Rebuilds `d` from `dna`, keeping a copy of the tokens it read when `keepTokens`; the stamp is
// left to the caller.
void BuildDecoded(DecodedDna& d, const model::DNAArray& dna, bool keepTokens);

}  // namespace dna
