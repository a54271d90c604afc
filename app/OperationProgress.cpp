#include "OperationProgress.h"

#include "StatusBar.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProgressBar>

#include <algorithm>
#include <climits>

namespace quorvane {

namespace {

QString bytesText(int64_t bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// "12 of 100 files", "1.2 MB of 3.4 MB".
QString ofText(const QString& done, const QString& total)
{
    return QCoreApplication::translate("TOperationProgress", "%1 of %2").arg(done, total);
}

} // namespace

QString TOperationProgress::files(int64_t count)
{
    // English picks its form here; each translation has its own plural forms for both.
    const int n = int(std::clamp<int64_t>(count, INT_MIN, INT_MAX));
    return count == 1 ? QCoreApplication::translate("TOperationProgress", "%Ln file", nullptr, n)
                      : QCoreApplication::translate("TOperationProgress", "%Ln files", nullptr, n);
}

void TOperationProgress::begin(int64_t totalEntries, int64_t totalBytes)
{
    m_running = true;
    m_total = totalEntries;
    m_totalBytes = totalBytes;
    m_done = 0;
    m_doneBytes = 0;
    showCount();
}

void TOperationProgress::step(int64_t bytes)
{
    if (!m_running)
        return;
    ++m_done;
    m_doneBytes += bytes;
}

void TOperationProgress::fileStarted(int kind, const std::string& name)
{
    m_textPending = true;
    m_pendingKind = kind;
    m_pendingName.assign(name);   // keeps its buffer: no allocation for most names
    m_pendingPercent = 0;
}

void TOperationProgress::filePercent(int percent)
{
    m_pendingPercent = percent;
}

void TOperationProgress::paint()
{
    if (m_textPending) {
        m_textPending = false;
        if (m_fileText)
            m_bar->setPanelText(m_fileText(m_pendingKind, m_pendingName));
    }
    if (m_pendingPercent >= 0) {
        if (m_fileBar)
            m_fileBar->setValue(m_pendingPercent);
        m_pendingPercent = -1;
    }
    if (m_running && (m_done != m_shownDone || m_doneBytes != m_shownBytes))
        showCount();
}

QString TOperationProgress::countText() const
{
    const QLocale locale;
    QString text = m_total >= 0 ? ofText(locale.toString(qlonglong(m_done)), files(m_total)) : files(m_done);
    if (m_totalBytes > 0)
        text += QStringLiteral(", ") + ofText(bytesText(m_doneBytes), bytesText(m_totalBytes));
    else if (m_doneBytes > 0)
        text += QStringLiteral(", ") + bytesText(m_doneBytes);
    return text;
}

void TOperationProgress::showCount()
{
    m_shownDone = m_done;
    m_shownBytes = m_doneBytes;
    // Sized for the end of the operation, so that the panel does not grow as it counts.
    QString widest;
    if (m_total >= 0) {
        const QLocale locale;
        widest = ofText(locale.toString(qlonglong(m_total)), files(m_total));
        if (m_totalBytes > 0)
            widest += QStringLiteral(", ") + ofText(bytesText(m_totalBytes), bytesText(m_totalBytes));
    }
    m_bar->setOverallText(countText(), widest);
}

void TOperationProgress::finish(const QString& doneText)
{
    m_running = false;
    paint();   // the last file's text and percentage; the count gives way to doneText
    m_bar->setOverallText(doneText);
}

void TOperationProgress::clear()
{
    m_running = false;
    m_bar->setOverallText({});
}

} // namespace quorvane
