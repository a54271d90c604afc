#pragma once
// Quorvane Help: the window over the help collection, with its contents, its keyword
// index and its full-text search beside the page area. One window serves the whole
// program; the help seam shows it at a help context number, at the search or at the
// help's own instructions. A collection that is missing or cannot be read is told in
// the window in one sentence; the rest of the program is not affected.

#include <QMainWindow>
#include <QString>
#include <QUrl>

class QHelpEngine;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabWidget;

namespace quorvane {

class THelpBrowser;

class THelpWindow : public QMainWindow {
    Q_OBJECT
public:
    // collectionFile: the collection to open (see platform::HelpCollection); empty when
    // none was found.
    explicit THelpWindow(const QString& collectionFile, QWidget* parent = nullptr);
    ~THelpWindow() override;

    // The identifier under which the topic of a help context number is filed.
    static QString contextId(int context);
    static QString helpOnHelpId() { return QStringLiteral("how-to-use-help"); }

    bool isUsable() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }   // the one sentence shown when unusable

    // The topic filed under a help context number (0 the contents); empty when none is.
    QUrl topicUrl(int context) const;
    QUrl topicUrlForId(const QString& id) const;

    // What the seam asks for: each shows and raises the window.
    void showContext(int context);   // an unknown number shows the contents
    void showSearch();               // the search page, the query emptied, focus in it
    void showHelpOnHelp();

    void showTopic(const QUrl& url);
    QUrl currentTopic() const;
    QString currentTitle() const;
    QHelpEngine* engine() const { return m_engine; }
    THelpBrowser* browser() const { return m_browser; }
    QTabWidget* navigation() const { return m_tabs; }

    // The window behind the help seam, made at the first request and kept for the run.
    static void installAsHelpHandler();
    static THelpWindow* shared();   // nullptr until the first request

private:
    void buildWindow();
    void buildNavigation();
    void setProblem(const QString& sentence);
    void bringToFront();
    void syncContents(const QUrl& url);

    QHelpEngine* m_engine = nullptr;
    QString m_problem;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_problemLabel = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_indexFilter = nullptr;
    THelpBrowser* m_browser = nullptr;
    bool m_placed = false;
};

} // namespace quorvane
