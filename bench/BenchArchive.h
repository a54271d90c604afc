/*
 * Builds a benchmark's ZIP archive through a python3 child process on the first request for an
 * entry count and hands back the finished file on later ones. The generator's seed is fixed, so
 * one count gives the same names and times wherever it is built by the same Python.
 */
#pragma once
// The benchmarks' archives: `count` stored entries with random names and times, made
// once with Python's zipfile and kept in $TMPDIR/quorvane-bench/.

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace quorvane::bench {

inline QString archiveFor(int count)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("quorvane-bench"));
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/entries-%1.zip").arg(count);
    if (QFile::exists(path))
        return path;
    std::fprintf(stderr, "making %s...\n", qPrintable(path));
    const std::string script =
        "import zipfile,sys,random,warnings\n"
        "warnings.simplefilter('ignore')  # repeated random names are fine here\n"
        "r=random.Random(1)\n"
        "with zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_STORED) as z:\n"
        "  for i in range(int(sys.argv[2])):\n"
        "    d=(1980+r.randrange(40),1+r.randrange(12),1+r.randrange(28),r.randrange(24),r.randrange(60),r.randrange(30)*2)\n"
        "    z.writestr(zipfile.ZipInfo('folder%03d/File %07d.txt'%(r.randrange(1000),r.randrange(10**7)),d),'x'*r.randrange(64))\n";
    // Python writes under this name and the rename below publishes it, so an interrupted run
    // leaves no half-made archive for the exists check to accept. A failure ends the whole
    // benchmark with status 1.
    const std::string tmp = path.toStdString() + ".part";
    const std::string maker = folder.toStdString() + "/make.py";
    std::ofstream(maker) << script;
    const std::string command = "python3 '" + maker + "' '" + tmp + "' " + std::to_string(count);
    if (std::system(command.c_str()) != 0 || std::rename(tmp.c_str(), path.toStdString().c_str()) != 0) {
        std::fprintf(stderr, "could not make the archive\n");
        std::exit(1);
    }
    return path;
}

} // namespace quorvane::bench
