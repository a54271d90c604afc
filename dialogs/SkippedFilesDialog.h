#pragma once
// The warnings of an operation that the user chose not to see one by one ("Do the same
// for the remaining files" on a skipping warning), listed together when it ends: one
// line per file with its reason, in a read-only text that scrolls and can be copied.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;

namespace quorvane {

class TSkippedFilesDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSkippedFilesDialog(const QStringList& warnings, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QPlainTextEdit* MemoWarnings = nullptr;
};

} // namespace quorvane
