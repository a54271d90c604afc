// Folders dropped on the window while "Recurse Folders into Archive" is off add nothing:
// the window says so and how to change it, and adds the files dropped with them.

#include "ArchiveCommandsFixture.h"

namespace quorvane::test {
namespace {

// Drops a folder, a file or both on a window with an open archive, with recursion on or off, and
// compares the archive's entries and the messages shown with the table. The archive starts with
// a.txt, so a case lists just the names that its drop adds. The explanation is expected only when
// a folder is dropped with recursion off.
struct DropCase {
    const char* label;
    bool recurse;
    bool folder, file;          // what is dropped
    std::vector<std::string> added;
    bool told;
};

std::ostream& operator<<(std::ostream& out, const DropCase& c)
{
    return out << c.label;
}

const DropCase kCases[] = {
    {"OnlyAFolder", false, true, false, {}, true},
    {"AFolderAndAFile", false, true, true, {"loose.txt"}, true},
    {"OnlyAFile", false, false, true, {"loose.txt"}, false},
    {"AFolderWithRecurse", true, true, false, {"inner.txt"}, false},
};

class DroppedFolders : public CommandsTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DroppedFolders, AreExplainedWhenTheyAddNothing)
{
    const DropCase& c = GetParam();
    auto& w = window();
    const fs::path zip = makeZip("data.zip", {{"a.txt", "a"}});
    open(zip);
    // With paths not stored, the file inside the folder is expected as plain inner.txt, without a
    // folder in front.
    w.Settings.StorePath = false;
    // The option is held twice, in the window's settings and in MainXz, and both are set so that
    // they agree.
    w.Settings.Recurse = c.recurse;
    w.MainXz.Recurse = c.recurse;
    writeFile(dir / "drop" / "folder" / "inner.txt", "inside");
    writeFile(dir / "drop" / "loose.txt", "loose");
    QStringList dropped;
    if (c.folder)
        dropped << qs(dir / "drop" / "folder");
    if (c.file)
        dropped << qs(dir / "drop" / "loose.txt");
    clearAsked();
    dropFiles(dropped);

    std::vector<std::string> expected = {"a.txt"};
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    std::vector<std::string> names = listArchive(zip);
    // Sorting both lists takes the entry order out of the comparison, while a missing, extra or
    // doubled name still fails it.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    const QStringList shown = messages();
    if (!c.told) {
        EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
        return;
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(asked().last().box, BoxKind::Information);
    EXPECT_EQ(shown.first(), QStringLiteral("Nothing was added from the folder ") + qs(dir / "drop" / "folder") +
                                 QStringLiteral(": \"Recurse Folders into Archive\" is off, so a dropped folder adds "
                                                "no files. Turn it on in Options, Configuration..., on the Add Options "
                                                "tab, and drop the folder again."));
}

INSTANTIATE_TEST_SUITE_P(Table, DroppedFolders, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace quorvane::test
