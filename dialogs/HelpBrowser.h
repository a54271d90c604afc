#pragma once
// The page area of the help window: shows the topics stored in the help collection
// (qthelp:// addresses) and hands other links (web, mail) to the desktop.

#include <QTextBrowser>

class QHelpEngineCore;

namespace quorvane {

class THelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    THelpBrowser(QHelpEngineCore* engine, QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHelpEngineCore* m_engine;
};

} // namespace quorvane
