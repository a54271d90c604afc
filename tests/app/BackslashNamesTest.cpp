// Entries whose names use "\" between folders (written by some Windows tools), and two
// entries shown alike ("x/y.txt" and "x\y.txt"): Extract, View and Remove act on the row
// chosen, by the name the list shows.

#include "ArchiveCommandsFixture.h"

#include "TextViewer.h"

#include <QDesktopServices>
#include <QHeaderView>

#include <sstream>

namespace quorvane::test {
namespace {

class Opener : public QObject {
    Q_OBJECT
public:
    QStringList opened;
public slots:
    void openUrl(const QUrl& url) { opened << url.toLocalFile(); }
};

// Stored bytes as named; "unix" says the entry was made on Unix (where an unzip of old
// would keep "\" as part of the name). The data tells which entry is which.
fs::path makeArchive(const fs::path& path)
{
    const std::string script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1], 'w')\n"
        "for name, data, system in [('docs\\\\readme.txt', 'readme', 3), ('x/y.txt', 'slash', 0),\n"
        "                           ('x\\\\y.txt', 'backslash', 0), ('top.txt', 'top', 3)]:\n"
        "    info = zipfile.ZipInfo(name); info.create_system = system; z.writestr(info, data)\n"
        "z.close()\n";
    writeFile(path.string() + ".py", script);
    const auto r = run("python3 " + shellQuote(path.string() + ".py") + " " + shellQuote(path.string()));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return path;
}

struct NameRowCase {
    const char* label;
    int row;             // in the order the archive holds them
    const char* shown;   // the Path column
    const char* name;    // the Name column
    const char* data;    // the entry's data
};

const NameRowCase kRows[] = {
    {"BackslashFolders", 0, "docs/readme.txt", "readme.txt", "readme"},
    {"SlashOfTwoAlike", 1, "x/y.txt", "y.txt", "slash"},
    {"BackslashOfTwoAlike", 2, "x/y.txt", "y.txt", "backslash"},
};

std::ostream& operator<<(std::ostream& out, const NameRowCase& c)
{
    return out << c.label;
}

class BackslashNames : public CommandsTest, public ::testing::WithParamInterface<NameRowCase> {
protected:
    // Made once by Python, copied for each case.
    static void SetUpTestSuite()
    {
        if (haveTool("python3"))
            s_archive = makeArchive(s_dir.path() / "names.zip");
    }
    void SetUp() override
    {
        CommandsTest::SetUp();
        if (s_archive.empty())
            GTEST_SKIP() << "python3 is not installed";
        archive = dir / "work" / "names.zip";
        fs::copy_file(s_archive, archive);
        auto& w = window();
        w.Settings.ConfirmExtract = false;
        w.Settings.ConfirmRemove = false;
        w.Settings.ActiveColumn = 99;   // the archive's order
        w.Settings.TempFolder = qs(dir / "tmp");
        open(archive);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "openUrl");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        CommandsTest::TearDown();
    }
    void selectRow(int row)
    {
        auto& w = window();
        w.ListView->clearSelection();
        w.ListView->selectionModel()->select(w.ListModel->index(row, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QStringList skipWarnings()
    {
        QStringList warnings;
        for (const PromptRequest& r : asked())
            if (r.kind == RequestKind::Message && r.box == BoxKind::Warning)
                warnings << r.text;
        return warnings;
    }

    fs::path archive;
    Opener opener;
    static inline TempDir s_dir;
    static inline fs::path s_archive;
};

TEST_P(BackslashNames, TheListShowsTheNameWithSlashes)
{
    const NameRowCase& c = GetParam();
    EXPECT_EQ(window().ListModel->pathText(c.row), QString::fromUtf8(c.shown));
    EXPECT_EQ(window().ListModel->cellText(c.row, lcName), QString::fromUtf8(c.name));
}

TEST_P(BackslashNames, ExtractWritesTheChosenEntry)
{
    const NameRowCase& c = GetParam();
    auto& w = window();
    w.Settings.ExtractPath = true;
    selectRow(c.row);
    choose(dir / "out");
    w.EditExtractMnClick();
    EXPECT_TRUE(skipWarnings().isEmpty()) << skipWarnings().join('\n').toStdString();
    EXPECT_EQ(readFile(dir / "out" / c.shown), c.data);
}

TEST_P(BackslashNames, ViewOpensTheChosenEntry)
{
    const NameRowCase& c = GetParam();
    selectRow(c.row);
    window().SpdBtnView1Click();
    EXPECT_TRUE(skipWarnings().isEmpty()) << skipWarnings().join('\n').toStdString();
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_TRUE(opener.opened[0].endsWith(QLatin1Char('/') + QString::fromUtf8(c.name)));
    EXPECT_EQ(readFile(opener.opened[0].toStdString()), c.data);
}

TEST_P(BackslashNames, RemoveTakesTheChosenEntryAndOnlyIt)
{
    const NameRowCase& c = GetParam();
    auto& w = window();
    selectRow(c.row);
    w.EditDeleteMnClick();
    EXPECT_TRUE(skipWarnings().isEmpty()) << skipWarnings().join('\n').toStdString();
    EXPECT_EQ(w.ListModel->rowCount(), 3);
    // What is left, by data: every entry but the chosen one.
    const auto r = run("python3 -c " + shellQuote("import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                                                  "print(' '.join(sorted(z.read(n).decode() for n in z.namelist())))") +
                       " " + shellQuote(archive.string()));
    std::vector<std::string> left;
    std::istringstream words(r.output);
    for (std::string word; words >> word;)
        left.push_back(word);
    std::vector<std::string> expected;
    for (const char* data : {"backslash", "readme", "slash", "top"})
        if (std::string(data) != c.data)
            expected.push_back(data);
    EXPECT_EQ(left, expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, BackslashNames, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<NameRowCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test

#include "BackslashNamesTest.moc"
