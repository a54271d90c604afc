#pragma once
// Names the file managers' actions need: a new folder beside an archive, named after it,
// to extract into, and a new archive beside a selection, named after its first file.
// Neither ever names something that exists: "NAME (2)", "NAME (3)", ... follow a taken
// name.

#include "ops/FileDescriptor.h"

#include <filesystem>
#include <string>

namespace quorvane::cli {

// The folder archive lies in ("." for a bare name).
std::filesystem::path folderOf(const std::filesystem::path& path);

// A folder made beside an archive: its path, and its descriptor, opened right after it
// was made (so that what is extracted goes into it, whatever then takes its name), and
// the descriptor of the folder it was made in.
struct MadeFolder {
    std::filesystem::path path;
    engine::ops::FileDescriptor folder;
    engine::ops::FileDescriptor parent;
    std::string name;
};

// Creates a new folder beside archive named after it without its extension
// ("photos.zip" -> "photos"); false (with error set) when none could be made.
bool makeFolderBeside(const std::filesystem::path& archive, MadeFolder& made, std::string& error);

// A path for a new archive beside first, named after it without its extension
// ("report.txt" -> "report.zip", folder "photos" -> "photos.zip"), that does not exist yet.
std::filesystem::path archiveBeside(const std::filesystem::path& first);

} // namespace quorvane::cli
