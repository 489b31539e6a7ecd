#include "storage/binio.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace storage {

void ByteReader::Need(size_t n) const {
  if (Left() < n) throw FileError("Input past end of file");
}

uint8_t ByteReader::Byte() {
  Need(1);
  return static_cast<uint8_t>(data_[pos_++]);
}

int16_t ByteReader::I16() {
  Need(2);
  uint16_t v = static_cast<uint16_t>(static_cast<uint8_t>(data_[pos_]) |
                                     (static_cast<uint8_t>(data_[pos_ + 1]) << 8));
  pos_ += 2;
  return static_cast<int16_t>(v);
}

int32_t ByteReader::I32() {
  Need(4);
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(data_[pos_ + i]);
  pos_ += 4;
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
  Need(s.size());
  std::memcpy(s.data(), data_.data() + pos_, s.size());
  pos_ += s.size();
}

void ByteReader::SkipUpTo(size_t n) { pos_ += n < Left() ? n : Left(); }

bool ByteReader::MoreFieldsAhead() const {
  for (size_t i = 0; i < 3; ++i) {
    size_t at = pos_ + i;
    if (at < data_.size() && static_cast<uint8_t>(data_[at]) != 254) return true;
  }
  return false;
}

void ByteReader::SkipToEndMarker() {
  while (MoreFieldsAhead()) ++pos_;
  SkipUpTo(3);
}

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

void ByteWriter::EndMarker() {
  Byte(254);
  Byte(254);
  Byte(254);
}

std::string ReadWholeFile(const std::string& nativePath) {
  std::ifstream in(nativePath, std::ios::binary);
  if (!in) throw FileError("File not found: " + nativePath);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw FileError("Cannot read " + nativePath);
  return bytes;
}

void SaveFileAtomically(const std::string& nativePath, const std::string& bytes) {
  namespace fs = std::filesystem;
  const fs::path target(nativePath);
  // The temporary name ends in its own suffix, never in the real file's ending, so folders
  // polled for a file type never show a half-written file.
  fs::path temp = target;
  temp += std::string(".").append(std::to_string(static_cast<long>(::getpid()))).append(".partial");
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw FileError("Path not found: " + nativePath);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      fs::remove(temp, ignored);
      throw FileError("Cannot write " + nativePath);
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    throw FileError("Cannot write " + nativePath + ": " + ec.message());
  }
}

}  // namespace storage
