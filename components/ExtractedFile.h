#pragma once
// Where an extraction wrote an entry's file, for handing the file on (a drag, a menu
// launcher): found the way the engine names it and checked on the disk.

#include <QString>

#include <string>

namespace quorvane {

// The file below `folder` for the entry named `entryName` (its stored folders kept when
// `withFolders`, else its last part), split into folders as the engine splits names.
// "" when the name is one the engine refuses, or no file of it is there, or the file's
// canonical path does not lie inside the folder's (a name or a link leading out of it).
QString ExtractedFile(const QString& folder, const std::string& entryName, bool withFolders);

} // namespace quorvane
