/*
 * Shows a file read-only in a window of its own, as text or as a hex dump. showFile creates the
 * window, loads the file, places the window and then shows it. load reads a limited part of the
 * file, lets LooksLikeText judge its beginning, and fills the edit field and the note above it
 * accordingly.
 */
#include "TextViewer.h"

#include "ScreenFit.h"
#include "TextProbe.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace quorvane {

TTextViewer* TTextViewer::showFile(QWidget* parent, const QString& path)
{
    auto* viewer = new TTextViewer(parent);
    // The window deletes itself when closed, so the caller must not delete it or use the returned
    // pointer after that.
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    // The result is not needed here: if the file cannot be opened, the window shows the message in
    // place of the text.
    viewer->load(path);
    // Over the window it came from and whole on its screen, whatever the window manager
    // would choose.
    CentreOver(viewer, parent ? parent->window() : nullptr);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

// Qt::Window makes this a separate window even with a parent, which still owns it and deletes it
// with itself.
TTextViewer::TTextViewer(QWidget* parent)
    : QWidget(parent, Qt::Window), m_edit(new QPlainTextEdit(this)), m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("TextViewer"));
    m_edit->setObjectName(QStringLiteral("TextViewerText"));
    m_edit->setReadOnly(true);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_note->setObjectName(QStringLiteral("TextViewerNote"));
    m_note->setContentsMargins(6, 3, 6, 3);
    m_note->hide();
    layout->addWidget(m_note);
    layout->addWidget(m_edit);
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    // About 80 columns by 30 lines of the fixed font.
    const QFontMetrics fixed(m_edit->font());
    // A digit 8 pixels wide gives 672 pixels; one 7 wide gives 588, so the minimum of 640 applies.
    resize(qMax(640, fixed.horizontalAdvance(QLatin1Char('0')) * 84), qMax(480, fixed.height() * 30));
}

bool TTextViewer::load(const QString& path)
{
    m_path = path;
    setWindowTitle(QFileInfo(path).fileName());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_edit->setPlainText(tr("The file %1 cannot be read.").arg(path));
        return false;
    }
    const QByteArray bytes = file.read(MaxShownBytes);
    // The probe's input is cut either by left() or because the read stopped before the file's end;
    // in both cases a split last character must not turn text into a dump.
    if (!LooksLikeText(bytes.left(kTextProbeBytes), bytes.size() > kTextProbeBytes || !file.atEnd())) {
        const qint64 size = file.size();
        m_note->setText(size > MaxDumpedBytes ? tr("Not a text file: shown as a hex dump of its first %1 MB.")
                                                    .arg(MaxDumpedBytes / (1024 * 1024))
                                              : tr("Not a text file: shown as a hex dump."));
        m_note->show();
        m_edit->setPlainText(HexDump(bytes.left(MaxDumpedBytes)));
        return true;
    }
    // A note from an earlier load must not stay above a text file.
    m_note->clear();
    m_note->hide();
    // Invalid UTF-8 becomes replacement characters; NUL bytes would cut the text short.
    QString text = QString::fromUtf8(bytes);
    // Both can still occur here, as only the first kTextProbeBytes were checked; the read limit
    // may also split the last character.
    text.replace(QChar(u'\0'), QChar(0xFFFD));
    if (!file.atEnd())
        text += tr("\n\n[Only the first %1 MB of the file are shown.]").arg(MaxShownBytes / (1024 * 1024));
    m_edit->setPlainText(text);
    return true;
}

// Empty unless the file is shown as a hex dump.
QString TTextViewer::note() const
{
    return m_note->text();
}

// What the window displays, including a closing remark on the size limit or the message for an
// unreadable file.
QString TTextViewer::text() const
{
    return m_edit->toPlainText();
}

} // namespace quorvane
