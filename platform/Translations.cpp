/*
 * install() drops the translators of the previous call, then walks the language list and loads the
 * first match from folder(), adding Qt's texts for the same language. Loaded translators are kept
 * in one process-wide list, because QCoreApplication does not take ownership of them. Qt's files
 * are extras: the result does not depend on whether they load.
 */
#include "Translations.h"

#include "DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>
#include <vector>

namespace quorvane::platform {

namespace {

std::vector<std::unique_ptr<QTranslator>>& installed()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

bool installFile(const QString& base, const QString& language, const QString& folder)
{
    auto translator = std::make_unique<QTranslator>();
    // With an empty folder QTranslator would search the current directory, so that case is refused
    // first.
    if (folder.isEmpty() || !translator->load(base + QLatin1Char('_') + language, folder))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed().push_back(std::move(translator));
    return true;
}

} // namespace

QString Translations::folder()
{
    for (const QString& data : DataFiles::folders()) {
        const QString candidate = QDir(data).filePath(QStringLiteral("translations"));
        // The first data folder with this subfolder wins, even if it lacks the wanted language.
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return {};
}

QString Translations::install(const QStringList& languages)
{
    remove();
    const QString own = folder();
    for (const QString& uiLanguage : languages) {
        QString name = uiLanguage;
        name.replace(QLatin1Char('-'), QLatin1Char('_'));
        // "pt-BR" gives "pt_BR" for the file name and "pt" for the result. With "nl", "en", "fr"
        // and no Dutch file, the walk stops at "en" and returns "".
        const QString language = name.section(QLatin1Char('_'), 0, 0);
        if (language == QLatin1String("en") || language == QLatin1String("C") || language.isEmpty())
            return {};   // the source texts are English: a later language must not win over it
        // QTranslator takes quorvane_de.qm for de_DE when there is no quorvane_de_DE.qm.
        if (installFile(QStringLiteral("quorvane"), name, own)) {
            // Qt's own: standard buttons and file dialogs, the help window's search.
            const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
            installFile(QStringLiteral("qtbase"), name, qtFolder);
            installFile(QStringLiteral("qt_help"), name, qtFolder);
            return language;
        }
    }
    return {};
}

void Translations::remove()
{
    // Unregistered first, since clear() destroys the translators.
    for (const auto& translator : installed())
        QCoreApplication::removeTranslator(translator.get());
    installed().clear();
}

} // namespace quorvane::platform
