// Conversion between the Windows-1252 bytes the core keeps and UTF-8 text, for text that mixes
// both (a console shows robot names and what the user typed; a message shows a file name as
// the file system spells it).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace model {

// Every byte becomes its character; the five bytes without one in the code page become U+FFFD.
std::string Utf8FromCp1252(std::string_view bytes);

// Every character becomes its byte; characters outside the code page, and bytes that are not
// well-formed UTF-8, become "?".
std::string Cp1252FromUtf8(std::string_view text);

// The number of characters of UTF-8 text (bytes that do not continue a character).
size_t Utf8Length(std::string_view text);

}  // namespace model
