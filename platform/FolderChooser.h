#pragma once
// The folder chooser of the Extract command: starts at a folder, lets the user pick a
// folder or type the path of one that does not exist yet, which is created with its
// missing parents after a question. No help button; Cancel gives an empty text.

#include <QString>

class QWidget;

namespace quorvane::platform {

struct FolderChooser {
    // The chosen folder, or "" when cancelled.
    static QString choose(QWidget* parent, const QString& title, const QString& directory);

    // Whether the chooser may close on path: an existing folder may; a missing one is
    // created (with its parents) when the user answers Yes to "The specified directory
    // does not exist. Create it?". No, or a folder that cannot be created, keeps the
    // chooser open.
    static bool acceptFolder(QWidget* parent, const QString& path);
};

} // namespace quorvane::platform
