// A temporary program folder for the fuzz targets that read files from disk, made once per
// process and removed when it ends, and the one world of a target, living in it; each input is
// written into the folder as the file the reader takes.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/world.h"
#include "storage/paths.h"

namespace fuzzing {

inline const std::filesystem::path& ProgramFolder() {
  static const std::filesystem::path* dir = [] {
    // In memory where the system offers it: a disk's file system flushes a file rewritten in
    // place at every close, which would make the targets a hundred times slower.
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                      : std::filesystem::temp_directory_path();
    std::string templ = (base / "vz-fuzz-XXXXXX").string();
    if (::mkdtemp(templ.data()) == nullptr) std::abort();
    auto* made = new std::filesystem::path(templ);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ProgramFolder(), ec);
    });
    return made;
  }();
  return *dir;
}

// The target's world, its program folder the one above; made at the first call.
inline model::World& TheWorld() {
  static model::World* w = [] {
    auto* world = new model::World();
    world->MainDir = storage::StoredPath(ProgramFolder().string());
    return world;
  }();
  return *w;
}

// Writes the bytes as the file at `p` (its folder made first), replacing what was there.
inline void WriteFile(const std::filesystem::path& p, const char* data, size_t size) {
  std::error_code ec;
  std::filesystem::create_directories(p.parent_path(), ec);
  std::filesystem::remove(p, ec);  // a new file, not one cut and rewritten
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
  if (!out) std::abort();
}

}  // namespace fuzzing
