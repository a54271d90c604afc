#include "HelpCollection.h"

#include "DataFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quorvane::platform {

namespace {

bool sameFile(const QFileInfo& a, const QFileInfo& b)
{
    return a.exists() && b.exists() && a.size() == b.size() && a.lastModified() == b.lastModified();
}

// Copies source over target and gives the copy the source's modification time, by which
// the next run sees that it is current.
bool copyKeepingTime(const QString& source, const QString& target)
{
    QFile::remove(target);
    if (!QFile::copy(source, target))
        return false;
    QFile copy(target);
    copy.setPermissions(copy.permissions() | QFileDevice::WriteOwner);
    if (!copy.open(QIODevice::ReadWrite))
        return false;
    return copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
}

} // namespace

QString HelpCollection::locate()
{
    const QString installed = DataFiles::find(fileName());
    if (installed.isEmpty())
        return {};
    const QString cache = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                              .filePath(QStringLiteral("help"));
    return usable(installed, cache);
}

QString HelpCollection::usable(const QString& installed, const QString& cacheFolder)
{
    const QFileInfo collection(installed);
    const QDir source = collection.absoluteDir();
    QDir cache(cacheFolder);
    if (!cache.mkpath(QStringLiteral(".")))
        return {};

    // The documentation decides whether the copy is current: the collection copy itself
    // changes as the help engine writes into it.
    bool current = QFileInfo::exists(cache.filePath(collection.fileName()));
    const QStringList docs = source.entryList({QStringLiteral("*.qch")}, QDir::Files);
    for (const QString& doc : docs)
        current = current && sameFile(QFileInfo(source.filePath(doc)), QFileInfo(cache.filePath(doc)));
    if (current)
        return cache.filePath(collection.fileName());

    // Stale copies and their search index go, so the index is built for the new text.
    QDir(cache.filePath(QLatin1Char('.') + collection.completeBaseName())).removeRecursively();
    for (const QString& doc : docs)
        if (!copyKeepingTime(source.filePath(doc), cache.filePath(doc)))
            return {};
    if (!copyKeepingTime(installed, cache.filePath(collection.fileName())))
        return {};
    return cache.filePath(collection.fileName());
}

} // namespace quorvane::platform
