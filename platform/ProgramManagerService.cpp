/*
 * Carries out CreateGroup and AddItem commands by writing freedesktop menu files under the user's
 * configuration and data folders. connect() makes sure the three target folders exist and take
 * files; execute() then parses a text and passes it on. A group is a .directory file plus a menu
 * fragment that gathers entries by category, and an item is a .desktop file carrying that
 * category. The current group is kept in m_groupId, so an item lands in the group created last and
 * is refused when there is none.
 */
#include "ProgramManagerService.h"

#include "DesktopEntry.h"
#include "ProgramManagerCommand.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSaveFile>
#include <QTemporaryFile>

#include <utility>

namespace quorvane::platform {

namespace {

QString envOr(const char* name, const QString& fallback)
{
    // An unset variable gives an empty text, which is not absolute either.
    const QString value = qEnvironmentVariable(name);
    // The base-directory rules take only absolute paths; anything else means the default.
    return QDir::isAbsolutePath(value) ? value : fallback;
}

QString hashOf(const QString& text, int length)
{
    // The length counts hex digits, four bits each: 8 keep 32 bits of the digest.
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(length));
}

// ASCII letters and digits of the name, "_" for runs of anything else, at most 32.
QString slugOf(const QString& name)
{
    // "My Tools (2)" gives My_Tools_2_: the blank and the "(" share one underscore.
    QString slug;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (plain)
            slug += c;
        else if (!slug.endsWith(QLatin1Char('_')))
            slug += QLatin1Char('_');
        if (slug.size() >= 32)
            break;
    }
    return slug;
}

bool writeAtomically(const QString& path, const QByteArray& contents)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A failed write makes commit() fail too, so its result alone is enough; until then an older
    // file stays in place.
    file.write(contents);
    return file.commit();
}

bool writable(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // A folder that exists may still refuse files, so one is created in it; it is deleted when
    // probe goes out of scope.
    QTemporaryFile probe(folder + QStringLiteral("/.quorvane-probe-XXXXXX"));
    return probe.open();
}

QString categoryOf(const QString& groupId)
{
    return QStringLiteral("X-") + groupId;
}

} // namespace

ProgramManagerService::Folders ProgramManagerService::Folders::fromEnvironment()
{
    const QString home = QDir::homePath();
    Folders f;
    f.configHome = envOr("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    f.dataHome = envOr("XDG_DATA_HOME", home + QStringLiteral("/.local/share"));
    f.menuPrefix = qEnvironmentVariable("XDG_MENU_PREFIX");
    // The prefix becomes part of a folder name, and a slash would move that folder elsewhere.
    if (f.menuPrefix.contains(QLatin1Char('/')))
        f.menuPrefix.clear();
    return f;
}

QString ProgramManagerService::Folders::mergeFolder() const
{
    return configHome + QStringLiteral("/menus/") + menuPrefix + QStringLiteral("applications-merged");
}

QString ProgramManagerService::Folders::directoryFolder() const
{
    return dataHome + QStringLiteral("/desktop-directories");
}

QString ProgramManagerService::Folders::applicationsFolder() const
{
    return dataHome + QStringLiteral("/applications");
}

ProgramManagerService::ProgramManagerService(Folders folders) : m_folders(std::move(folders)) {}

bool ProgramManagerService::connect()
{
    return writable(m_folders.applicationsFolder()) && writable(m_folders.directoryFolder()) &&
           writable(m_folders.mergeFolder());
}

QString ProgramManagerService::groupId(const QString& groupName)
{
    const QString slug = slugOf(groupName);
    // The slug keeps the id readable, and the hash tells apart names with the same slug, such as
    // A+B and A-B. The same name gives the same id, so creating a group again rewrites its files.
    return QStringLiteral("quorvane-") + (slug.isEmpty() ? QString() : slug + QLatin1Char('-')) + hashOf(groupName, 8);
}

QString ProgramManagerService::itemFileName(const QString& groupId, const QString& path, const QString& itemName)
{
    // The NUL keeps path and name from running together: /a with bc and /ab with c are hashed as
    // different texts. Repeating an item in a group replaces its file.
    return groupId + QLatin1Char('-') + hashOf(path + QLatin1Char('\0') + itemName, 12) + QStringLiteral(".desktop");
}

bool ProgramManagerService::execute(const QString& text)
{
    const auto command = progman::parse(text);
    if (!command)
        return false;
    // An unknown name or a wrong number of parameters falls through to the refusal at the end.
    if (command->name.compare(QLatin1String("CreateGroup"), Qt::CaseInsensitive) == 0 && command->arguments.size() == 1)
        return createGroup(command->arguments.at(0));
    if (command->name.compare(QLatin1String("AddItem"), Qt::CaseInsensitive) == 0 && command->arguments.size() == 2)
        return addItem(command->arguments.at(0), command->arguments.at(1));
    return false;
}

bool ProgramManagerService::acceptsName(const QString& name)
{
    return !name.trimmed().isEmpty() && desktop_entry::representable(name);
}

bool ProgramManagerService::createGroup(const QString& name)
{
    // Cleared first, so after a failed CreateGroup items are refused instead of landing in the
    // previous group.
    m_groupId.clear();
    if (!acceptsName(name))
        return false;
    const QString id = groupId(name);
    const QString directoryFile = m_folders.directoryFolder() + QLatin1Char('/') + id + QStringLiteral(".directory");
    const QString directory = QStringLiteral("[Desktop Entry]\nType=Directory\nName=") +
                              desktop_entry::escapeValue(name) + QStringLiteral("\nIcon=folder\n");
    // The id is made of ASCII letters, digits, "-" and "_", so it needs no XML escaping; the name
    // the user sees stands in the .directory file.
    const QString merge =
        QStringLiteral("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                       "<Menu>\n"
                       "  <Name>Applications</Name>\n"
                       "  <Menu>\n"
                       "    <Name>%1</Name>\n"
                       "    <Directory>%1.directory</Directory>\n"
                       "    <Include>\n"
                       "      <Category>%2</Category>\n"
                       "    </Include>\n"
                       "  </Menu>\n"
                       "</Menu>\n")
            .arg(id, categoryOf(id));
    if (!writeAtomically(directoryFile, directory.toUtf8()))
        return false;
    if (!writeAtomically(m_folders.mergeFolder() + QLatin1Char('/') + id + QStringLiteral(".menu"), merge.toUtf8())) {
        QFile::remove(directoryFile);   // no half-made group
        return false;
    }
    m_groupId = id;
    return true;
}

bool ProgramManagerService::addItem(const QString& path, const QString& name)
{
    // Only a file named by its full path: a relative one would depend on where the
    // launcher happens to start.
    if (m_groupId.isEmpty() || !QDir::isAbsolutePath(path) || name.isEmpty())
        return false;
    if (!desktop_entry::representable(path) || !desktop_entry::representable(name))
        return false;
    // Matched by file name alone, so the file's contents are not read.
    QString icon = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).iconName();
    if (icon.isEmpty())
        icon = QStringLiteral("text-x-generic");
    // The category at the end is what the group's Include looks for. A path /tmp/50%.txt ends up
    // in Exec as xdg-open "/tmp/50%%.txt".
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=") +
                          desktop_entry::escapeValue(name) + QStringLiteral("\nExec=") +
                          desktop_entry::escapeValue(desktop_entry::execLine(QStringLiteral("xdg-open"), {path})) +
                          QStringLiteral("\nIcon=") + desktop_entry::escapeValue(icon) +
                          QStringLiteral("\nTerminal=false\nCategories=") + categoryOf(m_groupId) +
                          QStringLiteral(";\n");
    return writeAtomically(m_folders.applicationsFolder() + QLatin1Char('/') + itemFileName(m_groupId, path, name),
                           entry.toUtf8());
}

} // namespace quorvane::platform
