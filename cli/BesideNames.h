#pragma once
// Names the file managers' actions need: a new folder beside an archive, named after it,
// to extract into, and a new archive beside a selection, named after its first file.
// Neither ever names something that exists: "NAME (2)", "NAME (3)", ... follow a taken
// name.

#include <filesystem>
#include <string>

namespace quorvane::cli {

// The folder archive lies in ("." for a bare name).
std::filesystem::path folderOf(const std::filesystem::path& path);

// Creates a new folder beside archive named after it without its extension
// ("photos.zip" -> "photos") and returns it; empty (with error set) when none could be made.
std::filesystem::path makeFolderBeside(const std::filesystem::path& archive, std::string& error);

// A path for a new archive beside first, named after it without its extension
// ("report.txt" -> "report.zip", folder "photos" -> "photos.zip"), that does not exist yet.
std::filesystem::path archiveBeside(const std::filesystem::path& first);

} // namespace quorvane::cli
