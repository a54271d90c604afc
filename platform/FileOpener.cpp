#include "FileOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace quorvane::platform {

bool FileOpener::open(const QString& path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace quorvane::platform
