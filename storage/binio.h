// Little-endian binary reading and writing for the program's files, and the whole-file save
// through a temporary file. Reads are bounded by the bytes held: a read past the end throws
// FileError, so no field is ever taken from outside the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "storage/model_names.h"

namespace storage {

// A file that cannot be opened, read or written, or whose contents cannot be taken into the
// tables they fill. The problem says what went wrong; the file, once known, is named after it;
// code() holds the system's reason when the file system refused an operation (empty otherwise).
class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& problem, const std::string& file = {}, std::error_code code = {});
  FileError(const std::string& problem, std::error_code code) : FileError(problem, std::string(), code) {}
  const std::string& Problem() const { return problem_; }
  const std::string& File() const { return file_; }
  const std::error_code& code() const { return code_; }
  // The same problem, said of the file at `file`.
  FileError Of(const std::string& file) const { return FileError(problem_, file, code_); }

 private:
  std::string problem_;
  std::string file_;
  std::error_code code_;
};

// The problem of a file shorter than its fields need.
inline constexpr const char* kEndsEarly = "The file ends early";

// Runs `read`; a FileError it throws that names no file yet is thrown again naming `file`.
template <class F>
auto NamingFile(const std::string& file, F&& read) -> decltype(read()) {
  try {
    return read();
  } catch (const FileError& e) {
    if (!e.File().empty()) throw;
    throw e.Of(file);
  }
}

// Reads fixed-width little-endian fields, from bytes in memory or from a regular file as the
// fields are parsed: never more of a file than its fields ask for.
class ByteReader {
 public:
  explicit ByteReader(std::string bytes);
  // The regular file at the native path, opened for reading. FileError naming the file when it
  // cannot be opened, is no regular file (a folder, a device, a pipe) or is larger than `limit`
  // bytes; nothing of the file has been read then.
  static ByteReader OpenFile(const std::string& nativePath, size_t limit);

  ByteReader(ByteReader&& other) noexcept;
  ByteReader& operator=(ByteReader&& other) noexcept;
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;
  ~ByteReader();

  size_t Position() const { return pos_; }
  size_t Size() const { return size_; }
  size_t Left() const { return size_ - pos_; }
  bool AtEnd() const { return pos_ >= size_; }
  // Whether the bytes are in memory (not read from a file as they are asked for).
  bool InMemory() const { return fd_ < 0; }
  // Reads the whole file into memory, in one read of its size, and closes it.
  void ReadIntoMemory();
  // Moves the position to `pos` (at most the size), to read something again.
  void Seek(size_t pos) { pos_ = pos < size_ ? pos : size_; }
  // FileError "ends early" unless n more bytes follow: for checking a count before anything
  // is made for it.
  void Require(size_t n) const;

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
  ByteReader() = default;
  // Makes bytes pos_ .. pos_ + n - 1 (which the file holds) available in the buffer and
  // returns the first of them.
  const char* Fill(size_t n) const;
  // n bytes from the position on, the position moved past them.
  const char* Take(size_t n);
  void Close();

  mutable std::string buf_;     // the whole data in memory, or a window of the file
  mutable size_t bufStart_ = 0;  // offset in the data of buf_[0]
  size_t pos_ = 0;
  size_t size_ = 0;
  int fd_ = -1;                  // the open file, -1 for bytes in memory
  std::string file_;             // its native path, for messages
};

// Where a ByteWriter with a sink sends the bytes it has collected. Write takes all n bytes or
// throws (a FileError for a refused write).
class ByteSink {
 public:
  virtual void Write(const char* data, size_t n) = 0;

 protected:
  ~ByteSink() = default;
};

// Collects fixed-width little-endian fields in memory; with a sink, in a buffer of about
// `chunk` bytes that is sent on whenever it fills, so a large file is never held whole.
class ByteWriter {
 public:
  ByteWriter() = default;
  ByteWriter(ByteSink& sink, size_t chunk) : sink_(&sink), limit_(chunk > 0 ? chunk : 1) { data_.reserve(limit_); }

  void Byte(uint8_t v) {
    data_.push_back(static_cast<char>(v));
    if (data_.size() >= limit_) Flush();
  }
  void I16(int16_t v);
  void I32(int32_t v);
  void F32(float v);
  void F64(double v);
  void Raw(const std::string& s);
  void Reserve(size_t n) { data_.reserve(n); }
  void EndMarker();
  // Sends what is collected to the sink (nothing without one).
  void Flush();

  // The bytes collected and not yet sent: all of them for a writer without a sink.
  const std::string& Data() const { return data_; }
  std::string Take() { return std::move(data_); }

 private:
  std::string data_;
  ByteSink* sink_ = nullptr;
  size_t limit_ = SIZE_MAX;  // never reached without a sink
};

// Size limits of the files the program reads, each far above any real file of its kind, so that
// a file of another kind or a hostile one is refused before it is read into memory.
inline constexpr size_t kMegabyte = size_t{1} << 20;
inline constexpr size_t kTextFileLimit = 4 * kMegabyte;        // settings, league tables, .ini files
inline constexpr size_t kDnaFileLimit = 16 * kMegabyte;        // a robot's DNA text
inline constexpr size_t kOrganismFileLimit = 64 * kMegabyte;   // up to 50 robot records
inline constexpr size_t kPopulationFileLimit = 4 * kMegabyte;  // a species list of another simulation
// Simulation files have none: their counts are checked against the bytes the file holds, and
// their records are read piece by piece.
inline constexpr size_t kNoSizeLimit = SIZE_MAX;

// The problem of a file larger than its kind's limit: "Too large for its kind (over 4 MB)".
std::string TooLargeProblem(size_t limit);

// The whole regular file at a native path, in one read of its size. FileError naming the file
// when it cannot be read or is larger than `limit` bytes (then before anything is read).
std::string ReadWholeFile(const std::string& nativePath, size_t limit);

// Writes the bytes to a temporary file in the same folder and renames it over the file at the
// native path, so an interrupted save never leaves a half-written file under the real name.
// The temporary file is "<file>.<process id>.partial"; those of any file of the folder left
// behind by processes that no longer run are removed first. The temporary file reaches the disk
// before it is renamed, and the folder after, so that a power loss leaves the old file or the
// new one, never an empty one. FileError naming the file when it cannot be written; the old
// file is then untouched.
void SaveFileAtomically(const std::string& nativePath, const std::string& bytes);
// The same for a file too large to be held whole: `fill` writes it into a writer that sends
// every `chunk` bytes on to the temporary file. An exception from `fill` or from a write
// removes the temporary file and passes on, the old file untouched.
inline constexpr size_t kSaveChunk = size_t{1} << 20;
void SaveFileAtomically(const std::string& nativePath, const std::function<void(ByteWriter&)>& fill,
                        size_t chunk = kSaveChunk);

// Asks the system to put the folder's entries on the disk, so that a rename in it survives a
// power loss. A file system that cannot flush folders says so; the save stands all the same.
void SyncFolder(const std::string& nativeDir);

// Counted texts: a 16-bit or 32-bit count, then the characters. A text longer than its count
// can hold is written cut to that length. Reading, a negative count is the FileError
// "Bad text length in <what>", unless the 32-bit reader is told to take its absolute value.
void WriteText16(ByteWriter& out, const std::string& s);
std::string ReadText16(ByteReader& in, const char* what);
void WriteText32(ByteWriter& out, const std::string& s);
std::string ReadText32(ByteReader& in, const char* what, bool absoluteCount = false);

}  // namespace storage
