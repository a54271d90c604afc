#pragma once
// Where the help window finds its collection "Quorvane.qhc" (with the documentation file
// "Quorvane.qch" beside it). The help engine writes into the collection and keeps its
// search index in the collection's folder, so the program never opens the installed
// collection itself, whoever runs it (root could write into the installation, and the
// package manager would then find its files changed and the folder not removable): it
// opens a copy in the user's cache folder, made again when the installed documentation
// changes.

#include <QString>

namespace quorvane::platform {

class HelpCollection {
public:
    static QString fileName() { return QStringLiteral("Quorvane.qhc"); }

    // The collection to open; empty when none is installed or beside the build.
    static QString locate();

    // A copy of installed and of every documentation file (.qch) beside it in cacheFolder,
    // refreshed when the installed files differ from the copies. Empty when the copy
    // cannot be made. Nothing is ever written beside installed.
    static QString usable(const QString& installed, const QString& cacheFolder);
};

} // namespace quorvane::platform
