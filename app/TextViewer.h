#pragma once
// The program's own plain-text window: a read-only view of a file, used when no
// program of the desktop opens a viewed entry. It needs nothing outside the program,
// so viewing always shows something. A file that is not text is shown as a hex dump.
// Esc and Ctrl+W close it.

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace quorvane {

class TTextViewer : public QWidget {
    Q_OBJECT
public:
    // Largest part of a file that is shown; the rest is left out with a note.
    static constexpr qint64 MaxShownBytes = 16 * 1024 * 1024;
    // Largest part of a file that is not text shown as a hex dump.
    static constexpr qint64 MaxDumpedBytes = 1024 * 1024;

    // Opens a new viewer window on path (deleted when it closes) and returns it.
    static TTextViewer* showFile(QWidget* parent, const QString& path);

    explicit TTextViewer(QWidget* parent = nullptr);
    // Loads path; false when it cannot be read (the window then says so).
    bool load(const QString& path);
    QString text() const;
    // The one-line note above the text ("not a text file"); empty for a text file.
    QString note() const;
    const QString& path() const { return m_path; }

private:
    QPlainTextEdit* m_edit;
    QLabel* m_note;
    QString m_path;
};

} // namespace quorvane
