#pragma once
// Finds the program's data files (help collection, read-me): first in the data folder of
// the prefix the program is installed under (<prefix>/share/quorvane, the program being
// <prefix>/bin/quorvane), then in the build tree's data folder, where the build puts
// them so that an uninstalled program finds them too.

#include <QString>
#include <QStringList>

namespace quorvane::platform {

class DataFiles {
public:
    // The folders looked in, in order.
    static QStringList folders();
    // The full path of name in the first folder that holds it; empty when none does.
    static QString find(const QString& name);
    // The path name would have in the first folder, whether or not it exists there.
    static QString preferredPath(const QString& name);

    // ---- Test seam ----
    static void setFolders(const QStringList& folders);   // empty restores the real ones
};

} // namespace quorvane::platform
