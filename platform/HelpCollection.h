#pragma once
// Where the help window finds its collection "Quorvane.qhc" (with the documentation file
// "Quorvane.qch" beside it). The help engine writes into the collection and keeps its
// search index in the collection's folder, so a collection in a folder the user cannot
// write (an installed program) is used through a copy in the user's cache folder; the
// copy is made again when the installed documentation changes.

#include <QString>

namespace quorvane::platform {

class HelpCollection {
public:
    static QString fileName() { return QStringLiteral("Quorvane.qhc"); }

    // The collection to open; empty when none is installed or beside the build.
    static QString locate();

    // installed itself when its folder can be written; otherwise a copy of it and of
    // every documentation file (.qch) beside it in cacheFolder, refreshed when the
    // installed files differ from the copies. Empty when the copy cannot be made.
    static QString usable(const QString& installed, const QString& cacheFolder, bool installedFolderWritable);

    // True when files can be created in folder and the file in it (when present) written.
    static bool writable(const QString& folder, const QString& file);
};

} // namespace quorvane::platform
