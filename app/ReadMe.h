#pragma once
// The read-me for users: README.html, opened with the desktop's program for it; when it
// is missing or nothing opens it, README.TXT in the program's own text window (which
// says so when that file cannot be read either). Both are looked for among the
// program's data files.

#include <QString>

class QWidget;

namespace quorvane {

struct ReadMe {
    static QString documentName() { return QStringLiteral("README.html"); }
    static QString textName() { return QStringLiteral("README.TXT"); }

    // Shows the read-me; owner parents the text window.
    static void show(QWidget* owner);
};

} // namespace quorvane
