#pragma once
// Path texts used by the archive file commands and the recent list, with "/" between
// folders and "/" as the root.

#include <QString>

namespace quorvane {

// Everything before the last "/", without a trailing "/" unless it is the root "/";
// "" when the path has no "/".
QString DirectoryPart(const QString& path);
// Everything after the last "/" (the whole path when it has none).
QString FileNamePart(const QString& path);

} // namespace quorvane
