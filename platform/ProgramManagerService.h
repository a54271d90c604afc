#pragma once
// The program manager of this desktop: it takes the command texts of ProgramManagerCommand.h
// and carries them out as freedesktop menu entries.
//   [CreateGroup(NAME)]      a submenu NAME of the applications menu: the directory entry
//                            $XDG_DATA_HOME/desktop-directories/ID.directory and the merge
//                            file $XDG_CONFIG_HOME/menus/applications-merged/ID.menu
//                            (the folder carries $XDG_MENU_PREFIX when it is set).
//   [AddItem(PATH,NAME)]     a launcher $XDG_DATA_HOME/applications/ID-ITEM.desktop in the
//                            current group, named NAME, that opens the file PATH with the
//                            desktop's opener (xdg-open).
// ID is made from the group name (ASCII letters and digits and a hash of the whole name),
// so a group name can never name a folder, a hidden file or another group's files. Names
// and paths go into the files by the Desktop Entry escaping rules; nothing in them can
// become part of a command. Files are replaced atomically; the same group or item made
// again replaces its own files.

#include <QString>

namespace quorvane::platform {

struct ProgramManagerCommand;

class ProgramManagerService {
public:
    struct Folders {
        QString configHome;   // $XDG_CONFIG_HOME, default ~/.config
        QString dataHome;     // $XDG_DATA_HOME, default ~/.local/share
        QString menuPrefix;   // $XDG_MENU_PREFIX
        static Folders fromEnvironment();
        QString mergeFolder() const;
        QString directoryFolder() const;
        QString applicationsFolder() const;
    };

    explicit ProgramManagerService(Folders folders);

    // Makes the three folders when they are missing and checks that files can be written
    // in each; false when one cannot (nothing is written then).
    bool connect();
    // Carries out one command text; false when it is not a command this service knows,
    // its parameters are not acceptable, or its files cannot be written.
    bool execute(const QString& text);

    QString currentGroupId() const { return m_groupId; }
    // Whether a group or an item may have this name: not blank, and representable in a
    // desktop entry.
    static bool acceptsName(const QString& name);
    // The file names of a group and of an item in it, without folder.
    static QString groupId(const QString& groupName);
    static QString itemFileName(const QString& groupId, const QString& path, const QString& itemName);

private:
    bool createGroup(const QString& name);
    bool addItem(const QString& path, const QString& name);

    Folders m_folders;
    QString m_groupId;
};

} // namespace quorvane::platform
