// Times the main window from OpenZipFile to a listed, sorted and painted list for
// archives of 10,000, 100,000 and 1,000,000 entries, then re-sorting by each column,
// and the memory the list takes per entry, and the quick filter typed a key at a time.
//
//   listing_bench [COUNT...]      (default 10000 100000 1000000)
// Archives are made once with Python's zipfile in $TMPDIR/quorvane-bench/.

#include "BenchArchive.h"
#include "EntryListModel.h"
#include "MainFormFm.h"
#include "QuickFilter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

// Bytes in use on the heap: what the list (and anything the engine keeps) holds once
// the listing is done. Large blocks such as the list's vectors are mapped on their own
// and count as well.
long heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return long(m.uordblks + m.hblkhd);
}

void paint(quorvane::TMainFormFm& w)
{
    w.ListView->viewport()->repaint();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");   // as the program does
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Keep the window's settings and placement away from the user's own.
    const QString config = QDir::temp().filePath(QStringLiteral("quorvane-bench/config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    QApplication app(argc, argv);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << std::atoi(argv[i]);
    if (counts.isEmpty())
        counts = {10000, 100000, 1000000};

    const char* const columns[] = {"Name", "Date", "Time", "Size", "Packed", "Ratio", "Path"};
    for (int count : counts) {
        const QString archive = quorvane::bench::archiveFor(count);
        quorvane::TMainFormFm w;
        w.resize(800, 600);
        w.show();
        paint(w);
        const long before = heapBytes();
        QElapsedTimer t;
        t.start();
        w.OpenZipFile(archive);
        paint(w);
        const double openMs = double(t.nsecsElapsed()) / 1e6;
        const long after = heapBytes();
        std::printf("%9d entries: opened, listed, sorted and painted in %8.1f ms; %5.0f bytes per entry\n",
                    w.ListModel->rowCount(), openMs, double(after - before) / count);
        for (int c = 0; c < quorvane::lcColumnCount; ++c) {
            t.restart();
            w.ListViewColumnClick(c);
            paint(w);
            std::printf("%9d entries: re-sorted by %-6s in %8.1f ms\n", count, columns[c],
                        double(t.nsecsElapsed()) / 1e6);
        }
        // The quick filter, typed a key at a time: each keystroke filters and paints.
        w.QuickFilter->showFilter();
        double worst = 0, total = 0, filtering = 0;
        const QString typed = QStringLiteral("file 12");
        for (int n = 1; n <= typed.size(); ++n) {
            t.restart();
            w.QuickFilter->EdFilter->setText(typed.left(n));
            filtering += double(t.nsecsElapsed()) / 1e6;
            paint(w);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            worst = std::max(worst, ms);
            total += ms;
        }
        const int left = w.ListModel->rowCount();
        t.restart();
        w.QuickFilter->EdFilter->setText(QStringLiteral("xt"));   // not a narrowing: every row again
        paint(w);
        const double fresh = double(t.nsecsElapsed()) / 1e6;
        std::printf("%9d entries: quick filter per keystroke %8.1f ms on average (%.1f ms filtering, the rest "
                    "painting), %8.1f ms at worst, %d rows left; a new text over all rows %8.1f ms\n",
                    count, total / typed.size(), filtering / typed.size(), worst, left, fresh);
        w.QuickFilter->clearAndHide();
    }
    return 0;
}
