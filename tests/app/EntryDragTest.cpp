// Dragging entries out: what the drag offers for the selected rows, with and without
// their stored folders, and that its folder goes when the window closes.

#include "ScriptedBoxesFixture.h"

#include "EntryDrag.h"

#include <QMimeData>

namespace quorvane::test {
namespace {

struct DragCase {
    const char* label;
    QStringList selected;
    bool extractPath;
    QStringList offered;   // relative to the drag's folder
};

void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << c.label;
}

const DragCase kCases[] = {
    {"TwoRowsFlat", {"docs/a.txt", "b.txt"}, false, {"a.txt", "b.txt"}},
    {"TwoRowsWithFolders", {"docs/a.txt", "b.txt"}, true, {"docs/a.txt", "b.txt"}},
    {"OneRow", {"c.bin"}, false, {"c.bin"}},
    {"NoRow", {}, false, {}},
};

const std::map<std::string, std::string> kEntries = {
    {"docs/a.txt", "alpha"}, {"b.txt", "beta"}, {"c.bin", std::string("\0\1\2binary", 9)}};

class EntryDragOffers : public ScriptedBoxesTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(EntryDragOffers, SelectedEntriesAsFileUrls)
{
    const DragCase& c = GetParam();
    auto& w = window();
    fs::create_directories(dir / "tmp");
    w.Settings.TempFolder = qs(dir / "tmp");
    w.Settings.ExtractPath = c.extractPath;
    open(makeZip("data.zip", kEntries));
    selectPaths(c.selected);
    TEntryDrag* drag = w.findChild<TEntryDrag*>();
    ASSERT_NE(drag, nullptr);
    std::unique_ptr<QMimeData> mime(drag->extractSelection());
    EXPECT_TRUE(asked().isEmpty());
    if (c.offered.isEmpty()) {
        EXPECT_EQ(mime, nullptr);
        return;
    }
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat(QString::fromLatin1(entryDragMimeType())));
    const QList<QUrl> urls = mime->urls();
    ASSERT_EQ(urls.size(), c.offered.size());
    const QString folder = w.ViewFolders.last();
    EXPECT_TRUE(folder.startsWith(qs(dir / "tmp") + QStringLiteral("/quorvane-drag-")));
    for (int i = 0; i < urls.size(); ++i) {
        EXPECT_EQ(urls[i].toLocalFile(), folder + QLatin1Char('/') + c.offered[i]);
        EXPECT_EQ(readFile(urls[i].toLocalFile().toStdString()), kEntries.at(c.selected[i].toStdString()));
    }
    EXPECT_FALSE(w.Settings.ExtractPath != c.extractPath);
    w.SaveSettingsonExit1->setChecked(false);
    w.close();
    EXPECT_FALSE(fs::exists(folder.toStdString()));
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryDragOffers, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.label; });

// An entry whose name climbs out of the drag's folder is refused by the engine, and the
// drag offers no file for it: a path through ".." would name a file elsewhere (here the
// real /etc/passwd) that the drop target would take.
TEST_F(ScriptedBoxesTest, EntryDragOffersOnlyFilesItWroteInsideItsFolder)
{
    auto& w = window();
    fs::create_directories(dir / "tmp");
    w.Settings.TempFolder = qs(dir / "tmp");
    w.Settings.ExtractPath = true;
    const fs::path archive = dir / "climb.zip";
    const CommandResult made = run(
        "python3 -c " +
        shellQuote("import zipfile, sys\n"
                   "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                   "    z.writestr('../../../../../../../../../../../../etc/passwd', 'x')\n"
                   "    z.writestr('a/../../../../../../../../../../../../etc/passwd', 'x')\n"
                   "    z.writestr('b.txt', 'beta')\n") +
        " " + shellQuote(archive.string()));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    open(archive);
    w.ListView->selectAll();
    TEntryDrag* drag = w.findChild<TEntryDrag*>();
    ASSERT_NE(drag, nullptr);
    std::unique_ptr<QMimeData> mime(drag->extractSelection());
    ASSERT_NE(mime, nullptr);
    const QString folder = w.ViewFolders.last();
    EXPECT_EQ(mime->urls(), QList<QUrl>{QUrl::fromLocalFile(folder + QStringLiteral("/b.txt"))});
    // The engine said why it left the two out.
    ASSERT_FALSE(asked().isEmpty());
    EXPECT_TRUE(asked().first().text.startsWith(QStringLiteral("Skipping \""))) << asked().first().text.toStdString();
}

} // namespace
} // namespace quorvane::test
