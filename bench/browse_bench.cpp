// Times the archive browser listing a folder of COUNT small archives (every third with a
// comment, every fiftieth damaged), from the choice of the folder to a painted list.
//
//   browse_bench [COUNT]      (default 10000)
// The folder is made once with Python's zipfile in $TMPDIR/quorvane-bench/browse-COUNT/.
// The first listing runs with the files possibly still cold in the page cache; the figure
// given is the median of five listings after it.

#include "BrowseRows.h"
#include "FrmBrowse.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

QString folderFor(int count)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("quorvane-bench/browse-%1").arg(count));
    if (QFile::exists(folder + QStringLiteral("/.done")))
        return folder;
    QDir().mkpath(folder);
    std::fprintf(stderr, "making %d archives in %s...\n", count, qPrintable(folder));
    const std::string script =
        "import zipfile,sys,os\n"
        "d=sys.argv[1]\n"
        "for i in range(int(sys.argv[2])):\n"
        "  p=os.path.join(d,'Archive %05d.%s'%(i,'ZIP' if i%2 else 'zip'))\n"
        "  if i%50==49:\n"
        "    open(p,'wb').write(b'damaged'*40); continue\n"
        "  with zipfile.ZipFile(p,'w',zipfile.ZIP_DEFLATED) as z:\n"
        "    if i%3==0: z.comment=('Comment of archive %d: '%i + 'text '*(i%40)).encode()\n"
        "    for j in range(1+i%8): z.writestr('dir/file%d.txt'%j,'content %d %d\\n'%(i,j)*(1+j*10))\n"
        "open(os.path.join(d,'.done'),'w').close()\n";
    const std::string maker = folder.toStdString() + "/../make-browse.py";
    std::ofstream(maker) << script;
    const std::string command = "python3 '" + maker + "' '" + folder.toStdString() + "' " + std::to_string(count);
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "could not make the archives\n");
        std::exit(1);
    }
    return folder;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const QString folder = folderFor(count);

    quorvane::TFrmBrowse browser({});
    browser.resize(800, 600);
    browser.show();
    std::vector<double> times;
    for (int round = 0; round < 6; ++round) {
        QElapsedTimer timer;
        timer.start();
        quorvane::TFrmBrowse::BrowseFolder = folder;
        browser.FillList();
        browser.FilesLb->viewport()->repaint();
        QApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e9);
        std::printf("round %d: %d rows in %.3f s\n", round, browser.Rows->rowCount(), times.back());
    }
    std::vector<double> warm(times.begin() + 1, times.end());
    std::sort(warm.begin(), warm.end());
    std::printf("browse %d archives: first %.3f s, median of the next five %.3f s\n", count, times.front(),
                warm[warm.size() / 2]);
    return 0;
}
