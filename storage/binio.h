// Little-endian binary reading and writing for the program's files, and the whole-file save
// through a temporary file. Reads are bounded by the bytes held: a read past the end throws
// FileError, so no field is ever taken from outside the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <system_error>

#include "storage/model_names.h"

namespace storage {

// A file that cannot be opened, read or written, or whose contents cannot be taken into the
// tables they fill. The text says what went wrong; code() holds the system's reason when the
// file system refused an operation (empty otherwise).
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  FileError(const std::string& what, std::error_code code) : std::runtime_error(what), code_(code) {}
  const std::error_code& code() const { return code_; }

 private:
  std::error_code code_;
};

// Reads fixed-width little-endian fields from the bytes of a whole file.
class ByteReader {
 public:
  explicit ByteReader(std::string bytes) : data_(std::move(bytes)) {}

  size_t Position() const { return pos_; }
  size_t Size() const { return data_.size(); }
  size_t Left() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ >= data_.size(); }

  uint8_t Byte();
  int16_t I16();
  int32_t I32();
  float F32();
  double F64();
  // Reads over every byte of `s` (its length is the count).
  void ReadOver(std::string& s);
  // Drops up to n bytes; fewer when the file ends first.
  void SkipUpTo(size_t n);

  // Whether another field of the current record follows: false when the next three bytes are
  // the end marker 254 254 254, a missing byte counting as 254. The position is not moved.
  bool MoreFieldsAhead() const;
  // Drops what stands before the end marker, then the marker (as much of it as is there).
  void SkipToEndMarker();

 private:
  void Need(size_t n) const;
  std::string data_;
  size_t pos_ = 0;
};

// Collects fixed-width little-endian fields in memory.
class ByteWriter {
 public:
  void Byte(uint8_t v) { data_.push_back(static_cast<char>(v)); }
  void I16(int16_t v);
  void I32(int32_t v);
  void F32(float v);
  void F64(double v);
  void Raw(const std::string& s) { data_ += s; }
  void EndMarker();

  const std::string& Data() const { return data_; }
  std::string Take() { return std::move(data_); }

 private:
  std::string data_;
};

// The whole file at a native path; FileError when it cannot be read.
std::string ReadWholeFile(const std::string& nativePath);

// Writes the bytes to a temporary file in the same folder and renames it over the file at the
// native path, so an interrupted save never leaves a half-written file under the real name.
// FileError when it cannot be written; the old file is then untouched.
void SaveFileAtomically(const std::string& nativePath, const std::string& bytes);

}  // namespace storage
