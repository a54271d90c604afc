// Arbitrary bytes as a profile file: reading keys of every kind, then writing one key and
// reading it again. The file lives in a memory-backed folder.
#include "IniFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <unistd.h>

using quorvane::TIniFile;

namespace {

QString scratchPath()
{
    static const QString path = QStringLiteral("/dev/shm/quorvane-profile-fuzz-%1.ini").arg(::getpid());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = scratchPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    // Section and key names come from the input too, so that they can match.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype cut = bytes.indexOf('\n');
    const QString first = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString section = first.section(QLatin1Char('|'), 0, 0);
    const QString key = first.section(QLatin1Char('|'), 1, 1);
    TIniFile ini(path);
    ini.ReadString(section, key, QStringLiteral("default"));
    ini.ReadInteger(section, key, -7);
    ini.ReadBool(QStringLiteral("Options"), QStringLiteral("Recurse"), false);
    try {
        ini.WriteString(section.isEmpty() ? QStringLiteral("S") : section, key.isEmpty() ? QStringLiteral("K") : key,
                        QStringLiteral("value"));
        ini.ReadString(section, key, QString());
    } catch (const quorvane::IniWriteError&) {
    }
    return 0;
}
