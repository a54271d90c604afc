/*
 * Keeps one process-wide override list in a function-local static and otherwise works out the
 * candidate folders anew on every call, so both lookups follow the same order.
 */
#include "DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quorvane::platform {

namespace {
QStringList& overridden()
{
    static QStringList folders;
    return folders;
}
} // namespace

QStringList DataFiles::folders()
{
    if (!overridden().isEmpty())
        return overridden();
    QStringList result;
    const QDir programDir(QCoreApplication::applicationDirPath());
    result << QDir::cleanPath(programDir.filePath(QStringLiteral("../share/quorvane")));
#ifdef QUORVANE_BUILD_DATADIR
    const QString buildDir = QDir::cleanPath(QStringLiteral(QUORVANE_BUILD_DATADIR));
    // The two can be the same folder; it is then listed once, so find() does not check it twice.
    if (!result.contains(buildDir))
        result << buildDir;
#endif
    return result;
}

QString DataFiles::find(const QString& name)
{
    for (const QString& folder : folders()) {
        const QFileInfo candidate(QDir(folder).filePath(name));
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    return {};
}

QString DataFiles::preferredPath(const QString& name)
{
    // The list holds at least one folder, overridden or not, so constFirst() has something to
    // return.
    return QDir(folders().constFirst()).filePath(name);
}

void DataFiles::setFolders(const QStringList& folders)
{
    overridden() = folders;
}

} // namespace quorvane::platform
