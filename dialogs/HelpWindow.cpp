/*
 * Shows the help: contents, index and search beside a page area, all fed by Qt's help engine. The
 * constructor opens the collection and ends with either the start topic or a sentence saying why
 * there is none. Requests arrive through the handler set by installAsHelpHandler, which makes one
 * shared window on first use and picks the method for the request. Topics are found by identifier
 * and go through showTopic to the browser, whose sourceChanged signal then updates the window
 * title and the contents tree.
 */
#include "HelpWindow.h"

#include "HelpBrowser.h"
#include "HelpCollection.h"
#include "HelpSeam.h"
#include "HelpTopicTitles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWindow>

namespace quorvane {

namespace {
// The QPointer becomes null when the window is destroyed, so a later request makes a new window
// instead of using a dead one.
QPointer<THelpWindow>& sharedWindow()
{
    static QPointer<THelpWindow> window;
    return window;
}
} // namespace

// The engine and the widgets are made on every path, because the other methods use them without a
// test. buildWindow has to run before setProblem, which writes into the label and the stack.
THelpWindow::THelpWindow(const QString& collectionFile, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Quorvane Help"));
    // Closing the archive window ends the program even while the help is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(920, 660);

    if (collectionFile.isEmpty() || !QFileInfo(collectionFile).isFile()) {
        // QHelpEngine would create an empty collection at a path that does not exist.
        m_engine = new QHelpEngine(QString(), this);
        buildWindow();
        setProblem(tr("Quorvane Help cannot be shown because its help file, %1, is not installed.")
                       .arg(platform::HelpCollection::fileName()));
        return;
    }

    m_engine = new QHelpEngine(collectionFile, this);
    m_engine->searchEngine();   // made before the set-up, which starts its indexing
    const bool ready = m_engine->setupData();
    buildWindow();
    // Context 0, the start topic, also serves as the test of the collection: a file that opens but
    // lacks this topic is reported as unreadable.
    if (!ready || topicUrl(0).isEmpty()) {
        setProblem(tr("Quorvane Help cannot be shown because its help file, %1, cannot be read.")
                       .arg(QDir::toNativeSeparators(collectionFile)));
        return;
    }
    // The pages' shared style sheet, given to the page area once: a linked style sheet is
    // asked for before the page's own address is known, so it would not be found.
    m_browser->document()->setDefaultStyleSheet(
        QString::fromUtf8(m_engine->fileData(topicUrl(0).resolved(QUrl(QStringLiteral("../style.css"))))));
    // Follows the style sheet, because a default style sheet does not affect a page already
    // loaded.
    showTopic(topicUrl(0));
}

THelpWindow::~THelpWindow() = default;

// Forms the identifier under which a topic is looked up in the collection: 1010 becomes
// "context-1010".
QString THelpWindow::contextId(int context)
{
    return QStringLiteral("context-%1").arg(context);
}

QUrl THelpWindow::topicUrlForId(const QString& id) const
{
    // Both hold for a window made without a collection, where there is nothing to ask. While the
    // constructor tests topic 0 the problem is still empty, so that lookup does run.
    if (!m_problem.isEmpty() && m_engine->collectionFile().isEmpty())
        return {};
    const QList<QHelpLink> links = m_engine->documentsForIdentifier(id);
    return links.isEmpty() ? QUrl() : links.constFirst().url;
}

QUrl THelpWindow::topicUrl(int context) const
{
    return topicUrlForId(contextId(context));
}

// Runs after m_engine is set. The stack shows the page added first, the splitter, so a usable
// window needs no further switch.
void THelpWindow::buildWindow()
{
    m_browser = new THelpBrowser(m_engine, this);
    m_problemLabel = new QLabel(this);
    m_problemLabel->setObjectName(QStringLiteral("HelpProblem"));
    m_problemLabel->setTextFormat(Qt::PlainText);   // the sentence names a file
    m_problemLabel->setWordWrap(true);
    m_problemLabel->setAlignment(Qt::AlignCenter);
    m_problemLabel->setMargin(24);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    // Sets m_tabs, which the splitter takes on the next line.
    buildNavigation();
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    // Extra width goes to the page area. The starting sizes, 270 and 650, add up to the window's
    // initial width of 920.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({270, 650});

    m_stack = new QStackedWidget(this);
    m_stack->addWidget(splitter);
    m_stack->addWidget(m_problemLabel);
    setCentralWidget(m_stack);

    auto* bar = addToolBar(tr("Navigation"));
    bar->setObjectName(QStringLiteral("HelpToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Takes the toolbar out of the main window's context menu, where the user could otherwise hide
    // it.
    bar->toggleViewAction()->setVisible(false);
    auto* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), tr("&Back"));
    back->setObjectName(QStringLiteral("HelpBack"));
    back->setShortcut(QKeySequence::Back);
    back->setEnabled(false);
    connect(back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    auto* forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), tr("&Forward"));
    forward->setObjectName(QStringLiteral("HelpForward"));
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    connect(forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    auto* home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), tr("&Contents"));
    home->setObjectName(QStringLiteral("HelpHome"));
    connect(home, &QAction::triggered, this, [this] { showContext(0); });
    auto* search = bar->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), tr("&Search"));
    search->setObjectName(QStringLiteral("HelpSearch"));
    search->setShortcut(QKeySequence::Find);
    connect(search, &QAction::triggered, this, &THelpWindow::showSearch);
    auto* close = new QAction(tr("Close"), this);
    close->setShortcut(QKeySequence::Close);
    connect(close, &QAction::triggered, this, &QWidget::close);
    // Close has no button; adding the action to the window is what makes its shortcut work.
    addAction(close);

    // Links, history steps and showTopic all end in this signal, so the title and the tree follow
    // the page however it was reached.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        setWindowTitle(m_browser->documentTitle().isEmpty()
                           ? tr("Quorvane Help")
                           : tr("%1 - Quorvane Help").arg(helpTopicTitle(m_browser->documentTitle())));
        syncContents(url);
    });
}

// The engine hands out the same contents, index and search widgets at each call, which is why
// syncContents and showSearch can fetch them again instead of keeping pointers.
void THelpWindow::buildNavigation()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("HelpNavigation"));
    m_tabs->setDocumentMode(true);

    QHelpContentWidget* contents = m_engine->contentWidget();
    contents->setObjectName(QStringLiteral("HelpContents"));
    contents->setHeaderHidden(true);
    contents->setItemDelegate(new THelpTitleDelegate(contents));
    connect(contents, &QHelpContentWidget::linkActivated, this, &THelpWindow::showTopic);
    // The tree is filled in the background and may be ready only after the first page is shown, so
    // the current page is selected again here.
    connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, this,
            [this] {
                m_engine->contentWidget()->expandToDepth(0);
                syncContents(m_browser->source());
            });
    m_tabs->addTab(contents, tr("Co&ntents"));

    auto* indexPage = new QWidget(this);
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(4, 6, 4, 4);
    auto* lookFor = new QLabel(tr("&Type the first letters of a word:"), indexPage);
    m_indexFilter = new QLineEdit(indexPage);
    m_indexFilter->setObjectName(QStringLiteral("HelpIndexFilter"));
    m_indexFilter->setClearButtonEnabled(true);
    lookFor->setBuddy(m_indexFilter);
    QHelpIndexWidget* index = m_engine->indexWidget();
    index->setObjectName(QStringLiteral("HelpIndex"));
    connect(m_indexFilter, &QLineEdit::textChanged, index, [index](const QString& text) { index->filterIndices(text); });
    connect(m_indexFilter, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& link, const QString&) { showTopic(link.url); });
    // Each keyword of Quorvane's index names one topic; were there several, the first
    // is the main one.
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& links, const QString&) {
                if (!links.isEmpty())
                    showTopic(links.constFirst().url);
            });
    indexLayout->addWidget(lookFor);
    indexLayout->addWidget(m_indexFilter);
    indexLayout->addWidget(index, 1);
    m_tabs->addTab(indexPage, tr("&Index"));

    auto* searchPage = new QWidget(this);
    searchPage->setObjectName(QStringLiteral("HelpSearchPage"));
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(4, 6, 4, 4);
    QHelpSearchEngine* search = m_engine->searchEngine();
    QHelpSearchQueryWidget* query = search->queryWidget();
    query->setObjectName(QStringLiteral("HelpSearchQuery"));
    query->setCompactMode(true);
    QHelpSearchResultWidget* results = search->resultWidget();
    results->setObjectName(QStringLiteral("HelpSearchResults"));
    // The query widget only reports that a search is wanted; this connection is what runs it.
    connect(query, &QHelpSearchQueryWidget::search, search, [search, query] { search->search(query->searchInput()); });
    connect(results, &QHelpSearchResultWidget::requestShowLink, this, &THelpWindow::showTopic);
    searchLayout->addWidget(query);
    searchLayout->addWidget(results, 1);
    m_tabs->addTab(searchPage, tr("&Search"));
}

void THelpWindow::setProblem(const QString& sentence)
{
    m_problem = sentence;
    m_problemLabel->setText(sentence);
    m_stack->setCurrentWidget(m_problemLabel);
    setWindowTitle(tr("Quorvane Help"));
}

// An unusable window or an empty address leaves the current page as it is, so callers may pass on
// a lookup that found nothing.
void THelpWindow::showTopic(const QUrl& url)
{
    if (!isUsable() || url.isEmpty())
        return;
    m_browser->setSource(url);
}

QUrl THelpWindow::currentTopic() const
{
    return m_browser->source();
}

QString THelpWindow::currentTitle() const
{
    return m_browser->documentTitle();
}

// A page missing from the tree, or a tree not filled yet, leaves the selection alone. Setting the
// current index does not activate the item, so this does not lead back to showTopic.
void THelpWindow::syncContents(const QUrl& url)
{
    QHelpContentWidget* contents = m_engine->contentWidget();
    const QModelIndex at = contents->indexOf(url);
    if (at.isValid())
        contents->setCurrentIndex(at);
}

// A number without a topic falls back to the start topic. When the help is unusable the window
// still comes to the front, so that the user can read the problem sentence.
void THelpWindow::showContext(int context)
{
    const QUrl url = topicUrl(context);
    showTopic(url.isEmpty() ? topicUrl(0) : url);
    if (isUsable() && m_tabs->currentIndex() != 0)
        m_tabs->setCurrentIndex(0);
    bringToFront();
    m_browser->setFocus();
}

void THelpWindow::showSearch()
{
    bringToFront();
    if (!isUsable())
        return;
    QHelpSearchQueryWidget* query = m_engine->searchEngine()->queryWidget();
    query->setSearchInput(QString());
    // The layout made the search page the query widget's parent, so that parent is the tab to
    // select. Putting another container between the two would break this.
    m_tabs->setCurrentWidget(query->parentWidget());
    query->setFocus();
}

// Works as showContext does, but looks the topic up by a named identifier instead of a number.
void THelpWindow::showHelpOnHelp()
{
    const QUrl url = topicUrlForId(helpOnHelpId());
    showTopic(url.isEmpty() ? topicUrl(0) : url);
    if (isUsable() && m_tabs->currentIndex() != 0)
        m_tabs->setCurrentIndex(0);
    bringToFront();
    m_browser->setFocus();
}

void THelpWindow::bringToFront()
{
    // A dialog that asks for help is modal: the help window must not be blocked by it,
    // and it is not when it belongs to that dialog's window.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this) {
        // Forces the native window to exist; before the first show, windowHandle() would otherwise
        // be null.
        winId();
        QWindow* owner = modal->window()->windowHandle();
        if (windowHandle()->transientParent() != owner) {
            // Hiding is needed only when the owner changes while the window is up; the show() at
            // the end brings it back.
            const bool wasVisible = isVisible();
            if (wasVisible)
                hide();   // the blocked state is decided when a window is shown
            windowHandle()->setTransientParent(owner);
        }
    }
    if (isMinimized())
        showNormal();
    // Done once, so later requests keep the place and size the user has given the window.
    if (!m_placed) {
        // The first time, in the middle of the screen of the window that asked.
        QWidget* asking = QApplication::activeWindow();
        const QScreen* screen = asking ? asking->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            // Keeps the window within nine tenths of the free area: with 1000 by 700 available,
            // 920 by 660 becomes 900 by 630. The move comes second because rect() must already
            // have the new size.
            resize(size().boundedTo(area.size() * 9 / 10));
            move(area.center() - rect().center());
        }
        m_placed = true;
    }
    show();
    raise();
    activateWindow();
}

// Null until the first help request has made the window, and again once it is deleted.
THelpWindow* THelpWindow::shared()
{
    return sharedWindow();
}

// Makes the window at the first request and not before. Closing it only hides it, so the next
// request finds the same window with its page history.
void THelpWindow::installAsHelpHandler()
{
    platform::HelpSeam::setHandler([](platform::HelpRequest request, int context) {
        if (!sharedWindow()) {
            sharedWindow() = new THelpWindow(platform::HelpCollection::locate());
            // Deletes the window while the application object still exists, which widgets require.
            // Deleting through a pointer that is already null does nothing.
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete sharedWindow(); });
        }
        THelpWindow* window = sharedWindow();
        switch (request) {
        case platform::HelpRequest::Context: window->showContext(context); break;
        case platform::HelpRequest::Search: window->showSearch(); break;
        case platform::HelpRequest::HelpOnHelp: window->showHelpOnHelp(); break;
        }
    });
}

} // namespace quorvane
