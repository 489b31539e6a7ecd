// Paths of the program folder. Stored paths use "\" as separator and may begin with the
// program-folder token "&#"; they become native paths only where the file system is called.
#pragma once

#include <string>
#include <string_view>

#include "model/world.h"
#include "storage/model_names.h"

namespace storage {

constexpr std::string_view kMainDirToken = "&#";

// The part before the last "\" (without it); "" when there is none.
std::string ExtractPath(std::string_view path);
// The part after the last "\"; the whole path when there is none.
std::string ExtractName(std::string_view path);

// A path that begins with MainDir (exactly, letter case included) becomes "&#" and the rest.
// Rewrites the path in place and returns it.
std::string RelativePath(const model::World& w, std::string& path);
// "&#" at the start becomes MainDir; an empty result becomes MainDir + "\Robots". Rewrites the
// path in place and returns it.
std::string AbsolutePath(const model::World& w, std::string& path);

// The native form of a stored path: "\" becomes "/", and the program's known folder names
// ("robots", "saves", ...) are matched without regard to letter case against the folders that
// exist. A path that begins with "&#" is expanded first.
std::string NativePath(const model::World& w, std::string_view stored);
// The stored form of a native path: "/" becomes "\".
std::string StoredPath(std::string_view native);

// A path as a person reads it, for messages, logs and window titles (files keep the stored
// form): the native form of a stored path, its letters decoded from the file system's encoding
// (UTF-8) into the core's text (Windows-1252; a letter the code page lacks becomes "?").
std::string ShownPath(const model::World& w, std::string_view stored);
// The same for a path or file name that is already native (one the file system gave).
std::string ShownNativePath(std::string_view native);

// A name from a robot record or the network reduced to a plain file name: the part after the
// last separator, characters a file name cannot hold replaced by "_", never "", "." or "..".
std::string SafeFileBaseName(const std::string& name);

}  // namespace storage
