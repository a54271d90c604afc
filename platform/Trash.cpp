#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvane::platform {

bool Trash::moveToTrash(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return false;
    // Without the data folder Qt reports success but leaves the file in the current
    // folder instead of the Trash.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome))
        return false;
    const QString full = info.absoluteFilePath();
    if (!QFile::moveToTrash(full))
        return false;
    return !QFileInfo::exists(full);
}

} // namespace quorvane::platform
