#pragma once
// How far a whole operation has come, beside the progress bar's per-file percentage:
// the status bar's overall panel counts the entries done (of all, when the command
// knows how many it asked for) and their bytes while the operation runs, and says what
// was done once it has ended ("Extracted 120,000 files to /home/user/out."), until the
// next operation or another archive.

#include <QElapsedTimer>
#include <QString>

#include <cstdint>

namespace quorvane {

class TStatusBar;

class TOperationProgress {
public:
    explicit TOperationProgress(TStatusBar* bar) : m_bar(bar) {}

    // A command starts its operation. totalEntries and totalBytes: what it asked for,
    // or -1 when it does not know.
    void begin(int64_t totalEntries = -1, int64_t totalBytes = -1);
    // The engine has started on one more entry (its per-file event) of `bytes` bytes
    // (0 when the event does not tell).
    void step(int64_t bytes);
    // The operation has ended: the panel says what was done (empty: nothing to say).
    void finish(const QString& doneText);
    // Another archive is opened, or the archive closed: the panel empties.
    void clear();

    bool running() const { return m_running; }
    int64_t entriesDone() const { return m_done; }
    int64_t bytesDone() const { return m_doneBytes; }
    // The running count as the panel shows it.
    QString countText() const;

    // "1 file", "1,234 files".
    static QString files(int64_t count);

private:
    void show(bool now);

    TStatusBar* m_bar;
    bool m_running = false;
    int64_t m_total = -1;
    int64_t m_totalBytes = -1;
    int64_t m_done = 0;
    int64_t m_doneBytes = 0;
    QElapsedTimer m_lastShown;
};

} // namespace quorvane
