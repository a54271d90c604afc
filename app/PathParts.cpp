/*
 * Splits a path at its last slash, as text only, without touching the file system.
 */
#include "PathParts.h"

namespace quorvane {

QString DirectoryPart(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    // For "/a", left(0) would give an empty text instead of the root.
    if (slash == 0)
        return QStringLiteral("/");
    return path.left(slash);
}

QString FileNamePart(const QString& path)
{
    // Without a slash lastIndexOf gives -1, so mid starts at 0.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace quorvane
