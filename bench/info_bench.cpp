// Times the archive information dialog after the listing: making the dialog (the
// archive's size, date and comment, the listing's totals), and the whole "Archive
// Information" command around it with the dialog closed at once. For comparison it also
// times adding up the totals with one engine call per entry, which the listing spares.
//
//   info_bench [COUNT...]      (default 1000000)
// Archives are shared with listing_bench, in $TMPDIR/quorvane-bench/.

#include "BenchArchive.h"
#include "EntryListModel.h"
#include "FrmArchiveInfo.h"
#include "MainFormFm.h"
#include "Prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Median of `rounds` runs, in milliseconds.
double medianMs(int rounds, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");   // as the program does
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString config = QDir::temp().filePath(QStringLiteral("quorvane-bench/config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    QApplication app(argc, argv);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << std::atoi(argv[i]);
    if (counts.isEmpty())
        counts = {1000000};
    // The command's dialog goes to the seam's script, which closes it at once.
    quorvane::platform::Prompts::setScript([](const quorvane::platform::PromptRequest&) {
        return quorvane::platform::PromptReply{};
    });

    constexpr int rounds = 5;
    for (int count : counts) {
        const QString archive = quorvane::bench::archiveFor(count);
        quorvane::TMainFormFm w;
        w.OpenZipFile(archive);
        const quorvane::TListedTotals listed{w.ListModel->rowCount(), w.TotalSize, w.TotalPacked};
        const double dialogMs = medianMs(rounds, [&] { quorvane::TFrmArchiveInfo dialog(w.MainXz, listed, false, &w); });
        const double commandMs = medianMs(rounds, [&] { w.ArchiveInformation1Click(); });
        const double perEntryMs = medianMs(1, [&] {
            quorvane::engine::TZipFileStats stats;
            int64_t size = 0;
            for (int i = 0; i < listed.EntryCount; ++i)
                if (w.MainXz.GetEntryStats(i, stats))
                    size += stats.UncompressedSize;
            if (size != listed.SizeTotal)
                std::fprintf(stderr, "the per-entry sum differs from the listing's\n");
        });
        std::printf("%9d entries: dialog made in %7.1f ms, whole command %7.1f ms (medians of %d); "
                    "one engine call per entry would add %7.1f ms\n",
                    listed.EntryCount, dialogMs, commandMs, rounds, perEntryMs);
    }
    return 0;
}
