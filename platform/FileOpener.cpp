/*
 * Goes from path to MIME type to program name, and hands the file to the desktop unless that chain
 * ends in a definite "none". The name comes from an installed query function if there is one,
 * otherwise from an xdg-mime process that the caller waits for.
 */
#include "FileOpener.h"

#include <QDesktopServices>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <optional>

namespace quorvane::platform {

namespace {

FileOpener::ProgramQuery& programQuery()
{
    static FileOpener::ProgramQuery query;
    return query;
}

// The desktop's default program for a MIME type; nullopt when it cannot be asked.
std::optional<QString> askDesktop(const QString& mimeType)
{
    // Looked up once per process: a tool installed later is not noticed until a restart.
    static const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // A failed start also ends here. After the kill, the second wait gives the process time to end
    // before its QProcess is destroyed.
    if (!query.waitForFinished(5000) || query.exitStatus() != QProcess::NormalExit) {
        query.kill();
        query.waitForFinished(1000);
        return std::nullopt;
    }
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

} // namespace

void FileOpener::setProgramQuery(ProgramQuery query)
{
    programQuery() = std::move(query);
}

bool FileOpener::hasProgramFor(const QString& path)
{
    const QString type = QMimeDatabase().mimeTypeForFile(path).name();
    const std::optional<QString> program =
        programQuery() ? std::optional<QString>(programQuery()(type)) : askDesktop(type);
    return !program || !program->isEmpty();   // not known: the opener is asked all the same
}

bool FileOpener::open(const QString& path)
{
    if (!hasProgramFor(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace quorvane::platform
