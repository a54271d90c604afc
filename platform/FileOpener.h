#pragma once
// Opens a file with the program the desktop associates with its type.

#include <QString>

#include <functional>

namespace quorvane::platform {

struct FileOpener {
    // True when the desktop has a program for the file's type and the request to start
    // it went out; false when no program handles the type (the caller then shows the
    // file itself) or none could be started. Handing a file to the desktop's opener
    // succeeds even when nothing will open it, so the desktop is asked first.
    static bool open(const QString& path);
    // Whether the desktop names a program for the file's MIME type, as the opener itself
    // looks it up (`xdg-mime query default`); where that cannot be asked, the answer is yes
    // and the opener decides.
    static bool hasProgramFor(const QString& path);

    // ---- Test seam ----
    // Answers the default-application query for a MIME type (the program's desktop file
    // name, empty for none) instead of the desktop; nullptr asks the desktop again.
    using ProgramQuery = std::function<QString(const QString& mimeType)>;
    static void setProgramQuery(ProgramQuery query);
};

} // namespace quorvane::platform
