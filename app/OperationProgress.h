#pragma once
// What a running operation shows: the status text naming the file the engine is on, the
// progress bar's per-file percentage, and the status bar's overall panel, which counts
// the entries done (of all, when the command knows how many it asked for) and their
// bytes while the operation runs, and says what was done once it has ended ("Extracted
// 120,000 files to /home/user/out."), until the next operation or another archive.
//
// The engine's events arrive for every entry, 100,000 of them in a few seconds; the
// handlers hand their values here, which costs next to nothing. The widgets get them
// only when paint() is called: when the window handles its events (a few times a
// second), before it stops for the user, and when the operation ends.

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

class QProgressBar;

namespace quorvane {

class TStatusBar;

class TOperationProgress {
public:
    // The status text of a file: made from the kind of event and the file's name when
    // it is shown (see setFileText).
    using FileText = std::function<QString(int kind, const std::string& name)>;

    explicit TOperationProgress(TStatusBar* bar, QProgressBar* fileBar = nullptr) : m_bar(bar), m_fileBar(fileBar) {}

    void setFileText(FileText text) { m_fileText = std::move(text); }

    // A command starts its operation. totalEntries and totalBytes: what it asked for,
    // or -1 when it does not know. The panel shows the count at once.
    void begin(int64_t totalEntries = -1, int64_t totalBytes = -1);
    // The engine has started on one more entry (its per-file event) of `bytes` bytes
    // (0 when the event does not tell).
    void step(int64_t bytes);
    // The engine has started on the file `name`: the status text will name it (as the
    // FileText of `kind` words it) and the per-file bar go back to 0.
    void fileStarted(int kind, const std::string& name);
    // The per-file bar's new percentage.
    void filePercent(int percent);
    // Something else has written the status text since: a file named before it is not shown.
    void dropFileText() { m_textPending = false; }
    // Shows what has changed since the last call: the file's status text, the bar, the count.
    void paint();
    // The operation has ended: what is pending is shown, and the panel says what was done
    // (empty: nothing to say).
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
    void showCount();

    TStatusBar* m_bar;
    QProgressBar* m_fileBar;
    FileText m_fileText;
    bool m_running = false;
    int64_t m_total = -1;
    int64_t m_totalBytes = -1;
    int64_t m_done = 0;
    int64_t m_doneBytes = 0;
    int64_t m_shownDone = -1;        // the count the panel shows
    int64_t m_shownBytes = -1;
    bool m_textPending = false;
    int m_pendingKind = 0;
    std::string m_pendingName;
    int m_pendingPercent = -1;       // -1: the bar shows what it should
};

} // namespace quorvane
