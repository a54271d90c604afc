// The window against the command line: the main window's own commands (Extract, Add,
// Update, Test, Remove), driven offscreen (or on the X server of QT_QPA_PLATFORM=xcb)
// with every question answered through the prompt seam, and `quorvane-zip` doing the
// same work, interleaved round by round. Prints per row the median wall time, the median
// CPU time and the peak memory of each, and the window/command-line ratio; then, with
// --huge N, the window opening an archive of N entries (time and peak memory) and the
// command line's list, test and extract of it; with --peers, Ark and File Roller where
// they are installed.
//
//   window_bench --quorvane build/cli/quorvane-zip [--work DIR] [--rounds N] [--rows LIST]
//                [--scale F] [--huge N] [--peers]
//
// Corpora are made once in DIR (default $TMPDIR/quorvane-bench/window) and reused.

#include "EngineSettings.h"
#include "EntryListModel.h"
#include "MainFormFm.h"
#include "OperationProgress.h"
#include "OverwriteSetting.h"
#include "Prompts.h"

#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QLocale>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace quorvane;

namespace {

// One timed run of either tool. runCommand and timeWindow both fill it, so main can store the two
// side by side without knowing which tool ran.
struct Sample {
    double wall = 0;   // seconds
    double cpu = 0;    // user + system seconds
    // In kB for both tools: VmHWM of this process for the window, GNU time's %M for a command.
    long peakKb = 0;
    bool ok = true;
};

// Takes the usage of a finished child from wait4 as well as this process's own from getrusage.
// Seconds and microseconds are summed apart, so 1 s 600000 us user and 0 s 700000 us system give 1
// + 1.3 = 2.3.
double cpuSeconds(const struct rusage& r)
{
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// The steady clock does not jump when the system time is set, but its zero point is arbitrary: use
// differences of two calls, not a single value.
double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// This process's peak resident size since the last reset (Linux: clear_refs 5).
void resetPeak()
{
    // The peak drops to the memory resident at this moment, not to zero, so what the process
    // already holds still counts in the next reading.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Reads the kernel's high-water mark. The label is six characters long, and atol skips the blanks
// after it and stops before the unit. Gives 0 when the line cannot be found.
long peakKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// Runs a command line through /bin/sh in `cwd`, stdout and stderr to /dev/null (or to
// `out`); its wall time, CPU time and peak memory. The peak is GNU time's: a child forked
// from this process would count this process's memory as its own until it execs.
Sample runCommand(const std::string& command, const std::string& cwd = {}, const std::string& out = "/dev/null")
{
    // The process id in the name keeps two benchmarks running at once from reading each other's
    // peaks.
    static const std::string peakFile = fs::temp_directory_path() / ("window-bench-peak-" + std::to_string(getpid()));
    Sample s;
    // Taken before the fork, so the wall time also holds the start of the shell and of GNU time, a
    // small fixed cost on every command.
    const double start = now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(127);
        // Opened after the change of folder, so a relative `out` would land in `cwd`.
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = open("/dev/null", O_WRONLY);
        dup2(fd, 1);
        dup2(null, 2);
        // `exec` makes time replace the shell, so the process waited for is time itself. `command`
        // is pasted in as shell text, so callers must quote its words. time starts the program
        // directly, which is why a variable for it has to be set through `env` and not as a bare
        // NAME=value prefix.
        const std::string line = "exec /usr/bin/time -f %M -o " + peakFile + " " + command;
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        // Reached when the shell could not be started. _exit leaves without flushing the stdio
        // buffers copied from the parent, which would otherwise be written twice.
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    // The usage covers the child and the descendants it waited for, so the CPU time of the
    // measured program arrives through time.
    wait4(pid, &status, 0, &usage);
    s.wall = now() - start;
    s.cpu = cpuSeconds(usage);
    s.peakKb = 0;
    std::ifstream peak(peakFile);
    std::string last;
    for (std::string line; std::getline(peak, line);)
        last = line;   // "Command exited with non-zero status N" may come first
    // With no line read, `last` is empty and the peak becomes 0.
    s.peakKb = std::atol(last.c_str());
    // GNU time passes on the exit status of the program it ran, so a failing program shows here,
    // as does a failed chdir through its status 127.
    s.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return s;
}

// For making corpora, where going on with a missing file would be pointless: a command that fails
// ends the whole benchmark. Timed commands go through runCommand, which reports failure in the
// Sample instead.
void shell(const std::string& command)
{
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        std::exit(1);
    }
}

// Makes one shell word of any text. A single quote inside closes the quoting, adds an escaped
// quote and opens it again, so it's becomes 'it'\''s'.
std::string quote(const std::string& word)
{
    std::string q = "'";
    for (char c : word)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Times one command of the window: CPU of the whole process (the engine's worker threads
// included) and its peak memory while the command ran.
Sample timeWindow(const std::function<bool()>& command)
{
    // Events left over from preparing the window are handled first, so that their cost is not
    // charged to the command.
    QApplication::processEvents();
    resetPeak();
    // getrusage counts from the start of the process, so the command's share is the difference of
    // two readings. The peak cannot be subtracted like that, hence the reset before the run.
    struct rusage before {}, after {};
    getrusage(RUSAGE_SELF, &before);
    Sample s;
    const double start = now();
    // The command reports its own success. The clock is read right after it returns, so whatever
    // it checks at its end is timed as well and should stay cheap.
    s.ok = command();
    s.wall = now() - start;
    getrusage(RUSAGE_SELF, &after);
    s.cpu = cpuSeconds(after) - cpuSeconds(before);
    s.peakKb = peakKb();
    return s;
}

// Sorts its own copy, leaving the caller's rounds in order. An even number of values gives the
// upper of the middle two: 1, 2, 3, 4 has index 4 / 2 = 2 and gives 3. No values give 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// ---------------------------------------------------------------------------
// Corpora

struct Bench {
    // Settings of the run, filled from the arguments in main and read-only for everything after
    // it. Corpora lie directly in `work`; what the runs write goes to its scratch folder.
    fs::path work;
    std::string cli;
    double scale = 1;
    int rounds = 3;
};

// Applies --scale to a nominal count, never going below 10: 10000 at scale 0.25 is 2500, and 2000
// at 0.001 would be 2 but becomes 10.
int scaled(const Bench& b, int count)
{
    return std::max(10, int(count * b.scale));
}

// A zip of `count` small deflated entries (10-300 bytes), at the top level or spread over
// two levels of folders, made with Python's zipfile.
fs::path smallEntries(const Bench& b, int count, bool folders)
{
    // Layout and count are part of the name, so runs at different scales keep separate archives
    // and do not reuse one of the wrong size.
    const fs::path zip = b.work / ((folders ? "folders-" : "top-") + std::to_string(count) + ".zip");
    if (fs::exists(zip))
        return zip;
    std::fprintf(stderr, "making %s...\n", zip.c_str());
    const std::string script =
        "import random, sys, zipfile\n"
        "r = random.Random(7)\n"
        "words = 'archive entry folder value index table record small file text'.split()\n"
        "with zipfile.ZipFile(sys.argv[1] + '.part', 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for i in range(int(sys.argv[2])):\n"
        "        name = ('d%02d/e%02d/f%06d.txt' % (i % 37, i % 23, i)) if sys.argv[3] == '1' else 'f%06d.txt' % i\n"
        "        data = ' '.join(r.choice(words) for _ in range(r.randrange(2, 40)))[: 10 + r.randrange(290)]\n"
        "        z.writestr(zipfile.ZipInfo(name, (2020, 5, 17, 12, 0, 0)), data)\n";
    // The script's arguments are the final path, the count and 1 or 0 for folders. It adds .part
    // to the path itself, which the rename below relies on.
    shell("python3 -c " + quote(script) + " " + quote(zip.string()) + " " + std::to_string(count) +
          (folders ? " 1" : " 0"));
    // Reached only after Python succeeded, so a file under the final name is complete and the
    // check above may reuse it.
    fs::rename(zip.string() + ".part", zip);
    return zip;
}

// A folder of `count` small files in folders of 100, for Add and Update.
fs::path sourceTree(const Bench& b, int count)
{
    // The tree is written in place and not renamed at the end, so its bare existence proves
    // nothing. The .done file, created last, is what marks it complete.
    const fs::path root = b.work / ("src-" + std::to_string(count));
    if (fs::exists(root / ".done"))
        return root;
    std::fprintf(stderr, "making %s...\n", root.c_str());
    // A tree without the marker comes from a run that was cut short, and is made anew from
    // nothing.
    fs::remove_all(root);
    // A fixed seed gives the same sizes and texts whenever the tree is made again, so results stay
    // comparable.
    std::mt19937 random(11);
    std::string text;
    for (int i = 0; i < count; ++i) {
        // Integer division groups the files: numbers 200 to 299 go to g2. The folder is made at
        // the first number of each hundred, before any file needs it.
        const fs::path dir = root / ("g" + std::to_string(i / 100));
        if (i % 100 == 0)
            fs::create_directories(dir);
        // Sizes run from 10 to 2009 bytes. Whole lines are added until the text is long enough,
        // and the write below cuts it to the exact size.
        const int size = 10 + int(random() % 2000);
        text.clear();
        while (int(text.size()) < size)
            text += "line " + std::to_string(random() % 100000) + " of some source text\n";
        std::ofstream(dir / ("file" + std::to_string(i) + ".txt"), std::ios::binary) << text.substr(0, size);
    }
    std::ofstream(root / ".done");
    return root;
}

// 20 files of 50 MB (scaled), alternating text-like and random MiB blocks, in one archive.
fs::path bigFiles(const Bench& b)
{
    // Size of each file in MiB, at least one: scale 0.5 gives 25, so the twenty files hold 500 MiB
    // in all.
    const int mib = std::max(1, int(50 * b.scale));
    const fs::path zip = b.work / ("big-" + std::to_string(mib) + ".zip");
    if (fs::exists(zip))
        return zip;
    std::fprintf(stderr, "making %s...\n", zip.c_str());
    const fs::path root = b.work / "big-src";
    fs::remove_all(root);
    fs::create_directories(root);
    std::mt19937 random(5);
    std::vector<char> block(1 << 20);
    for (int f = 0; f < 20; ++f) {
        std::ofstream out(root / ("big" + std::to_string(f) + ".bin"), std::ios::binary);
        for (int m = 0; m < mib; ++m) {
            // Even blocks compress well and odd ones hardly at all, so both sides of the
            // compressor are exercised. At a size of 1 MiB there are no odd blocks and the files
            // are all text.
            if (m % 2 == 0) {
                size_t at = 0;
                while (at < block.size()) {
                    const std::string line = "record " + std::to_string(random() % 1000000) + " value " +
                                             std::to_string(random() % 1000) + " ok\n";
                    // The last line is cut where the block ends, so the copy stays inside it and
                    // the loop ends with the block exactly full.
                    const size_t n = std::min(line.size(), block.size() - at);
                    std::memcpy(block.data() + at, line.data(), n);
                    at += n;
                }
            } else {
                for (char& c : block)
                    c = char(random());
            }
            out.write(block.data(), std::streamsize(block.size()));
        }
    }
    // Run from inside the folder so that the entries get bare names such as big0.bin. The pattern
    // is left unquoted on purpose, for the shell to expand.
    shell("cd " + quote(root.string()) + " && " + quote(b.cli) + " add --level 6 " + quote(zip.string() + ".part") +
          " big*.bin");
    fs::rename(zip.string() + ".part", zip);
    // The sources, about 1 GB at full scale, are not needed once the archive has its final name.
    fs::remove_all(root);
    return zip;
}

// ---------------------------------------------------------------------------
// The window

// Every question the window asks is answered here: the file and folder choosers with
// `paths`, every message box with its first button (Ok/Yes).
struct Answers {
    QStringList paths;
};
// Read at the moment a question is asked, not when the script is installed. A row therefore sets
// the paths just before it runs its command, and they stay until another row replaces them.
Answers g_answers;

void installAnswers()
{
    // The script stays in force for the whole process, so the windows made later need no setup of
    // their own for prompts.
    platform::Prompts::setScript([](const platform::PromptRequest& r) {
        platform::Prompts::clearAsked();
        platform::PromptReply reply;
        // Ok is the reply for the choosers too. Only boxes that offer Yes are answered with Yes,
        // further down.
        reply.answer = platform::Answer::Ok;
        if (r.kind != platform::RequestKind::Message)
            reply.paths = g_answers.paths;
        else if (r.buttons == platform::BoxButtons::YesNo || r.buttons == platform::BoxButtons::YesNoAbort)
            reply.answer = platform::Answer::Yes;
        return reply;
    });
}

// Gives each run a fresh, shown window with fixed settings, so nothing carries over from an
// earlier run's window. Level 6, recursion and overwriting match the options the rows give to the
// command line; change one side and the other has to follow, or the ratio compares different work.
std::unique_ptr<TMainFormFm> newWindow()
{
    auto w = std::make_unique<TMainFormFm>();
    TSettings& s = w->Settings;
    s.ConfirmAdd = s.ConfirmExtract = s.ConfirmRemove = false;
    s.Recurse = true;
    s.StorePath = true;
    s.ExtractPath = true;
    s.UseTempFile = false;
    s.CompressionLevel = 6;
    // 1 is the setting for always overwriting, the counterpart of `--overwrite always` on the
    // command line.
    s.Overwrite = 1;
    s.ExtractMethod = 0;
    // Comes after all the assignments above, because the engine is set up from the values in `s`
    // as they are now.
    ApplyEngineSettings(s, w->MainXz);
    ApplyOverwriteSetting(w->MainXz, s.Overwrite);
    w->resize(900, 600);
    w->show();
    QApplication::processEvents();
    return w;
}

// ---------------------------------------------------------------------------
// Rows

struct Row {
    // One line of the result table. The two functions run long after makeRows has returned, so
    // they capture their paths by value; a reference to one of its locals would dangle.
    std::string name;
    bool big = false;                                  // bound 1.1 instead of 1.2
    std::function<void()> prepare;                     // untimed, before either tool
    std::function<Sample()> window;                    // prepares (untimed) and times the window
    std::function<Sample()> cli;                       // the same for the command line
};

// Index 0 is the window and index 1 the command line in each array. Times keep one value per round
// for the median, while the peak is the largest of all rounds and a failure in any round sticks.
struct Result {
    std::vector<double> wall[2], cpu[2];
    long peak[2] = {0, 0};
    bool failed[2] = {false, false};
};

// Works for a missing folder as well: removing nothing is no error, and the folder exists and is
// empty afterwards.
void emptyFolder(const fs::path& p)
{
    fs::remove_all(p);
    fs::create_directories(p);
}

// Writes out the data that preparing a run left in the page cache, so that the disk is not still
// busy with it while the next command is timed.
void settle()
{
    ::sync();
}

// Makes the corpora of the wanted rows at once, before the first round, so that no round pays for
// them. An empty list means every row; a key that matches none simply adds nothing.
std::vector<Row> makeRows(const Bench& b, const std::vector<std::string>& wanted)
{
    std::vector<Row> rows;
    // Shared by all rows, which is why each run first clears or overwrites what it is going to
    // write.
    const fs::path scratch = b.work / "scratch";
    const auto want = [&](const std::string& key) {
        return wanted.empty() || std::find(wanted.begin(), wanted.end(), key) != wanted.end();
    };

    // Extract every entry of an archive of small entries.
    for (const auto& [key, count, folders] :
         {std::tuple{"extract-top-10k", 10000, false}, std::tuple{"extract-folders-10k", 10000, true},
          std::tuple{"extract-top-100k", 100000, false}, std::tuple{"extract-folders-100k", 100000, true}}) {
        if (!want(key))
            continue;
        // The key keeps its nominal size whatever the scale: at 0.25, extract-top-10k extracts
        // 2500 entries, and the row's printed name says 2,500.
        const int n = scaled(b, count);
        const fs::path zip = smallEntries(b, n, folders);
        const fs::path out = scratch / "out";
        Row row;
        row.name = std::string("extract ") + QLocale().toString(n).toStdString() + (folders ? " in folders" : " at top level");
        // Only the extraction is timed: clearing the folder, making the window and opening the
        // archive all happen before timeWindow.
        row.window = [zip, out] {
            emptyFolder(out);
            auto w = newWindow();
            w->OpenZipFile(QString::fromStdString(zip.string()));
            settle();
            return timeWindow([&] {
                w->ExtractFiles(QString::fromStdString(out.string()));
                return TMainFormFm::ResultNonZero == false;
            });
        };
        // The time here covers the whole process from its start, including reading the archive's
        // directory, which the window has done before its clock starts.
        row.cli = [zip, out, cli = b.cli] {
            emptyFolder(out);
            settle();
            return runCommand(quote(cli) + " extract --overwrite always " + quote(zip.string()) + " " + quote(out.string()));
        };
        rows.push_back(row);
    }

    // Add a folder of small files to a new archive; Update 10% of them in an archive of all.
    for (const auto& [key, count] : {std::pair{"add-2k", 2000}, std::pair{"add-20k", 20000}}) {
        if (!want(key))
            continue;
        const int n = scaled(b, count);
        const fs::path src = sourceTree(b, n);
        const fs::path zip = scratch / "added.zip";
        Row row;
        row.name = "add " + QLocale().toString(n).toStdString() + " files";
        row.window = [src, zip] {
            // Removing a file that is not there is no error, so the first round needs no special
            // case. Each run then adds to an archive that does not exist yet.
            fs::remove(zip);
            auto w = newWindow();
            w->OpenZipFile(QString::fromStdString(zip.string()));
            settle();
            return timeWindow([&] {
                w->AddFilesToZip({QString::fromStdString(src.string())});
                // Success is judged by the list: at least one entry must show after the add.
                // ResultNonZero is not looked at in this row.
                return w->ListModel->rowCount() > 0;
            });
        };
        // The window stores the full path without its leading "/": so does this, from "/".
        row.cli = [src, zip, cli = b.cli] {
            fs::remove(zip);
            settle();
            // With "/" as the working folder, the path without its first character names the same
            // tree, so both tools store the same entry names. This needs an absolute source path.
            return runCommand(quote(cli) + " add --level 6 --recurse " + quote(zip.string()) + " " +
                                  quote(src.string().substr(1)),
                              "/");
        };
        rows.push_back(row);
    }
    if (want("update")) {
        const int n = scaled(b, 20000);
        const fs::path src = sourceTree(b, n);
        const fs::path base = b.work / ("update-base-" + std::to_string(n) + ".zip");
        // The base archive and the changed file times are kept between runs and belong together,
        // so both are made in this one step, the archive first with the old times.
        if (!fs::exists(base)) {
            shell("cd / && " + quote(b.cli) + " add --level 6 --recurse " + quote(base.string()) + " " +
                  quote(src.string().substr(1)));
            // Every tenth file is newer than its entry.
            int i = 0;
            // The counter advances only for regular files other than the marker, because the
            // conditions before it are tested first. Out of 20000 files 2000 are moved, one hour
            // ahead of now, which leaves no doubt that they are newer. Which ones depends on the
            // order the folder is read in.
            for (const auto& e : fs::recursive_directory_iterator(src))
                if (e.is_regular_file() && e.path().filename() != ".done" && i++ % 10 == 0)
                    fs::last_write_time(e.path(), fs::file_time_type::clock::now() + std::chrono::hours(1));
        }
        const fs::path zip = scratch / "updated.zip";
        Row row;
        row.name = "update " + QLocale().toString(n / 10).toStdString() + " of " + QLocale().toString(n).toStdString();
        row.window = [src, base, zip] {
            // The update changes the archive, so each run starts from a fresh copy of the base;
            // otherwise a second round would find nothing left to update.
            fs::copy_file(base, zip, fs::copy_options::overwrite_existing);
            auto w = newWindow();
            w->OpenZipFile(QString::fromStdString(zip.string()));
            // The update command asks for the files to use, and the prompt script answers with
            // this folder.
            g_answers.paths = {QString::fromStdString(src.string())};
            settle();
            return timeWindow([&] {
                w->EditUpdateMnClick();
                return TMainFormFm::ResultNonZero == false;
            });
        };
        row.cli = [src, base, zip, cli = b.cli] {
            fs::copy_file(base, zip, fs::copy_options::overwrite_existing);
            settle();
            return runCommand(quote(cli) + " add --update --level 6 --recurse " + quote(zip.string()) + " " +
                                  quote(src.string().substr(1)),
                              "/");
        };
        rows.push_back(row);
    }
    if (want("test")) {
        const int n = scaled(b, 100000);
        const fs::path zip = smallEntries(b, n, true);
        Row row;
        row.name = "test " + QLocale().toString(n).toStdString();
        row.window = [zip] {
            auto w = newWindow();
            // The test command asks which archive to test, so none is opened here. What the window
            // does to read the archive is therefore inside the timing, as it is for the command
            // line.
            g_answers.paths = {QString::fromStdString(zip.string())};
            return timeWindow([&] {
                w->FileTestMnClick();
                // Checks that the progress counted at least one entry, not that all of them were
                // reached.
                return w->Progress->entriesDone() > 0;
            });
        };
        row.cli = [zip, cli = b.cli] { return runCommand(quote(cli) + " test " + quote(zip.string())); };
        rows.push_back(row);
    }
    if (want("remove")) {
        const int n = scaled(b, 100000);
        const fs::path base = smallEntries(b, n, true);
        const fs::path zip = scratch / "removed.zip";
        // Every hundredth entry.
        std::vector<std::string> names;
        for (int i = 0; i < n; i += 100) {
            char name[64];
            // Must be the same format and remainders as in the script of smallEntries, or the
            // names would match no entry. Number 100 gives d26/e08/f000100.txt, since 100 % 37 is
            // 26 and 100 % 23 is 8.
            std::snprintf(name, sizeof name, "d%02d/e%02d/f%06d.txt", i % 37, i % 23, i);
            names.emplace_back(name);
        }
        Row row;
        row.name = "remove " + QLocale().toString(qlonglong(names.size())).toStdString() + " of " +
                   QLocale().toString(n).toStdString();
        row.window = [base, zip, names] {
            fs::copy_file(base, zip, fs::copy_options::overwrite_existing);
            auto w = newWindow();
            w->OpenZipFile(QString::fromStdString(zip.string()));
            QItemSelection selection;
            for (int r = 0; r < w->ListModel->rowCount(); ++r)
                if (std::binary_search(names.begin(), names.end(), w->ListModel->path(r)))
                    selection.select(w->ListModel->index(r, 0), w->ListModel->index(r, 0));
            w->ListView->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            settle();
            return timeWindow([&] {
                w->EditDeleteMnClick();
                return TMainFormFm::ResultNonZero == false;
            });
        };
        row.cli = [base, zip, names, cli = b.cli] {
            fs::copy_file(base, zip, fs::copy_options::overwrite_existing);
            std::string command = quote(cli) + " delete " + quote(zip.string());
            // These names hold just letters, digits, dots and slashes, so they can go to the shell
            // without quotes.
            for (const std::string& name : names)
                command += " " + name;
            settle();
            return runCommand(command);
        };
        rows.push_back(row);
    }
    if (want("big")) {
        const fs::path zip = bigFiles(b);
        const fs::path out = scratch / "out";
        Row extract;
        extract.name = "extract 20 big files";
        // Selects the tighter bound: with this much data per file, the window's fixed costs weigh
        // less in the total.
        extract.big = true;
        extract.window = [zip, out] {
            emptyFolder(out);
            auto w = newWindow();
            w->OpenZipFile(QString::fromStdString(zip.string()));
            settle();
            return timeWindow([&] {
                w->ExtractFiles(QString::fromStdString(out.string()));
                return TMainFormFm::ResultNonZero == false;
            });
        };
        extract.cli = [zip, out, cli = b.cli] {
            emptyFolder(out);
            settle();
            return runCommand(quote(cli) + " extract --overwrite always " + quote(zip.string()) + " " + quote(out.string()));
        };
        rows.push_back(extract);
        Row test;
        test.name = "test 20 big files";
        test.big = true;
        test.window = [zip] {
            auto w = newWindow();
            g_answers.paths = {QString::fromStdString(zip.string())};
            return timeWindow([&] {
                w->FileTestMnClick();
                // Twenty is the number of files bigFiles puts in the archive; the two have to
                // change together.
                return w->Progress->entriesDone() == 20;
            });
        };
        test.cli = [zip, cli = b.cli] { return runCommand(quote(cli) + " test " + quote(zip.string())); };
        rows.push_back(test);
    }
    return rows;
}

// Expects results[i] to belong to rows[i], as main fills them. The verdict is on wall time alone;
// CPU time and memory are shown without a bound.
void printRows(const std::vector<Row>& rows, const std::vector<Result>& results)
{
    std::printf("\n%-34s %22s %22s %7s %7s  %s\n", "", "window", "quorvane-zip", "ratio", "bound", "");
    std::printf("%-34s %8s %6s %6s %8s %6s %6s %7s %7s\n", "row", "wall s", "cpu s", "MB", "wall s", "cpu s", "MB",
                "wall", "");
    for (size_t i = 0; i < rows.size(); ++i) {
        const Result& r = results[i];
        const double ww = median(r.wall[0]), cw = median(r.wall[1]);
        const double bound = rows[i].big ? 1.1 : 1.2;
        // A window median of 2.3 s against 2.0 s gives 1.15, which is ok for an ordinary row and
        // OVER for a big one. A command line median of zero gives ratio 0 instead of a division by
        // zero.
        const double ratio = cw > 0 ? ww / cw : 0;
        std::printf("%-34s %8.3f %6.2f %6.0f %8.3f %6.2f %6.0f %7.2f %7.1f  %s%s\n", rows[i].name.c_str(), ww,
                    median(r.cpu[0]), r.peak[0] / 1024.0, cw, median(r.cpu[1]), r.peak[1] / 1024.0, ratio, bound,
                    ratio <= bound ? "ok" : "OVER", r.failed[0] || r.failed[1] ? "  (a run failed)" : "");
    }
}

// ---------------------------------------------------------------------------
// Scale: an archive of N entries opened in the window; the command line on it.

fs::path hugeArchive(const Bench& b, long count)
{
    const fs::path zip = b.work / ("huge-" + std::to_string(count) + ".zip");
    if (fs::exists(zip))
        return zip;
    std::fprintf(stderr, "making %s (this takes a while)...\n", zip.c_str());
    // Stored empty entries with short names, written directly: zipfile would take an hour.
    const std::string script =
        "import struct, sys, zlib\n"
        "n = int(sys.argv[2])\n"
        "out = open(sys.argv[1] + '.part', 'wb')\n"
        "central = bytearray()\n"
        "offset = 0\n"
        "for i in range(n):\n"
        "    name = ('d%03d/f%08d' % (i % 1000, i)).encode()\n"
        "    local = struct.pack('<IHHHHHIIIHH', 0x04034b50, 20, 0, 0, 0x6000, 0x5a21, 0, 0, 0, len(name), 0) + name\n"
        "    out.write(local)\n"
        "    extra = struct.pack('<HHQ', 1, 8, offset) if offset >= 0xffffffff else b''\n"
        "    central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014b50, 45, 20, 0, 0, 0x6000, 0x5a21, 0, 0, 0,\n"
        "                           len(name), len(extra), 0, 0, 0, 0, min(offset, 0xffffffff)) + name + extra\n"
        "    offset += len(local)\n"
        "cd_offset = offset\n"
        "out.write(central)\n"
        "cd_size = len(central)\n"
        "eocd64 = out.tell()\n"
        "out.write(struct.pack('<IQHHIIQQQQ', 0x06064b50, 44, 45, 45, 0, 0, n, n, cd_size, cd_offset))\n"
        "out.write(struct.pack('<IIQI', 0x07064b50, 0, eocd64, 1))\n"
        "out.write(struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 0xffff, 0xffff, 0xffffffff, 0xffffffff, 0))\n"
        "out.close()\n";
    // A local header takes 30 bytes and a 14-byte name, a central record 46 and the name again:
    // 104 bytes per entry, so a million entries make about 104 MB. The script gathers the central
    // directory in memory and writes it last. The ZIP64 end records carry the true count, which
    // the ordinary end record's 16 bits could not hold beyond 65535.
    shell("python3 -c " + quote(script) + " " + quote(zip.string()) + " " + std::to_string(count));
    fs::rename(zip.string() + ".part", zip);
    return zip;
}

// Each figure here comes from a single run, not from a median, because one pass over such an
// archive can take long.
void scaleRows(const Bench& b, long count)
{
    const fs::path zip = hugeArchive(b, count);
    std::printf("\n%s entries (%.0f MB archive):\n", QLocale().toString(qlonglong(count)).toStdString().c_str(),
                double(fs::file_size(zip)) / 1e6);
    {
        // Lives in a block of its own, so the window and its list are gone before the command line
        // is measured.
        auto w = newWindow();
        const Sample s = timeWindow([&] {
            w->OpenZipFile(QString::fromStdString(zip.string()));
            // Lets the events that opening has queued, painting among them, run inside the timing.
            QApplication::processEvents();
            return w->ListModel->rowCount() == count;
        });
        // Bytes per entry divide the peak of the whole process, so with few entries the program's
        // own memory dominates. A peak of 204800 kB over a million entries prints as 200 MB and
        // 210 bytes.
        std::printf("  window opens it:        %8.2f s wall, %8.2f s cpu, peak %6.0f MB (%.0f bytes per entry)%s\n", s.wall,
                    s.cpu, s.peakKb / 1024.0, s.peakKb * 1024.0 / double(count), s.ok ? "" : "  (failed)");
    }
    const fs::path out = b.work / "scratch" / "huge-out";
    // Extracting millions of empty files measures the file system: up to a million.
    std::vector<std::string> ops = {"list", "test"};
    if (count <= 1000000)
        ops.emplace_back("extract");
    for (const std::string& op : ops) {
        std::string command = quote(b.cli) + " " + op + " ";
        if (op == "extract") {
            emptyFolder(out);
            command += "--overwrite always " + quote(zip.string()) + " " + quote(out.string());
        } else {
            command += quote(zip.string());
        }
        const Sample s = runCommand(command);
        std::printf("  quorvane-zip %-8s   %8.2f s wall, %8.2f s cpu, peak %6.0f MB%s\n", op.c_str(), s.wall, s.cpu,
                    s.peakKb / 1024.0, s.ok ? "" : "  (failed)");
        if (op == "extract")
            fs::remove_all(out);
    }
}

// ---------------------------------------------------------------------------
// Peers: Ark and File Roller, where installed.

bool onPath(const std::string& program)
{
    // The shell's own lookup exits with 0 when it finds the program. The name goes in unquoted, so
    // pass plain program names only.
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

void peerRows(const Bench& b)
{
    // The same archive as the extract-folders-100k row uses, so it is made once for both.
    const int n = scaled(b, 100000);
    const fs::path zip = smallEntries(b, n, true);
    const fs::path out = b.work / "scratch" / "peer-out";
    std::printf("\nextract %s entries in folders, median of %d:\n", QLocale().toString(n).toStdString().c_str(), b.rounds);
    // Keyed by the printed name, with one value per round. The map also sets the order of the
    // output, which is alphabetical: ark, file-roller, window.
    std::map<std::string, std::vector<double>> walls, cpus;
    std::vector<std::pair<std::string, std::string>> peers;
    // Ark's and File Roller's windows need a display: Ark runs offscreen like ours; File
    // Roller needs an X server (DISPLAY).
    if (onPath("ark"))
        peers.emplace_back("ark", "env QT_QPA_PLATFORM=offscreen ark --batch --destination " + quote(out.string()) + " " +
                                      quote(zip.string()));
    if (onPath("file-roller") && qEnvironmentVariableIsSet("DISPLAY"))
        peers.emplace_back("file-roller", "file-roller --extract-to=" + quote(out.string()) + " " + quote(zip.string()));
    if (peers.empty()) {
        std::printf("  neither Ark nor File Roller (with DISPLAY) is here\n");
        return;
    }
    for (int round = 0; round < b.rounds; ++round) {
        // The output folder is shared, so it is emptied before each program; files left by the one
        // before would spoil both the work and the count below.
        emptyFolder(out);
        auto w = newWindow();
        w->OpenZipFile(QString::fromStdString(zip.string()));
        settle();
        const Sample s = timeWindow([&] {
            w->ExtractFiles(QString::fromStdString(out.string()));
            return true;
        });
        walls["window"].push_back(s.wall);
        cpus["window"].push_back(s.cpu);
        for (const auto& [name, command] : peers) {
            emptyFolder(out);
            settle();
            const Sample p = runCommand(command);
            // The peer's exit status is not looked at. The files it left are counted instead, and
            // a difference is printed while its time still enters the median.
            size_t files = 0;
            for (const auto& e : fs::recursive_directory_iterator(out))
                files += e.is_regular_file();
            if (files != size_t(n))
                std::printf("  %s extracted %zu files of %d\n", name.c_str(), files, n);
            walls[name].push_back(p.wall);
            cpus[name].push_back(p.cpu);
        }
    }
    for (const auto& [name, w] : walls)
        std::printf("  %-12s %8.2f s wall, %8.2f s cpu (children: what the program waited for)\n", name.c_str(),
                    median(w), median(cpus[name]));
    fs::remove_all(out);
}

} // namespace

// Order matters: the environment is set before QApplication is made, and the prompt script is
// installed before the first window. Then come the rows, the huge archive and the peers, each
// independent of the others.
int main(int argc, char** argv)
{
    // A value given by the user wins, so QT_QPA_PLATFORM=xcb runs the same benchmark on an X
    // server.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The child processes inherit this, so the command line converts dates under the same
    // condition as the window.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    // Fixes the digit grouping in the row names, 10,000 for instance, whatever the user's
    // language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Bench b;
    b.work = fs::path(QDir::tempPath().toStdString()) / "quorvane-bench" / "window";
    b.cli = "quorvane-zip";
    std::vector<std::string> wanted;
    long huge = 0;
    bool peers = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves `i` past it, so the loop does not read it
        // as an option. An option at the very end without its value exits with status 2.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        // The path of the command line tool is made absolute, since the tool is later started from
        // other folders such as "/". Text that is no number reads as 0: rounds then become 1,
        // counts become the minimum of 10, and --huge stays off.
        if (a == "--work")
            b.work = value();
        else if (a == "--quorvane")
            b.cli = fs::absolute(value()).string();
        else if (a == "--rounds")
            b.rounds = std::max(1, std::atoi(value().c_str()));
        else if (a == "--scale")
            b.scale = std::atof(value().c_str());
        else if (a == "--huge")
            huge = std::atol(value().c_str());
        else if (a == "--peers")
            peers = true;
        else if (a == "--rows") {
            // The added comma lets the loop treat the last key like the others. Empty pieces are
            // skipped: add-2k,,test gives add-2k and test.
            std::string list = value() + ",";
            for (size_t at = 0, comma; (comma = list.find(',', at)) != std::string::npos; at = comma + 1)
                if (comma > at)
                    wanted.push_back(list.substr(at, comma - at));
        } else {
            std::fprintf(stderr,
                         "usage: window_bench [--quorvane PATH] [--work DIR] [--rounds N] [--scale F]\n"
                         "                    [--rows extract-top-10k,extract-folders-10k,extract-top-100k,\n"
                         "                            extract-folders-100k,add-2k,add-20k,update,test,remove,big]\n"
                         "                    [--huge N] [--peers]\n"
                         "  --rows none runs only --huge and --peers\n");
            return 2;
        }
    }
    // Made here for all three parts and removed at the end. The corpora lie beside it and stay for
    // the next run.
    fs::create_directories(b.work / "scratch");
    // The window's settings, placement and data stay away from the user's own.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((b.work / "config").string()));
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString((b.work / "data").string()));
    QApplication app(argc, argv);
    installAnswers();

    // The word works only when it is the sole key. It skips the rounds and the table together.
    if (!(wanted.size() == 1 && wanted[0] == "none")) {
        std::vector<Row> rows = makeRows(b, wanted);
        std::vector<Result> results(rows.size());
        for (int round = 0; round < b.rounds; ++round) {
            // Seeded with the round's number: the order differs between rounds and rows but is the
            // same each time the benchmark is run.
            std::mt19937 order(unsigned(round + 1));
            for (size_t i = 0; i < rows.size(); ++i) {
                // The window and the command line take turns at going first.
                const bool windowFirst = order() % 2 == 0;
                for (int k = 0; k < 2; ++k) {
                    // Turns the position into a tool number. When the command line goes first, k =
                    // 0 gives 1 and k = 1 gives 0, so both tools run exactly once per round.
                    const int tool = windowFirst ? k : 1 - k;
                    // The flag is static and shared by all windows, so a failure in one run would
                    // count against the next without this.
                    TMainFormFm::ResultNonZero = false;
                    const Sample s = tool == 0 ? rows[i].window() : rows[i].cli();
                    results[i].wall[tool].push_back(s.wall);
                    results[i].cpu[tool].push_back(s.cpu);
                    results[i].peak[tool] = std::max(results[i].peak[tool], s.peakKb);
                    results[i].failed[tool] = results[i].failed[tool] || !s.ok;
                }
                std::fprintf(stderr, "round %d: %s\n", round + 1, rows[i].name.c_str());
            }
        }
        std::printf("window: %s, %d rounds, medians; MB: peak resident (the window's: its whole process)\n",
                    qPrintable(QApplication::platformName()), b.rounds);
        printRows(rows, results);
    }
    if (huge > 0)
        scaleRows(b, huge);
    if (peers)
        peerRows(b);
    fs::remove_all(b.work / "scratch");
    return 0;
}
