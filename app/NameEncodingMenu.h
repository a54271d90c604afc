#pragma once
// View > Name Encoding: the code page in which the engine reads the names an archive
// stores in one (TZipEngine::NameEncoding). "Automatic" names the code page guessed from
// the archive's names; a code page chosen for an archive is kept for it until the
// program ends, and choosing one reads the list again. The archive is never changed.

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QActionGroup;
class QMenu;

namespace quorvane {

class TMainFormFm;

class TNameEncodingMenu : public QObject {
    Q_OBJECT
public:
    static constexpr int HelpContext = 1051;

    // Adds the submenu to the form's View menu.
    explicit TNameEncodingMenu(TMainFormFm& form);

    QMenu* NameEncoding1 = nullptr;
    QAction* NameEncodingAutomatic = nullptr;

    // Sets the engine's NameEncoding to the one chosen for its archive (ZipFileName).
    void applyToEngine();
    // After a listing: the guessed code page in the Automatic item, the check on the
    // choice in force.
    void showState();

private:
    void choose(const QString& encoding);

    TMainFormFm& m_form;
    QActionGroup* m_group = nullptr;
    QHash<QString, QString> m_chosen;   // by archive path; absent: automatic
};

} // namespace quorvane
