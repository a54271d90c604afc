/*
 * Rebuilds an entry's path from its split name, then compares canonical paths to make sure the
 * file lies below the folder.
 */
#include "ExtractedFile.h"

#include "read/SafePath.h"

#include <QFileInfo>

#include <vector>

namespace quorvane {

QString ExtractedFile(const QString& folder, const std::string& entryName, bool withFolders)
{
    std::vector<std::string> parts;
    if (!engine::read::splitEntryName(entryName, parts))
        return {};
    QString relative;
    if (withFolders) {
        for (const std::string& part : parts)
            relative += (relative.isEmpty() ? QString() : QStringLiteral("/")) + QString::fromStdString(part);
    } else {
        relative = QString::fromStdString(parts.back());
    }
    const QString file = (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + relative;
    const QFileInfo info(file);
    // Empty when the folder does not exist; without the check below, the prefix would become "/"
    // and match every absolute path.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (!info.isFile() || canonicalFolder.isEmpty())
        return {};
    // The closing "/" keeps siblings out: for "/tmp/a", the file "/tmp/ab/x" does not start with
    // "/tmp/a/".
    const QString inside = canonicalFolder.endsWith(QLatin1Char('/')) ? canonicalFolder : canonicalFolder + QLatin1Char('/');
    return info.canonicalFilePath().startsWith(inside) ? file : QString();
}

} // namespace quorvane
