// The entry list's lock marks, its keys (Delete, Enter), the sort mark in its header,
// and the plain-text window's keys and hex dump.

#include "ScriptedBoxesFixture.h"

#include "TextProbe.h"
#include "TextViewer.h"

#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace quorvane::test {
namespace {

// Works the entry list and the plain-text window through model roles, key presses and mouse
// clicks. The lock tests let external zip tools build real archives, so they cover reading the
// encryption method from the file as well as showing it. The key tests queue an answer before
// sending the key, because the command asks its question while the key is being handled. The
// viewer tests create the text window on its own, without a main window.
struct LockCase {
    const char* label;
    const char* tool;
    // Put into the shell command unquoted, so that it can hold several arguments.
    std::string options;    // after the tool, before the archive
    QString tooltip;        // empty: no lock
};

void PrintTo(const LockCase& c, std::ostream* os)
{
    *os << c.label;
}

const LockCase kLockCases[] = {
    {"Plain", "zip", "-q -X", QString()},
    {"Traditional", "zip", "-q -X -P SECRET", QStringLiteral("Encrypted (traditional)")},
    {"Aes128", "7zz", "a -bd -tzip -pSECRET -mem=AES128", QStringLiteral("Encrypted (AES-128)")},
    {"Aes256", "7zz", "a -bd -tzip -pSECRET -mem=AES256", QStringLiteral("Encrypted (AES-256)")},
};

class LockMarks : public ScriptedBoxesTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockMarks, EncryptedEntriesCarryALockAndTheirMethod)
{
    const LockCase& c = GetParam();
    // A missing tool skips the case instead of failing it.
    if (!haveTool(c.tool))
        GTEST_SKIP() << c.tool << " is not installed";
    const fs::path staging = dir / "staging";
    fs::create_directories(staging);
    writeFile(staging / "a.txt", "alpha");
    const fs::path archive = dir / "work" / "marked.zip";
    // Changing into the staging folder makes the tool store plain "a.txt" without a folder. The
    // archive's path is used after that change, so it has to be absolute.
    const auto made = run("cd " + shellQuote(staging.string()) + " && " + c.tool + " " + c.options + " " +
                          shellQuote(archive.string()) + " a.txt >/dev/null");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    auto& w = window();
    open(archive);
    ASSERT_EQ(w.ListModel->rowCount(), 1);
    EXPECT_EQ(w.ListModel->columnCount(), 7);
    const QModelIndex name = w.ListModel->index(0, lcName);
    EXPECT_EQ(w.ListModel->data(name, Qt::DisplayRole).toString(), QStringLiteral("a.txt"));
    EXPECT_EQ(w.ListModel->data(name, Qt::ToolTipRole).toString(), c.tooltip);
    const QVariant mark = w.ListModel->data(name, Qt::DecorationRole);
    // Holds in both directions: an icon exactly where a tooltip is expected. A variant that
    // carries a null icon counts as no lock.
    EXPECT_EQ(mark.isValid() && !mark.value<QIcon>().isNull(), !c.tooltip.isEmpty());
    // The name is column 0, so this covers the six others, where no lock may appear.
    for (int column = 1; column < 7; ++column)
        EXPECT_FALSE(w.ListModel->data(w.ListModel->index(0, column), Qt::DecorationRole).isValid()) << column;
}

INSTANTIATE_TEST_SUITE_P(Cases, LockMarks, ::testing::ValuesIn(kLockCases),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return info.param.label; });

// ---- Keys of the list ----

struct KeyCase {
    const char* label;
    int key;
    // For Enter, 1 leads to the extract question and 2 to the remove question; the Delete case
    // leaves it at 0.
    int mouseAction;
    QString firstQuestionTitleOrText;   // what the key leads to
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.label;
}

const KeyCase kKeyCases[] = {
    {"DeleteAsksTheRemoveQuestion", Qt::Key_Delete, 0,
     QStringLiteral("You have chosen to Remove the selected file(s) from the ")},
    {"EnterRunsExtractAction", Qt::Key_Return, 1, QStringLiteral("You are about to Extract the selected file(s) from the ")},
    {"EnterRunsRemoveAction", Qt::Key_Enter, 2, QStringLiteral("You have chosen to Remove the selected file(s) from the ")},
};

class ListKeys : public ScriptedBoxesTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ListKeys, KeyRunsTheCommandOnTheCurrentRow)
{
    const KeyCase& c = GetParam();
    const fs::path archive = makeZip("data.zip", {{"a.txt", "alpha"}, {"b.txt", "beta"}});
    auto& w = window();
    w.Settings.MouseAction = c.mouseAction;
    open(archive);
    w.ListView->setCurrentIndex(w.ListModel->index(1, 0));   // b.txt, selected with it
    // Removing is confirmed so that its effect on the rows can be checked; extracting is declined
    // and ends at the question.
    if (c.key == Qt::Key_Delete || c.mouseAction == 2)
        press(Answer::Yes);
    else
        press(Answer::No);
    QTest::keyClick(w.ListView, Qt::Key(c.key));
    ASSERT_FALSE(asked().isEmpty());
    EXPECT_TRUE(asked().first().text.startsWith(c.firstQuestionTitleOrText)) << asked().first().text.toStdString();
    if (c.key == Qt::Key_Delete || c.mouseAction == 2) {
        // b.txt was the current row, so a.txt alone must remain; removing the wrong row would
        // leave b.txt.
        EXPECT_EQ(rowPaths(), QStringList({"a.txt"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ListKeys, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.label; });

TEST_F(ScriptedBoxesTest, ListHasTheFocusAndAHeaderMarkThatDoesNotFlip)
{
    const fs::path archive = makeZip("data.zip", {{"b.txt", "12345"}, {"a.txt", "1"}, {"c.txt", "123"}});
    auto& w = window();
    open(archive);
    w.show();
    QApplication::setActiveWindow(&w);
    // Activation and focus changes arrive as events, so they are processed before the focus is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.ListView);
    EXPECT_TRUE(w.ListView->currentIndex().isValid());
    QHeaderView* header = w.ListView->horizontalHeader();
    EXPECT_TRUE(header->isSortIndicatorShown());
    // Two clicks, because a Qt header by default turns its sort mark round on the second click on
    // the same section.
    for (int click = 0; click < 2; ++click) {
        // Mouse events of a header go to its viewport. The point lies a little inside the section,
        // since a press right on the edge can start a resize instead.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(lcSize) + 5, header->height() / 2));
        EXPECT_EQ(w.Settings.ActiveColumn, int(lcSize));
        EXPECT_EQ(header->sortIndicatorSection(), int(lcSize));
        EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // By size: a.txt has 1 byte, c.txt 3 and b.txt 5.
        EXPECT_EQ(rowPaths(), QStringList({"a.txt", "c.txt", "b.txt"})) << "click " << click;
    }
    // The menu command has to move the header's mark too, not just sort the rows.
    w.SortbyPathClick(w.SortbyPath);
    EXPECT_EQ(header->sortIndicatorSection(), int(lcPath));
}

// ---- The plain-text window ----

struct ViewerCase {
    const char* label;
    QByteArray bytes;
    bool hex;
};

void PrintTo(const ViewerCase& c, std::ostream* os)
{
    *os << c.label;
}

// The last two rows mark the limits of the probe. In Utf8CutAtTheProbeEnd the probe ends on the
// first byte of a two-byte character, which must not count as invalid; in BadByteAfterTheProbe the
// bad byte is the first one outside it. NulByte gives its length of 5 because the literal would
// otherwise end at the zero.
const ViewerCase kViewerCases[] = {
    {"Utf8Text", QByteArray("caf\xc3\xa9\nline two\n"), false},
    {"NulByte", QByteArray("ab\0cd", 5), true},
    {"InvalidUtf8", QByteArray("caf\xe9 latin-1\n"), true},
    {"Utf8CutAtTheProbeEnd", QByteArray(kTextProbeBytes - 1, 'x') + QByteArray("\xc3\xa9 more"), false},
    {"BadByteAfterTheProbe", QByteArray(kTextProbeBytes, 'x') + QByteArray("\xff"), false},
};

class TextViewerKinds : public ::testing::TestWithParam<ViewerCase> {};

TEST_P(TextViewerKinds, TextOrHexDump)
{
    const ViewerCase& c = GetParam();
    TempDir dir;
    const fs::path file = dir / "f.bin";
    // toStdString() goes by the array's length, so the zero byte and what follows it reach the
    // file.
    writeFile(file, c.bytes.toStdString());
    TTextViewer viewer;
    ASSERT_TRUE(viewer.load(qs(file)));
    EXPECT_EQ(!viewer.note().isEmpty(), c.hex);
    if (c.hex) {
        EXPECT_TRUE(viewer.note().startsWith(QStringLiteral("Not a text file")));
        EXPECT_TRUE(viewer.text().startsWith(QStringLiteral("00000000  ")));
    } else {
        // Each text case begins with three ASCII characters, so three bytes make exactly three
        // characters.
        EXPECT_EQ(viewer.text().left(3), QString::fromUtf8(c.bytes.left(3)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TextViewerKinds, ::testing::ValuesIn(kViewerCases),
                         [](const ::testing::TestParamInfo<ViewerCase>& info) { return info.param.label; });

TEST(TextViewerKeys, EscAndCtrlWClose)
{
    TempDir dir;
    writeFile(dir / "t.txt", "text");
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        TTextViewer* viewer = TTextViewer::showFile(nullptr, qs(dir / "t.txt"));
        // Becomes null when the viewer is destroyed, which tells a closed and deleted window from
        // one that is merely hidden.
        QPointer<TTextViewer> alive(viewer);
        QApplication::setActiveWindow(viewer);
        QTest::keySequence(viewer, key);
        QCoreApplication::processEvents();
        // processEvents() alone does not carry out deleteLater() at this level, so the deferred
        // deletions are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull()) << key.toString().toStdString();
        // Does nothing once the key has closed the window; otherwise it keeps the viewer from
        // staying around for the next key.
        delete alive.data();
    }
}

TEST(TextViewerDump, HexDumpLine)
{
    // Eight hex digits of offset, the bytes, then padding that keeps the text column in place on a
    // short line; the zero byte is shown as a dot.
    EXPECT_EQ(HexDump(QByteArray("AB\0", 3)),
              QStringLiteral("00000000  41 42 00                                          AB.\n"));
}

} // namespace
} // namespace quorvane::test
