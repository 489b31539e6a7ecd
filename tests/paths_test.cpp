/*
 * Checks the conversions between three forms of a path: stored text with backslashes, where a
 * leading &# stands for MainDir, the native form with slashes, and shown text in Windows-1252.
 * Cases run as tables of input and expected output. Tests that depend on the spelling of real
 * folders build a temporary directory and remove it at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "storage/paths.h"

namespace fs = std::filesystem;

namespace {

TEST(Paths, ExtractPathAndName) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {
      {"", "", ""},
      {"plain.txt", "", "plain.txt"},
      {"C:\\dna\\Example.txt", "C:\\dna", "Example.txt"},
      {"C:\\dna\\", "C:\\dna", ""},
      {"\\rest.txt", "", "rest.txt"},
      {"a/b/c.txt", "", "a/b/c.txt"},  // "/" is an ordinary character
      {"a\\b/c\\d", "a\\b/c", "d"},
      {"\\\\", "\\", ""},
  };
  // The split falls at the last backslash, which belongs to neither part: "a\b/c\d" gives "a\b/c"
  // and "d". Without a backslash the whole text is the name.
  for (const auto& c : cases) {
    EXPECT_EQ(storage::ExtractPath(c.path), c.folder) << c.path;
    EXPECT_EQ(storage::ExtractName(c.path), c.name) << c.path;
  }
}

// Messages show paths in the native form, their letters decoded from the file system's UTF-8
// into the core's Windows-1252 text.
TEST(Paths, ShownPathsReadAsTheFileSystemNamesThem) {
  const fs::path dir = fs::temp_directory_path() / ("vz_shown_" + std::to_string(std::random_device{}()));
  fs::create_directories(dir / "Saves");
  model::World w;
  w.MainDir = storage::StoredPath(dir.string());
  const struct {
    std::string stored;
    std::string shown;
  } cases[] = {
      {"&#\\saves\\W\xC3\xB6rld.sim", dir.string() + "/Saves/W\xF6rld.sim"},
      {w.MainDir + "\\Leagues\\F1leaguetable.txt", dir.string() + "/Leagues/F1leaguetable.txt"},
      {"\\tmp\\\xE2\x82\xAC \xCE\xA9", "/tmp/\x80 ?"},  // the euro sign has a byte, omega none
  };
  // Saves exists on disk, so the stored "saves" takes its capital; Leagues was not created and is
  // shown as written. The UTF-8 bytes C3 B6 become the single byte F6.
  for (const auto& c : cases) EXPECT_EQ(storage::ShownPath(w, c.stored), c.shown) << c.stored;
  EXPECT_EQ(storage::ShownNativePath("/a/\xC3\xA9t\xC3\xA9"), "/a/\xE9t\xE9");
  std::error_code ec;
  // Given an error code, the removal reports failure there instead of throwing, so a failed
  // cleanup does not fail the test.
  fs::remove_all(dir, ec);
}

TEST(Paths, RelativeAndAbsolute) {
  model::World w;
  w.MainDir = "C:\\Program\\Vz";
  const struct {
    const char* in;
    const char* relative;
  } rel[] = {
      {"C:\\Program\\Vz", "&#"},
      {"C:\\Program\\Vz\\robots", "&#\\robots"},
      {"c:\\Program\\Vz\\robots", "c:\\Program\\Vz\\robots"},  // letter case counts
      {"D:\\other", "D:\\other"},
      {"", ""},
      {"&#\\robots", "&#\\robots"},
  };
  for (const auto& c : rel) {
    // The call rewrites its argument as well as returning the result, so each case works on a copy
    // and checks both.
    std::string p = c.in;
    EXPECT_EQ(storage::RelativePath(w, p), c.relative) << c.in;
    EXPECT_EQ(p, c.relative) << c.in;
  }
  const struct {
    const char* in;
    const char* absolute;
  } abs[] = {
      {"&#", "C:\\Program\\Vz"},
      {"&#\\robots", "C:\\Program\\Vz\\robots"},
      {"", "C:\\Program\\Vz\\Robots"},
      {"E:\\elsewhere\\robots", "E:\\elsewhere\\robots"},
      {"x&#y", "x&#y"},  // the token only counts at the start
      {"&", "&"},
  };
  for (const auto& c : abs) {
    std::string p = c.in;
    EXPECT_EQ(storage::AbsolutePath(w, p), c.absolute) << c.in;
    EXPECT_EQ(p, c.absolute) << c.in;
  }
  w.MainDir = "";
  std::string empty;
  EXPECT_EQ(storage::AbsolutePath(w, empty), "\\Robots");
}

TEST(Paths, NativeFormMatchesKnownFoldersWithoutLetterCase) {
  std::random_device rd;
  fs::path dir = fs::temp_directory_path() / ("vz_paths_" + std::to_string(rd()));
  fs::create_directories(dir / "robots");
  fs::create_directories(dir / "Leagues");
  fs::create_directories(dir / "Data");
  model::World w;
  w.MainDir = storage::StoredPath(dir.string());
  const std::string d = dir.string();
  EXPECT_EQ(storage::NativePath(w, "&#\\Robots\\a.txt"), d + "/robots/a.txt");
  EXPECT_EQ(storage::NativePath(w, "&#\\robots\\"), d + "/robots/");
  EXPECT_EQ(storage::NativePath(w, ""), d + "/robots");
  // The slash after MainDir counts as a separator too, and "leagues" takes the capital of the
  // folder on disk.
  EXPECT_EQ(storage::NativePath(w, w.MainDir + "/leagues\\x"), d + "/Leagues/x");
  // Other names keep their case; missing known folders keep the name as written.
  EXPECT_EQ(storage::NativePath(w, "&#\\data\\x"), d + "/data/x");
  EXPECT_EQ(storage::NativePath(w, "&#\\Saves\\x.sim"), d + "/Saves/x.sim");
  EXPECT_EQ(storage::NativePath(w, "rel\\file.txt"), "rel/file.txt");
  EXPECT_EQ(storage::StoredPath("/a/b/c.txt"), "\\a\\b\\c.txt");
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
