#include "OperationProgress.h"

#include "StatusBar.h"

#include <QCoreApplication>
#include <QLocale>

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

// Repainting the panel for every one of 100,000 small entries would cost more than the
// entries: the count is shown ten times a second.
constexpr qint64 kShowEveryMs = 100;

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
    QString text = m_total >= 0 ? ofText(locale.toString(qlonglong(m_done)), files(m_total)) : files(m_done);
    if (m_totalBytes > 0)
        text += QStringLiteral(", ") + ofText(bytesText(m_doneBytes), bytesText(m_totalBytes));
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
        widest = ofText(locale.toString(qlonglong(m_total)), files(m_total));
        if (m_totalBytes > 0)
            widest += QStringLiteral(", ") + ofText(bytesText(m_totalBytes), bytesText(m_totalBytes));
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
