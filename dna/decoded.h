// Building the decoded form of a DNA (model/decoded_dna.h) and checking it against the DNA.
//
// A decoded program remembers the tokens it was built from and is rebuilt whenever they differ,
// so every writer of a DNA (loader, reproduction, mutations, viruses, gene deletion, the record
// reader, the league tokens) invalidates it just by writing.
#pragma once

#include <cstdint>
#include <vector>

#include "dna/model_names.h"
#include "model/decoded_dna.h"

namespace dna {

// Whether `d` was built from exactly the tokens that `dna` now holds (for the part a run reads).
bool DecodedMatches(const DecodedDna& d, const model::DNAArray& dna);

// Rebuilds `d` from `dna`.
void BuildDecoded(DecodedDna& d, const model::DNAArray& dna);

}  // namespace dna
