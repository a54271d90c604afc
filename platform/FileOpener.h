#pragma once
// Opens a file with the program the desktop associates with its type.

#include <QString>

namespace quorvane::platform {

struct FileOpener {
    // True when the desktop accepted the request; false when no program could be
    // started for the file.
    static bool open(const QString& path);
};

} // namespace quorvane::platform
