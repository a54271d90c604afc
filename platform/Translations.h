#pragma once
// The program's texts in the user's language: Quorvane's own translations
// (translations/quorvane_LANG.qm among the program's data files) and Qt's for its
// standard buttons, file dialogs and help search (qtbase_LANG.qm, qt_help_LANG.qm).
// English, the language of the source texts, needs none.

#include <QLocale>
#include <QString>
#include <QStringList>

namespace quorvane::platform {

class Translations {
public:
    // Installs the translations of the first of `languages` ("de-DE", "fr", as
    // QLocale::uiLanguages gives them) that Quorvane has, stopping at English. Returns
    // that language's name ("de"), or "" when the texts stay English. Any translations
    // installed before are removed first.
    static QString install(const QStringList& languages = QLocale::system().uiLanguages());
    // Removes what install() installed: the texts are English again.
    static void remove();
    // The folder the program's .qm files are read from; "" when there is none.
    static QString folder();
};

} // namespace quorvane::platform
