// Times the archive information dialog after the listing: making the dialog (which sums
// every entry's statistics and reads the archive's size, date and comment), and the
// whole "Archive Information" command around it with the dialog closed at once.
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
#include <vector>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString config = QDir::temp().filePath(QStringLiteral("quorvane-bench/config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    QApplication app(argc, argv);
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << std::atoi(argv[i]);
    if (counts.isEmpty())
        counts = {1000000};
    // The dialog is made and shown by the seam's script, which closes it at once.
    quorvane::platform::Prompts::setScript([](const quorvane::platform::PromptRequest&) {
        return quorvane::platform::PromptReply{};
    });

    constexpr int rounds = 5;
    for (int count : counts) {
        const QString archive = quorvane::bench::archiveFor(count);
        quorvane::TMainFormFm w;
        w.OpenZipFile(archive);
        const int rows = w.ListModel->rowCount();
        std::vector<double> dialogMs, commandMs;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer t;
            t.start();
            {
                quorvane::TFrmArchiveInfo dialog(w.MainXz, rows, false, &w);
                dialogMs.push_back(double(t.nsecsElapsed()) / 1e6);
            }
            t.restart();
            w.ArchiveInformation1Click();
            commandMs.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::sort(dialogMs.begin(), dialogMs.end());
        std::sort(commandMs.begin(), commandMs.end());
        std::printf("%9d entries: information gathered in %7.1f ms (median of %d; best %.1f), "
                    "whole command %7.1f ms\n",
                    rows, dialogMs[rounds / 2], rounds, dialogMs.front(), commandMs[rounds / 2]);
    }
    return 0;
}
