#include "storage/binio.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "storage/paths.h"

namespace storage {

namespace {

// Bytes read from a file at a time; fields never ask for the rest of a large file at once.
constexpr size_t kChunk = 64 * 1024;

constexpr const char* kPartialSuffix = ".partial";

// What an errno of the file system means for the file, in the words of a message.
std::string Problem(int err, bool writing) {
  switch (err) {
    case ENOENT: return writing ? "Path not found" : "File not found";
    case ENOTDIR: return "Path not found";
    case EACCES:
    case EPERM:
    case EROFS: return writing ? "No permission to write the file" : "No permission to read the file";
    case EISDIR: return "Is a folder, not a file";
    case ENAMETOOLONG: return "The path is too long";
    case ELOOP: return "Too many symbolic links in the path";
    case ENOSPC:
    case EDQUOT: return "The disk is full";
    case EMFILE:
    case ENFILE: return "Too many open files";
    default: return writing ? "Cannot write the file" : "Cannot read the file";
  }
}

// The error of a refused file-system operation, with its reason.
FileError SystemError(int err, bool writing, const std::string& file) {
  return FileError(Problem(err, writing), file, std::error_code(err, std::generic_category()));
}

// Reads what it can of [offset, offset + n) into dst; the count read (short at the end of the
// file). FileError on a read error.
size_t ReadAt(int fd, char* dst, size_t n, size_t offset, const std::string& file) {
  size_t have = 0;
  while (have < n) {
    const ssize_t r = ::pread(fd, dst + have, n - have, static_cast<off_t>(offset + have));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throw SystemError(errno, false, file);
    if (r == 0) break;
    have += static_cast<size_t>(r);
  }
  return have;
}

// Sends the bytes to an open file, every write checked: a refused or short write (a full
// disc, a file-size limit, an input/output error) is a FileError naming the file.
class FileSink final : public ByteSink {
 public:
  FileSink(int fd, const std::string& file) : fd_(fd), file_(file) {}
  void Write(const char* data, size_t n) override {
    while (n > 0) {
      const ssize_t r = ::write(fd_, data, n);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) throw SystemError(errno, true, file_);
      if (r == 0) throw SystemError(EIO, true, file_);
      data += r;
      n -= static_cast<size_t>(r);
    }
  }

 private:
  int fd_;
  const std::string& file_;
};

// The process id of a temporary file of a save ("<file>.<digits>.partial", the file's name not
// empty), or 0 for any other name.
long PartialOwner(const std::string& entry) {
  const std::string suffix = kPartialSuffix;
  if (entry.size() <= suffix.size() || entry.compare(entry.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return 0;
  }
  const std::string rest = entry.substr(0, entry.size() - suffix.size());
  const size_t dot = rest.rfind('.');
  if (dot == std::string::npos || dot == 0) return 0;
  const std::string digits = rest.substr(dot + 1);
  if (digits.empty() || digits.size() > 9) return 0;
  long pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

// Removes the temporary files that saves of processes that are gone left in the folder (a
// crash in the middle of a save; autosaves change their names every time, so a later save of
// the same name cannot be counted on to clear them). A process that still runs may be saving
// into the folder right now and keeps its files.
void RemoveStalePartials(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  const long self = static_cast<long>(::getpid());
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const long pid = PartialOwner(it->path().filename().string());
    if (pid <= 0 || pid == self) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    if (it->is_regular_file(ignored)) fs::remove(it->path(), ignored);
  }
}

}  // namespace

void SyncFolder(const std::string& nativeDir) {
  int fd = -1;
  do {
    fd = ::open(nativeDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return;
  while (::fsync(fd) != 0 && errno == EINTR) {
  }
  ::close(fd);
}

FileError::FileError(const std::string& problem, const std::string& file, std::error_code code)
    : std::runtime_error(file.empty() ? problem : problem + ": " + ShownNativePath(file)),
      problem_(problem),
      file_(file),
      code_(code) {}

// ---- ByteReader ----

ByteReader::ByteReader(std::string bytes) : buf_(std::move(bytes)) { size_ = buf_.size(); }

std::string TooLargeProblem(size_t limit) {
  return "Too large for its kind (over " + std::to_string(limit / kMegabyte) + " MB)";
}

ByteReader ByteReader::OpenFile(const std::string& nativePath, size_t limit) {
  // Non-blocking, so that opening a pipe never waits for a writer; only regular files are read.
  int fd = -1;
  do {
    fd = ::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw SystemError(errno, false, nativePath);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    throw SystemError(err, false, nativePath);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw FileError(S_ISDIR(st.st_mode) ? "Is a folder, not a file" : "Not a regular file", nativePath);
  }
  if (st.st_size > 0 && static_cast<uintmax_t>(st.st_size) > limit) {
    ::close(fd);
    throw FileError(TooLargeProblem(limit), nativePath);
  }
  ByteReader r;
  r.fd_ = fd;
  r.size_ = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  r.file_ = nativePath;
  return r;
}

ByteReader::ByteReader(ByteReader&& o) noexcept
    : buf_(std::move(o.buf_)), bufStart_(o.bufStart_), pos_(o.pos_), size_(o.size_), fd_(o.fd_),
      file_(std::move(o.file_)) {
  o.fd_ = -1;
}

ByteReader& ByteReader::operator=(ByteReader&& o) noexcept {
  if (this != &o) {
    Close();
    buf_ = std::move(o.buf_);
    bufStart_ = o.bufStart_;
    pos_ = o.pos_;
    size_ = o.size_;
    fd_ = o.fd_;
    file_ = std::move(o.file_);
    o.fd_ = -1;
  }
  return *this;
}

ByteReader::~ByteReader() { Close(); }

void ByteReader::ReadIntoMemory() {
  if (fd_ < 0) return;
  std::string all(size_, '\0');
  // A file that got shorter since it was opened holds what is left: reading past it ends early.
  const size_t got = ReadAt(fd_, all.data(), size_, 0, file_);
  all.resize(got);
  size_ = got;
  buf_ = std::move(all);
  bufStart_ = 0;
  Close();
}

void ByteReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void ByteReader::Require(size_t n) const {
  if (Left() < n) throw FileError(kEndsEarly, file_);
}

const char* ByteReader::Fill(size_t n) const {
  if (pos_ >= bufStart_ && pos_ + n <= bufStart_ + buf_.size()) return buf_.data() + (pos_ - bufStart_);
  // Only a file gets here: bytes in memory are all in the buffer. Keep what is still ahead.
  if (pos_ >= bufStart_ && pos_ < bufStart_ + buf_.size()) {
    buf_.erase(0, pos_ - bufStart_);
  } else {
    buf_.clear();
  }
  bufStart_ = pos_;
  const size_t have = buf_.size();
  const size_t want = std::min(std::max(n, kChunk), size_ - bufStart_);
  buf_.resize(want);
  const size_t got = ReadAt(fd_, buf_.data() + have, want - have, bufStart_ + have, file_);
  buf_.resize(have + got);
  // The file got shorter since it was opened.
  if (buf_.size() < n) throw FileError(kEndsEarly, file_);
  return buf_.data();
}

const char* ByteReader::Take(size_t n) {
  Require(n);
  const char* p = Fill(n);
  pos_ += n;
  return p;
}

uint8_t ByteReader::Byte() { return static_cast<uint8_t>(*Take(1)); }

int16_t ByteReader::I16() {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(Take(2));
  return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

int32_t ByteReader::I32() {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(Take(4));
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<int32_t>(v);
}

float ByteReader::F32() {
  uint32_t bits = static_cast<uint32_t>(I32());
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

double ByteReader::F64() {
  uint64_t lo = static_cast<uint32_t>(I32());
  uint64_t hi = static_cast<uint32_t>(I32());
  uint64_t bits = lo | (hi << 32);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

void ByteReader::ReadOver(std::string& s) {
  const size_t n = s.size();
  Require(n);
  if (fd_ < 0 || n <= kChunk) {
    if (n > 0) std::memcpy(s.data(), Fill(n), n);
    pos_ += n;
    return;
  }
  // A long text goes straight from the file into its place.
  size_t done = 0;
  if (pos_ >= bufStart_ && pos_ < bufStart_ + buf_.size()) {
    done = std::min(n, bufStart_ + buf_.size() - pos_);
    std::memcpy(s.data(), buf_.data() + (pos_ - bufStart_), done);
  }
  if (ReadAt(fd_, s.data() + done, n - done, pos_ + done, file_) != n - done) {
    throw FileError(kEndsEarly, file_);
  }
  pos_ += n;
}

void ByteReader::SkipUpTo(size_t n) { pos_ += n < Left() ? n : Left(); }

bool ByteReader::MoreFieldsAhead() const {
  const size_t n = std::min<size_t>(3, Left());
  const char* p = n > 0 ? Fill(n) : nullptr;
  for (size_t i = 0; i < n; ++i) {
    if (static_cast<uint8_t>(p[i]) != 254) return true;
  }
  return false;
}

void ByteReader::SkipToEndMarker() {
  while (MoreFieldsAhead()) ++pos_;
  SkipUpTo(3);
}

// ---- ByteWriter ----

void ByteWriter::I16(int16_t v) {
  uint16_t u = static_cast<uint16_t>(v);
  Byte(static_cast<uint8_t>(u & 0xFF));
  Byte(static_cast<uint8_t>(u >> 8));
}

void ByteWriter::I32(int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>((u >> (8 * i)) & 0xFF));
}

void ByteWriter::F32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  I32(static_cast<int32_t>(bits));
}

void ByteWriter::F64(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  I32(static_cast<int32_t>(static_cast<uint32_t>(bits & 0xFFFFFFFFu)));
  I32(static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
}

void ByteWriter::Raw(const std::string& s) {
  if (data_.size() + s.size() < limit_) {
    data_ += s;
    return;
  }
  // A text that fills the buffer goes out after what is collected; a long one straight from
  // its place, never copied into the buffer.
  Flush();
  if (s.size() >= limit_) {
    sink_->Write(s.data(), s.size());
  } else {
    data_ += s;
  }
}

void ByteWriter::Flush() {
  if (sink_ == nullptr || data_.empty()) return;
  sink_->Write(data_.data(), data_.size());
  data_.clear();
}

void ByteWriter::EndMarker() {
  Byte(254);
  Byte(254);
  Byte(254);
}

// ---- whole files ----

std::string ReadWholeFile(const std::string& nativePath, size_t limit) {
  ByteReader in = ByteReader::OpenFile(nativePath, limit);
  // Read straight into its place: the file's size in memory once, never a second copy.
  std::string bytes(in.Size(), '\0');
  in.ReadOver(bytes);
  return bytes;
}

void SaveFileAtomically(const std::string& nativePath, const std::string& bytes) {
  // A chunk of one byte: the bytes go to the file straight from their place, never copied.
  SaveFileAtomically(nativePath, [&](ByteWriter& out) { out.Raw(bytes); }, 1);
}

void SaveFileAtomically(const std::string& nativePath, const std::function<void(ByteWriter&)>& fill,
                        size_t chunk) {
  namespace fs = std::filesystem;
  const fs::path target(nativePath);
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  RemoveStalePartials(dir);
  // The temporary name ends in its own suffix, never in the real file's ending, so folders
  // polled for a file type never show a half-written file.
  fs::path temp = target;
  temp += std::string(1, '.').append(std::to_string(static_cast<long>(::getpid()))).append(kPartialSuffix);
  int fd = -1;
  do {
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw SystemError(errno, true, nativePath);
  auto discard = [&] {
    std::error_code ignored;
    fs::remove(temp, ignored);
  };
  try {
    FileSink sink(fd, nativePath);
    ByteWriter out(sink, chunk);
    fill(out);
    out.Flush();
    // On the disk before it takes the real name: renamed first, a power loss could leave the
    // name on an empty file.
    while (::fsync(fd) != 0) {
      if (errno != EINTR) throw SystemError(errno, true, nativePath);
    }
  } catch (...) {
    ::close(fd);
    discard();
    throw;
  }
  // Closing can report a write the system had put off (a full disc on some file systems).
  if (::close(fd) != 0) {
    const int err = errno;
    discard();
    throw SystemError(err, true, nativePath);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    discard();
    throw SystemError(err, true, nativePath);
  }
  SyncFolder(dir.string());
}

void WriteText16(ByteWriter& out, const std::string& s) {
  const size_t n = std::min<size_t>(s.size(), 32767);
  out.I16(static_cast<int16_t>(n));
  out.Raw(s.substr(0, n));
}

std::string ReadText16(ByteReader& in, const char* what) {
  const int16_t n = in.I16();
  if (n < 0) throw FileError(std::string("Bad text length in ") + what);
  in.Require(static_cast<size_t>(n));
  std::string s(static_cast<size_t>(n), ' ');
  in.ReadOver(s);
  return s;
}

void WriteText32(ByteWriter& out, const std::string& s) {
  const size_t n = std::min<size_t>(s.size(), 0x7FFFFFFF);
  out.I32(static_cast<int32_t>(n));
  out.Raw(n == s.size() ? s : s.substr(0, n));
}

std::string ReadText32(ByteReader& in, const char* what, bool absoluteCount) {
  int64_t n = in.I32();
  if (n < 0) {
    if (!absoluteCount) throw FileError(std::string("Bad text length in ") + what);
    n = -n;
  }
  in.Require(static_cast<size_t>(n));
  std::string s(static_cast<size_t>(n), ' ');
  in.ReadOver(s);
  return s;
}

}  // namespace storage
