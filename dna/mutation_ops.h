// The operators that change a robot's DNA (token changes, insertion, reversal, deletions,
// gene deletion), the array routines they share, the colour drift that goes with every
// mutation, and the lines they put in front of the robot's mutation log.
//
// Every operator leaves `Robot.DnaLen` at the position of the end token. The interpreter's
// decoded form notices a changed DNA by itself, so nothing has to be invalidated here.
#pragma once

#include <cstdint>
#include <string>

#include "dna/model_names.h"
#include "model/records.h"

namespace dna {

// Makes the token a blank {-1, -1}: a new position not yet filled.
void BlankToken(model::DNAToken& token);

// Opens a gap of n blank tokens after position pos (0 <= pos <= length - 1, n >= 1, and
// length + n <= 32000), moving tokens pos + 1 .. length up by n. A negative length is first
// replaced by the DNA's measured length (and stored). Returns false, changing nothing, when the
// gap cannot be made. The caller adds n to its length.
bool MakeDnaGap(model::DNAArray& dna, int32_t pos, int32_t n, int16_t& length);

// Deletes the run pos .. pos + n - 1 when it lies before the end token (n >= 1,
// 1 <= pos <= length - 1, pos + n <= length); length becomes the end token's new position and
// the array shrinks to it. A negative length is measured first. A run reaching the end token
// deletes nothing.
void DeleteDnaRange(model::DNAArray& dna, int32_t pos, int32_t n, int16_t& length);

// Changes the tokens start .. start + length - 1 of the robot's DNA, one by one, each either in
// value (with chance valuePct in 100) or in type, logging each change under mutation type
// `type`. Stops at the end token or at Robot.DnaLen, and at the first blank token whose value
// would change.
void ChangeDNA(model::World& w, int16_t robot, int32_t start, int32_t length, int32_t valuePct,
               int32_t type);

// The birth operators; each walks the DNA the child had when it began, one draw per token.
void Insertion(model::World& w, int16_t robot);
void Reversal(model::World& w, int16_t robot);
void MinorDeletion(model::World& w, int16_t robot);
void MajorDeletion(model::World& w, int16_t robot);

// Shifts one colour channel by 20 up or down, n times; channels stay in 0..255.
void MutateColour(model::World& w, int16_t robot, int32_t n);

// Deletes gene n (located by its "cond") on the robot's own command, then recounts the DNA's
// commands. False, and the DNA unchanged, when n is not in 1 .. GeneCount. Logs and counts
// nothing; Robot.DnaLen is measured afresh in either case.
bool DeleteGene(model::World& w, int16_t robot, int16_t n);

// The step of DeleteGene: removes gene n from its "cond" through its closing token, unless
// there is no such gene or it runs to the end token.
void RemoveGene(model::DNAArray& dna, int32_t n);

// The number of values 1, 2, 3, ... of a token type that have a keyword; 0 for types without a
// family of keywords (numbers and memory reads have no bound and are not asked about).
int32_t TokenFamilySize(int16_t type);

// Puts one line in front of the robot's mutation log (the line break is added here).
void PrependLogLine(model::World& w, int16_t robot, const std::string& line);

}  // namespace dna

namespace engine {
// Other engine modules call gene deletion by this name.
using dna::DeleteGene;
}  // namespace engine
