/*
 * Serves qthelp resources from the help engine's stored data, and decides for each clicked link
 * whether it opens here or on the desktop.
 */
#include "HelpBrowser.h"

#include <QDesktopServices>
#include <QHelpEngineCore>

namespace quorvane {

THelpBrowser::THelpBrowser(QHelpEngineCore* engine, QWidget* parent) : QTextBrowser(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("HelpBrowser"));
    // With this off, a click only emits anchorClicked and the handler below decides.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == QLatin1String("qthelp") || url.isRelative())
            setSource(url);
        else
            QDesktopServices::openUrl(url);
    });
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name)
{
    if (name.scheme() == QLatin1String("qthelp"))
        return m_engine->fileData(name);
    return QTextBrowser::loadResource(type, name);
}

} // namespace quorvane
