// The entry list shows what a name holds: control characters, bidirectional overrides
// and line separators are written visibly, as the command line writes them, while every
// command still works on the stored name.

#include "ArchiveCommandsFixture.h"

namespace quorvane::test {
namespace {

struct NameCase {
    const char* label;
    const char* stored;   // UTF-8
    const char* name;     // the Name column
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.label;
}

const NameCase kNames[] = {
    {"CarriageReturn", "cr\rname.txt", "cr^Mname.txt"},
    {"LineFeed", "lf\nname.txt", "lf^Jname.txt"},
    {"Escape", "esc\x1b[2Jname.txt", "esc^[[2Jname.txt"},
    {"RightToLeftOverride", "safe \xe2\x80\xae" "exe.gnp", "safe \\u202Eexe.gnp"},
    {"LineSeparator", "a\xe2\x80\xa8" "b.txt", "a\\u2028b.txt"},
    {"C1Control", "c1\xc2\x9b" "x.txt", "c1\\u009Bx.txt"},
    {"Ordinary", "r\xc3\xa9sum\xc3\xa9.txt", "r\xc3\xa9sum\xc3\xa9.txt"},
};

class ShownNames : public CommandsTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ShownNames, TheListShowsTheNameVisiblyAndViewUsesTheStoredOne)
{
    const NameCase& c = GetParam();
    const fs::path archive = dir / "names.zip";
    const CommandResult made = run("python3 -c " +
                                   shellQuote("import zipfile, sys\n"
                                              "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                              "    z.writestr('docs/' + sys.argv[2], 'contents')\n") +
                                   " " + shellQuote(archive.string()) + " " + shellQuote(c.stored));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    open(archive);
    auto& w = window();
    ASSERT_EQ(w.ListModel->rowCount(), 1);
    EXPECT_EQ(w.ListModel->cellText(0, lcName), QString::fromUtf8(c.name));
    EXPECT_EQ(w.ListModel->cellText(0, lcPath), QStringLiteral("docs/") + QString::fromUtf8(c.name));
    EXPECT_EQ(w.ListModel->data(w.ListModel->index(0, lcName), Qt::DisplayRole).toString(), QString::fromUtf8(c.name));
    EXPECT_EQ(w.ListModel->pathText(0), QStringLiteral("docs/") + QString::fromUtf8(c.stored));

    // Extracting the row writes the file under its stored name (without its folder: the
    // setting's default).
    selectPaths({w.ListModel->pathText(0)});
    answer(Answer::Yes);
    choose(dir / "out");
    w.EditExtractMnClick();
    EXPECT_EQ(readFile(dir / "out" / c.stored), "contents");
}

INSTANTIATE_TEST_SUITE_P(Names, ShownNames, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.label; });

} // namespace
} // namespace quorvane::test
