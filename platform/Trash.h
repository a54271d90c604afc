#pragma once
// The freedesktop.org Trash: a trashed file can be restored by the user from the
// file manager's Trash.

#include <QString>

namespace quorvane::platform {

struct Trash {
    // Moves the file to the user's Trash; false when there is no such file or the
    // move failed (the file then stays where it was).
    static bool moveToTrash(const QString& path);
};

} // namespace quorvane::platform
