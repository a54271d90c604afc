#include "PrivateFolders.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane::PrivateFolders {

namespace {

const QString kPrefix = QStringLiteral("quorvane-");
const QStringList kKinds = {QStringLiteral("view"), QStringLiteral("drag")};

// The descriptors that hold the locks of this run's folders.
QHash<QString, int>& held()
{
    static QHash<QString, int> folders;
    return folders;
}

} // namespace

QString make(const QString& base, const QString& kind)
{
    QDir().mkpath(base);
    // Made under a name of its own and locked before it takes its final name, so that a
    // Quorvane starting meanwhile never finds it unlocked.
    for (int attempt = 0; attempt < 8; ++attempt) {
        QByteArray staged = QFile::encodeName(base + QStringLiteral("/.") + kPrefix + QStringLiteral("new-XXXXXX"));
        if (!::mkdtemp(staged.data()))
            return {};
        const int fd = ::open(staged.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (fd >= 0)
                ::close(fd);
            ::rmdir(staged.constData());
            return {};
        }
        const QByteArray suffix = staged.right(6);
        const QByteArray named =
            QFile::encodeName(base + QLatin1Char('/') + kPrefix + kind + QLatin1Char('-')) + suffix;
        if (::renameat2(AT_FDCWD, staged.constData(), AT_FDCWD, named.constData(), RENAME_NOREPLACE) == 0) {
            const QString folder = QFile::decodeName(named);
            held().insert(folder, fd);
            return folder;
        }
        ::close(fd);
        ::rmdir(staged.constData());
        if (errno != EEXIST)
            return {};
    }
    return {};
}

void remove(const QString& folder)
{
    QDir(folder).removeRecursively();
    if (const auto it = held().find(folder); it != held().end()) {
        ::close(it.value());
        held().erase(it);
    }
}

int removeStale(const QString& base)
{
    int removed = 0;
    QStringList filters;
    for (const QString& kind : kKinds)
        filters << kPrefix + kind + QStringLiteral("-??????");
    const QStringList names = QDir(base).entryList(filters, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString folder = base + QLatin1Char('/') + name;
        if (held().contains(folder))
            continue;
        const QByteArray path = QFile::encodeName(folder);
        struct stat st {};
        // This user's own folders only, never one reached through a link.
        if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            continue;
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A running Quorvane holds its folders' locks; a killed one held them no longer.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && QDir(folder).removeRecursively())
            ++removed;
        ::close(fd);
    }
    return removed;
}

} // namespace quorvane::PrivateFolders
