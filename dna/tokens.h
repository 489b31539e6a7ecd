// DNA token families and their keyword tables: one name routine (value -> keyword) and one
// parse routine (word -> token) per family.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dna/model_names.h"
#include "model/records.h"

namespace dna {

// Token types.
enum TokenType : int16_t {
  kNumber = 0,
  kMemoryRead = 1,
  kBasicCommand = 2,
  kAdvancedCommand = 3,
  kBitCommand = 4,
  kCondition = 5,
  kLogic = 6,
  kStoreCommand = 7,
  kFlowCommand = 9,
  kEnd = 10,
  kBlank = -1,
};

// Flow command values.
enum FlowValue : int16_t { kFlowCond = 1, kFlowStart = 2, kFlowElse = 3, kFlowStop = 4 };

constexpr model::DNAToken kEndToken{kEnd, 1};
constexpr model::DNAToken kBlankToken{kBlank, -1};

inline bool IsEndToken(const model::DNAToken& t) { return t.type == kEnd && t.value == 1; }

// Keyword of a value, or "" outside the family's range.
std::string BasicCommandName(int16_t value);
std::string AdvancedCommandName(int16_t value);
std::string BitCommandName(int16_t value);
std::string ConditionName(int16_t value);
std::string LogicName(int16_t value);
std::string StoreCommandName(int16_t value);
std::string FlowCommandName(int16_t value);
std::string EndName(int16_t value);

// The family's token for an exactly matching keyword; value 0 when none matches.
model::DNAToken ParseBasicCommand(std::string_view word);
model::DNAToken ParseAdvancedCommand(std::string_view word);
model::DNAToken ParseBitCommand(std::string_view word);
model::DNAToken ParseCondition(std::string_view word);
model::DNAToken ParseLogic(std::string_view word);
model::DNAToken ParseStoreCommand(std::string_view word);
model::DNAToken ParseFlowCommand(std::string_view word);
model::DNAToken ParseEnd(std::string_view word);

// Family name of a token type; "" for types 8, 10 and those without a family.
std::string TokenTypeName(int16_t type);

}  // namespace dna
