#include "OperationProgress.h"

#include "StatusBar.h"

#include <QLocale>

namespace quorvane {

namespace {

QString bytesText(int64_t bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// Repainting the panel for every one of 100,000 small entries would cost more than the
// entries: the count is shown ten times a second.
constexpr qint64 kShowEveryMs = 100;

} // namespace

QString TOperationProgress::files(int64_t count)
{
    return QLocale().toString(qlonglong(count)) + (count == 1 ? QStringLiteral(" file") : QStringLiteral(" files"));
}

void TOperationProgress::begin(int64_t totalEntries, int64_t totalBytes)
{
    m_running = true;
    m_total = totalEntries;
    m_totalBytes = totalBytes;
    m_done = 0;
    m_doneBytes = 0;
    m_lastShown.invalidate();
    show(true);
}

void TOperationProgress::step(int64_t bytes)
{
    if (!m_running)
        return;
    ++m_done;
    m_doneBytes += bytes;
    show(false);
}

QString TOperationProgress::countText() const
{
    const QLocale locale;
    QString text = m_total >= 0 ? locale.toString(qlonglong(m_done)) + QStringLiteral(" of ") + files(m_total)
                                : files(m_done);
    if (m_totalBytes > 0)
        text += QStringLiteral(", ") + bytesText(m_doneBytes) + QStringLiteral(" of ") + bytesText(m_totalBytes);
    else if (m_doneBytes > 0)
        text += QStringLiteral(", ") + bytesText(m_doneBytes);
    return text;
}

void TOperationProgress::show(bool now)
{
    if (!now && m_lastShown.isValid() && m_lastShown.elapsed() < kShowEveryMs)
        return;
    m_lastShown.start();
    // Sized for the end of the operation, so that the panel does not grow as it counts.
    QString widest;
    if (m_total >= 0) {
        const QLocale locale;
        widest = locale.toString(qlonglong(m_total)) + QStringLiteral(" of ") + files(m_total);
        if (m_totalBytes > 0)
            widest += QStringLiteral(", ") + bytesText(m_totalBytes) + QStringLiteral(" of ") + bytesText(m_totalBytes);
    }
    m_bar->setOverallText(countText(), widest);
}

void TOperationProgress::finish(const QString& doneText)
{
    m_running = false;
    m_bar->setOverallText(doneText);
}

void TOperationProgress::clear()
{
    m_running = false;
    m_bar->setOverallText({});
}

} // namespace quorvane
