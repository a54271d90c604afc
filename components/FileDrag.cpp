/*
 * Turns drops on a widget into lists of local paths by filtering the widget's events. Drag moves
 * are accepted when at least one URL is a local file, and a drop then rebuilds the lists, skipping
 * the other URLs, before the callback runs. The widget is held through a guarded pointer, so the
 * filter stops touching it once it is destroyed.
 */
#include "FileDrag.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <algorithm>

namespace quorvane {

namespace {

bool hasLocalFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls())
        return false;
    const QList<QUrl> urls = mime->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

} // namespace

TFileDrag::TFileDrag(QObject* owner) : QObject(owner)
{
    if (auto* widget = qobject_cast<QWidget*>(owner)) {
        m_owner = widget;
        widget->installEventFilter(this);
    }
    // Switches off acceptDrops even if the widget had it on before.
    setEnableDrop(false);
}

TFileDrag::~TFileDrag()
{
    if (m_owner) {
        m_owner->removeEventFilter(this);
        setEnableDrop(false);
    }
}

void TFileDrag::setEnableDrop(bool enable)
{
    // Without a live widget, a request to enable is stored as false.
    m_enableDrop = enable && m_owner;
    if (m_owner)
        m_owner->setAcceptDrops(m_enableDrop);
}

void TFileDrag::splitName(const QString& path, QString& name, QString& extension)
{
    qsizetype nameStart = 0;
    qsizetype extensionStart = -1;
    // Walking backwards overwrites extensionStart at every dot, so the name's first dot wins, and
    // stopping at "/" leaves out dots in folders: "/a.b/x.tar.gz" gives "x.tar.gz" and "tar.gz".
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path[i] == u'.')
            extensionStart = i + 1;
        if (path[i] == u'/') {
            nameStart = i + 1;
            break;
        }
    }
    name = path.mid(nameStart);
    extension = extensionStart < 0 ? QString() : path.mid(extensionStart);
}

bool TFileDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_owner)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (hasLocalFile(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::DragLeave:
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QList<QUrl> urls = drop->mimeData() ? drop->mimeData()->urls() : QList<QUrl>();
        drop->acceptProposedAction();
        handleDrop(urls);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void TFileDrag::handleDrop(const QList<QUrl>& urls)
{
    m_nameWithPath.clear();
    m_nameOnly.clear();
    m_extension.clear();
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        QString path = url.toLocalFile();
        if (path.size() > 1 && path.endsWith(u'/'))   // a folder may come with a trailing "/"
            path.chop(1);
        QString name;
        QString extension;
        splitName(path, name, extension);
        m_nameWithPath.append(path);
        m_nameOnly.append(name);
        m_extension.append(extension);
    }
    // Counts the local files alone; a drop without any gives 0 and still calls OnDrop.
    m_fileCount = static_cast<int>(m_nameWithPath.size());
    if (OnDrop)
        OnDrop(this);
}

} // namespace quorvane
